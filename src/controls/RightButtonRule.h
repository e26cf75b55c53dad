#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** True while any mouse source holds its right button down. juce::Button recomputes its pressed
    state on focus changes from "is any button down", which would show a key pressed under a
    right press; the panel keys ask this first. */
inline bool isRightMouseButtonHeld()
{
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.getCurrentModifiers().isRightButtonDown())
            return true;

    return false;
}

/** The panel keys' focusGained rule: while a right press holds, only the hover state is shown.
    Returns true when it has set the state, so the caller skips juce::Button::focusGained. */
inline bool keepUnpressedUnderRightPress (juce::Button& button)
{
    if (! isRightMouseButtonHeld())
        return false;

    button.setState (button.isMouseOver() ? juce::Button::buttonOver : juce::Button::buttonNormal);
    return true;
}
