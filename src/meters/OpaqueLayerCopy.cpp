/*
 * Splits a cached layer into rows that can be copied and rows that must be blended. build records
 * one opaque run per row, and draw uses those runs to find the opaque band under the clip. When
 * draw returns false, the caller has to draw the layer itself.
 */
#include "meters/OpaqueLayerCopy.h"

#include <cmath>

void OpaqueLayerCopy::build (const juce::Image& layer)
{
    clear();

    if (! layer.isValid() || layer.getFormat() != juce::Image::ARGB)
        return;

    const auto w = layer.getWidth(), h = layer.getHeight();
    runStart.assign ((size_t) h, 0);
    runEnd.assign ((size_t) h, 0);

    {
        const juce::Image::BitmapData pixels (layer, juce::Image::BitmapData::readOnly);

        // The longest run of opaque pixels in each row: a face's rounded corners leave one run in the middle.
        for (int y = 0; y < h; ++y)
        {
            int best = 0, bestStart = 0, start = 0;

            // x goes one past the row so that a run touching the right edge is closed too. With w
            // = 6 and pixels 1 to 4 opaque, the run is stored as 1 to 5, end excluded; a row with
            // none stores 0 to 0.
            for (int x = 0; x <= w; ++x)
            {
                const bool opaque = x < w && reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y))->getAlpha() == 255;

                if (opaque)
                    continue;

                if (x - start > best)
                {
                    best = x - start;
                    bestStart = start;
                }

                start = x + 1;
            }

            runStart[(size_t) y] = bestStart;
            runEnd[(size_t) y] = bestStart + best;
        }
    }

    copy = layer.convertedToFormat (juce::Image::RGB);
}

void OpaqueLayerCopy::clear()
{
    copy = {};
    runStart.clear();
    runEnd.clear();
}

bool OpaqueLayerCopy::isOpaqueWithin (juce::Rectangle<int> area) const
{
    if (! copy.isValid() || area.isEmpty() || ! copy.getBounds().contains (area))
        return false;

    // Opaque pixels outside a row's longest run count as not opaque, which costs a blend but does
    // not alter the picture.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        if (runStart[(size_t) y] > area.getX() || runEnd[(size_t) y] < area.getRight())
            return false;

    return true;
}

bool OpaqueLayerCopy::draw (juce::Graphics& g, float pixelScale, const juce::Image& layer) const
{
    // Only where a layer pixel lands on a screen pixel: a scaled draw would sample across the cuts.
    if (! copy.isValid() || layer.getBounds() != copy.getBounds() || ! (pixelScale >= 1.0f)
        || pixelScale != std::round (pixelScale))
        return false;

    const auto clip = g.getClipBounds();

    // Nothing needs drawing, and true keeps the caller from drawing it another way.
    if (clip.isEmpty())
        return true;

    const auto area = (clip.toFloat() * pixelScale).getSmallestIntegerContainer();

    if (! copy.getBounds().contains (area))
        return false;

    auto drawRows = [&] (const juce::Image& source, int top, int bottom)
    {
        if (bottom <= top)
            return;

        const auto part = area.withTop (top).withBottom (bottom);
        g.drawImageTransformed (source.getClippedImage (part),
                                juce::AffineTransform::translation ((float) part.getX(), (float) part.getY())
                                    .scaled (1.0f / pixelScale));
    };

    // The opaque rows are one band between the face's edges, if any.
    const auto row = area.withHeight (1);
    int top = area.getY(), bottom = area.getBottom();

    // Trimming from both ends leaves the band between the rounded corners; if no row is opaque,
    // top reaches bottom and the band is empty.
    while (top < bottom && ! isOpaqueWithin (row.withY (top)))
        ++top;

    while (bottom > top && ! isOpaqueWithin (row.withY (bottom - 1)))
        --bottom;

    // Fails for an empty band or a gap inside it; the whole clip is then blended in one draw.
    if (! isOpaqueWithin (area.withTop (top).withBottom (bottom)))
    {
        drawRows (layer, area.getY(), area.getBottom());
        return true;
    }

    drawRows (layer, area.getY(), top);
    drawRows (copy, top, bottom);
    drawRows (layer, bottom, area.getBottom());
    return true;
}
