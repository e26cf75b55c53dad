#pragma once

#include "GeneratorFonts.h"
#include "deck/DeckLayout.h"

namespace lumbrix::pictures
{
    /** How far the deck drawing is built up: the intro frames show these in turn. */
    enum class DeckStage
    {
        sketch,   // pencil outlines of the chassis and every section
        body,     // chassis, meter faces and keys in colour, nothing lit or marked
        complete  // scales, needles, lit segments, spectrum, symbols and labels
    };

    /** Where the named parts of the deck sit on its 800 x 450 canvas (for labels that point at them):
        the deck's own design table, in its default view with the lower panels unswapped. */
    namespace DeckParts
    {
        namespace D = DeckLayout::design;

        inline const juce::Rectangle<float>& vuLeft      = D::vuLeft;
        inline const juce::Rectangle<float>& vuRight     = D::vuRight;
        inline const juce::Rectangle<float>& vuCal       = D::vuCal;
        inline const juce::Rectangle<float>& mainVolume  = D::mainVolume;
        inline const juce::Rectangle<float>& loopbackKey = D::loopbackKey;
        inline const juce::Rectangle<float>& levelMeter  = D::lowerLeft;
        inline const juce::Rectangle<float>& spectrum    = D::lowerRight;
        inline const juce::Rectangle<float>& nameplate   = D::nameplate;
        inline const juce::Rectangle<float>& openKey     = D::openKey;
        inline const juce::Rectangle<float>& playlistKey = D::playlistKey;
        inline const juce::Rectangle<float>& playKey     = D::playKey;
        inline const juce::Rectangle<float>& stopKey     = D::stopKey;
        inline const juce::Rectangle<float>& previousKey = D::previousKey;
        inline const juce::Rectangle<float>& swapKey     = D::swapKey;
        inline const juce::Rectangle<float>& nextKey     = D::nextKey;
        inline const juce::Rectangle<float>& proViewKey  = D::proViewKey;
        inline const juce::Rectangle<float>& fullKey     = D::fullscreenKey;
        inline const juce::Rectangle<float>& settingsKey = D::settingsKey;

        /** Panel key i (0 MUTE .. 4 LUMBRIX menu) inside the level meter, on the deck canvas. */
        inline juce::Rectangle<float> panelKey (int index)  { return D::panelKey (index); }
    }

    /** Draws the deck's 800 x 450 canvas scaled uniformly into the area (centred). */
    void drawDeck (juce::Graphics& g, juce::Rectangle<float> area, DeckStage stage, const GeneratorFonts& fonts);

    /** The transform that drawDeck uses for that area: deck canvas units to picture pixels. */
    juce::AffineTransform deckTransform (juce::Rectangle<float> area);

    /** A VU meter face on its own 326 x 200 canvas, mapped into the area; needle at vu dB. */
    void drawVuMeter (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& channel, float vu,
                      DeckStage stage, const GeneratorFonts& fonts);
}
