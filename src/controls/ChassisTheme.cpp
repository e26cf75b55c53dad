/*
 * Converts chassis themes to their stored names and back through a table indexed by the enum's
 * value, so themeNames has to keep the order and length of the enum.
 */
#include "controls/ChassisTheme.h"

namespace
{
    constexpr const char* themeNames[numChassisThemes] = { "fieldGreen", "prussianBlue", "deepTeal", "dustyWine",
                                                           "burgundyDeep", "midnightPurple", "burntOrange",
                                                           "warmIvory", "flatBlack" };
}

juce::String chassisThemeToName (ChassisTheme theme)
{
    // The index check keeps a value cast from a stray integer inside the table: 12 gives
    // "flatBlack".
    return themeNames[(int) chassisThemeFromIndex ((int) theme)];
}

ChassisTheme chassisThemeFromName (const juce::String& name)
{
    if (name == "burgundy")
        return ChassisTheme::dustyWine;

    for (int i = 0; i < numChassisThemes; ++i)
        if (name == themeNames[i])
            return (ChassisTheme) i;

    return ChassisTheme::flatBlack;
}

ChassisTheme chassisThemeFromIndex (int index)
{
    return (index >= 0 && index < numChassisThemes) ? (ChassisTheme) index : ChassisTheme::flatBlack;
}
