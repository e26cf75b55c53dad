// juce::dsp::FFT as this build configures it against FFTW called directly, the way JUCE's FFTW
// engine calls it: an in-place r2c plan made with FFTW_ESTIMATE | FFTW_UNALIGNED,
// followed by the same magnitude pass as performFrequencyOnlyForwardTransform.
//
// With JUCE's own engine (juce_dsp built without FFTW) this machine gave, median of 3:
// N=8192 216 us, 16384 400 us, 32768 976 us against FFTW's 45, 99 and 201 us, and JUCE's engine
// allocates on the heap per transform at N=32768. juce_dsp is therefore built on FFTW
// (JUCE_DSP_USE_STATIC_FFTW), and the two rows below should now read the same.

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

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

    void juceFrequencyOnly (benchmark::State& state)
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

    void fftwFrequencyOnly (benchmark::State& state)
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
}

BENCHMARK (juceFrequencyOnly)->Arg (13)->Arg (14)->Arg (15)->Unit (benchmark::kMicrosecond);
BENCHMARK (fftwFrequencyOnly)->Arg (13)->Arg (14)->Arg (15)->Unit (benchmark::kMicrosecond);
