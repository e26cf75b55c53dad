#pragma once

#include <functional>

namespace lumbrix::test
{
    /** Dispatches pending messages (timers, async calls, window events) for the given time. */
    void pumpMessages (int milliseconds);

    /** Dispatches messages until the condition holds or the time runs out; returns the condition. */
    bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds);

    /** True when an X display is reachable, so real windows can be opened. */
    bool hasDisplay();
}
