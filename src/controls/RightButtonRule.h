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
