#pragma once

#include <juce_core/juce_core.h>

namespace lumbrix::bench
{
    /** Peak resident growth from construction, in MB, from the kernel's high-water mark (Linux).
        Free heap is handed back and the mark reset first, so what is allocated after shows as
        growth rather than reuse. */
    struct PeakMemory
    {
        PeakMemory();

        double megabytes() const;

        juce::int64 startKb = 0;
    };
}
