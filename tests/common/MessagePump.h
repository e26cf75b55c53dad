#pragma once

#include <functional>

namespace lumbrix::test
{
    /** Dispatches pending messages (timers, async calls, window events) for the given time. */
    void pumpMessages (int milliseconds);

    /** Dispatches messages until the condition holds or the time runs out; returns the condition. */
    bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds);

    /** Handles every X event the server has sent until now, before returning.

        JUCE reads X events only when the connection's socket becomes readable, but each round trip
        to the server (a focus or pointer query) moves the events that came before its reply into
        Xlib's own queue, where they wait for the next unrelated event. Call it where a test relies on
        JUCE having seen what the server already did, e.g. a window's map. */
    void handlePendingWindowEvents();

    /** True when an X display is reachable, so real windows can be opened. */
    bool hasDisplay();
}
