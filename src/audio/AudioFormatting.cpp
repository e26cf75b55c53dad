#include "audio/AudioFormatting.h"

#include <cmath>
#include <limits>

juce::String formatHMS (double seconds)
{
    // Clamp before the cast: a huge or non-finite value would be undefined behaviour.
    constexpr double maxSeconds = (double) std::numeric_limits<int>::max();
    const int n = (seconds > 0.0) ? (int) std::trunc (juce::jmin (seconds, maxSeconds)) : 0;   // NaN fails the test

    const int hours = n / 3600;
    const int minutes = n / 60 - 60 * hours;
    const int secs = n - 60 * (n / 60);

    return juce::String::formatted ("%02d:%02d:%02d", hours, minutes, secs);
}

bool ratesMatch (double a, double b)
{
    return std::abs (a - b) < 0.5;
}
