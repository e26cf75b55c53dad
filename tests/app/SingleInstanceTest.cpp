/*
 * Starts real copies of the program and checks that one keeps running while a later one hands over
 * to it or explains itself in a box. Each copy is an AppProcess with a scratch home and the test's
 * PulseAudio server, and the test process enters a private network namespace first, so the lock is
 * shared with its own copies and not with a player on the desktop. Windows are found from outside,
 * by process id plus title or mark, and the outcome is read from windows, streams and exit status.
 * The whole file is built when LUMBRIX_APP_PATH is defined.
 */
#include "common/RequiredServices.h"
#include "app/AppProcess.h"
#include "app/LUMBRIXApplication.h"
#include "platform/SingleInstanceLock.h"
#include "platform/X11WindowState.h"

#include "common/MessagePump.h"
#include "common/PulseTestServer.h"
#include "common/ScratchFolder.h"

#include <gtest/gtest.h>
#include <set>
#include <signal.h>

#if defined (LUMBRIX_APP_PATH)

namespace
{
    using lumbrix::test::AppProcess;

    // An upper bound for a slow start; the polls return as soon as their condition holds.
    constexpr int startTimeoutMs = 20000;

    using lumbrix::test::inPrivateNetworkNamespace;

    // Windows that claim the given process id, in the order of the window manager's list. The id
    // is a property a window sets itself, which claimProcess relies on.
    std::vector<unsigned long> windowsOf (pid_t pid)
    {
        std::vector<unsigned long> found;

        for (auto window : X11WindowState::getClientWindows())
            if (X11WindowState::getWindowProcessId (window) == (int) pid)
                found.push_back (window);

        return found;
    }

    // Tells the main window from the process's boxes by its mark, since a title can be shared.
    unsigned long markedWindowOf (pid_t pid)
    {
        for (auto window : windowsOf (pid))
            if (X11WindowState::hasMark (window, LUMBRIXApplication::mainWindowProperty))
                return window;

        return 0;
    }

    // The first match in list order wins, which the imitation test uses to prove that its window
    // comes first.
    unsigned long windowTitled (const juce::String& title, pid_t pid)
    {
        for (auto window : windowsOf (pid))
            if (X11WindowState::getWindowTitle (window) == title)
                return window;

        return 0;
    }

    // Polls find while pumping messages, so the test's own windows stay responsive, and returns
    // the last value: 0 means the time ran out.
    unsigned long waitFor (const std::function<unsigned long()>& find, int timeoutMs)
    {
        unsigned long window = 0;
        lumbrix::test::pumpUntil ([&] { return (window = find()) != 0; }, timeoutMs);
        return window;
    }

    // A window of the test's own, titled as the player's windows are.
    class ForeignWindow final : public juce::DocumentWindow
    {
    public:
        ForeignWindow()
            : juce::DocumentWindow ("LUMBRIX", juce::Colours::darkgrey, juce::DocumentWindow::closeButton)
        {
            setUsingNativeTitleBar (true);
            centreWithSize (400, 300);
            setVisible (true);
        }

        // Left empty so that a close request does not take the window away in the middle of a
        // test.
        void closeButtonPressed() override {}

        unsigned long native()    { return X11WindowState::getNativeWindow (*this); }

        // Makes the window claim another process, as that process's own second window would.
        void claimProcess (pid_t pid)
        {
            juce::ChildProcess xprop;
            // 32c declares the value as a 32-bit cardinal, the type this property has. The 0 after
            // the arguments asks for no output to be captured.
            ASSERT_TRUE (xprop.start (juce::StringArray { "xprop", "-id", juce::String (native()), "-f", "_NET_WM_PID", "32c",
                                                          "-set", "_NET_WM_PID", juce::String ((int) pid) }, 0));
            ASSERT_TRUE (xprop.waitForProcessToFinish (5000));
            // xprop writes through its own connection to the server, so the change is awaited
            // before anything depends on it.
            ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return X11WindowState::getWindowProcessId (native()) == (int) pid; }, 3000));
        }
    };

    class SingleInstanceTest : public ::testing::Test
    {
    protected:
        // A missing display or namespace skips the test before any copy is started; without the
        // namespace, a player already running on the machine could hold the lock.
        void SetUp() override
        {
            if (! lumbrix::test::hasDisplay())
                LUMBRIX_SKIP_WITHOUT_SERVICE ("needs an X display with a window manager");

            if (! inPrivateNetworkNamespace())
                LUMBRIX_SKIP_WITHOUT_SERVICE ("cannot make a network namespace (needs CAP_SYS_ADMIN)");

            ASSERT_TRUE (pulse.isRunning());
        }

        std::unique_ptr<AppProcess> launch (const juce::String& name, juce::StringArray extraEnvironment = {})
        {
            const auto home = scratch.file (name);
            // Creates the home folder along with .config; the log file opened at the start needs
            // that folder to exist.
            home.getChildFile (".config").createDirectory();

            juce::StringArray environment { "HOME=" + home.getFullPathName(),
                                            "XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName(),
                                            "PULSE_SERVER=" + pulse.getAddress() };
            environment.addArray (extraEnvironment);

            auto process = std::make_unique<AppProcess> (juce::File (LUMBRIX_APP_PATH), environment, home.getChildFile ("output.log"));
            EXPECT_TRUE (process->isStarted());
            return process;
        }

        // Starts a copy and waits for its marked window. A missing window is reported without
        // stopping and leaves mainWindow at 0, so callers assert on it before they use it.
        std::unique_ptr<AppProcess> launchFirstCopy (unsigned long& mainWindow, const juce::String& name = "first")
        {
            auto first = launch (name);
            mainWindow = waitFor ([&] { return markedWindowOf (first->getPid()); }, startTimeoutMs);
            EXPECT_NE (mainWindow, 0ul) << "the first copy showed no main window";
            return first;
        }

        int countPlaybackStreams() const
        {
            // The short list has one line per stream, and trimming drops the final line break. A
            // failed pactl call gives -1, which cannot be mistaken for the expected 1.
            juce::String list;
            return pulse.pactl ({ "list", "short", "sink-inputs" }, &list)
                       ? juce::StringArray::fromLines (list.trim()).size() - (list.trim().isEmpty() ? 1 : 0)
                       : -1;
        }

        static void minimise (unsigned long window)
        {
            juce::ChildProcess xdotool;
            ASSERT_TRUE (xdotool.start (juce::StringArray { "xdotool", "windowminimize", juce::String (window) }, 0));
            xdotool.waitForProcessToFinish (5000);
            // Without this wait, a later check that the window is no longer minimised could pass
            // before it ever was.
            ASSERT_TRUE (lumbrix::test::pumpUntil ([window] { return X11WindowState::isMinimised (window); }, 5000));
        }

        // Waits for the box, checks the copy shows nothing else, presses Return and expects it to quit.
        void expectBoxThenQuit (AppProcess& copy, const juce::String& title)
        {
            const auto box = waitFor ([&] { return windowTitled (title, copy.getPid()); }, startTimeoutMs);
            ASSERT_NE (box, 0ul) << "no \"" << title << "\" box";
            // The copy that shows the box must not have a main window as well, not even one behind
            // it.
            EXPECT_EQ (markedWindowOf (copy.getPid()), 0ul);
            EXPECT_EQ (windowsOf (copy.getPid()).size(), 1u);

            // The box waits for its answer.
            lumbrix::test::pumpMessages (300);
            EXPECT_TRUE (copy.isRunning());

            // The Return key goes to the active window, so the box has to be that one before the
            // key is sent.
            X11WindowState::activate (box);
            ASSERT_TRUE (lumbrix::test::pumpUntil ([box] { return X11WindowState::getActiveWindow() == box; }, 5000));
            juce::ChildProcess xdotool;
            ASSERT_TRUE (xdotool.start (juce::StringArray { "xdotool", "key", "Return" }, 0));
            xdotool.waitForProcessToFinish (5000);

            EXPECT_EQ (copy.waitForExit (10000), std::optional<int> (0));
        }

        lumbrix::test::ScratchFolder scratch { "lumbrix-single" };
        lumbrix::test::PulseTestServer pulse;
    };
}

TEST_F (SingleInstanceTest, SecondLaunchRestoresTheMinimisedFirstCopyAndQuitsSilently)
{
    // Kept on top, the first copy's window is recreated while it starts: the mark must follow it.
    struct Case
    {
        const char* what;
        const char* settings;
    };

    const Case cases[] = {
        { "plain", nullptr },
        { "kept on top", "<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"alwaysOnTop\" val=\"1\"/></PROPERTIES>\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The index gives each case a home of its own, first-0 and first-1, so the plain one
        // cannot pick up the stored flag of the other.
        const auto home = juce::String ("first-") + juce::String (&c - cases);

        if (c.settings != nullptr)
        {
            const auto file = scratch.file (home).getChildFile (".config/LUMBRIX/LUMBRIX.settings");
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            ASSERT_TRUE (file.replaceWithText (c.settings));
        }

        unsigned long mainWindow = 0;
        // Destroyed at the end of each pass, which kills the copy and frees the lock for the next
        // case.
        auto first = launchFirstCopy (mainWindow, home);
        ASSERT_NE (mainWindow, 0ul);
        minimise (mainWindow);

        // The first copy plays into the test's server; the second must never open a stream.
        ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return countPlaybackStreams() == 1; }, startTimeoutMs));

        auto second = launch ("second");
        // Filled on every poll, so a window that opens and closes again before the copy quits is
        // still noticed if a poll sees it.
        std::set<unsigned long> secondWindows;
        int mostStreams = 0;
        const bool ended = lumbrix::test::pumpUntil ([&]
        {
            for (auto w : windowsOf (second->getPid()))
                secondWindows.insert (w);

            // Keeps the peak: a second stream that lasted for a single sample would make it 2.
            mostStreams = juce::jmax (mostStreams, countPlaybackStreams());
            return ! second->isRunning();
        }, startTimeoutMs);

        ASSERT_TRUE (ended) << "the second copy did not quit";
        // isRunning has already reaped the copy and kept its status, so no time is needed here.
        EXPECT_EQ (second->waitForExit (0), std::optional<int> (0));
        EXPECT_TRUE (secondWindows.empty()) << "the second copy opened a window";
        EXPECT_EQ (mostStreams, 1);

        EXPECT_TRUE (lumbrix::test::pumpUntil ([&] { return ! X11WindowState::isMinimised (mainWindow); }, 5000));
        EXPECT_EQ (X11WindowState::getActiveWindow(), mainWindow);
        EXPECT_TRUE (first->isRunning());
    }
}

// The first copy's other windows carry its title, process and program too; only its main window
// may be brought forward.
TEST_F (SingleInstanceTest, OtherWindowOfTheFirstCopyIsNeverRaisedInPlaceOfTheMainWindow)
{
    // Opened before the first copy, so it comes first in the window manager's list.
    ForeignWindow imitation;
    // At this point the window still carries the test's own process id, so it is looked up under
    // getpid().
    ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return windowTitled ("LUMBRIX", getpid()) != 0; }, 5000));

    unsigned long mainWindow = 0;
    auto first = launchFirstCopy (mainWindow);
    ASSERT_NE (mainWindow, 0ul);
    // Possible only now, since the id to claim is not known until the first copy runs.
    imitation.claimProcess (first->getPid());
    // Title and process now both lead to the imitation, so a second copy searching by those two
    // would raise the wrong window.
    ASSERT_EQ (windowTitled ("LUMBRIX", first->getPid()), imitation.native()) << "the imitation is not listed first";

    minimise (mainWindow);

    auto second = launch ("second");
    ASSERT_EQ (second->waitForExit (startTimeoutMs), std::optional<int> (0));
    EXPECT_TRUE (lumbrix::test::pumpUntil ([&] { return ! X11WindowState::isMinimised (mainWindow); }, 5000));
    EXPECT_EQ (X11WindowState::getActiveWindow(), mainWindow);
}

// The lock is held, by a program that is not the player, with a window titled as the player's.
TEST_F (SingleInstanceTest, ForeignWindowTitledLikeThePlayerGivesTheAlreadyRunningBox)
{
    // Held by the test process through both passes, so each launched copy finds the lock taken
    // although no player is running.
    const SingleInstanceLock foreignLock (LUMBRIXApplication::instanceLockName);
    ASSERT_TRUE (foreignLock.isHeld());

    // The second pass adds the mark: title and mark together must still not be enough when the
    // window belongs to another program.
    for (const bool marked : { false, true })
    {
        SCOPED_TRACE (marked ? "marked as a main window" : "unmarked");
        ForeignWindow foreign;
        ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return windowTitled ("LUMBRIX", getpid()) != 0; }, 5000));

        if (marked)
        {
            ASSERT_TRUE (X11WindowState::setMark (foreign, LUMBRIXApplication::mainWindowProperty));
        }

        auto second = launch (marked ? "marked" : "unmarked");
        expectBoxThenQuit (*second, "LUMBRIX Already Running");
        // This state is how a window manager flags a window that asked for attention, so its
        // absence shows that the copy left the foreign window alone.
        EXPECT_FALSE (X11WindowState::getWindowStateNames (foreign.native()).contains ("_NET_WM_STATE_DEMANDS_ATTENTION"));
    }
}

// Two starts at once, as a double click on a launcher gives: the second finds the lock taken
// before the first copy's window is up.
TEST_F (SingleInstanceTest, SecondLaunchRightAfterTheFirstWaitsForItsWindow)
{
    // Started back to back, either copy may take the lock first: the other must wait for its window
    // and quit without one of its own.
    auto first = launch ("first");
    auto second = launch ("second");

    // Collected for both copies, because which one will quit is not known until one has.
    std::set<unsigned long> firstWindows, secondWindows;
    const bool oneEnded = lumbrix::test::pumpUntil ([&]
    {
        for (auto w : windowsOf (first->getPid()))
            firstWindows.insert (w);
        for (auto w : windowsOf (second->getPid()))
            secondWindows.insert (w);

        return ! first->isRunning() || ! second->isRunning();
    }, startTimeoutMs);

    ASSERT_TRUE (oneEnded) << "neither copy quit";
    // Should both have ended, this is true, the first copy counts as the runner, and the isRunning
    // check below fails as it should.
    const bool secondQuit = ! second->isRunning();
    auto& quitter = secondQuit ? second : first;
    auto& runner = secondQuit ? first : second;
    const auto& quitterWindows = secondQuit ? secondWindows : firstWindows;

    EXPECT_EQ (quitter->waitForExit (0), std::optional<int> (0));
    EXPECT_TRUE (quitterWindows.empty()) << "the copy that quit opened a window or a box";
    EXPECT_TRUE (runner->isRunning());
    // The survivor may still be starting when the other one quits, so its main window gets the
    // full start time.
    EXPECT_TRUE (lumbrix::test::pumpUntil ([&] { return markedWindowOf (runner->getPid()) != 0ul; }, startTimeoutMs));
}

TEST_F (SingleInstanceTest, StartWorksAgainAtOnceAfterTheFirstCopyIsKilled)
{
    unsigned long mainWindow = 0;
    auto first = launchFirstCopy (mainWindow);
    ASSERT_NE (mainWindow, 0ul);

    first->killHard();
    // killHard has reaped the process, so this returns the stored -9 and confirms that the kill,
    // not an ordinary exit, ended it.
    ASSERT_EQ (first->waitForExit (5000), std::optional<int> (-SIGKILL));

    unsigned long newWindow = 0;
    // A launch with no pause in between: a lock that outlived its process would bring up the box
    // in place of a main window.
    auto next = launchFirstCopy (newWindow, "next");
    EXPECT_NE (newWindow, 0ul);
    EXPECT_EQ (windowTitled ("LUMBRIX Already Running", next->getPid()), 0ul);
    EXPECT_TRUE (next->isRunning());
}

TEST_F (SingleInstanceTest, LockThatCannotBeMadeGivesTheStartupBlockedBox)
{
    // The preload goes into this copy's environment alone, so the test process itself can still
    // take the lock at the end.
    auto copy = launch ("refused", { "LD_PRELOAD=" LUMBRIX_REFUSE_LOCK_LIBRARY });
    expectBoxThenQuit (*copy, "LUMBRIX Startup Blocked");

    // Nobody holds the lock after it.
    EXPECT_TRUE (SingleInstanceLock (LUMBRIXApplication::instanceLockName).isHeld());
}

#endif
