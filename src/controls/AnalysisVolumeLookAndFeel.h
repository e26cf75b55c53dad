#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The small volume fader of the analysis view: a flat track and a square cap in the theme's colours. */
class AnalysisVolumeLookAndFeel : public juce::LookAndFeel_V4
{
public:
    AnalysisVolumeLookAndFeel() = default;

    /** The theme's four colours; the slider is repainted by its owner. */
    void setColours (juce::Colour trackFill, juce::Colour trackOutline, juce::Colour thumbFill, juce::Colour thumbOutline);

    juce::Colour getTrackFill() const noexcept     { return trackFill; }
    juce::Colour getTrackOutline() const noexcept  { return trackOutline; }
    juce::Colour getThumbFill() const noexcept     { return thumbFill; }
    juce::Colour getThumbOutline() const noexcept  { return thumbOutline; }

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;

private:
    juce::Colour trackFill { 0xff667177 };
    juce::Colour trackOutline { 0xff22282c };
    juce::Colour thumbFill { 0xffd9a84b };
    juce::Colour thumbOutline { 0xff3a2b13 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalysisVolumeLookAndFeel)
};
