// The front end runs on the message thread every tick; a heap allocation per frame would be
// steady garbage at 60 Hz and a stall in the timer.

#include "common/SpectrumTestSignals.h"
#include "meters/AnalogSpectrumRTA.h"
#include "meters/DigitalSpectrumFFT.h"
#include "meters/SpectrumAnalyser.h"

#include "common/allocation/AllocationCounter.h"
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>


TEST (SpectrumAnalyserAllocation, TicksAndFramesNeverAllocateAtAnyOrder)
{
    namespace allocations = lumbrix::test::allocations;

    if (! allocations::canCount())
        GTEST_SKIP() << "the sanitizer's allocator cannot be counted";

    for (const auto rate : { 48000.0, 96000.0, 192000.0 })
    {
        auto analyser = std::make_unique<SpectrumAnalyser>();
        AnalogSpectrumRTA rta;
        DigitalSpectrumFFT fft;
        lumbrix::test::FrameQueue queue;
        int frames = 0;

        analyser->readFrames = [&] (float* l, float* r, int n) { return queue.read (l, r, n); };
        analyser->getDeviceSampleRate = [rate] { return std::optional<double> (rate); };
        analyser->pushBands = [&] (const RtaBands& b, double s) { rta.pushBands (b, s); ++frames; };
        analyser->pushBins = [&] (const FftCurve& c, double s) { fft.pushBins (c, s); };
        analyser->resetViews = [&] { rta.reset(); fft.reset(); };
        analyser->configureAnalysisForSampleRate (rate);

        // Three frames' worth of programme, read in ticks of the deck's timer.
        const auto n = analyser->getAnalysisSize();
        queue.push (lumbrix::test::makePinkNoiseWithTones (rate, n * 3, -20.0f, { { 1000.0, -6.0f } }));

        allocations::resetCount();

        while (queue.getNumReady() > 0)
        {
            allocations::setCountingOnThisThread (true);
            analyser->pumpAnalysis (true);
            allocations::setCountingOnThisThread (false);
        }

        EXPECT_EQ (allocations::getCount(), 0) << rate;
        EXPECT_EQ (frames, 9) << rate;   // (3N - N) / hop + 1
        EXPECT_GT (rta.getLevel (17), -20.0f) << rate;
    }

    // The counter itself works.
    allocations::resetCount();
    allocations::setCountingOnThisThread (true);
    auto* block = new std::vector<float> (10);
    allocations::setCountingOnThisThread (false);
    delete block;
    EXPECT_GT (allocations::getCount(), 0);
}
