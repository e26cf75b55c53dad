#pragma once

#include <array>
#include <cstddef>

/** One picture of the third-octave analyser: the level in dB of each ISO band from 20 Hz to 20 kHz. */
struct RtaBands
{
    static constexpr int numBands = 31;

    /** The level of a band with nothing in it, and the bottom of the scale. */
    static constexpr float floorDb = -72.0f;

    /** ISO centre frequencies in Hz, lowest first. */
    static constexpr std::array<float, numBands> centres { 20.0f, 25.0f, 31.5f, 40.0f, 50.0f, 63.0f, 80.0f, 100.0f,
                                                           125.0f, 160.0f, 200.0f, 250.0f, 315.0f, 400.0f, 500.0f,
                                                           630.0f, 800.0f, 1000.0f, 1250.0f, 1600.0f, 2000.0f,
                                                           2500.0f, 3150.0f, 4000.0f, 5000.0f, 6300.0f, 8000.0f,
                                                           10000.0f, 12500.0f, 16000.0f, 20000.0f };

    RtaBands() noexcept { levels.fill (floorDb); }

    float& operator[] (int band) noexcept             { return levels[(std::size_t) band]; }
    float operator[] (int band) const noexcept        { return levels[(std::size_t) band]; }

    std::array<float, numBands> levels;
};
