#pragma once

#include "meters/FftCurve.h"
#include "meters/SpectrumLayerCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/**
    The 192-point FFT curve on a log-frequency axis with a peak line; both directions are smoothed
    (0.12 s rise, 0.35 s fall). A click on the title and a double-click anywhere go to the deck,
    whichever mouse button made them.
*/
class DigitalSpectrumFFT  : public juce::Component
{
public:
    static constexpr int numPoints = FftCurve::numPoints;
    static constexpr float floorDb = -72.0f;
    static constexpr float riseSeconds = 0.12f;
    static constexpr float fallSeconds = 0.35f;
    static constexpr float holdSeconds = 0.55f;
    static constexpr float peakFallDbPerSecond = 28.0f;

    DigitalSpectrumFFT();

    /** A completed click on the title, while the title is clickable. */
    std::function<void()> onTitleClicked;

    /** Any double-click. */
    std::function<void (const juce::MouseEvent&)> onDoubleClick;

    /** One new picture, seconds after the previous one. */
    void pushBins (const FftCurve& curve, double seconds);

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

    float getLevel (int point) const noexcept             { return levels[(size_t) point]; }
    float getPeak (int point) const noexcept              { return peaks[(size_t) point]; }
    float getHold (int point) const noexcept              { return holds[(size_t) point]; }
    bool isLoopActive() const noexcept                    { return loopActive; }
    float getLoopGlow() const noexcept                    { return loopGlow; }
    bool isTitlePressed() const noexcept                  { return titlePressed; }

    /** Top frequency of the last curve pushed, where the last point is drawn. */
    double getCurveTopFrequency() const noexcept          { return curveTopFrequency; }

    /** Horizontal position of a frequency on a 20 Hz .. 20 kHz log axis over [x0, x0 + w]. */
    static float frequencyToX (double frequency, float x0, float w) noexcept;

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

    std::array<float, numPoints> levels {}, peaks {}, holds {};
    bool loopActive = false;
    float loopGlow = 0.0f;
    bool titlePressed = false;
    bool titleClickable = false;
    bool titleHovered = false;
    bool primary = false;
    bool compact = true;
    double curveTopFrequency = 20000.0;

    SpectrumLayerCache background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DigitalSpectrumFFT)
};
