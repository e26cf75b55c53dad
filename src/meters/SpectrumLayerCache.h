#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "meters/OpaqueLayerCopy.h"

#include <functional>

/**
    One still layer of a spectrum view (panel, grid, unlit cells...) kept as an image at the
    screen's pixel density, so a repaint at 60 Hz copies pixels instead of redrawing paths.
    It is rendered again only when the view's size, the pixel scale or the caller's key changes.
*/
class SpectrumLayerCache
{
public:
    /** Makes sure the layer matches; render draws it in the view's own coordinates. */
    void prepare (juce::Graphics& g, int width, int height, juce::int64 key,
                  const std::function<void (juce::Graphics&)>& render);

    /** Draws the whole layer. */
    void draw (juce::Graphics& g) const;

    /** Draws the part of the layer inside area (view coordinates) at the given opacity. */
    void drawArea (juce::Graphics& g, juce::Rectangle<int> area, float opacity = 1.0f) const;

    void invalidate()                 { image = {}; opaqueCopy.clear(); }

private:
    juce::Image image;
    int imageWidth = 0, imageHeight = 0;
    float imageScale = 0.0f;
    juce::int64 imageKey = 0;
    OpaqueLayerCopy opaqueCopy;
};
