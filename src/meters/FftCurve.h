#pragma once

#include <array>
#include <cstddef>
#include <cmath>

/** One picture of the FFT view: levels in dB at 192 log-spaced frequencies from 20 Hz up to maxFrequency. */
struct FftCurve
{
    static constexpr int numPoints = 192;
    static constexpr float floorDb = -72.0f;
    static constexpr double minFrequency = 20.0;

    FftCurve() noexcept { levels.fill (floorDb); }

    /** The top of the curve for a sample rate: 0.98 of Nyquist, at most 20 kHz (0 for a non-positive rate). */
    static double getMaxFrequency (double sampleRate) noexcept
    {
        return sampleRate > 0.0 ? std::fmin (0.98 * sampleRate * 0.5, 20000.0) : 0.0;
    }

    /** Frequency of point i for a curve that ends at topFrequency. */
    static double getPointFrequency (int point, double topFrequency) noexcept
    {
        return minFrequency * std::pow (topFrequency / minFrequency, (double) point / (double) (numPoints - 1));
    }

    float& operator[] (int point) noexcept            { return levels[(std::size_t) point]; }
    float operator[] (int point) const noexcept       { return levels[(std::size_t) point]; }

    std::array<float, numPoints> levels;

    /** Where the last point lies, so a view can place the points; it depends on the rate analysed. */
    double maxFrequency = 20000.0;
};
