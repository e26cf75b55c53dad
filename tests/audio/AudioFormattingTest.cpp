/*
 * Checks the time text and the rate comparison at their edges, such as negative, infinite and
 * not-a-number times.
 */
#include "audio/AudioFormatting.h"

#include <gtest/gtest.h>

#include <limits>

TEST (AudioFormatting, FormatHMS)
{
    struct Case { double seconds; const char* text; };
    // Fractions are cut, not rounded, and hours may outgrow two digits. Huge times stop at
    // 2147483647 seconds, the largest 32-bit int, which is 596523:14:07.
    const Case cases[] = { { -5.0, "00:00:00" }, { 0.9, "00:00:00" }, { 3661.99, "01:01:01" },
                           { 360000.0, "100:00:00" }, { std::numeric_limits<double>::quiet_NaN(), "00:00:00" },
                           { -std::numeric_limits<double>::infinity(), "00:00:00" },
                           { std::numeric_limits<double>::infinity(), "596523:14:07" }, { 1e300, "596523:14:07" } };

    for (const auto& c : cases)
        EXPECT_EQ (formatHMS (c.seconds), juce::String (c.text)) << c.seconds;
}

TEST (AudioFormatting, RatesMatchBelowHalfAHertz)
{
    // A difference of exactly 0.5 already counts as different.
    EXPECT_FALSE (ratesMatch (44100.0, 44100.5));
    EXPECT_TRUE (ratesMatch (44100.0, 44100.49));
    EXPECT_TRUE (ratesMatch (48000.0, 48000.0));
    EXPECT_FALSE (ratesMatch (48000.0, 44100.0));
}
