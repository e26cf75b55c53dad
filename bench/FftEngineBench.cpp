// The magnitude spectrum of one frame at the three orders the front end uses, three ways:
//  - juce::dsp::FFT as juce_dsp is built here: JUCE's own engine (no FFTW);
//  - FFTW called the way JUCE's FFTW engine (JUCE_DSP_USE_STATIC_FFTW / _SHARED_FFTW) calls it:
//    an in-place r2c plan made with FFTW_ESTIMATE | FFTW_UNALIGNED, then the same magnitude pass;
//  - SpectrumTransform, the front end's engine: an out-of-place FFTW plan on aligned buffers.
// The first allocates 256 KB per transform at order 15 and the second allocates a buffer inside
// FFTW on every call; only the third allocates nothing (tests/meters/SpectrumAllocationTest.cpp).

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include "meters/SpectrumTransform.h"

#include <fftw3.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
    std::vector<float> makeNoise (int size)
    {
        juce::Random random (1234);
        std::vector<float> v ((size_t) size);

        for (auto& x : v)
            x = random.nextFloat() * 2.0f - 1.0f;

        return v;
    }

    void juceEngine (benchmark::State& state)
    {
        const auto order = (int) state.range (0);
        const auto n = 1 << order;
        juce::dsp::FFT fft (order);
        const auto input = makeNoise (n);
        std::vector<float> work ((size_t) (2 * n));

        for (auto _ : state)
        {
            std::copy (input.begin(), input.end(), work.begin());
            fft.performFrequencyOnlyForwardTransform (work.data(), true);
            benchmark::DoNotOptimize (work.data());
        }

        state.SetLabel ("N=" + std::to_string (n));
    }

    void fftwAsJuceCallsIt (benchmark::State& state)
    {
        const auto order = (int) state.range (0);
        const auto n = 1 << order;
        const auto input = makeNoise (n);
        std::vector<float> work ((size_t) (2 * n));
        auto* out = reinterpret_cast<fftwf_complex*> (work.data());
        auto plan = fftwf_plan_dft_r2c_1d (n, work.data(), out, FFTW_ESTIMATE | FFTW_UNALIGNED);

        for (auto _ : state)
        {
            std::copy (input.begin(), input.end(), work.begin());
            fftwf_execute_dft_r2c (plan, work.data(), out);

            const auto* c = reinterpret_cast<const std::complex<float>*> (work.data());

            for (int i = 0; i <= n / 2; ++i)
                work[(size_t) i] = std::abs (c[i]);

            std::fill (work.begin() + n / 2 + 1, work.end(), 0.0f);
            benchmark::DoNotOptimize (work.data());
        }

        fftwf_destroy_plan (plan);
        state.SetLabel ("N=" + std::to_string (n));
    }

    void spectrumTransform (benchmark::State& state)
    {
        const auto order = (int) state.range (0);
        const auto n = 1 << order;
        SpectrumTransform fft (order);
        const auto input = makeNoise (n);
        std::vector<float> magnitudes ((size_t) (n / 2 + 1));

        for (auto _ : state)
        {
            std::copy (input.begin(), input.end(), fft.getInput());
            fft.performFrequencyOnlyForwardTransform (magnitudes.data());
            benchmark::DoNotOptimize (magnitudes.data());
        }

        state.SetLabel ("N=" + std::to_string (n));
    }
}

BENCHMARK (juceEngine)->Arg (13)->Arg (14)->Arg (15)->Unit (benchmark::kMicrosecond);
BENCHMARK (fftwAsJuceCallsIt)->Arg (13)->Arg (14)->Arg (15)->Unit (benchmark::kMicrosecond);
BENCHMARK (spectrumTransform)->Arg (13)->Arg (14)->Arg (15)->Unit (benchmark::kMicrosecond);
