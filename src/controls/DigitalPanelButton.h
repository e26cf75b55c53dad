#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A text key of the level meter's panel, with an optional LED beside its caption.

    Styles: 1 red-lit key (MUTE), 2 blue-lit key (-20 DIM), 3 green LED (MATCH RATE), 4 red LED
    (FIXED 0 dB), 5 brass menu key with a green LED; any other value draws a plain key. The right
    mouse button never presses it, so a right click can reach the deck's context menu.
*/
class DigitalPanelButton : public juce::Button
{
public:
    DigitalPanelButton (const juce::String& caption, int style);

    const juce::String& getCaption() const noexcept  { return caption; }
    int getStyle() const noexcept                    { return style; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void focusGained (juce::Component::FocusChangeType) override;

protected:
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

private:
    juce::String caption;
    int style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DigitalPanelButton)
};
