/*
 * Colours go in once, at construction, while fonts, section headers and item sizes read the stored
 * scale each time JUCE asks for them. Nothing here repaints or resizes an open menu, so the scale
 * has to be set before the menu is measured.
 */
#include "controls/LUMBRIXPopupMenuLookAndFeel.h"

#include "controls/ControlFont.h"
#include "controls/LUMBRIXPalette.h"

LUMBRIXPopupMenuLookAndFeel::LUMBRIXPopupMenuLookAndFeel()
{
    LUMBRIXPalette::applyPopupMenuColours (*this);
}

void LUMBRIXPopupMenuLookAndFeel::setScale (float s)
{
    // NaN fails the comparison too, so it ends as 0.1.
    scale = s > 0.1f ? s : 0.1f;
}

void LUMBRIXPopupMenuLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                              const juce::String& sectionName)
{
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.72f));
    g.setFont (makeControlFont (13.0f * scale, "Regular"));

    const auto inset = juce::roundToInt (8.0f * scale);
    g.drawFittedText (sectionName,
                      area.getX() + inset, area.getY(),
                      juce::jmax (area.getWidth() - 2 * inset, 0), juce::jmax (area.getHeight(), 0),
                      juce::Justification::centredLeft, 1);
}

juce::Font LUMBRIXPopupMenuLookAndFeel::getPopupMenuFont()
{
    return makeControlFont (14.0f * scale, "Regular");
}

void LUMBRIXPopupMenuLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                             int standardMenuItemHeight,
                                                             int& idealWidth, int& idealHeight)
{
    // Zero or less means the caller gave no standard height; it is passed on as 0 so that the base
    // class derives the height from getPopupMenuFont(), which is already scaled.
    const auto scaledStandard = standardMenuItemHeight > 0
                                    ? juce::roundToInt ((float) standardMenuItemHeight * scale)
                                    : 0;

    juce::LookAndFeel_V4::getIdealPopupMenuItemSize (text, isSeparator, scaledStandard, idealWidth, idealHeight);

    // Without a standard height the base class gives separators a fixed size, so the scaled one
    // replaces it: 100 by 20 at scale 2.
    if (isSeparator && standardMenuItemHeight <= 0)
    {
        idealWidth = juce::roundToInt (50.0f * scale);
        idealHeight = juce::jmax (1, juce::roundToInt (10.0f * scale));
    }
}
