#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The click rule the program's clickable labels share: a release that ends a click (no drag)
    with any button but the right one. */
inline bool isLabelClick (const juce::MouseEvent& e)
{
    return e.mouseWasClicked() && ! e.mods.isRightButtonDown();
}
