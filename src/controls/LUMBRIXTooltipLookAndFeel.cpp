/*
 * Measures and paints tooltips through one shared text layout, so the box that getTooltipBounds()
 * returns fits the lines that drawTooltip() later draws. Both read the stored scale, which
 * therefore has to stay the same between the two calls.
 */
#include "controls/LUMBRIXTooltipLookAndFeel.h"

#include "controls/ControlFont.h"

void LUMBRIXTooltipLookAndFeel::setScale (float newScale)
{
    scale = juce::jmax (0.1f, newScale);
}

juce::TextLayout LUMBRIXTooltipLookAndFeel::layoutText (const juce::String& text, juce::Colour colour) const
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    // Breaking at characters lets a long run without spaces wrap within the width limit.
    s.setWordWrap (juce::AttributedString::byChar);
    s.append (text, makeControlFont (12.0f * scale, "Regular"), colour);

    juce::TextLayout layout;
    // The limit grows with the font, so lines break at about the same places at each scale.
    layout.createLayout (s, 400.0f * scale);
    return layout;
}

juce::Rectangle<int> LUMBRIXTooltipLookAndFeel::getTooltipBounds (const juce::String& tipText,
                                                                  juce::Point<int> screenPos,
                                                                  juce::Rectangle<int> parentArea)
{
    // Only the size is used here, so the colour has no effect.
    const auto layout = layoutText (tipText, juce::Colours::black);
    const auto w = juce::roundToInt (layout.getWidth() + 14.0f * scale);
    const auto h = juce::roundToInt (layout.getHeight() + 6.0f * scale);

    // The tip opens towards the roomier side. In a parent 1000 wide at scale 1, a 100 wide tip
    // starts at 688 for a pointer at 800, and at 224 for one at 200.
    const auto x = screenPos.x > parentArea.getCentreX() ? screenPos.x - juce::roundToInt (12.0f * scale) - w
                                                         : screenPos.x + juce::roundToInt (24.0f * scale);
    const auto y = screenPos.y > parentArea.getCentreY() ? screenPos.y - h - juce::roundToInt (6.0f * scale)
                                                         : screenPos.y + juce::roundToInt (6.0f * scale);

    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void LUMBRIXTooltipLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto corner = 5.0f * scale;
    const juce::Rectangle<float> bounds (0.0f, 0.0f, (float) width, (float) height);

    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds, corner);

    const auto t = juce::jmax (scale, 1.0f);
    // Half a stroke of inset keeps the whole outline inside the component.
    const juce::Rectangle<float> outline (t * 0.5f, t * 0.5f,
                                          juce::jmax (0.0f, (float) width - t),
                                          juce::jmax (0.0f, (float) height - t));
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRoundedRectangle (outline, corner, t);

    layoutText (text, findColour (juce::TooltipWindow::textColourId)).draw (g, bounds);
}
