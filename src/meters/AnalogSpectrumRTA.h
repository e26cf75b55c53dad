#pragma once

#include "meters/RtaBands.h"
#include "meters/SpectrumLayerCache.h"
#include "meters/SpectrumViewFrame.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/**
    The 31-band third-octave analyser drawn like an analog RTA: columns of lit cells with peak-hold
    markers, instant rise and a 0.3 s release. A click on the title and a double-click anywhere go
    to the deck; the right mouse button does neither.
*/
class AnalogSpectrumRTA  : public SpectrumViewFrame
{
public:
    static constexpr int numBands = RtaBands::numBands;
    static constexpr float floorDb = -72.0f;
    static constexpr float releaseSeconds = 0.3f;
    static constexpr float holdSeconds = 0.75f;
    static constexpr float peakFallDbPerSecond = 18.0f;

    AnalogSpectrumRTA();

    /** One new picture, seconds after the previous one. */
    void pushBands (const RtaBands& bands, double seconds);

    /** Levels and peaks to the floor, holds to 0. */
    void reset();

    float getLevel (int band) const noexcept              { return levels[(size_t) band]; }
    float getPeak (int band) const noexcept               { return peaks[(size_t) band]; }
    float getHold (int band) const noexcept               { return holds[(size_t) band]; }

    static const juce::String titleText;

    void paint (juce::Graphics&) override;

private:
    std::array<float, numBands> levels {}, peaks {}, holds {};

    SpectrumLayerCache background, litCells;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalogSpectrumRTA)
};
