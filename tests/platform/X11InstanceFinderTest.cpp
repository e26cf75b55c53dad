/*
 * Checks the search for another running copy of a program, and the raising of its window, against
 * a real X display and window manager. The test process plays the other copy: it opens windows of
 * its own, marks one with X11WindowMark and looks for it with X11InstanceFinder. The window
 * manager answers asynchronously, so the helpers pump messages until a window is listed or a time
 * limit runs out. Two tests at the end need no window and read the executable name from a process
 * id instead.
 */
#include "common/RequiredServices.h"
#include "platform/X11InstanceFinder.h"
#include "platform/X11WindowMark.h"
#include "platform/X11WindowState.h"

#include "common/MessagePump.h"
#include "common/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
    // The query and the X11WindowMark objects must use the same property name, or the search finds
    // nothing.
    constexpr const char* mark = "_LUMBRIX_FINDER_TEST_MARK";

    class PlainWindow final : public juce::DocumentWindow
    {
    public:
        explicit PlainWindow (const juce::String& title)
            : juce::DocumentWindow (title, juce::Colours::darkgrey, juce::DocumentWindow::allButtons)
        {
            // Starting with the native title bar makes switching it off later a real change. JUCE
            // leaves the native window alone when the setting already has the requested value.
            setUsingNativeTitleBar (true);
            setResizable (true, false);
            centreWithSize (320, 180);
        }

        // Does nothing because the tests own their windows through unique_ptr; the window must not
        // delete itself.
        void closeButtonPressed() override {}
    };

    // Fetches the list anew on each call, so it can be polled while the window manager catches up.
    bool isListed (unsigned long window)
    {
        const auto all = X11WindowState::getClientWindows();
        return std::find (all.begin(), all.end(), window) != all.end();
    }

    // Opens a window and waits until the window manager lists it.
    std::unique_ptr<PlainWindow> openListed (const juce::String& title)
    {
        auto window = std::make_unique<PlainWindow> (title);
        window->setVisible (true);
        const auto native = X11WindowState::getNativeWindow (*window);
        // Gives null if the window is not listed within 5 seconds, and the window is then
        // destroyed on return. Callers must test the result before using it.
        return lumbrix::test::pumpUntil ([native] { return isListed (native); }, 5000) ? std::move (window) : nullptr;
    }

    class X11InstanceFinderTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (! lumbrix::test::hasDisplay())
                LUMBRIX_SKIP_WITHOUT_SERVICE ("needs an X display");
        }

        // The test process plays the other copy: its own id is not excluded and its program is expected.
        X11InstanceFinder::Query query() const
        {
            X11InstanceFinder::Query q;
            q.title = title;
            q.markProperty = mark;
            // The windows belong to the test program, so its own file name is the one a match
            // needs.
            q.executableName = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileName();
            // No window's process has id 0, so nothing is excluded. With the real id the search
            // would skip every window the test opens, as one of the cases below shows.
            q.ownProcessId = 0;
            return q;
        }

        // The process id keeps test runs going on at the same time from finding each other's
        // windows.
        const juce::String title { "LUMBRIX finder test " + juce::String (getpid()) };
    };
}

TEST_F (X11InstanceFinderTest, OnlyTheMarkedWindowOfTheRightProgramIsFound)
{
    // A second window of the same title and program, opened first, as an about box can be.
    auto about = openListed (title);
    auto main = openListed (title);
    if (about == nullptr || main == nullptr)
        LUMBRIX_SKIP_WITHOUT_SERVICE ("no EWMH window manager on this display");

    // Only the main window gets the mark. The other one shares its title and program, so the mark
    // is all that tells them apart.
    const X11WindowMark mainMark (*main, mark);
    const auto mainWindow = X11WindowState::getNativeWindow (*main);
    const auto aboutWindow = X11WindowState::getNativeWindow (*about);
    ASSERT_EQ (mainMark.getMarkedWindow(), mainWindow);

    // The fault this guards against needs the other window listed ahead of the main one.
    const auto all = X11WindowState::getClientWindows();
    // Both iterators point into the same vector, so the smaller one is the earlier window. A
    // missing main window would give end() and pass too, but openListed has already seen both in
    // the list.
    ASSERT_LT (std::find (all.begin(), all.end(), aboutWindow), std::find (all.begin(), all.end(), mainWindow));

    struct Case
    {
        const char* what;
        // Changes one field of an otherwise matching query, so a failed search can be put down to
        // that field.
        std::function<void (X11InstanceFinder::Query&)> change;
        bool found;
    };

    // The program name is compared without regard to case, the title exactly: even one trailing
    // space rules a window out.
    const Case cases[] = {
        { "as it is", [] (auto&) {}, true },
        { "program name in other case", [] (auto& q) { q.executableName = q.executableName.toUpperCase(); }, true },
        { "another program", [] (auto& q) { q.executableName = "LUMBRIX"; }, false },
        { "the window's own process", [] (auto& q) { q.ownProcessId = (int) getpid(); }, false },
        { "title differs", [] (auto& q) { q.title << " "; }, false },
        { "title differs in case", [] (auto& q) { q.title = q.title.toUpperCase(); }, false },
        { "another mark", [] (auto& q) { q.markProperty = "_LUMBRIX_FINDER_TEST_OTHER"; }, false },
    };

    for (const auto& c : cases)
    {
        // Each case starts from a fresh query, so the changes do not add up.
        auto q = query();
        c.change (q);
        // The search returns 0 when nothing matches.
        EXPECT_EQ (X11InstanceFinder::findRunningCopy (q), c.found ? mainWindow : 0ul) << c.what;
    }
}

TEST_F (X11InstanceFinderTest, MarkIsPutBackWhenTheNativeWindowIsRecreated)
{
    struct Case
    {
        const char* what;
        std::function<void (PlainWindow&)> recreate;
    };

    const Case cases[] = {
        { "always on top", [] (PlainWindow& w) { w.setAlwaysOnTop (true); } },
        { "title bar drawn by JUCE", [] (PlainWindow& w) { w.setUsingNativeTitleBar (false); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto window = openListed (title);
        if (window == nullptr)
            LUMBRIX_SKIP_WITHOUT_SERVICE ("no EWMH window manager on this display");

        // Made once, before the window is recreated; the test never sets the mark again, so
        // finding it on the new window shows that this object put it back. Being declared after
        // the window, it is also destroyed before it.
        const X11WindowMark windowMark (*window, mark);
        const auto before = X11WindowState::getNativeWindow (*window);
        // Shows that the mark was there to begin with, so the later check is about keeping it.
        ASSERT_TRUE (X11WindowState::hasMark (before, mark));

        c.recreate (*window);
        const auto after = X11WindowState::getNativeWindow (*window);
        // With an unchanged native window the mark would still be there without any work, and the
        // checks below would prove nothing.
        ASSERT_NE (after, before) << "the change no longer recreates the window";
        ASSERT_TRUE (lumbrix::test::pumpUntil ([after] { return isListed (after); }, 5000));

        EXPECT_TRUE (X11WindowState::hasMark (after, mark));
        EXPECT_EQ (windowMark.getMarkedWindow(), after);
        EXPECT_EQ (X11InstanceFinder::findRunningCopy (query()), after);
    }
}

TEST_F (X11InstanceFinderTest, MinimisedWindowIsRestoredAndMadeActive)
{
    // Gives the window manager another window to activate once the first is minimised.
    auto other = openListed (title + " (other)");
    auto window = openListed (title);
    if (other == nullptr || window == nullptr)
        LUMBRIX_SKIP_WITHOUT_SERVICE ("no EWMH window manager on this display");

    const auto native = X11WindowState::getNativeWindow (*window);
    window->setMinimised (true);
    ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return X11WindowState::isMinimised (native); }, 3000));
    // The window must have lost its active state first, otherwise the check after bringForward
    // could pass without it having done anything.
    ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return X11WindowState::getActiveWindow() != native; }, 3000));

    EXPECT_EQ (X11InstanceFinder::bringForward (native), X11InstanceFinder::Outcome::activated);
    // Checked without pumping: when the outcome is activated, the window is already the active one
    // on return. The minimised state may follow later, so that check waits.
    EXPECT_EQ (X11WindowState::getActiveWindow(), native);
    EXPECT_TRUE (lumbrix::test::pumpUntil ([&] { return ! X11WindowState::isMinimised (native); }, 3000));
}

TEST (X11InstanceFinder, ExecutableNameOfAProcess)
{
    EXPECT_EQ (X11InstanceFinder::getExecutableName ((int) getpid()),
               juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileName());
    // Ids that name no single process give an empty string and no error.
    EXPECT_EQ (X11InstanceFinder::getExecutableName (0), juce::String());
    EXPECT_EQ (X11InstanceFinder::getExecutableName (-1), juce::String());
}

// A copy whose file was rebuilt under it still counts as that program.
TEST (X11InstanceFinder, ExecutableReplacedWhileRunningKeepsItsName)
{
    lumbrix::test::ScratchFolder folder;
    // The copied program gets a name other than its original one, so the expected result can only
    // come from the file being run.
    const auto copy = folder.file ("LUMBRIX");
    ASSERT_TRUE (juce::File ("/bin/sleep").copyFileTo (copy));
    ASSERT_TRUE (copy.setExecutePermission (true));

    juce::ChildProcess sleeper;
    // The program ends by itself after 30 seconds, so a failed assertion that skips the kill
    // leaves no lasting process behind.
    ASSERT_TRUE (sleeper.start (juce::StringArray { copy.getFullPathName(), "30" }, 0));

    // ChildProcess hides its id: find the process by what it runs, once it runs it.
    const auto findPid = [&copy]
    {
        for (const auto& entry : std::filesystem::directory_iterator ("/proc"))
        {
            std::error_code error;
            // Many entries in /proc are not processes, and some links may not be read. The
            // error_code overload turns these into skipped entries where the other would throw.
            const auto target = std::filesystem::read_symlink (entry.path() / "exe", error).string();

            // Comparing only the start of the path also accepts the " (deleted)" that Linux
            // appends to the link once the file is gone.
            if (! error && juce::String (target).startsWith (copy.getFullPathName()))
                return juce::String (entry.path().filename().string()).getIntValue();
        }

        return 0;
    };

    int pid = 0;
    // Just after the fork the child's link still names the test program, so the scan is repeated
    // until the path matches; 0 means not found yet.
    lumbrix::test::pumpUntil ([&] { return (pid = findPid()) != 0; }, 3000);
    ASSERT_NE (pid, 0);
    EXPECT_EQ (X11InstanceFinder::getExecutableName (pid), "LUMBRIX");
    sleeper.kill();
}

// A window the window manager does not manage never becomes the active one: the user is then
// asked to look at it instead.
TEST_F (X11InstanceFinderTest, WindowThatIsNotMadeActiveIsMarkedAsWantingAttention)
{
    // JUCE makes a temporary window override-redirect: no window manager handles it.
    juce::Component unmanaged;
    unmanaged.setBounds (100, 100, 200, 100);
    unmanaged.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    unmanaged.setVisible (true);
    lumbrix::test::pumpMessages (100);

    const auto native = X11WindowState::getNativeWindow (unmanaged);
    // An id of 0 has an outcome of its own, checked last, so this one must be a real window.
    ASSERT_NE (native, 0ul);

    EXPECT_EQ (X11InstanceFinder::bringForward (native, 300), X11InstanceFinder::Outcome::askedForAttention);
    EXPECT_NE (X11WindowState::getActiveWindow(), native);
    // 0 is also what findRunningCopy returns when it finds nothing; passing it on gives failed,
    // not a request for attention.
    EXPECT_EQ (X11InstanceFinder::bringForward (0, 300), X11InstanceFinder::Outcome::failed);
}
