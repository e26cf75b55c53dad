#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Tooltips that grow with the deck: text, padding and offsets follow the deck's layout factor. */
class LUMBRIXTooltipLookAndFeel : public juce::LookAndFeel_V4
{
public:
    LUMBRIXTooltipLookAndFeel() = default;

    /** The deck's layout factor; never below 0.1. */
    void setScale (float newScale);
    float getScale() const noexcept { return scale; }

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

private:
    juce::TextLayout layoutText (const juce::String& text, juce::Colour colour) const;

    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LUMBRIXTooltipLookAndFeel)
};
