/*
 * Takes the resident size once at construction and reads the kernel's peak on each later call, so
 * megabytes() can be asked repeatedly against one baseline.
 */
#include "PeakMemory.h"

#include <malloc.h>

#include <cstring>
#include <fstream>
#include <string>

namespace lumbrix::bench
{
    namespace
    {
        // A kB figure of /proc/self/status ("VmRSS:", "VmHWM:").
        juce::int64 statusKb (const char* name)
        {
            std::ifstream status ("/proc/self/status");
            std::string line;

            while (std::getline (status, line))
                if (line.rfind (name, 0) == 0)
                    return std::stoll (line.substr (std::strlen (name)));

            return 0;
        }
    }

    PeakMemory::PeakMemory()
    {
        ::malloc_trim (0);
        // The temporary stream closes with this statement, so the reset is done before the
        // baseline is read.
        std::ofstream ("/proc/self/clear_refs") << "5";
        startKb = statusKb ("VmRSS:");
    }

    double PeakMemory::megabytes() const
    {
        return (double) (statusKb ("VmHWM:") - startKb) / 1024.0;
    }
}
