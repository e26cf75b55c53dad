#pragma once

#include "GeneratorFonts.h"

namespace lumbrix::pictures
{
    /** How far the deck drawing is built up: the intro frames show these in turn. */
    enum class DeckStage
    {
        sketch,   // pencil outlines of the chassis and every section
        body,     // chassis, meter faces and keys in colour, nothing lit or marked
        complete  // scales, needles, lit segments, spectrum, symbols and labels
    };

    /** Where the named parts of the deck sit on its 800 x 450 canvas (for labels that point at them). */
    namespace DeckParts
    {
        const juce::Rectangle<float> vuLeft      { 18.0f, 20.0f, 326.0f, 200.0f };
        const juce::Rectangle<float> vuRight     { 456.0f, 20.0f, 326.0f, 200.0f };
        const juce::Rectangle<float> vuCal       { 348.0f, 25.0f, 104.0f, 100.0f };
        const juce::Rectangle<float> mainVolume  { 354.0f, 129.0f, 92.0f, 66.0f };
        const juce::Rectangle<float> loopbackKey { 424.0f, 111.0f, 22.0f, 35.0f };
        const juce::Rectangle<float> levelMeter  { 18.0f, 228.0f, 326.0f, 200.0f };
        const juce::Rectangle<float> spectrum    { 456.0f, 228.0f, 326.0f, 200.0f };
        const juce::Rectangle<float> nameplate   { 354.0f, 228.0f, 92.0f, 31.0f };
        const juce::Rectangle<float> openKey     { 354.0f, 267.0f, 43.0f, 24.0f };
        const juce::Rectangle<float> playlistKey { 403.0f, 267.0f, 43.0f, 24.0f };
        const juce::Rectangle<float> playKey     { 354.0f, 299.0f, 43.0f, 43.0f };
        const juce::Rectangle<float> stopKey     { 403.0f, 299.0f, 43.0f, 43.0f };
        const juce::Rectangle<float> previousKey { 354.0f, 350.0f, 28.0f, 30.0f };
        const juce::Rectangle<float> swapKey     { 386.0f, 350.0f, 28.0f, 30.0f };
        const juce::Rectangle<float> nextKey     { 418.0f, 350.0f, 28.0f, 30.0f };
        const juce::Rectangle<float> proViewKey  { 354.0f, 398.0f, 28.0f, 30.0f };
        const juce::Rectangle<float> fullKey     { 386.0f, 398.0f, 28.0f, 30.0f };
        const juce::Rectangle<float> settingsKey { 418.0f, 398.0f, 28.0f, 30.0f };

        /** Panel key i (0 MUTE .. 4 LUMBRIX menu) inside the level meter, on the deck canvas. */
        juce::Rectangle<float> panelKey (int index);
    }

    /** Draws the deck's 800 x 450 canvas scaled uniformly into the area (centred). */
    void drawDeck (juce::Graphics& g, juce::Rectangle<float> area, DeckStage stage, const GeneratorFonts& fonts);

    /** The transform that drawDeck uses for that area: deck canvas units to picture pixels. */
    juce::AffineTransform deckTransform (juce::Rectangle<float> area);

    /** A VU meter face on its own 326 x 200 canvas, mapped into the area; needle at vu dB. */
    void drawVuMeter (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& channel, float vu,
                      DeckStage stage, const GeneratorFonts& fonts);
}
