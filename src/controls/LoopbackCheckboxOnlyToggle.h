#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A check box that takes clicks on its tick box only; clicks on the caption fall through to
    whatever lies behind it. */
class LoopbackCheckboxOnlyToggle : public juce::ToggleButton
{
public:
    using juce::ToggleButton::ToggleButton;

    bool hitTest (int x, int y) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopbackCheckboxOnlyToggle)
};
