#pragma once

#include <juce_core/juce_core.h>

/** Seconds as "hh:mm:ss"; negative or NaN counts as 0, huge values clamp, hours are not limited to two digits. */
juce::String formatHMS (double seconds);

/** Two sample rates count as the same rate when less than 0.5 Hz apart. */
bool ratesMatch (double a, double b);
