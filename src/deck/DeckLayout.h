#pragma once

#include "deck/ViewMode.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Where every part of the deck sits, as a pure function of the deck's size, its view and the
    lower-panel swap. The deck is designed on an 800 x 450 canvas that is scaled uniformly into its
    bounds and centred; this holds that design table and the one rule that maps it to pixels, so
    the deck and the picture generator cannot drift apart. No component code: Rectangle maths only.
*/
namespace DeckLayout
{
    constexpr float canvasWidth = 800.0f;
    constexpr float canvasHeight = 450.0f;

    /** The design table, in canvas units. */
    namespace design
    {
        using R = juce::Rectangle<float>;

        inline const R nameplate      { 354.0f, 228.0f, 92.0f, 31.0f };
        inline const R openKey        { 354.0f, 267.0f, 43.0f, 24.0f };
        inline const R playlistKey    { 403.0f, 267.0f, 43.0f, 24.0f };
        inline const R playKey        { 354.0f, 299.0f, 43.0f, 43.0f };
        inline const R stopKey        { 403.0f, 299.0f, 43.0f, 43.0f };
        inline const R previousKey    { 354.0f, 350.0f, 28.0f, 30.0f };
        inline const R swapKey        { 386.0f, 350.0f, 28.0f, 30.0f };
        inline const R nextKey        { 418.0f, 350.0f, 28.0f, 30.0f };
        inline const R proViewKey     { 354.0f, 398.0f, 28.0f, 30.0f };
        inline const R fullscreenKey  { 386.0f, 398.0f, 28.0f, 30.0f };
        inline const R settingsKey    { 418.0f, 398.0f, 28.0f, 30.0f };
        inline const R trackTitle     { 350.0f, 0.0f, 322.0f, 20.0f };
        inline const R miniVolume     { 690.0f, 0.0f, 100.0f, 20.0f };
        inline const R vuLeft         { 18.0f, 20.0f, 326.0f, 200.0f };
        inline const R vuRight        { 456.0f, 20.0f, 326.0f, 200.0f };
        inline const R vuCal          { 348.0f, 25.0f, 104.0f, 100.0f };
        inline const R mainVolume     { 354.0f, 129.0f, 92.0f, 66.0f };
        inline const R volumeCaption  { 371.0f, 197.0f, 24.0f, 18.0f };
        inline const R volumeValue    { 397.0f, 197.0f, 32.0f, 18.0f };
        inline const R loopbackKey    { 424.0f, 111.0f, 22.0f, 35.0f };
        inline const R deviceLabel    { 522.0f, 34.0f, 234.0f, 17.0f };
        inline const R lowerLeft      { 18.0f, 228.0f, 326.0f, 200.0f };
        inline const R lowerRight     { 456.0f, 228.0f, 326.0f, 200.0f };
        inline const R wideSpectrum   { 18.0f, 20.0f, 764.0f, 200.0f };

        /** The level meter's own 326 x 200 canvas: the five panel keys and the seek strip on it. */
        constexpr float meterWidth = 326.0f;
        constexpr float meterHeight = 200.0f;
        juce::Rectangle<float> panelKeyOnMeter (int index);
        inline const R seekStripOnMeter { 21.081f, 149.072f, 167.439f, 9.293f };

        /** Panel key i (0 MUTE, 1 -20 DIM, 2 MATCH RATE, 3 FIXED 0 dB, 4 the menu) on the deck canvas,
            with the level meter in its unswapped place. */
        juce::Rectangle<float> panelKey (int index);
    }

    /** The LUFS panel of PRO VIEW and its parts, in the deck's pixels. */
    struct LoudnessPanel
    {
        juce::Rectangle<int> panel, bars, scope, grid;

        /** Top left (S), top right (I), bottom left (M), bottom right (TIME). */
        std::array<juce::Rectangle<int>, 4> cells;

        /** The readout labels inside those cells, in the same order. */
        std::array<juce::Rectangle<int>, 4> readouts;
    };

    enum Cell { shortTermCell = 0, integratedCell = 1, momentaryCell = 2, timeCell = 3 };

    /** Every rectangle of one view, in the deck's pixels. Parts a view does not show are empty. */
    struct Frame
    {
        float scale = 1.0f;                 // e: pixels per canvas unit
        juce::Rectangle<int> canvas;        // the scaled canvas, centred (origin negative below 80 x 45)
        float popupMenuScale = 1.0f;

        // Both views
        juce::Rectangle<int> nameplate, openKey, playlistKey, playKey, stopKey, previousKey, swapKey,
                             nextKey, proViewKey, fullscreenKey, settingsKey, trackTitle, miniVolume;

        // The default view
        juce::Rectangle<int> vuLeft, vuRight, vuCal, mainVolume, volumeCaption, volumeValue, loopbackKey,
                             deviceLabel, levelMeter;

        /** In the level meter's own pixels (default view). */
        std::array<juce::Rectangle<int>, 5> panelKeys;
        juce::Rectangle<int> seekStrip;

        /** The default view's one spectrum view, or PRO VIEW's second one. */
        juce::Rectangle<int> lowerSpectrum;

        /** PRO VIEW's wide spectrum view and LUFS panel. */
        juce::Rectangle<int> primarySpectrum;
        LoudnessPanel loudness;

        float titleFontHeight = 10.5f, deviceFontHeight = 9.0f, nameplateFontHeight = 13.5f,
              volumeFontHeight = 9.8f;
        int loudnessFontHeight = 34, timeFontHeight = 23;
    };

    /** The frame for a deck of width x height pixels. */
    Frame compute (int width, int height, ViewMode view, bool lowerPanelsSwapped);

    /** e for a deck of that size: the largest uniform scale that fits, at least 0.1. */
    float scaleFor (int width, int height);

    /** The deck's popup-menu scale for a layout scale e: 1 up to 2.4, then rising to at most 1.3. */
    float popupMenuScaleFor (float e);

    /** One design rectangle in pixels: scaled by e, moved by the origin, at least 1 x 1. */
    juce::Rectangle<int> map (juce::Rectangle<float> designRect, float e, juce::Point<int> origin);

    /** The part of a meter's bounds that the meter itself paints edge to edge (all but its rounded
        margin), at layout scale e: the deck need not paint its chassis there. */
    juce::Rectangle<int> meterInterior (juce::Rectangle<int> meterBounds, float e);

    /** A rectangle on a 326 x 200 meter canvas in the pixels of a meter of that size (scaled, centred). */
    juce::Rectangle<int> mapOnMeter (juce::Rectangle<float> canvasRect, int meterWidth, int meterHeight);
}
