#pragma once

#include "controls/ChassisTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The deck's enamel nameplate: a plate with rounded top corners, screwed to the chassis.

    The plate, its outline and its lettering take the label's backgroundColourId, outlineColourId
    and textColourId; the mounting rail and screws take the chassis theme's colours.
*/
class TopRoundedNameplateLabel : public juce::Label
{
public:
    TopRoundedNameplateLabel (const juce::String& componentName = {}, const juce::String& labelText = {});

    /** Called on a left click (not a drag). */
    std::function<void (const juce::MouseEvent&)> onClick;

    /** The chassis theme of the rail and screws (a value outside the themes draws as flatBlack);
        repaints when it changes. */
    void setThemeIndex (ChassisTheme theme);
    ChassisTheme getThemeIndex() const noexcept  { return themeIndex; }

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    ChassisTheme themeIndex = ChassisTheme::flatBlack;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopRoundedNameplateLabel)
};
