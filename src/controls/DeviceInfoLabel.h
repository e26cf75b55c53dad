#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The device line on the VU face: a label that darkens or lights up under the pointer and
    reports a left click. */
class DeviceInfoLabel : public juce::Label
{
public:
    DeviceInfoLabel (const juce::String& componentName = {}, const juce::String& labelText = {});

    /** Called on a left click (not a drag). */
    std::function<void (const juce::MouseEvent&)> onClick;

    /** The text colour normally and under the pointer; the current one is applied at once. */
    void setTextColours (juce::Colour normal, juce::Colour underMouse);
    juce::Colour getNormalTextColour() const noexcept      { return normalTextColour; }
    juce::Colour getUnderMouseTextColour() const noexcept  { return underMouseTextColour; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    juce::Colour normalTextColour { 0xff4d4941 };
    juce::Colour underMouseTextColour { 0xff2f2c27 };
    bool pointerOver = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceInfoLabel)
};
