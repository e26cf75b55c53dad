#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** An RGB copy of a cached ARGB layer and, for each of its rows, the run of pixels that are fully
    opaque. Most repaints at 60 Hz lie inside a meter's face, where every pixel of the layer is
    opaque: there the copy is drawn instead, limited to the area repainted. Blending an opaque pixel
    gives that pixel exactly, so the picture is the same; the copy only spares the renderer the
    per-pixel blend and a pass over every line of the whole layer. */
class OpaqueLayerCopy
{
public:
    /** Takes the layer as just rendered (its pixels, not a reference to them). */
    void build (const juce::Image& layer);

    void clear();

    /** Draws the layer over the clip of g and returns true when the clip lies in its opaque part and
        the layer's pixels meet the screen's one to one (pixelScale, the physical pixels per unit,
        a whole number); returns false, drawing nothing, otherwise. The layer is at g's origin. */
    bool drawIfOpaque (juce::Graphics& g, float pixelScale) const;

    /** True when every pixel of the area (layer pixels) is opaque. */
    bool isOpaqueWithin (juce::Rectangle<int> area) const;

private:
    juce::Image copy;
    std::vector<int> runStart, runEnd;
};
