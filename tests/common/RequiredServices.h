#pragma once

#include <gtest/gtest.h>

namespace lumbrix::test
{
    /** True when the run promises an X display with a window manager and a sound server
        (LUMBRIX_REQUIRE_SERVICES=1, which scripts/test sets): a test that finds one missing is then
        a failure of the run, not a test to skip. */
    bool servicesAreRequired();
}

/** Ends a test that cannot run without a service: skipped with the reason given, or failed with it
    when the run promised every service. The reason may be a stream: "no sound server: " << error. */
#define LUMBRIX_SKIP_WITHOUT_SERVICE(reason)                                                      \
    do                                                                                            \
    {                                                                                             \
        if (lumbrix::test::servicesAreRequired())                                                 \
            FAIL() << reason << " (this run requires it: LUMBRIX_REQUIRE_SERVICES is set)";      \
        GTEST_SKIP() << reason;                                                                   \
    } while (false)
