#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The deck's seek bar: a thin tape-transport track with an amber pointer under the position. */
class MachineSeekLookAndFeel : public juce::LookAndFeel_V4
{
public:
    MachineSeekLookAndFeel() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MachineSeekLookAndFeel)
};
