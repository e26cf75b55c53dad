/*
 * Maps the fixed design canvas to component pixels with one uniform scale and a centring origin.
 * Rectangles and the drawing transform share both, so hot areas match the drawing as long as
 * callers pass the same size and floor.
 */
#include "meters/FaceplateCanvas.h"

namespace FaceplateCanvas
{
    float getFaceplateScale (float componentWidth, float componentHeight, float floor)
    {
        // The smaller ratio wins: 652 x 300 gives min (2, 1.5) = 1.5. The floor keeps the scale
        // above zero for an empty component.
        return juce::jmax (floor, juce::jmin (componentWidth / width, componentHeight / height));
    }

    juce::Point<float> getFaceplateOrigin (float componentWidth, float componentHeight, float scale)
    {
        return { (componentWidth - width * scale) * 0.5f, (componentHeight - height * scale) * 0.5f };
    }

    juce::Rectangle<float> mapFaceplateRect (juce::Rectangle<float> canvasRect, float componentWidth,
                                             float componentHeight, float floor)
    {
        const auto s = getFaceplateScale (componentWidth, componentHeight, floor);
        const auto origin = getFaceplateOrigin (componentWidth, componentHeight, s);

        return { origin.x + s * canvasRect.getX(), origin.y + s * canvasRect.getY(),
                 s * canvasRect.getWidth(), s * canvasRect.getHeight() };
    }

    juce::Rectangle<int> mapFaceplateRectRounded (juce::Rectangle<float> canvasRect, float componentWidth,
                                                  float componentHeight, float floor)
    {
        const auto r = mapFaceplateRect (canvasRect, componentWidth, componentHeight, floor);
        // Since the width is rounded apart from x, the right edge can differ from the rounded one:
        // x 0.4 and width 1.3 give 0 and 1, not 2.
        return { juce::roundToInt (r.getX()), juce::roundToInt (r.getY()),
                 juce::roundToInt (r.getWidth()), juce::roundToInt (r.getHeight()) };
    }

    juce::AffineTransform getFaceplateTransform (float componentWidth, float componentHeight, float floor)
    {
        const auto s = getFaceplateScale (componentWidth, componentHeight, floor);
        const auto origin = getFaceplateOrigin (componentWidth, componentHeight, s);
        // The origin is already in component pixels, so the move must follow the scaling.
        return juce::AffineTransform::scale (s).translated (origin.x, origin.y);
    }

    bool hitsGrown (juce::Rectangle<float> pixelRect, float growPixels, juce::Point<float> position)
    {
        const auto left = pixelRect.getX() - growPixels;
        const auto top = pixelRect.getY() - growPixels;
        const auto w = juce::jmax (0.0f, pixelRect.getWidth() + 2.0f * growPixels);
        const auto h = juce::jmax (0.0f, pixelRect.getHeight() + 2.0f * growPixels);

        // Right and bottom edges are outside, so a rectangle shrunk to zero size hits nothing.
        return position.x >= left && position.y >= top && position.x < left + w && position.y < top + h;
    }
}
