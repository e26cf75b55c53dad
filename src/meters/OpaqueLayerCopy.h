#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** An RGB copy of a cached ARGB layer and, for each of its rows, the run of pixels that are fully
    opaque. Most repaints at 60 Hz lie inside a meter's face, where every pixel of the layer is
    opaque: there the copy is drawn instead. Blending an opaque pixel gives that pixel exactly, so
    the picture is the same; the copy spares the renderer the per-pixel blend, and drawing only the
    part of the layer under the clip spares it a pass over every line of the whole layer. */
class OpaqueLayerCopy
{
public:
    /** Takes the layer as just rendered (its pixels, not a reference to them). */
    void build (const juce::Image& layer);

    void clear();

    /** Draws the layer (which must be the one given to build) over the clip of g, at g's origin:
        from the copy the rows of the clip where every pixel is opaque, blended the rest. Returns
        false, drawing nothing, unless the layer's pixels meet the screen's one to one (pixelScale,
        the physical pixels per unit, a whole number) and the clip lies on the layer. */
    bool draw (juce::Graphics& g, float pixelScale, const juce::Image& layer) const;

    /** True when every pixel of the area (layer pixels) is opaque. */
    bool isOpaqueWithin (juce::Rectangle<int> area) const;

private:
    juce::Image copy;
    std::vector<int> runStart, runEnd;
};
