// The spectrum front end and the two views: one analysis frame against the bare transforms it
// makes, the front end's share of a core for 48 kHz programme, and the paint cost of each view.

#include <benchmark/benchmark.h>

#include "meters/AnalogSpectrumRTA.h"
#include "meters/DigitalSpectrumFFT.h"
#include "meters/SpectrumFace.h"
#include "meters/SpectrumAnalyser.h"
#include "meters/SpectrumTransform.h"

#include "BenchGoal.h"

#include <time.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
    double rateForOrder (int order)
    {
        return order == 13 ? 48000.0 : (order == 14 ? 96000.0 : 192000.0);
    }

    /** Pink-ish programme: noise through a one-pole low-pass plus a tone, looped by the reader. */
    struct Programme
    {
        std::vector<float> left, right;
        size_t position = 0;

        explicit Programme (int numFrames)
        {
            juce::Random random (42);
            float l = 0, r = 0;

            for (int i = 0; i < numFrames; ++i)
            {
                l = 0.97f * l + 0.03f * (random.nextFloat() - 0.5f);
                r = 0.97f * r + 0.03f * (random.nextFloat() - 0.5f);
                const auto tone = 0.1f * std::sin (0.13f * (float) i);
                left.push_back (4.0f * l + tone);
                right.push_back (4.0f * r + tone);
            }
        }

        int read (float* l, float* r, int maxFrames)
        {
            for (int i = 0; i < maxFrames; ++i)
            {
                l[i] = left[position];
                r[i] = right[position];
                position = (position + 1) % left.size();
            }

            return maxFrames;
        }
    };

    /** A reader that hands out a fixed number of frames per tick, as 1/60 s of audio would. */
    struct Feed
    {
        Programme programme { 1 << 16 };
        int perTick = 800;

        int read (float* l, float* r, int maxFrames) { return programme.read (l, r, std::min (perTick, maxFrames)); }
    };

    /** An analyser on programme at the rate for this order, keeping what it pushes, with its frame
        already filled with programme so that a frame works on real data. */
    struct PrimedAnalyser
    {
        explicit PrimedAnalyser (int order) : programme (1 << order)
        {
            analyser->readFrames = [this] (float* l, float* r, int n) { return programme.read (l, r, n); };
            analyser->configureAnalysisForSampleRate (rateForOrder (order));
            analyser->pushBands = [this] (const RtaBands& b, double) { bands = b; };
            analyser->pushBins = [this] (const FftCurve& c, double) { curve = c; };

            for (int i = 0; i < 8; ++i)
                analyser->pumpAnalysis (false);
        }

        std::unique_ptr<SpectrumAnalyser> analyser = std::make_unique<SpectrumAnalyser>();
        Programme programme;
        RtaBands bands;
        FftCurve curve;

        JUCE_DECLARE_NON_COPYABLE (PrimedAnalyser)
    };

    void analysisFrame (benchmark::State& state)
    {
        const auto order = (int) state.range (0);
        PrimedAnalyser primed (order);
        auto& analyser = primed.analyser;
        auto& bands = primed.bands;
        auto& curve = primed.curve;

        for (auto _ : state)
        {
            analyser->runAnalysisFrame();
            benchmark::DoNotOptimize (bands.levels.data());
            benchmark::DoNotOptimize (curve.levels.data());
        }

        state.SetLabel ("N=" + std::to_string (1 << order));
    }

    // What the frame cannot do without: fresh input and the two transforms (copying the input
    // in keeps the data finite from one iteration to the next).
    struct BareTransforms
    {
        explicit BareTransforms (int order)
            : fft (order), programme (1 << order), workLeft ((size_t) ((1 << order) / 2 + 1)), workRight (workLeft.size())
        {
        }

        void run()
        {
            std::copy (programme.left.begin(), programme.left.end(), fft.getInput());
            fft.performFrequencyOnlyForwardTransform (workLeft.data());
            std::copy (programme.right.begin(), programme.right.end(), fft.getInput());
            fft.performFrequencyOnlyForwardTransform (workRight.data());
            benchmark::DoNotOptimize (workLeft.data());
            benchmark::DoNotOptimize (workRight.data());
        }

        SpectrumTransform fft;
        Programme programme;
        std::vector<float> workLeft, workRight;
    };

    void bareTransforms (benchmark::State& state)
    {
        const auto order = (int) state.range (0);
        BareTransforms bare (order);

        for (auto _ : state)
            bare.run();

        state.SetLabel ("N=" + std::to_string (1 << order));
    }

    double median (std::vector<double> v)
    {
        std::nth_element (v.begin(), v.begin() + (std::ptrdiff_t) (v.size() / 2), v.end());
        return v[v.size() / 2];
    }

    double threadCpuSeconds()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
    }

    // The frame and its bare transforms timed in turn on the thread's CPU clock, so that the
    // machine's load weighs on both alike; "ratio" is the frame's median over the transforms' median.
    void frameOverBareTransforms (benchmark::State& state)
    {
        const auto order = (int) state.range (0);
        PrimedAnalyser primed (order);
        auto& analyser = primed.analyser;
        auto& bands = primed.bands;
        auto& curve = primed.curve;

        BareTransforms bare (order);
        std::vector<double> frameTimes, bareTimes;
        frameTimes.reserve (1 << 20);
        bareTimes.reserve (1 << 20);

        for (auto _ : state)
        {
            const auto start = threadCpuSeconds();
            analyser->runAnalysisFrame();
            const auto middle = threadCpuSeconds();
            bare.run();
            const auto end = threadCpuSeconds();
            benchmark::DoNotOptimize (bands.levels.data());
            benchmark::DoNotOptimize (curve.levels.data());

            frameTimes.push_back (middle - start);
            bareTimes.push_back (end - middle);
            state.SetIterationTime (frameTimes.back() + bareTimes.back());
        }

        if (! frameTimes.empty())
            state.counters["ratio"] = median (frameTimes) / median (bareTimes);

        state.SetLabel ("N=" + std::to_string (1 << order));
    }

    // One second of 48 kHz stereo programme, pumped in 60 ticks of 800 frames.
    void frontEndPerSecondOf48k (benchmark::State& state)
    {
        auto analyser = std::make_unique<SpectrumAnalyser>();
        Feed feed;
        analyser->readFrames = [&] (float* l, float* r, int n) { return feed.read (l, r, n); };
        analyser->getDeviceSampleRate = [] { return std::optional<double> (48000.0); };

        AnalogSpectrumRTA rta;
        DigitalSpectrumFFT fft;
        analyser->pushBands = [&] (const RtaBands& b, double s) { rta.pushBands (b, s); };
        analyser->pushBins = [&] (const FftCurve& c, double s) { fft.pushBins (c, s); };
        analyser->configureAnalysisForSampleRate (48000.0);

        for (auto _ : state)
            for (int tick = 0; tick < 60; ++tick)
                analyser->pumpAnalysis (true);

        // Seconds of work per second of audio, in percent of one core.
        state.counters["core%"] = benchmark::Counter (0.01, benchmark::Counter::kIsIterationInvariantRate
                                                                | benchmark::Counter::kInvert);
    }

    template <typename View>
    void paintView (benchmark::State& state)
    {
        const auto width = (int) state.range (0);
        const auto scale = (int) state.range (1);
        const auto onlyPlot = state.range (2) != 0;   // what a new picture repaints

        auto analyser = std::make_unique<SpectrumAnalyser>();
        Feed feed;
        analyser->readFrames = [&] (float* l, float* r, int n) { return feed.read (l, r, n); };

        View view;
        view.setSize (width, 200);
        view.setCompact (width == 326);

        if constexpr (std::is_same_v<View, AnalogSpectrumRTA>)
            analyser->pushBands = [&] (const RtaBands& b, double s) { view.pushBands (b, s); };
        else
            analyser->pushBins = [&] (const FftCurve& c, double s) { view.pushBins (c, s); };

        analyser->configureAnalysisForSampleRate (48000.0);

        for (int tick = 0; tick < 120; ++tick)
            analyser->pumpAnalysis (true);

        juce::Image image (juce::Image::ARGB, width * scale, 200 * scale, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale ((float) scale));

            if (onlyPlot)
                g.reduceClipRegion (SpectrumFace::getLayout (width, 200).plot.getSmallestIntegerContainer());

            view.paintEntireComponent (g, false);
        }

        // Paint time in percent of one 1/60 s frame.
        state.counters["frame%"] = benchmark::Counter (0.01 / 60.0, benchmark::Counter::kIsIterationInvariantRate
                                                                         | benchmark::Counter::kInvert);
        state.SetLabel (std::to_string (width) + "x200@" + std::to_string (scale) + "x" + (onlyPlot ? " new picture" : " whole view"));
    }
}

// One analysis frame costs at most 1.3 times its two bare transforms, at every order.
const lumbrix::bench::BenchGoal frameGoal13 { "frameOverBareTransforms/13", "ratio", lumbrix::bench::BenchGoal::atMost, 1.3,
                                             "spectrum frame over bare transforms, N=8192, x" };
const lumbrix::bench::BenchGoal frameGoal14 { "frameOverBareTransforms/14", "ratio", lumbrix::bench::BenchGoal::atMost, 1.3,
                                             "spectrum frame over bare transforms, N=16384, x" };
const lumbrix::bench::BenchGoal frameGoal15 { "frameOverBareTransforms/15", "ratio", lumbrix::bench::BenchGoal::atMost, 1.3,
                                             "spectrum frame over bare transforms, N=32768, x" };

BENCHMARK (analysisFrame)->Arg (13)->Arg (14)->Arg (15)->Unit (benchmark::kMicrosecond);
BENCHMARK (bareTransforms)->Arg (13)->Arg (14)->Arg (15)->Unit (benchmark::kMicrosecond);
BENCHMARK (frameOverBareTransforms)->Arg (13)->Arg (14)->Arg (15)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (frontEndPerSecondOf48k)->Unit (benchmark::kMillisecond);
BENCHMARK_TEMPLATE (paintView, AnalogSpectrumRTA)->ArgsProduct ({ { 326, 764 }, { 1, 2 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (paintView, DigitalSpectrumFFT)->ArgsProduct ({ { 326, 764 }, { 1, 2 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
