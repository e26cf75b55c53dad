/*
 * Finds another copy's main window among the listed client windows and brings it to the front.
 * findRunningCopy puts each window through its checks and resolves the owning process through
 * /proc; bringForward then restores and activates a window, and falls back to a call for
 * attention.
 */
#include "platform/X11InstanceFinder.h"

#include "platform/X11WindowState.h"

#include <climits>
#include <thread>
#include <unistd.h>

namespace X11InstanceFinder
{
    juce::String getExecutableName (int processId)
    {
        if (processId <= 0)
            return {};

        const auto link = "/proc/" + juce::String (processId) + "/exe";
        char target[PATH_MAX + 1] = {};
        const auto length = ::readlink (link.toRawUTF8(), target, PATH_MAX);

        if (length <= 0)
            return {};

        // readlink adds no terminating zero, so the returned length decides where the path ends.
        auto path = juce::String::fromUTF8 (target, (int) length);

        // A copy keeps running after its file was rebuilt or updated under it.
        if (path.endsWith (" (deleted)"))
            path = path.dropLastCharacters (10);

        // "/opt/app/player" gives "player".
        return path.fromLastOccurrenceOf ("/", false, false);
    }

    unsigned long findRunningCopy (const Query& query)
    {
        for (auto window : X11WindowState::getClientWindows())
        {
            if (! X11WindowState::hasMark (window, query.markProperty))
                continue;

            if (X11WindowState::getWindowTitle (window) != query.title)
                continue;

            const auto processId = X11WindowState::getWindowProcessId (window);

            // Without a process id the executable cannot be checked, so the window is passed over.
            if (processId == 0 || processId == query.ownProcessId)
                continue;

            if (getExecutableName (processId).equalsIgnoreCase (query.executableName))
                return window;
        }

        return 0;
    }

    Outcome bringForward (unsigned long window, int activationWaitMs)
    {
        if (X11WindowState::isMinimised (window))
            X11WindowState::restore (window);

        // Sending the request proves nothing, as the window manager may ignore it; only the active
        // window read back counts.
        if (X11WindowState::activate (window))
        {
            const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, activationWaitMs);

            for (;;)
            {
                // Tested before the deadline, so a wait of 0 still looks once.
                if (X11WindowState::getActiveWindow() == window)
                    return Outcome::activated;

                if (juce::Time::getMillisecondCounter() >= deadline)
                    break;

                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }
        }

        // Reached when the request could not be sent and also when the time ran out.
        return X11WindowState::demandAttention (window) ? Outcome::askedForAttention : Outcome::failed;
    }
}
