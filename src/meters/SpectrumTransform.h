#pragma once

#include <juce_core/juce_core.h>

/**
    The magnitude spectrum of one real frame of 2^order samples, on an FFTW plan made once.

    juce::dsp::FFT allocates per transform here: its own engine takes a heap scratch block from
    order 15 up, and its FFTW engine plans in place and unaligned, which makes FFTW allocate a
    buffer on every call. This plan works out of place on aligned buffers of its own, so a
    transform allocates nothing (bench/FftEngineBench.cpp measures both).

    Message thread only: plans are made and destroyed under one lock, as FFTW's planner requires.
*/
class SpectrumTransform
{
public:
    explicit SpectrumTransform (int order);
    ~SpectrumTransform();

    int getSize() const noexcept                  { return size; }

    /** The frame to transform: getSize() samples, to be filled before each call. */
    float* getInput() noexcept                    { return input; }

    /** Transforms the input and writes the magnitude of bins 0..N/2 to magnitudes[0..N/2]. */
    void performFrequencyOnlyForwardTransform (float* magnitudes) const noexcept;

private:
    const int size;
    float* input = nullptr;
    void* output = nullptr;
    void* plan = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumTransform)
};
