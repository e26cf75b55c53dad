#pragma once

#include "deck/ChassisThemeColours.h"
#include "deck/DeckLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Draws what the deck itself shows behind its controls: the chassis and PRO VIEW's loudness panel.
    Each picture is split into a still layer (drawn once into a cache) and a live layer (drawn every
    frame), so a 60 Hz repaint only redraws what moves. Plain drawing code with no component in it.
*/
namespace DeckFacePainter
{
    /** Painting scale b: the canvas height over 450, at least 0.1; 1 before the first layout. */
    float paintScale (juce::Rectangle<int> canvas);

    /** Gradient, top highlight and, when all three keys have a size, the grooves between the key rows. */
    void paintChassis (juce::Graphics& g, juce::Rectangle<int> bounds, const ChassisThemeColours& theme, float b,
                       juce::Rectangle<int> previousKey, juce::Rectangle<int> nextKey, juce::Rectangle<int> proViewKey);

    /** The readings of one frame, in dBFS (-100 for nothing). */
    struct LoudnessReadings
    {
        float rmsLeft = -100.0f, peakLeft = -100.0f, peakRight = -100.0f, rmsRight = -100.0f;

        /** Whether each channel's clip shows (never in Loopback). */
        bool clipLeft = false, clipRight = false;

        /** Values print while Loopback is on or a file plays or is paused. */
        bool showValues = false;
    };

    using History = std::array<float, 120>;

    /** The loudness panel's unchanging parts: frame, bar wells, scale, captions and readout cells.
        unitsShown adds "LUFS" under the S, I and M captions while the readouts are live. */
    void paintLoudnessStill (juce::Graphics& g, const DeckLayout::LoudnessPanel& panel, float b, bool unitsShown);

    /** The parts that move: bar levels, values, letters, clip lamps and the history scope. */
    void paintLoudnessLive (juce::Graphics& g, const DeckLayout::LoudnessPanel& panel, const LoudnessReadings& readings,
                            const History& left, const History& right);

    /** The LOOP badge in the top right corner of the area; brightness 0.35..1. */
    void drawLoopBadge (juce::Graphics& g, juce::Rectangle<float> area, float scale, float brightness);

    /** Where the LOOP badge lands for that area and scale (so its region can be repainted alone). */
    juce::Rectangle<float> loopBadgeBounds (juce::Rectangle<float> area, float scale);

    /** The name shortened in the middle ("start...end") until it fits the width in that font; the
        whole name when it fits, or when no shortening fits. */
    juce::String middleEllipsis (const juce::String& name, const juce::Font& font, float availableWidth);

    /** The colour of a PEAK bar row at level L dBFS. */
    juce::Colour peakRowColour (float levelDb);

    /** Where the four bars of the bars strip sit, left RMS, left PEAK, right PEAK, right RMS. */
    struct BarGeometry
    {
        explicit BarGeometry (juce::Rectangle<int> barsStrip, int scopeLeft);

        float levelToY (float db) const;

        float X, Y, W, Hs;
        float labelArea, gap, top, height, margin, innerWidth, pairGap, centreGap, rmsWidth, peakWidth;
        std::array<float, 4> left;   // RMS L, PEAK L, PEAK R, RMS R
        std::array<float, 4> widths;
    };
}
