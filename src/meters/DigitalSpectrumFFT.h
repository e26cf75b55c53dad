#pragma once

#include "meters/FftCurve.h"
#include "meters/SpectrumLayerCache.h"
#include "meters/SpectrumViewFrame.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/**
    The 192-point FFT curve on a log-frequency axis with a peak line; both directions are smoothed
    (0.12 s rise, 0.35 s fall). A click on the title and a double-click anywhere go to the deck,
    whichever mouse button made them.
*/
class DigitalSpectrumFFT  : public SpectrumViewFrame
{
public:
    static constexpr int numPoints = FftCurve::numPoints;
    static constexpr float floorDb = -72.0f;
    static constexpr float riseSeconds = 0.12f;
    static constexpr float fallSeconds = 0.35f;
    static constexpr float holdSeconds = 0.55f;
    static constexpr float peakFallDbPerSecond = 28.0f;

    DigitalSpectrumFFT();

    /** One new picture, seconds after the previous one. */
    void pushBins (const FftCurve& curve, double seconds);

    /** Levels and peaks to the floor, holds to 0. */
    void reset();

    float getLevel (int point) const noexcept             { return levels[(size_t) point]; }
    float getPeak (int point) const noexcept              { return peaks[(size_t) point]; }
    float getHold (int point) const noexcept              { return holds[(size_t) point]; }

    /** Top frequency of the last curve pushed, where the last point is drawn. */
    double getCurveTopFrequency() const noexcept          { return curveTopFrequency; }

    /** Horizontal position of a frequency on a 20 Hz .. 20 kHz log axis over [x0, x0 + w]. */
    static float frequencyToX (double frequency, float x0, float w) noexcept;

    static const juce::String titleText;

    void paint (juce::Graphics&) override;

private:
    std::array<float, numPoints> levels {}, peaks {}, holds {};
    double curveTopFrequency = 20000.0;

    SpectrumLayerCache background;
    juce::Path trace, peakLine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DigitalSpectrumFFT)
};
