/*
 * Draws horizontal sliders as a rounded track with a square cap in four settable colours and
 * leaves other styles to LookAndFeel_V4. The margin at the track's ends and the thumb radius
 * reported to JUCE both follow 0.4 of the height with a floor of 5, so a change to one needs the
 * other.
 */
#include "controls/AnalysisVolumeLookAndFeel.h"

void AnalysisVolumeLookAndFeel::setColours (juce::Colour newTrackFill, juce::Colour newTrackOutline,
                                            juce::Colour newThumbFill, juce::Colour newThumbOutline)
{
    trackFill = newTrackFill;
    trackOutline = newTrackOutline;
    thumbFill = newThumbFill;
    thumbOutline = newThumbOutline;
}

void AnalysisVolumeLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                  float sliderPos, float minSliderPos, float maxSliderPos,
                                                  juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearHorizontal)
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                style, slider);
        return;
    }

    const auto a = slider.isEnabled() ? 1.0f : 0.42f;
    const auto faded = [a] (juce::Colour c) { return c.withMultipliedAlpha (a); };

    const auto fh = (float) height;
    // A height of 20 gives k = 1: a track 3 thick, a cap 10 wide and a margin of 8. At 10, k is
    // 0.5 and the margin stays at 5.
    const auto k = juce::jmax (fh / 20.0f, 0.5f);
    const auto m = juce::jmax (0.4f * fh, 5.0f);
    const auto left = (float) x + m;
    const auto right = (float) (x + width) - m;
    const auto cy = (float) y + fh * 0.5f;

    // Holds the cap between the track's ends. In a slider narrower than 2 * m, left lies beyond
    // right, and the track keeps a width of 1.
    const auto tx = left > sliderPos ? left : juce::jmin (sliderPos, right);

    const juce::Rectangle<float> track (left, cy - 1.5f * k, juce::jmax (right - left, 1.0f), 3.0f * k);
    g.setColour (faded (trackFill));
    g.fillRoundedRectangle (track, 0.65f * k);
    g.setColour (faded (trackOutline));
    g.drawRoundedRectangle (track, 0.65f * k, juce::jmax (0.8f * k, 0.65f));

    const juce::Rectangle<float> thumb (tx - 5.0f * k, cy - 5.0f * k, 10.0f * k, 10.0f * k);
    g.setColour (faded (thumbFill));
    g.fillRoundedRectangle (thumb, k);
    g.setColour (faded (thumbOutline));
    g.drawRoundedRectangle (thumb, k, juce::jmax (0.85f * k, 0.7f));
}

int AnalysisVolumeLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    const auto r = juce::roundToInt (0.4f * (float) slider.getHeight());
    return r < 6 ? 5 : r;
}
