#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The program's popup menus: palette colours, and fonts and item sizes that follow a scale. */
class LUMBRIXPopupMenuLookAndFeel : public juce::LookAndFeel_V4
{
public:
    LUMBRIXPopupMenuLookAndFeel();

    /** Stores s, or 0.1 when s is not above 0.1; set before a menu is shown. */
    void setScale (float s);
    float getScale() const noexcept { return scale; }

    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

private:
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LUMBRIXPopupMenuLookAndFeel)
};
