/*
 * Builds the colours of the chassis themes once and hands out references into that table.
 * chassisThemeColours turns a theme into a valid index and reads the table, which makeTable fills
 * on the first call. makeTable gets its rows from one helper that adds the values they share, then
 * overwrites what differs for two themes. Rows are found by position, so their order must follow
 * the values of ChassisTheme.
 */
#include "deck/ChassisThemeColours.h"

namespace
{
    using C = juce::Colour;

    ChassisThemeColours dark (juce::uint32 base, juce::uint32 top, juce::uint32 bottom, float highlight,
                              std::array<juce::uint32, 3> grooves, std::array<juce::uint32, 4> palette,
                              juce::uint32 volumeValue)
    {
        // The values go into the struct by position, so this list must keep the order of its
        // members. The fourth and fifth form the middle stop: the base colour, halfway down.
        return { C (base), C (top), C (bottom), 0.5, C (base), highlight,
                 C (grooves[0]), C (grooves[1]), C (grooves[2]),
                 { C (palette[0]), C (palette[1]), C (palette[2]), C (palette[3]) },
                 C (0xffd9dfdc), C (0xffd9d7cb), C (volumeValue), false };
    }

    std::array<ChassisThemeColours, numChassisThemes> makeTable()
    {
        const juce::uint32 value = 0xffe6b552;

        // Too few rows would still build and leave transparent colours at the end. Values are
        // ARGB: the first groove, 0x32000000, is black at alpha 50 of 255, about 20%.
        std::array<ChassisThemeColours, numChassisThemes> t {
            dark (0xff4a5940, 0xff59684e, 0xff3b4933, 0.07f, { 0x32000000, 0x55384232, 0x908e9b82 },
                  { 0xff70806b, 0xff273126, 0xffe2b85a, 0xff44371c }, 0xffedc15f),
            dark (0xff17364a, 0xff294c60, 0xff102a3a, 0.07f, { 0x34000000, 0x55112636, 0x90708b99 },
                  { 0xff5f8190, 0xff0b2230, 0xffd9a84b, 0xff463618 }, value),
            dark (0xff24585a, 0xff376c6e, 0xff183f41, 0.07f, { 0x34000000, 0x55112636, 0x90708b99 },
                  { 0xff658c8b, 0xff123234, 0xffd9a84b, 0xff463618 }, value),
            dark (0xff653e46, 0xff78515a, 0xff432830, 0.05f, { 0x34000000, 0x55452b32, 0x90907379 },
                  { 0xff9a737b, 0xff341e24, 0xffd9a84b, 0xff463618 }, value),
            dark (0xff55142a, 0xff6b2340, 0xff350b1a, 0.07f, { 0x36000000, 0x55350b1a, 0x908b5265 },
                  { 0xff9b536b, 0xff280713, 0xffd9a84b, 0xff463618 }, value),
            dark (0xff48405d, 0xff5b526f, 0xff302a40, 0.07f, { 0x34000000, 0x55332d43, 0x90857b99 },
                  { 0xff817698, 0xff241f31, 0xffd9a84b, 0xff463618 }, value),
            dark (0xffa05d37, 0xffb36f49, 0xff6f3e24, 0.07f, { 0x34000000, 0x556b3c24, 0x90c18765 },
                  { 0xffd09269, 0xff55301d, 0xffffd07a, 0xff5b351f }, 0xfff0c15b),
            dark (0xffc9bea6, 0xffd9d0bd, 0xffafa48e, 0.16f, { 0x2a000000, 0x558f8572, 0xa0eee6d5 },
                  { 0xff756d61, 0xff4f493f, 0xffa96f20, 0xff5b3b12 }, 0xff9a6118),
            dark (0xff202427, 0xff343a3e, 0xff1b1f22, 0.06f, { 0x36000000, 0x6040484d, 0x80737d82 },
                  { 0xff667177, 0xff22282c, 0xffd9a84b, 0xff463618 }, value),
        };

        auto& ivory = t[(size_t) ChassisTheme::warmIvory];
        ivory.trackTitleText = C (0xff1b1b18);
        ivory.volumeCaptionText = C (0xff2c2a25);
        ivory.lightChassis = true;

        auto& black = t[(size_t) ChassisTheme::flatBlack];
        black.middleStopPosition = 0.52;
        black.middleStop = C (0xff252a2d);

        return t;
    }
}

const ChassisThemeColours& chassisThemeColours (ChassisTheme theme)
{
    // Kept until the program ends, so a returned reference stays valid.
    static const auto table = makeTable();
    return table[(size_t) chassisThemeFromIndex ((int) theme)];
}
