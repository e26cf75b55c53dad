/*
 * Draws a layer from one of two images keyed by size, variant and pixel scale, and calls the
 * renderer only on a miss. Anything else the renderer depends on goes unnoticed until clear() or a
 * new variant.
 */
#include "meters/FaceplateLayerCache.h"

#include <cmath>

void FaceplateLayerCache::draw (juce::Graphics& g, int width, int height, int variant, const Renderer& render)
{
    if (width <= 0 || height <= 0)
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // Without a finite positive scale no image size can be computed, so the layer is rendered
    // directly.
    if (! (scale > 0.0f) || ! std::isfinite (scale))
    {
        render (g);
        return;
    }

    Slot* slot = nullptr;

    for (auto& s : slots)
        if (s.image.isValid() && s.width == width && s.height == height && s.variant == variant
            && std::abs (s.scale - scale) < 1.0e-4f)
            slot = &s;

    if (slot == nullptr)
    {
        // An unused slot has lastUse 0 and goes first; otherwise the least recently drawn one is
        // replaced.
        slot = slots[0].lastUse <= slots[1].lastUse ? &slots[0] : &slots[1];

        const auto pixelW = juce::jmax (1, (int) std::ceil ((float) width * scale));
        const auto pixelH = juce::jmax (1, (int) std::ceil ((float) height * scale));
        slot->image = juce::Image (opaque ? juce::Image::RGB : juce::Image::ARGB, pixelW, pixelH, true, juce::SoftwareImageType());
        slot->width = width;
        slot->height = height;
        slot->variant = variant;
        slot->scale = scale;

        juce::Graphics layer (slot->image);
        layer.addTransform (juce::AffineTransform::scale (scale));
        render (layer);

        if (! opaque)
            slot->opaqueCopy.build (slot->image);
    }

    slot->lastUse = ++useCounter;

    if (! opaque && slot->opaqueCopy.draw (g, scale, slot->image))
        return;

    g.drawImageTransformed (slot->image, juce::AffineTransform::scale (1.0f / scale));
}

void FaceplateLayerCache::clear()
{
    for (auto& s : slots)
        s = {};
}
