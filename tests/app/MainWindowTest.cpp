/*
 * Drives a real main window on a live X display and compares what JUCE believes with what the X
 * server and the window manager report. The fixture writes the settings, builds the window and
 * keeps its native id; the tests then send keys, resizes and moves through xdotool. Since those
 * answers arrive asynchronously, the tests pump messages until a state appears, or for a fixed
 * time where nothing is supposed to change. The native id is compared again after full screen and
 * on-top changes, because a recreated window would have another one.
 */
#include "app/MainWindow.h"

#include "common/MessagePump.h"
#include "deck/DeckTestEnvironment.h"
#include "deck/JuceDeckNotifier.h"
#include "deck/MainComponent.h"
#include "platform/X11SizeHints.h"
#include "platform/X11WindowState.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
    using lumbrix::test::pumpUntil;

    // Runs a command to its end and returns its output, or an empty string when it cannot be
    // started. The output is read before the wait, so a tool with much to print cannot block on a
    // full pipe.
    juce::String runTool (const juce::StringArray& args)
    {
        juce::ChildProcess tool;

        if (! tool.start (args))
            return {};

        auto output = tool.readAllProcessOutput();
        tool.waitForProcessToFinish (5000);
        return output;
    }

    /** The window's geometry as the X server has it. */
    juce::Rectangle<int> serverGeometry (unsigned long window)
    {
        // The tool prints lines such as WIDTH=800, which become key and value here. With no output
        // every value reads as 0, so a failed call gives an empty rectangle and a polling test
        // simply tries again.
        juce::StringPairArray values;

        for (auto& line : juce::StringArray::fromLines (runTool ({ "xdotool", "getwindowgeometry", "--shell", juce::String (window) })))
            if (line.contains ("="))
                values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));

        return { values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(), values["HEIGHT"].getIntValue() };
    }

    bool hasState (unsigned long window, const char* name)
    {
        return X11WindowState::getWindowStateNames (window).contains (name);
    }

    // Position in the window manager's stacking list, where a higher index is nearer the top; -1
    // when the window is not listed.
    int stackingIndex (unsigned long window)
    {
        const auto order = X11WindowState::getStackingOrder();
        const auto it = std::find (order.begin(), order.end(), window);
        return it == order.end() ? -1 : (int) (it - order.begin());
    }

    class MainWindowTest : public ::testing::Test
    {
    protected:
        void open (bool storedOnTop = false)
        {
            if (! lumbrix::test::hasDisplay())
                GTEST_SKIP() << "needs an X display";

            // The settings have to be on disk before env.make() and the window, so that the flag
            // already counts at the first show.
            juce::StringPairArray stored;
            stored.set ("alwaysOnTop", storedOnTop ? "1" : "0");
            env.writeSettings (stored);

            window = std::make_unique<LUMBRIXApplication::MainWindow> (title, env.make());

            // The window is looked up by title through the window manager's data, so finding it
            // also shows that a window manager has taken it over.
            if (! pumpUntil ([this] { return X11WindowState::findWindowByTitle (title) != 0; }, 5000))
                GTEST_SKIP() << "no EWMH window manager on this display";

            native = X11WindowState::getNativeWindow (*window);
            ASSERT_NE (native, 0ul);
        }

        bool typeKey (const juce::String& name)
        {
            // No window is named, so the key goes to whichever one has the focus, just as a user's
            // key press would.
            runTool ({ "xdotool", "key", name });
            return true;
        }

        // The process id keeps the title apart from that of another test run on the same display.
        const juce::String title { "LUMBRIX main window test " + juce::String (getpid()) };
        lumbrix::test::DeckTestEnvironment env;
        // Declared after env, so it is destroyed before the environment it was built from.
        std::unique_ptr<LUMBRIXApplication::MainWindow> window;
        unsigned long native = 0;
    };
}

TEST_F (MainWindowTest, RealKeysReachTheDeckOnceShown_FFillsTheScreenAndEscapeRestoresTheBounds)
{
    open();

    // Nothing clicked, nothing activated: the window has to take the focus itself once shown.
    ASSERT_TRUE (pumpUntil ([this] { return window->hasKeyboardFocus (true) && serverGeometry (native).getWidth() == 800; }, 3000));
    // Taken once the server reports the width of 800, so it is the settled geometry that Escape
    // has to bring back.
    const auto before = serverGeometry (native);
    // The total area, not the user area: full screen has to cover panels and docks as well.
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;

    typeKey ("f");
    EXPECT_TRUE (pumpUntil ([&] { return hasState (native, "_NET_WM_STATE_FULLSCREEN") && serverGeometry (native) == screen; }, 3000))
        << serverGeometry (native).toString() << " against the screen " << screen.toString();
    EXPECT_TRUE (window->isInFullScreenMode());
    EXPECT_EQ (X11WindowState::getNativeWindow (*window), native);   // the same window, not a new one

    typeKey ("Escape");
    EXPECT_TRUE (pumpUntil ([&] { return ! hasState (native, "_NET_WM_STATE_FULLSCREEN") && serverGeometry (native) == before; }, 3000))
        << serverGeometry (native).toString() << " against " << before.toString();
    EXPECT_FALSE (window->isInFullScreenMode());

    // Escape outside full screen is not the window's; F goes in again through the deck's key.
    typeKey ("Escape");
    // There is no event to wait for when nothing should happen, so the test lets time pass and
    // then compares.
    lumbrix::test::pumpMessages (300);
    EXPECT_EQ (serverGeometry (native), before);
    typeKey ("f");
    EXPECT_TRUE (pumpUntil ([&] { return hasState (native, "_NET_WM_STATE_FULLSCREEN"); }, 3000));
}

TEST_F (MainWindowTest, ResizesByTheWindowManagerStay16By9WithinAPixel)
{
    open();

    // Too tall, too flat, below the minimum, square, and one that already fits: 844 x 16 = 13504
    // against 1500 x 9 = 13500.
    const juce::Point<int> requests[] = { { 1000, 700 }, { 1300, 600 }, { 640, 360 }, { 900, 900 }, { 1500, 844 } };

    for (auto size : requests)
    {
        runTool ({ "xdotool", "windowsize", juce::String (native), juce::String (size.x), juce::String (size.y) });

        // The window manager's answer first, then the window's own snap to the rule.
        juce::Rectangle<int> g;
        // True when JUCE and the server agree on the size and it is 16:9 to within one pixel of
        // height, which is 16 in this product. 1000 x 562 gives 8992 against 9000 and passes; 1000
        // x 700 gives 11200 and does not. It also stores the geometry in g for the messages below.
        const auto within = [&]
        {
            g = serverGeometry (native);
            return window->getWidth() == g.getWidth() && window->getHeight() == g.getHeight()
                && std::abs (g.getHeight() * 16 - g.getWidth() * 9) <= 16;
        };

        EXPECT_TRUE (pumpUntil (within, 3000)) << "asked " << size.x << " x " << size.y << ", got " << g.toString();
        // The size may fit for a moment while a late answer is still under way, so it is checked
        // again after a pause.
        lumbrix::test::pumpMessages (400);
        EXPECT_TRUE (within()) << "asked " << size.x << " x " << size.y << ", settled at " << g.toString();
        EXPECT_GE (g.getWidth(), 800);
        EXPECT_GE (g.getHeight(), 450);

        const auto settled = g;
        lumbrix::test::pumpMessages (200);
        // Positions are dropped from the comparison; what must not creep is the size.
        EXPECT_EQ (serverGeometry (native).withPosition (0, 0), settled.withPosition (0, 0)) << "kept moving after " << size.x << " x " << size.y;
    }
}

TEST_F (MainWindowTest, AlwaysOnTopKeepsTheSameWindowAndABoxOpenedThenIsAboveIt)
{
    open();
    ASSERT_FALSE (window->isAlwaysOnTop());

    window->setDeckAlwaysOnTop (true);
    EXPECT_TRUE (pumpUntil ([&] { return hasState (native, "_NET_WM_STATE_ABOVE"); }, 3000));
    EXPECT_EQ (X11WindowState::getNativeWindow (*window), native);
    EXPECT_TRUE (window->isDeckAlwaysOnTop());

    JuceDeckNotifier notifier;
    notifier.showOkCancel (DeckNotifier::Icon::question, "FIXED 0 dB", "Confirm?", "OK", "Cancel", window->getDeck(), {});

    unsigned long box = 0;
    const auto above = pumpUntil ([&]
    {
        // The box is found as the current modal component, and its top-level component owns the
        // native window. Until it exists, box stays 0 and the poll goes on.
        auto* modal = juce::Component::getCurrentlyModalComponent();
        box = modal != nullptr ? X11WindowState::getNativeWindow (*modal->getTopLevelComponent()) : 0;
        // The deck's own index is checked too: were it missing from the list, its -1 would make
        // any listed box seem to be above it.
        return box != 0 && stackingIndex (box) > stackingIndex (native) && stackingIndex (native) >= 0;
    }, 3000);
    EXPECT_TRUE (above) << "box at " << stackingIndex (box) << ", deck at " << stackingIndex (native);

    notifier.closeAll();

    window->setDeckAlwaysOnTop (false);
    EXPECT_TRUE (pumpUntil ([&] { return ! hasState (native, "_NET_WM_STATE_ABOVE"); }, 3000));
    EXPECT_EQ (X11WindowState::getNativeWindow (*window), native);
}

TEST_F (MainWindowTest, TheStoredOnTopFlagIsTheWindowsFromItsFirstShow)
{
    open (true);
    EXPECT_TRUE (window->isDeckAlwaysOnTop());
    EXPECT_TRUE (window->isAlwaysOnTop());   // JUCE's own flag: its boxes open above the deck
    EXPECT_TRUE (pumpUntil ([&] { return hasState (native, "_NET_WM_STATE_ABOVE"); }, 3000));
}

TEST_F (MainWindowTest, TheWindowManagerKeepsTheLimitsAndTheProportionAfterEveryChange)
{
    open();

    // Reads the hints back from the server. The proportion is a narrow band around 1.7778 and not
    // a single ratio, since whole pixels seldom hit it: 1000 x 562 is 1.7794.
    const auto hasDeckLimits = [this]
    {
        const auto limits = X11SizeHints::read (native);
        return limits.has_value() && limits->minimum == juce::Point<int> (800, 450) && limits->maximum == juce::Point<int> (7680, 4320)
            && limits->minAspect < 16.0 / 9.0 && limits->maxAspect > 16.0 / 9.0 && limits->maxAspect - limits->minAspect < 0.01;
    };

    // JUCE rewrites the hints when it first paints a window and at each of its own bounds changes.
    lumbrix::test::pumpMessages (300);
    EXPECT_TRUE (hasDeckLimits()) << "once shown";

    // The new size is 16:9 and within the limits already, so this tests the hints alone and not a
    // correction of the size.
    window->setBounds (window->getBounds().withSize (1280, 720).translated (-40, -30));
    lumbrix::test::pumpMessages (300);
    EXPECT_TRUE (hasDeckLimits()) << "after a move and resize";

    // The window manager's own moves come as configure events, after which JUCE's peer writes its
    // min and max from the constrainer it was given.
    const auto placed = window->getScreenPosition();
    runTool ({ "xdotool", "windowmove", juce::String (native), "100", "120" });
    // Waits until JUCE has seen the move; before that the hints read back would still be the ones
    // from the previous step.
    ASSERT_TRUE (pumpUntil ([&] { return window->getScreenPosition() != placed; }, 3000));
    lumbrix::test::pumpMessages (300);
    EXPECT_TRUE (hasDeckLimits()) << "after a move by the window manager";

    window->toggleFullScreen();
    ASSERT_TRUE (pumpUntil ([&] { return hasState (native, "_NET_WM_STATE_FULLSCREEN"); }, 3000));
    // A display need not be 16:9, and full screen has to fill it, so the hints must be gone for
    // that time.
    EXPECT_FALSE (X11SizeHints::read (native).has_value()) << "no limits in full screen";

    window->toggleFullScreen();
    ASSERT_TRUE (pumpUntil ([&] { return ! hasState (native, "_NET_WM_STATE_FULLSCREEN"); }, 3000));
    lumbrix::test::pumpMessages (300);
    EXPECT_TRUE (hasDeckLimits()) << "back from full screen";
}
