#pragma once

#include <juce_graphics/juce_graphics.h>

/** The meters' fixed 326 x 200 design canvas, scaled uniformly into a component and centred. */
namespace FaceplateCanvas
{
    constexpr float width  = 326.0f;
    constexpr float height = 200.0f;

    constexpr float vuMeterScaleFloor    = 0.001f;
    constexpr float levelMeterScaleFloor = 0.01f;

    /** s = min (w / 326, h / 200), raised to the floor. */
    float getFaceplateScale (float componentWidth, float componentHeight, float floor = levelMeterScaleFloor);

    /** Where the canvas origin lands for scale s: ((w - 326 s) / 2, (h - 200 s) / 2). */
    juce::Point<float> getFaceplateOrigin (float componentWidth, float componentHeight, float scale);

    /** A canvas rectangle in component pixels. */
    juce::Rectangle<float> mapFaceplateRect (juce::Rectangle<float> canvasRect, float componentWidth,
                                             float componentHeight, float floor = levelMeterScaleFloor);

    /** The mapped rectangle with each of its four values rounded separately (child bounds, repaints). */
    juce::Rectangle<int> mapFaceplateRectRounded (juce::Rectangle<float> canvasRect, float componentWidth,
                                                  float componentHeight, float floor = levelMeterScaleFloor);

    /** The transform that draws canvas units into the component: scale by s, then move by the origin. */
    juce::AffineTransform getFaceplateTransform (float componentWidth, float componentHeight,
                                                 float floor = levelMeterScaleFloor);

    /** A point-in-rectangle test on a pixel rectangle grown by a fixed pixel margin. */
    bool hitsGrown (juce::Rectangle<float> pixelRect, float growPixels, juce::Point<float> position);
}
