#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Geometry and drawing that the analog RTA and the digital FFT view share. */
namespace SpectrumFace
{
    constexpr float floorDb = -72.0f;
    constexpr float gridStepDb = 12.0f;

    /** The title font for a view of height h: default font, bold, round (h * 7 / 200) at least 1. */
    juce::Font getTitleFont (int height);

    /** The clickable title rectangle for a view of width w and height h. */
    juce::Rectangle<int> getTitleBounds (int width, int height, const juce::String& title);

    /** The face's regions in pixels. */
    struct Layout
    {
        juce::Rectangle<float> face;       // inside the outer margin
        juce::Rectangle<float> titleBand;
        juce::Rectangle<float> plot;       // everything below the title band
        juce::Rectangle<float> labelRow;   // bottom of the plot
        juce::Rectangle<float> axis;       // dB labels on the left of the graph
        juce::Rectangle<float> graph;      // where columns or the curve are drawn
    };

    Layout getLayout (int width, int height);

    /** Vertical position of a level in the graph, -72 dB at the bottom and 0 dB at the top. */
    float levelToY (const juce::Rectangle<float>& graph, float db) noexcept;

    /** Title-click state shared by both views' painting. */
    struct TitleLook
    {
        bool clickable = false, hovered = false, pressed = false, primary = false;
        bool loopActive = false;
        float loopGlow = 0.0f;
    };

    /** The still part of the face: panel and display window. */
    void drawPanel (juce::Graphics& g, int width, int height, const Layout& layout);

    /** The title with its hover and pressed look, the primary lamp and the LOOP badge. */
    void drawTitleAndLamps (juce::Graphics& g, int width, int height, const Layout& layout,
                            const juce::String& title, const TitleLook& look);

    /** Horizontal grid lines every 12 dB across the graph and their labels in the axis column. */
    void drawLevelGrid (juce::Graphics& g, const Layout& layout, int height);

    juce::Font getLabelFont (int height);

    extern const juce::Colour labelColour;
    extern const juce::Colour gridColour;
}
