#pragma once

#include "meters/SpectrumFace.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    What the analog RTA and the digital FFT view share around their pictures: the clickable title
    with its hover and pressed looks, the Loopback lamp, the deck's layout flags and the double-click.
*/
class SpectrumViewFrame  : public juce::Component
{
public:
    /** A completed click on the title, while the title is clickable. */
    std::function<void()> onTitleClicked;

    /** A double-click anywhere on the view. */
    std::function<void (const juce::MouseEvent&)> onDoubleClick;

    /** Shows the Loopback state; repaints only when it changed visibly. */
    void setLoopbackGlow (bool active, float glow);

    /** Whether the title reacts to the mouse. */
    void setTitleClickable (bool clickable);
    bool isTitleClickable() const noexcept                { return titleClickable; }

    /** The deck's layout flags: the wide slot's analyser in PRO VIEW, and sitting in a 326 x 200 slot. */
    void setPrimary (bool shouldBePrimary);
    void setCompact (bool shouldBeCompact);
    bool isPrimary() const noexcept                       { return primary; }
    bool isCompact() const noexcept                       { return compact; }

    bool isLoopActive() const noexcept                    { return loopActive; }
    float getLoopGlow() const noexcept                    { return loopGlow; }
    bool isTitlePressed() const noexcept                  { return titlePressed; }

    /** The title's hit rectangle at the current size. */
    juce::Rectangle<int> getTitleBounds() const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

protected:
    /** ignoresRightButton: a right press, click or double-click does nothing at all. */
    SpectrumViewFrame (const juce::String& title, bool ignoresRightButton);

    /** Peak hold of one band or point: a new high is held for holdSeconds, then falls by fall per
        step, never below the level. */
    static void holdPeak (float x, float level, float& peak, float& hold, float dt, float holdSeconds,
                          float fall) noexcept;

    SpectrumFace::TitleLook getTitleLook() const noexcept;
    const juce::String& getTitle() const noexcept         { return title; }

private:
    void setTitleHovered (bool);
    bool ignores (const juce::MouseEvent&) const noexcept;

    const juce::String title;
    const bool rightButtonIgnored;
    bool loopActive = false;
    float loopGlow = 0.0f;
    bool titlePressed = false;
    bool titleClickable = false;
    bool titleHovered = false;
    bool primary = false;
    bool compact = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumViewFrame)
};
