#pragma once

#include "meters/RtaBands.h"
#include "meters/SpectrumLayerCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/**
    The 31-band third-octave analyser drawn like an analog RTA: columns of lit cells with peak-hold
    markers, instant rise and a 0.3 s release. A click on the title and a double-click anywhere go
    to the deck; the right mouse button does neither.
*/
class AnalogSpectrumRTA  : public juce::Component
{
public:
    static constexpr int numBands = RtaBands::numBands;
    static constexpr float floorDb = -72.0f;
    static constexpr float releaseSeconds = 0.3f;
    static constexpr float holdSeconds = 0.75f;
    static constexpr float peakFallDbPerSecond = 18.0f;

    AnalogSpectrumRTA();

    /** A completed left or middle click on the title, while the title is clickable. */
    std::function<void()> onTitleClicked;

    /** Any double-click but a right-button one. */
    std::function<void (const juce::MouseEvent&)> onDoubleClick;

    /** One new picture, seconds after the previous one. */
    void pushBands (const RtaBands& bands, double seconds);

    /** Levels and peaks to the floor, holds to 0. */
    void reset();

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

    float getLevel (int band) const noexcept              { return levels[(size_t) band]; }
    float getPeak (int band) const noexcept               { return peaks[(size_t) band]; }
    float getHold (int band) const noexcept               { return holds[(size_t) band]; }
    bool isLoopActive() const noexcept                    { return loopActive; }
    float getLoopGlow() const noexcept                    { return loopGlow; }
    bool isTitlePressed() const noexcept                  { return titlePressed; }

    /** The title's hit rectangle at the current size. */
    juce::Rectangle<int> getTitleBounds() const;

    static const juce::String titleText;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void setTitleHovered (bool);

    std::array<float, numBands> levels {}, peaks {}, holds {};
    bool loopActive = false;
    float loopGlow = 0.0f;
    bool titlePressed = false;
    bool titleClickable = false;
    bool titleHovered = false;
    bool primary = false;
    bool compact = true;

    SpectrumLayerCache background, litCells;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalogSpectrumRTA)
};
