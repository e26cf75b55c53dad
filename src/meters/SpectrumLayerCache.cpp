/*
 * Renders a layer into an image once and copies it to the screen on later paints. prepare has to
 * run before draw or drawArea in a paint, as it compares size, scale and key and renders again on
 * a mismatch; without a valid image both draw nothing.
 */
#include "meters/SpectrumLayerCache.h"

void SpectrumLayerCache::prepare (juce::Graphics& g, int width, int height, juce::int64 key,
                                  const std::function<void (juce::Graphics&)>& render)
{
    const auto scale = juce::jlimit (0.1f, 8.0f, g.getInternalContext().getPhysicalPixelScaleFactor());

    if (image.isValid() && width == imageWidth && height == imageHeight && scale == imageScale && key == imageKey)
        return;

    imageWidth = width;
    imageHeight = height;
    imageScale = scale;
    imageKey = key;

    const auto pixelWidth = juce::jmax (1, juce::roundToInt ((float) width * scale));
    const auto pixelHeight = juce::jmax (1, juce::roundToInt ((float) height * scale));
    image = juce::Image (juce::Image::ARGB, pixelWidth, pixelHeight, true, juce::SoftwareImageType());

    juce::Graphics layer (image);
    // Uses the rounded pixel size, not the scale itself, so the drawing fills the image to its
    // edges: 333 units at 1.5 give 500 pixels and a factor of 500 / 333.
    layer.addTransform (juce::AffineTransform::scale ((float) pixelWidth / (float) juce::jmax (1, width),
                                                      (float) pixelHeight / (float) juce::jmax (1, height)));
    render (layer);

    // The copy serves only where layer pixels meet screen pixels one to one.
    if (pixelWidth == (float) width * scale && pixelHeight == (float) height * scale)
        opaqueCopy.build (image);
    else
        opaqueCopy.clear();
}

void SpectrumLayerCache::draw (juce::Graphics& g) const
{
    // The image is drawn only when the opaque copy returns false.
    if (image.isValid() && ! opaqueCopy.draw (g, imageScale, image))
        g.drawImage (image, juce::Rectangle<float> ((float) imageWidth, (float) imageHeight));
}

void SpectrumLayerCache::drawArea (juce::Graphics& g, juce::Rectangle<int> area, float opacity) const
{
    if (! image.isValid() || area.isEmpty() || opacity <= 0.0f)
        return;

    // Drawing a subsection keeps the renderer's work to the area itself; clipping a whole-image
    // draw instead costs a pass over every line of the image per call.
    const auto source = (area.toFloat() * imageScale).getSmallestIntegerContainer().getIntersection (image.getBounds());

    if (source.isEmpty())
        return;

    g.setOpacity (juce::jmin (1.0f, opacity));
    // The clipped image starts at its own origin, so the shift puts it back at the source's place
    // in view coordinates.
    g.drawImageTransformed (image.getClippedImage (source),
                            juce::AffineTransform::scale (1.0f / imageScale)
                                .translated ((float) source.getX() / imageScale, (float) source.getY() / imageScale));
    // Opacity is state of the graphics context and would otherwise fade what the caller draws
    // next.
    g.setOpacity (1.0f);
}
