/*
 * Starts, guards and ends the program. initialise takes the lock first, and its state decides
 * between building the main window, handing over to the running copy and showing a warning. The
 * last two paths end in quit without a window here. shutdown takes down what was built in reverse
 * order, so it must cope with members that were never set.
 */
#include "app/LUMBRIXApplication.h"

#include "app/MainWindow.h"
#include "platform/ClickFocusKeeper.h"
#include "platform/SingleInstanceLock.h"
#include "platform/X11InstanceFinder.h"
#include "platform/X11WindowMark.h"

#include <unistd.h>

// Defined here because the header only forward declares the types its unique_ptr members own, and
// deleting them needs the full definitions.
LUMBRIXApplication::LUMBRIXApplication() = default;

LUMBRIXApplication::~LUMBRIXApplication() = default;

// Also the main window's title and the title a second copy searches for, so the two stay in step.
const juce::String LUMBRIXApplication::getApplicationName()     { return "LUMBRIX"; }
const juce::String LUMBRIXApplication::getApplicationVersion()  { return "0.9.626"; }

// JUCE's own instance check stays off.
bool LUMBRIXApplication::moreThanOneInstanceAllowed()           { return true; }

void LUMBRIXApplication::initialise (const juce::String&)
{
    // Two copies would fight over the audio device: the lock decides before anything opens it.
    instanceLock = std::make_unique<SingleInstanceLock> (instanceLockName);

    switch (instanceLock->getState())
    {
        case SingleInstanceLock::State::held:
            // The mark needs a live window, so it comes last. A second copy may look before this
            // point is reached, which is why it searches repeatedly.
            clickFocusKeeper = std::make_unique<ClickFocusKeeper>();
            mainWindow = std::make_unique<MainWindow> (getApplicationName());
            mainWindowMark = std::make_unique<X11WindowMark> (*mainWindow, mainWindowProperty);
            return;

        case SingleInstanceLock::State::heldElsewhere:
            instanceLock = nullptr;
            bringRunningCopyForward();
            return;

        case SingleInstanceLock::State::unverifiable:
        case SingleInstanceLock::State::released:
            break;
    }

    // Neither state shows that this copy holds the lock, so no window is built.
    instanceLock = nullptr;
    showBoxThenQuit (juce::MessageBoxIconType::WarningIcon, "LUMBRIX Startup Blocked",
                     "LUMBRIX cannot verify its computer-wide single-instance lock.\n\n"
                     "For safe audio-device operation, startup has been cancelled.");
}

void LUMBRIXApplication::bringRunningCopyForward()
{
    X11InstanceFinder::Query query;
    query.title = getApplicationName();
    query.markProperty = mainWindowProperty;
    query.executableName = executableName;
    query.ownProcessId = (int) ::getpid();

    // A copy started a moment earlier (a double click on the launcher) holds the lock before its
    // window is up, and a loaded machine can take seconds to show it.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) runningCopyWaitMs;
    auto window = X11InstanceFinder::findRunningCopy (query);

    // The first search came before any sleep, so a window already up is found without delay.
    // Otherwise this blocks start-up for about ten seconds, at most some 200 further searches.
    while (window == 0 && juce::Time::getMillisecondCounter() < deadline)
    {
        juce::Thread::sleep (50);
        window = X11InstanceFinder::findRunningCopy (query);
    }

    if (window != 0)
    {
        X11InstanceFinder::bringForward (window);
        quit();
        return;
    }

    // Held by a copy we cannot reach: another user's session, another display.
    showBoxThenQuit (juce::MessageBoxIconType::InfoIcon, "LUMBRIX Already Running",
                     "LUMBRIX is already running on this computer.\n\n"
                     "If it is open in another user's session or on another display, close it there "
                     "before launching LUMBRIX here.");
}

void LUMBRIXApplication::showBoxThenQuit (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text)
{
    // The call returns at once and the box runs on the message loop. With no main window to close,
    // its callback is what ends the program.
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (icon)
                                      .withTitle (title)
                                      .withMessage (text)
                                      .withButton ("OK"),
                                  [] (int)
                                  {
                                      juce::JUCEApplicationBase::quit();
                                  });
}

void LUMBRIXApplication::shutdown()
{
    // The mark listens to the window: it goes first.
    mainWindowMark = nullptr;
    mainWindow = nullptr;
    clickFocusKeeper = nullptr;

    // Given up only after the window and its deck are gone, so a new copy cannot take the lock
    // while they still exist. It is null when this copy never held it.
    if (instanceLock != nullptr)
        instanceLock->release();

    instanceLock = nullptr;
}

void LUMBRIXApplication::anotherInstanceStarted (const juce::String&) {}

void LUMBRIXApplication::systemRequestedQuit()
{
    // The main window's close button arrives here too.
    quit();
}

void LUMBRIXApplication::memoryWarningReceived() {}

bool LUMBRIXApplication::backButtonPressed()
{
    return false;
}
