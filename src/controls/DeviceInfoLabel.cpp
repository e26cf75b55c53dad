/*
 * Swaps a label's text colour as the pointer enters and leaves, remembering which state it is in,
 * and passes a mouse release to onClick only when isLabelClick accepts it.
 */
#include "controls/DeviceInfoLabel.h"

#include "controls/LabelClick.h"

DeviceInfoLabel::DeviceInfoLabel (const juce::String& componentName, const juce::String& labelText)
    : juce::Label (componentName, labelText)
{
    setColour (juce::Label::textColourId, normalTextColour);
}

void DeviceInfoLabel::setTextColours (juce::Colour normal, juce::Colour underMouse)
{
    normalTextColour = normal;
    underMouseTextColour = underMouse;
    // pointerOver picks the colour, so a change made while the pointer rests on the label shows
    // without a new enter or exit.
    setColour (juce::Label::textColourId, pointerOver ? underMouseTextColour : normalTextColour);
}

void DeviceInfoLabel::mouseEnter (const juce::MouseEvent&)
{
    pointerOver = true;
    setColour (juce::Label::textColourId, underMouseTextColour);
}

void DeviceInfoLabel::mouseExit (const juce::MouseEvent&)
{
    pointerOver = false;
    setColour (juce::Label::textColourId, normalTextColour);
}

void DeviceInfoLabel::mouseUp (const juce::MouseEvent& e)
{
    if (isLabelClick (e) && onClick != nullptr)
        onClick (e);
}
