#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Window-manager requests for top-level windows on X11, through the EWMH (_NET_*) protocol.

    JUCE 7 recreates the native window for always-on-top and never tells the window manager
    about full screen; these calls ask the window manager instead, on the existing window.
    They use a display connection of their own, so they never touch JUCE's.
    Every call is a no-op returning false when there is no display or the component has no peer.
*/
namespace X11WindowState
{
    /** Asks the window manager to keep the window above others (_NET_WM_STATE_ABOVE). */
    bool setKeepAbove (juce::Component& topLevel, bool shouldBeAbove);

    /** Asks the window manager for full screen (_NET_WM_STATE_FULLSCREEN). The window should be
        resizable: JUCE pins a fixed-size window's size hints to the full-screen size, so it could not
        shrink back. */
    bool setFullScreen (juce::Component& topLevel, bool shouldBeFullScreen);

    /** True when the window manager says it handles the state (_NET_SUPPORTED). */
    bool isStateSupported (const char* stateName);

    /** True when the window manager reports the state on the window. */
    bool isKeptAbove (juce::Component& topLevel);
    bool isFullScreen (juce::Component& topLevel);

    /** Finds a top-level client window by its exact title (_NET_WM_NAME, else WM_NAME); 0 when none. */
    unsigned long findWindowByTitle (const juce::String& title);

    /** The process that owns a client window (_NET_WM_PID); 0 when unknown. */
    int getWindowProcessId (unsigned long window);

    /** True when the window is minimised (_NET_WM_STATE_HIDDEN). */
    bool isMinimised (unsigned long window);

    /** Restores, raises and focuses a client window (_NET_ACTIVE_WINDOW). */
    bool activate (unsigned long window);

    /** The native window id of a component's peer; 0 when it has none. */
    unsigned long getNativeWindow (juce::Component& topLevel);

    /** The managed windows from bottom to top, as the window manager stacks them
        (_NET_CLIENT_LIST_STACKING). */
    std::vector<unsigned long> getStackingOrder();

    /** The state atoms the window manager has set on a window (for tests and checks). */
    juce::StringArray getWindowStateNames (unsigned long window);

    /** Every client window the window manager lists (_NET_CLIENT_LIST), in the order it gives. */
    std::vector<unsigned long> getClientWindows();

    /** A client window's title (_NET_WM_NAME, else WM_NAME); empty when it has none. */
    juce::String getWindowTitle (unsigned long window);

    /** Puts a property of our own on a component's native window (CARDINAL 1), so another process
        can tell the window apart from others of the same title and program. */
    bool setMark (juce::Component& topLevel, const char* propertyName);

    /** True when the window carries the property. */
    bool hasMark (unsigned long window, const char* propertyName);

    /** Asks for a minimised client window to be shown again (ICCCM: mapping an iconic window). */
    bool restore (unsigned long window);

    /** The window the window manager reports as active (_NET_ACTIVE_WINDOW); 0 when none. */
    unsigned long getActiveWindow();

    /** Asks the window manager to draw the user's attention to a window (_NET_WM_STATE_DEMANDS_ATTENTION). */
    bool demandAttention (unsigned long window);
}
