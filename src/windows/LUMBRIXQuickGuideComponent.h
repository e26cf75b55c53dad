#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The one-page illustrated guide to the deck, English or Korean, with an ENG / KOR strip on top.
    Drawn on a 415 x 610 design size; the page is centred below the strip and never enlarged. */
class LUMBRIXQuickGuideComponent : public juce::Component
{
public:
    static constexpr int designWidth = 415;
    static constexpr int designHeight = 610;

    /** Loads both pages from the pictures held in the executable. */
    LUMBRIXQuickGuideComponent();

    /** Uses the pages given (an invalid image counts as a page that failed to load). */
    LUMBRIXQuickGuideComponent (juce::Image englishPage, juce::Image koreanPage);

    /** 0 English, anything else Korean; updates the two buttons and repaints. */
    void setLanguage (int value);
    int getLanguage() const noexcept { return language; }

    /** The page that paint draws: Korean when chosen or when the English page is missing. */
    const juce::Image& getShownPage() const noexcept;

    /** Height of the button strip above the page for the current size. */
    int getStripHeight() const noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Image koreanPage, englishPage;
    juce::TextButton engButton { "ENG" }, korButton { "KOR" };
    int language = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LUMBRIXQuickGuideComponent)
};

/** The guide's scale on a display area: min (1, 0.88 H / 610, 0.92 W / 415). */
float getQuickGuideScale (juce::Rectangle<int> displayArea);

/** The guide's size for an optional display area (none: the design size). */
juce::Rectangle<int> getQuickGuideSize (std::optional<juce::Rectangle<int>> displayArea);

/** Opens a new guide in its own dialog centred around the component (which may be null).
    Returns the dialog window, which owns the guide and deletes itself when closed. */
juce::DialogWindow* showQuickGuide (juce::Component* centreAround);
