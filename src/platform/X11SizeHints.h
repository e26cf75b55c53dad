#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The size hints (WM_NORMAL_HINTS) a window manager follows when it resizes a window itself:
    by a border drag, Alt+drag or a request from another client.

    JUCE's X11 peer never consults a constrainer for such resizes, and every bounds change it makes
    rewrites these hints with only a position and size, so a window that wants limits or a fixed
    proportion sets them again after each change of its bounds. The hints are written on JUCE's own
    display connection, so they always arrive after JUCE's. Sizes are in the component's logical
    pixels; no-ops returning false without a display or a peer.
*/
namespace X11SizeHints
{
    struct Limits
    {
        juce::Point<int> minimum, maximum;

        /** The band of width / height the window may take; 0 for none. */
        double minAspect = 0.0, maxAspect = 0.0;

        /** The part of the window outside the proportioned area (ICCCM base size): the
            proportion applies to the window's size minus this. */
        juce::Point<int> base;

        bool operator== (const Limits& other) const noexcept
        {
            return minimum == other.minimum && maximum == other.maximum && base == other.base
                && std::abs (minAspect - other.minAspect) < 1.0e-4 && std::abs (maxAspect - other.maxAspect) < 1.0e-4;
        }
    };

    /** Sets the limits, keeping the other hints already on the window. Detaches the constrainer
        from the window's peer (not from the window), since the peer would write its own limits over
        these at the next configure event; a ResizableWindow attaches it again at each move or
        resize, so call this after those. */
    bool apply (juce::Component& topLevel, const Limits& limits);

    /** Removes the limits and the proportion (full screen, for instance). */
    bool clear (juce::Component& topLevel);

    /** The limits on a window now, as the window manager reads them; empty when it has none.
        In physical pixels. */
    std::optional<Limits> read (unsigned long window);
}
