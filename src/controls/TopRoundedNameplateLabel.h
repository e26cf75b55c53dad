#pragma once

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

    /** A chassis theme index 0..8 (other values draw as flatBlack); repaints when it changes. */
    void setThemeIndex (int index);
    int getThemeIndex() const noexcept  { return themeIndex; }

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    int themeIndex = 8;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopRoundedNameplateLabel)
};
