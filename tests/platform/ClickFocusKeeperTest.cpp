#include "platform/ClickFocusKeeper.h"

#include "common/MessagePump.h"
#include "common/PeerMouse.h"
#include "platform/X11WindowState.h"
#include "playlist/LUMBRIXPlaylistWindow.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
    using lumbrix::test::pumpUntil;

    /** Pumps until the condition holds, handling the X events that round trips to the server have
        left waiting in Xlib's queue, where JUCE would see them only at the next unrelated event. */
    bool pumpWindowsUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
    {
        return pumpUntil ([&]
        {
            lumbrix::test::handlePendingWindowEvents();
            return condition();
        }, timeoutMilliseconds);
    }

    bool clickAt (juce::Point<int> screen)
    {
        juce::ChildProcess xdotool;

        if (! xdotool.start (juce::StringArray { "xdotool", "mousemove", juce::String (screen.x), juce::String (screen.y),
                                                 "sleep", "0.05", "click", "1" }))
            return false;

        return xdotool.waitForProcessToFinish (5000) && xdotool.getExitCode() == 0;
    }

    class OtherWindow final : public juce::DocumentWindow
    {
    public:
        explicit OtherWindow (const juce::String& title)
            : juce::DocumentWindow (title, juce::Colours::darkgrey, juce::DocumentWindow::closeButton)
        {
            setUsingNativeTitleBar (true);
            setBounds (60, 60, 320, 200);
            setVisible (true);
        }

        void closeButtonPressed() override {}
    };

    /** The playlist window as the deck shows it, beside another window of the process that holds the
        focus until the click. */
    class ClickFocusKeeperTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (! lumbrix::test::hasDisplay())
                GTEST_SKIP() << "needs an X display";

            other = std::make_unique<OtherWindow> (title + " other");
            playlist = std::make_unique<LUMBRIXPlaylistWindow> (new LUMBRIXPlaylistComponent ({}), nullptr);
            playlist->setTopLeftPosition (520, 120);
            playlist->setVisible (true);

            if (! pumpUntil ([this] { return X11WindowState::findWindowByTitle ("LUMBRIX Playlist") != 0
                                          && X11WindowState::findWindowByTitle (title + " other") != 0; }, 5000))
                GTEST_SKIP() << "no EWMH window manager on this display";
        }

        LUMBRIXPlaylistComponent& panel()   { return *playlist->getPanel(); }

        static void requestActivation (juce::Component& window)
        {
            juce::ChildProcess xdotool;

            if (xdotool.start (juce::StringArray { "xdotool", "windowactivate", juce::String (X11WindowState::getNativeWindow (window)) }))
                xdotool.waitForProcessToFinish (5000);
        }

        /** Asks for the window's activation as a pager would, which the window manager always
            grants, until JUCE sees it. JUCE reads the focus from the server when it handles a
            focus event, not as it was when the event was sent, so after quick changes it can miss
            one; the focus then goes by way of the other window once more. */
        static bool activate (juce::TopLevelWindow& window, juce::TopLevelWindow& bounceVia)
        {
            for (int attempt = 0; attempt < 5; ++attempt)
            {
                if (attempt > 0)
                {
                    requestActivation (bounceVia);
                    pumpWindowsUntil ([&] { return bounceVia.isActiveWindow(); }, 500);
                }

                requestActivation (window);

                if (pumpWindowsUntil ([&] { return window.isActiveWindow(); }, 1000))
                    return true;
            }

            return false;
        }

        /** Focuses a control of the playlist window, then activates the other window. */
        void leaveFocusOn (juce::Component& control)
        {
            ASSERT_TRUE (activate (*playlist, *other));
            ASSERT_TRUE (pumpUntil ([&]
            {
                if (playlist->isActiveWindow() && ! control.hasKeyboardFocus (false))
                    control.grabKeyboardFocus();

                return control.hasKeyboardFocus (false);
            }, 3000));

            ASSERT_TRUE (activate (*other, *playlist));
            ASSERT_TRUE (pumpWindowsUntil ([&] { return ! playlist->isActiveWindow(); }, 3000));

            // As a person's next click comes well after: JUCE reports focus changes asynchronously.
            pumpWindowsUntil ([] { return false; }, 200);
        }

        /** How the click reaches the window: through the X server, so that the window manager
            focuses the window before the click arrives, or straight to the peer, so that JUCE
            focuses it and the focus-in follows the click. */
        enum class Delivery { server, peer };

        /** Clicks at a point of the playlist window and waits out the focus-in that follows. */
        void clickOnPlaylist (Delivery delivery, juce::Component& target, juce::Point<int> local)
        {
            if (delivery == Delivery::server)
            {
                ASSERT_TRUE (clickAt (target.localPointToGlobal (local)));
            }
            else
            {
                lumbrix::test::PeerMouse mouse (*playlist);
                mouse.click (target, local.toFloat(), juce::ModifierKeys::leftButtonModifier);
            }

            ASSERT_TRUE (pumpWindowsUntil ([&] { return playlist->isActiveWindow(); }, 3000));
            pumpWindowsUntil ([] { return false; }, 500);
        }

        static const char* nameOf (Delivery d)    { return d == Delivery::server ? "server" : "peer"; }

        const juce::String title { "LUMBRIX focus test " + juce::String (getpid()) };
        ClickFocusKeeper keeper;
        std::unique_ptr<OtherWindow> other;
        std::unique_ptr<LUMBRIXPlaylistWindow> playlist;
    };
}

TEST_F (ClickFocusKeeperTest, AClickOnAFocusableControlOfTheInactiveWindowKeepsTheFocusOnIt)
{
    struct Case
    {
        const char* name;
        std::function<juce::Component&()> before, clicked;
    };

    const Case cases[] = {
        { "list, then a key",    [this]() -> juce::Component& { return panel().getListBox(); },
                                 [this]() -> juce::Component& { return panel().getButton (1); } },
        { "a key, then another", [this]() -> juce::Component& { return panel().getButton (0); },
                                 [this]() -> juce::Component& { return panel().getButton (2); } },
        { "a key, then the list", [this]() -> juce::Component& { return panel().getButton (1); },
                                 [this]() -> juce::Component& { return panel().getListBox(); } },
    };

    for (auto delivery : { Delivery::server, Delivery::peer })
    for (const auto& c : cases)
    {
        leaveFocusOn (c.before());
        auto& clicked = c.clicked();
        clickOnPlaylist (delivery, clicked, clicked.getLocalBounds().getCentre());

        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        EXPECT_TRUE (focused == &clicked || (focused != nullptr && clicked.isParentOf (focused)))
            << nameOf (delivery) << ", " << c.name << ": focus on " << (focused != nullptr ? focused->getName() + " (" + typeid (*focused).name() + ")" : juce::String ("nothing"));
    }
}

TEST_F (ClickFocusKeeperTest, AClickOnAPartThatTakesNoFocusGivesTheOldFocusBack)
{
    struct Case
    {
        const char* name;
        std::function<juce::Point<int>()> where;   // in the window
    };

    const Case cases[] = {
        { "the title bar",          [this] { return juce::Point<int> (playlist->getWidth() / 3, playlist->getTitleBarHeight() / 2); } },
        { "a plain part of the panel", [this] { return playlist->getLocalPoint (&panel(), juce::Point<int> (40, 20)); } },
    };

    for (auto delivery : { Delivery::server, Delivery::peer })
    for (const auto& c : cases)
    {
        auto& before = panel().getButton (3);
        leaveFocusOn (before);
        clickOnPlaylist (delivery, *playlist, c.where());

        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        EXPECT_EQ (focused, &before) << nameOf (delivery) << ", " << c.name << ": focus on "
                                     << (focused != nullptr ? focused->getName() + " (" + typeid (*focused).name() + ")" : juce::String ("nothing"));
    }
}
