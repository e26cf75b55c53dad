#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The Main Volume knob: a machined knob (style 0) or one of nine knobs in the chassis colours (1..9). */
class MainVolumeKnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    MainVolumeKnobLookAndFeel() = default;

    /** The chassis theme code (theme + 1, 1..9); any other value draws the machined knob. */
    void setKnobStyle (int code) noexcept  { knobStyle = code; }
    int getKnobStyle() const noexcept      { return knobStyle; }

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    int knobStyle = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainVolumeKnobLookAndFeel)
};
