#pragma once

#include <juce_core/juce_core.h>

/** The deck's chassis colour schemes; panel controls take the index for their palettes. */
enum class ChassisTheme
{
    fieldGreen = 0,
    prussianBlue,
    deepTeal,
    dustyWine,
    burgundyDeep,
    midnightPurple,
    burntOrange,
    warmIvory,
    flatBlack
};

constexpr int numChassisThemes = 9;

/** The stored name of a theme. */
juce::String chassisThemeToName (ChassisTheme theme);

/** Reads a stored name; "burgundy" is the old name of dustyWine, anything unknown is flatBlack. */
ChassisTheme chassisThemeFromName (const juce::String& name);

/** Clamps any integer into a valid theme (flatBlack outside the range). */
ChassisTheme chassisThemeFromIndex (int index);
