/*
 * Paints a horizontal slider from the top down: the dark track, its filled part up to the
 * position, then a glow and a pointer hanging below. Other slider styles go to the base class
 * unchanged.
 */
#include "controls/MachineSeekLookAndFeel.h"

void MachineSeekLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                               float sliderPos, float minSliderPos, float maxSliderPos,
                                               juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearHorizontal)
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                style, slider);
        return;
    }

    const auto fx = (float) x;
    const auto fy = (float) y;
    const auto fh = (float) height;

    const auto p = juce::jlimit (fx, fx + (float) width, sliderPos);
    const auto t = juce::jmax (0.16f * fh, 1.0f);
    // The track hugs the top edge to leave room for the pointer: at height 20 it is 3.2 thick and
    // spans y + 0.16 to y + 3.36.
    const auto c = fy + 0.55f * t;
    const auto top = c - t * 0.5f;
    const auto b = c + t * 0.5f;

    g.setColour (juce::Colour (0xff24271f));
    g.fillRect (juce::Rectangle<float> (fx, top, (float) juce::jmax (width, 1), t));

    if (p > fx)
    {
        g.setColour (juce::Colour (0xffb87316));
        g.fillRect (juce::Rectangle<float> (fx, top, p - fx, t));
    }

    // The pointer's tip touches the track's lower edge at the playback position.
    const auto s = juce::jlimit (6.05f, 8.8f, 0.8f * fh);
    const auto a = 0.45f * s;
    // In a low slider the foot is cut short: at height 5 it stops at y + 4.75 instead of y + 7.1.
    const auto yb = juce::jmin (b + s, fy + fh - 0.25f);

    // Near the ends the pointer stops where its foot meets the track's end rather than hang past it.
    const auto reach = 1.12f * a;   // the glow's half base
    // The inner jmax keeps the upper limit from falling below the lower one on a very narrow
    // track. The filled part still ends at p, even where the pointer stops short.
    const auto tip = juce::jlimit (fx + reach, juce::jmax (fx + reach, fx + (float) width - reach), p);
    juce::Path pointer;
    pointer.addTriangle (tip, b, tip - a, yb, tip + a, yb);

    g.setColour (juce::Colour (0x38ffae32));
    g.fillPath (pointer, juce::AffineTransform::scale (1.12f, 1.12f, tip, b));

    g.setColour (juce::Colour (0xffffad2f));
    g.fillPath (pointer);
}
