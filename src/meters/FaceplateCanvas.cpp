#include "meters/FaceplateCanvas.h"

#include <cmath>
#include <limits>

namespace FaceplateCanvas
{
    float getFaceplateScale (float componentWidth, float componentHeight, float floor)
    {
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
        return { juce::roundToInt (r.getX()), juce::roundToInt (r.getY()),
                 juce::roundToInt (r.getWidth()), juce::roundToInt (r.getHeight()) };
    }

    juce::AffineTransform getFaceplateTransform (float componentWidth, float componentHeight, float floor)
    {
        const auto s = getFaceplateScale (componentWidth, componentHeight, floor);
        const auto origin = getFaceplateOrigin (componentWidth, componentHeight, s);
        return juce::AffineTransform::scale (s).translated (origin.x, origin.y);
    }

    bool hitsGrown (juce::Rectangle<float> pixelRect, float growPixels, juce::Point<float> position)
    {
        const auto left = pixelRect.getX() - growPixels;
        const auto top = pixelRect.getY() - growPixels;
        const auto w = juce::jmax (0.0f, pixelRect.getWidth() + 2.0f * growPixels);
        const auto h = juce::jmax (0.0f, pixelRect.getHeight() + 2.0f * growPixels);

        return position.x >= left && position.y >= top && position.x < left + w && position.y < top + h;
    }
}

juce::String formatHMS (double seconds)
{
    // Clamp before the cast: a huge or non-finite value would be undefined behaviour.
    constexpr double maxSeconds = (double) std::numeric_limits<int>::max();
    const int n = (seconds > 0.0) ? (int) std::trunc (juce::jmin (seconds, maxSeconds)) : 0;   // NaN fails the test

    const int hours = n / 3600;
    const int minutes = n / 60 - 60 * hours;
    const int secs = n - 60 * (n / 60);

    return juce::String::formatted ("%02d:%02d:%02d", hours, minutes, secs);
}

bool ratesMatch (double a, double b)
{
    return std::abs (a - b) < 0.5;
}
