/*
 * Opens a real JUCE window and checks that states requested through X11WindowState are taken up by
 * the window manager and can be read back. The window manager answers in its own time, so a test
 * sends a request, pumps messages until the state arrives or a time limit passes, and then makes
 * its checks. The fixture skips its tests where there is no X display or no EWMH window manager.
 * The last test uses a bare component and runs without the fixture.
 */
#include "platform/X11WindowState.h"

#include "common/MessagePump.h"
#include "common/RequiredServices.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
    class TestWindow final : public juce::DocumentWindow
    {
    public:
        explicit TestWindow (const juce::String& title)
            : juce::DocumentWindow (title, juce::Colours::darkgrey, juce::DocumentWindow::allButtons)
        {
            // Leaves the frame to the window manager, whose handling of the window is what the
            // tests observe.
            setUsingNativeTitleBar (true);
            setResizable (true, false);   // a fixed-size window pins its size hints at full screen
            centreWithSize (320, 180);
        }

        // The fixture owns the window, so the button must not delete it; the JUCE base version
        // asserts.
        void closeButtonPressed() override {}
    };

    class X11WindowStateTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (! lumbrix::test::hasDisplay())
                LUMBRIX_SKIP_WITHOUT_SERVICE ("needs an X display");

            window = std::make_unique<TestWindow> (title);
            // Shown before the wait, because a window manager takes over a window only when it is
            // mapped.
            window->setVisible (true);

            // The window manager announces itself on the window once it manages it.
            if (! lumbrix::test::pumpUntil ([this] { return X11WindowState::findWindowByTitle (title) != 0; }, 5000))
                LUMBRIX_SKIP_WITHOUT_SERVICE ("no EWMH window manager on this display");
        }

        // Polls for up to three seconds until the named state is there (present is true) or gone
        // (present is false). A false result means the time ran out.
        bool waitForState (const char* name, bool present)
        {
            const auto native = X11WindowState::getNativeWindow (*window);
            return lumbrix::test::pumpUntil ([&] { return X11WindowState::getWindowStateNames (native).contains (name) == present; }, 3000);
        }

        // The process id keeps windows of test runs going on at the same time from matching the
        // title search.
        const juce::String title { "LUMBRIX window-state test " + juce::String (getpid()) };
        std::unique_ptr<TestWindow> window;
    };
}

TEST_F (X11WindowStateTest, FindsTheWindowAndItsProcess)
{
    const auto found = X11WindowState::findWindowByTitle (title);
    EXPECT_EQ (found, X11WindowState::getNativeWindow (*window));
    EXPECT_EQ (X11WindowState::getWindowProcessId (found), (int) getpid());
    EXPECT_EQ (X11WindowState::findWindowByTitle (title + " (not open)"), 0ul);
}

TEST_F (X11WindowStateTest, KeepAboveIsSetAndClearedOnTheSameWindow)
{
    const auto native = X11WindowState::getNativeWindow (*window);

    ASSERT_TRUE (X11WindowState::setKeepAbove (*window, true));
    ASSERT_TRUE (waitForState ("_NET_WM_STATE_ABOVE", true));
    EXPECT_TRUE (X11WindowState::isKeptAbove (*window));
    EXPECT_EQ (X11WindowState::getNativeWindow (*window), native);   // not recreated

    ASSERT_TRUE (X11WindowState::setKeepAbove (*window, false));
    ASSERT_TRUE (waitForState ("_NET_WM_STATE_ABOVE", false));
    EXPECT_FALSE (X11WindowState::isKeptAbove (*window));
}

TEST_F (X11WindowStateTest, FullScreenCoversTheScreenAndIsLeftAgain)
{
    ASSERT_TRUE (X11WindowState::setFullScreen (*window, true));
    ASSERT_TRUE (waitForState ("_NET_WM_STATE_FULLSCREEN", true));
    // totalArea includes the space panels take up, which a full-screen window covers too. The
    // bounds are polled on their own because they can arrive later than the state name.
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    EXPECT_TRUE (lumbrix::test::pumpUntil ([&] { return window->getScreenBounds() == screen; }, 3000))
        << window->getScreenBounds().toString() << " vs " << screen.toString();

    ASSERT_TRUE (X11WindowState::setFullScreen (*window, false));
    ASSERT_TRUE (waitForState ("_NET_WM_STATE_FULLSCREEN", false));
    EXPECT_FALSE (X11WindowState::isFullScreen (*window));
}

TEST_F (X11WindowStateTest, MinimisedWindowIsSeenAndActivatedBack)
{
    const auto native = X11WindowState::getNativeWindow (*window);

    window->setMinimised (true);
    ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return X11WindowState::isMinimised (native); }, 3000));

    ASSERT_TRUE (X11WindowState::activate (native));
    EXPECT_TRUE (lumbrix::test::pumpUntil ([&] { return ! X11WindowState::isMinimised (native); }, 3000));
}

// A component that was never put on the desktop has no native window, so its handle is 0 and
// requests on it report false.
TEST (X11WindowStateNoPeer, CallsOnAComponentWithoutAWindowDoNothing)
{
    juce::Component plain;
    EXPECT_EQ (X11WindowState::getNativeWindow (plain), 0ul);
    EXPECT_FALSE (X11WindowState::setKeepAbove (plain, true));
    EXPECT_FALSE (X11WindowState::isFullScreen (plain));
    EXPECT_FALSE (X11WindowState::activate (0));
}
