#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The round Loopback key: a domed push key in a bezel with a green lamp that lights while
    Loopback is on, and its "LP" legend printed on the chassis below it. */
class RoundLoopbackButton : public juce::Button
{
public:
    explicit RoundLoopbackButton (const juce::String& buttonName = "Loopback");

    /** Prints the legend and bezel for a light chassis (dark ink) rather than a dark one. */
    void setLightChassisLook (bool shouldUseLightLook);
    bool hasLightChassisLook() const noexcept  { return lightChassis; }

    /** The key's circle inside the button, in local coordinates. */
    juce::Rectangle<float> getKeyCircle() const;

protected:
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

private:
    bool lightChassis = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoundLoopbackButton)
};
