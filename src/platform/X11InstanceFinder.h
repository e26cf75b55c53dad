#pragma once

#include <juce_core/juce_core.h>

/** Finds the main window of another running copy of a program on this display and brings it
    forward.

    A window counts only when it carries the main-window mark, has the expected title, belongs to
    another process (_NET_WM_PID) and that process runs an executable of the expected name
    (/proc/<pid>/exe). Title and program alone would also accept the copy's other windows, which
    are named after the program too.
*/
namespace X11InstanceFinder
{
    struct Query
    {
        juce::String title;              // exact, case-sensitive
        const char* markProperty = "";   // the property the main window carries
        juce::String executableName;     // base name, compared ignoring case
        int ownProcessId = 0;            // never matched
    };

    /** The first listed client window that passes every check; 0 when none does. */
    unsigned long findRunningCopy (const Query& query);

    enum class Outcome
    {
        activated,          // the window manager made it the active window
        askedForAttention,  // activation was refused; it was marked as wanting attention instead
        failed              // neither request could be sent
    };

    /** Restores the window when minimised and asks for it to be made active, waiting up to
        activationWaitMs for the window manager to do it. */
    Outcome bringForward (unsigned long window, int activationWaitMs = 1000);

    /** The base name of a process's executable, without the " (deleted)" the kernel adds once the
        file was replaced; empty when it cannot be read (another user's process, or gone). */
    juce::String getExecutableName (int processId);
}
