#pragma once

#include <juce_graphics/juce_graphics.h>

#include "meters/OpaqueLayerCopy.h"

#include <functional>

/** Keeps the unchanging layers of a faceplate as images at the device pixel scale, so a 60 Hz repaint
    only blits them. Two slots, because the Mini Desk draws the same meter at a second scale each frame. */
class FaceplateLayerCache
{
public:
    using Renderer = std::function<void (juce::Graphics&)>;

    /** An opaque cache keeps its layers without alpha, for a layer that covers every pixel: drawing
        it is then a plain copy rather than a blend. */
    explicit FaceplateLayerCache (bool opaqueLayers = false) noexcept : opaque (opaqueLayers) {}

    /** Draws the layer for this size and variant, rendering it first when no slot holds it. */
    void draw (juce::Graphics& g, int width, int height, int variant, const Renderer& render);

    void clear();

private:
    struct Slot
    {
        juce::Image image;
        int width = 0, height = 0, variant = -1;
        float scale = 0.0f;
        juce::uint32 lastUse = 0;
        OpaqueLayerCopy opaqueCopy;
    };

    bool opaque;
    Slot slots[2];
    juce::uint32 useCounter = 0;
};
