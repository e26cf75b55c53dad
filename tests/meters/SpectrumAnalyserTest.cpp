#include "audio/AudioTestHelpers.h"
#include "audio/MeteringAudioSource.h"
#include "common/SpectrumTestSignals.h"
#include "meters/AnalogSpectrumRTA.h"
#include "meters/DigitalSpectrumFFT.h"
#include "meters/SpectrumAnalyser.h"
#include "meters/SpectrumTransform.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using lumbrix::test::FrameQueue;
using lumbrix::test::StereoSignal;

namespace
{
    /** The front end wired to a frame queue, a settable device rate and recorders for its outputs. */
    struct AnalyserRig
    {
        std::unique_ptr<SpectrumAnalyser> analyser = std::make_unique<SpectrumAnalyser>();
        FrameQueue queue;
        std::optional<double> deviceRate;

        std::vector<RtaBands> bands;
        std::vector<FftCurve> curves;
        std::vector<double> bandSeconds;
        int viewResets = 0;
        int scopeRepaints = 0;

        explicit AnalyserRig (std::optional<double> rate)
            : deviceRate (rate)
        {
            analyser->readFrames = [this] (float* l, float* r, int n) { return queue.read (l, r, n); };
            analyser->getDeviceSampleRate = [this] { return deviceRate; };
            analyser->pushBands = [this] (const RtaBands& b, double s) { bands.push_back (b); bandSeconds.push_back (s); };
            analyser->pushBins = [this] (const FftCurve& c, double) { curves.push_back (c); };
            analyser->resetViews = [this] { ++viewResets; };
            analyser->onScopeChanged = [this] { ++scopeRepaints; };
            analyser->configureAnalysisForSampleRate (rate.value_or (44100.0));
            EXPECT_EQ (viewResets, 1);   // the first configuration clears the views
            viewResets = 0;
        }

        /** Pumps until the queue is empty, as successive ticks would. */
        void drain()
        {
            while (queue.getNumReady() > 0)
                analyser->pumpAnalysis (true);
        }

        void analyse (const StereoSignal& s)
        {
            queue.push (s);
            drain();
        }
    };

    int loudestBand (const RtaBands& b)
    {
        return (int) (std::max_element (b.levels.begin(), b.levels.end()) - b.levels.begin());
    }
}

TEST (SpectrumAnalyser, OrderAndHopFollowTheRate)
{
    struct Case { double rate; int order; };
    const Case cases[] = { { 44100, 13 }, { 48000, 13 }, { 50000, 13 }, { 50000.5, 14 }, { 96000, 14 },
                           { 100000, 14 }, { 100000.5, 15 }, { 192000, 15 } };

    for (const auto& c : cases)
    {
        AnalyserRig rig (c.rate);
        const auto& a = *rig.analyser;
        const auto n = 1 << c.order;

        EXPECT_EQ (a.getAnalysisOrder(), c.order) << c.rate;
        EXPECT_EQ (a.getAnalysisSize(), n) << c.rate;
        EXPECT_EQ (a.getAnalysisHop(), n / 4) << c.rate;
        EXPECT_DOUBLE_EQ (a.getAnalysisSampleRate(), c.rate);
        EXPECT_NEAR (a.getAnalysisWindowSum(), (n - 1) * 0.5, 1e-6 * n) << c.rate;   // symmetric Hann

        // Each frame is stamped with one hop of time at the device rate.
        rig.analyse (lumbrix::test::makeSine (1000.0, c.rate, n, 0.5f));
        ASSERT_EQ (rig.bandSeconds.size(), 1u) << c.rate;
        EXPECT_DOUBLE_EQ (rig.bandSeconds[0], (n / 4) / c.rate);
    }

    AnalyserRig none (std::nullopt);
    none.analyser->configureAnalysisForSampleRate (0.0);
    EXPECT_DOUBLE_EQ (none.analyser->getAnalysisSampleRate(), 44100.0);
    EXPECT_EQ (none.analyser->getAnalysisOrder(), 13);
}

TEST (SpectrumAnalyser, OnlyARealRateChangeResetsTheAnalysisAndBothViews)
{
    AnalyserRig rig (48000.0);
    AnalogSpectrumRTA rta;
    DigitalSpectrumFFT fft;
    rig.analyser->pushBands = [&] (const RtaBands& b, double s) { rta.pushBands (b, s); };
    rig.analyser->pushBins = [&] (const FftCurve& c, double s) { fft.pushBins (c, s); };
    rig.analyser->resetViews = [&] { ++rig.viewResets; rta.reset(); fft.reset(); };

    rig.analyse (lumbrix::test::makeSine (1000.0, 48000.0, 8192 + 1000));
    ASSERT_EQ (rig.analyser->getAnalysisFill(), 8192 - 2048 + 1000);
    ASSERT_GT (rta.getLevel (17), -10.0f);
    ASSERT_GT (fft.getPeak (108), -10.0f);   // the curve point nearest 1 kHz

    // Less than 0.5 Hz away at the same order: nothing moves, the pending frame stays.
    rig.deviceRate = 48000.4;
    rig.analyser->pumpAnalysis (true);
    EXPECT_EQ (rig.viewResets, 0);
    EXPECT_DOUBLE_EQ (rig.analyser->getAnalysisSampleRate(), 48000.0);
    EXPECT_EQ (rig.analyser->getAnalysisFill(), 8192 - 2048 + 1000);

    // Without a device the configuration stays as it is.
    rig.deviceRate.reset();
    rig.analyser->pumpAnalysis (true);
    EXPECT_EQ (rig.viewResets, 0);

    // Half a hertz is a change: the frame restarts and both views are cleared.
    rig.deviceRate = 48000.5;
    rig.analyser->pumpAnalysis (true);
    EXPECT_EQ (rig.viewResets, 1);
    EXPECT_DOUBLE_EQ (rig.analyser->getAnalysisSampleRate(), 48000.5);
    EXPECT_EQ (rig.analyser->getAnalysisFill(), 0);

    for (int i = 0; i < RtaBands::numBands; ++i)
    {
        EXPECT_EQ (rta.getLevel (i), -72.0f);
        EXPECT_EQ (rta.getPeak (i), -72.0f);
    }

    for (int i = 0; i < FftCurve::numPoints; ++i)
        EXPECT_EQ (fft.getPeak (i), -72.0f);

    // An order change at the next tick, from the device's new rate.
    rig.deviceRate = 96000.0;
    rig.analyser->pumpAnalysis (true);
    EXPECT_EQ (rig.viewResets, 2);
    EXPECT_EQ (rig.analyser->getAnalysisOrder(), 14);
}

TEST (SpectrumAnalyser, BinCentredFullScaleSineReadsZeroDbOnTheCurve)
{
    struct Case { double rate; int point; };
    const Case cases[] = { { 48000.0, 120 }, { 44100.0, 150 }, { 96000.0, 100 }, { 192000.0, 60 } };

    for (const auto& c : cases)
    {
        AnalyserRig rig (c.rate);
        const auto n = rig.analyser->getAnalysisSize();
        const auto binWidth = c.rate / n;
        const auto fmax = FftCurve::getMaxFrequency (c.rate);
        const auto bin = (int) std::round (FftCurve::getPointFrequency (c.point, fmax) / binWidth);
        const auto frequency = bin * binWidth;

        rig.analyse (lumbrix::test::makeSine (frequency, c.rate, n));
        ASSERT_EQ (rig.curves.size(), 1u);

        EXPECT_NEAR (rig.curves[0][c.point], 0.0f, 0.05f) << c.rate;
        EXPECT_NEAR (rig.curves[0].maxFrequency, fmax, 1e-9);

        // The band holding the bin sums it with 1/sqrt 2 (-3 dB) and its Hann neighbours at a quarter each.
        const auto& bands = rig.bands[0];
        const auto band = loudestBand (bands);
        EXPECT_GE (bands[band], -3.1f) << c.rate;
        EXPECT_LE (bands[band], -1.2f) << c.rate;
        EXPECT_LT (std::abs (std::log2 (RtaBands::centres[(size_t) band] / frequency)), 1.0 / 6.0 + 0.01) << c.rate;
    }
}

TEST (SpectrumAnalyser, ToneLightsItsOwnBandHighest)
{
    AnalyserRig rig (44100.0);
    rig.analyse (lumbrix::test::makeSine (1000.0, 44100.0, 8192, 0.5f));
    ASSERT_EQ (rig.bands.size(), 1u);

    const auto& bands = rig.bands[0];
    EXPECT_EQ (loudestBand (bands), 17);   // 1000 Hz
    EXPECT_NEAR (bands[17], -6.02f - 1.25f, 0.3f);   // the whole Hann main lobe lies in the band
    EXPECT_LT (bands[14], bands[17] - 40.0f);
    EXPECT_LT (bands[20], bands[17] - 40.0f);

    // A tone at any band's centre tops every other band, the lowest ones included, whose bins are
    // fewest (at 48 and 96 kHz no bin lies inside the 20 Hz band).
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (int band = 0; band < RtaBands::numBands; ++band)
        {
            AnalyserRig tone (rate);
            const auto fc = (double) RtaBands::centres[(size_t) band];
            tone.analyse (lumbrix::test::makeSine (fc, rate, tone.analyser->getAnalysisSize(), 0.5f));
            ASSERT_EQ (tone.bands.size(), 1u);

            for (int other = 0; other < RtaBands::numBands; ++other)
                if (other != band)
                {
                    EXPECT_GT (tone.bands[0][band], tone.bands[0][other])
                        << fc << " Hz at " << rate << " Hz: band " << other << " reads as high";
                }
        }
    }
}

TEST (SpectrumAnalyser, BandsNarrowerThanABinAndAboveNyquist)
{
    // At 44.1 kHz the 20 Hz band (17.8..22.4 Hz) is narrower than a bin and takes bin 4 alone.
    AnalyserRig low (44100.0);
    low.analyse (lumbrix::test::makeSine (4 * 44100.0 / 8192, 44100.0, 8192));
    EXPECT_NEAR (low.bands[0][0], -3.01f, 0.05f);

    // At 48 kHz no bin lies inside it (17.8..22.4 Hz; bins 3 and 4 are 17.6 and 23.4 Hz): it takes
    // bin 3, nearest its centre, not bin 4, which is the 25 Hz band's.
    AnalyserRig narrow (48000.0);
    narrow.analyse (lumbrix::test::makeSine (3 * 48000.0 / 8192, 48000.0, 8192));
    EXPECT_NEAR (narrow.bands[0][0], -3.01f, 0.05f);
    EXPECT_LT (narrow.bands[0][1], -3.01f - 5.0f);

    // At 32 kHz the 20 kHz band starts above Nyquist and stays empty under full-band noise;
    // the 16 kHz band sums up to the Nyquist bin.
    AnalyserRig high (32000.0);
    juce::Random random (7);
    StereoSignal noise;

    for (int i = 0; i < 8192; ++i)
    {
        noise.left.push_back (random.nextFloat() - 0.5f);
        noise.right.push_back (random.nextFloat() - 0.5f);
    }

    high.analyse (noise);
    ASSERT_EQ (high.bands.size(), 1u);
    EXPECT_EQ (high.bands[0][30], -72.0f);
    EXPECT_GT (high.bands[0][29], -40.0f);
    EXPECT_GT (high.bands[0][28], -40.0f);
}

TEST (SpectrumAnalyser, FramesRunEveryHopAndTicksAreCappedAt8192)
{
    AnalyserRig rig (48000.0);
    const auto n = rig.analyser->getAnalysisSize();
    const auto hop = rig.analyser->getAnalysisHop();

    // One frame short of the fourth frame, then the frame that completes it.
    rig.queue.push (lumbrix::test::makeSine (440.0, 48000.0, n + 3 * hop - 1, 0.25f));
    rig.analyser->pumpAnalysis (true);
    EXPECT_EQ (rig.queue.getNumReady(), n + 3 * hop - 1 - 8192);   // a tick reads at most 8192 frames
    EXPECT_EQ (rig.bands.size(), 1u);

    rig.drain();
    EXPECT_EQ (rig.bands.size(), 3u);
    EXPECT_EQ (rig.analyser->getAnalysisFill(), n - 1);

    rig.analyse (lumbrix::test::makeSine (440.0, 48000.0, 1, 0.25f));
    EXPECT_EQ (rig.bands.size(), 4u);
    EXPECT_EQ (rig.curves.size(), 4u);
    EXPECT_EQ (rig.analyser->getAnalysisFill(), n - hop);

    // Dropping the pending frame means the next picture needs a whole new frame.
    rig.analyser->discardPendingFrames();
    rig.analyse (lumbrix::test::makeSine (440.0, 48000.0, n - 1, 0.25f));
    EXPECT_EQ (rig.bands.size(), 4u);
}

TEST (SpectrumAnalyser, EmptyTickChangesNothing)
{
    AnalyserRig rig (48000.0);
    rig.analyse (lumbrix::test::makeSine (440.0, 48000.0, 9000, 0.25f));

    const auto left = rig.analyser->getPeakHistoryLeft();
    const auto right = rig.analyser->getPeakHistoryRight();
    const auto fill = rig.analyser->getAnalysisFill();
    const auto repaints = rig.scopeRepaints;
    const auto frames = rig.bands.size();

    rig.analyser->pumpAnalysis (true);

    EXPECT_EQ (rig.queue.getNumReads(), 3);   // it did ask the FIFO
    EXPECT_EQ (rig.analyser->getPeakHistoryLeft(), left);
    EXPECT_EQ (rig.analyser->getPeakHistoryRight(), right);
    EXPECT_EQ (rig.analyser->getAnalysisFill(), fill);
    EXPECT_EQ (rig.scopeRepaints, repaints);
    EXPECT_EQ (rig.bands.size(), frames);
    EXPECT_EQ (rig.viewResets, 0);
}

TEST (SpectrumAnalyser, PeakHistoriesStoreTheRootOfTheClampedBlockPeak)
{
    AnalyserRig rig (48000.0);
    auto& a = *rig.analyser;

    const float left[] = { 0.1f, -0.25f, 0.2f };
    const float right[] = { 0.0f, 1.5f, -0.5f };
    a.updatePeakHistory (left, right, 3);
    EXPECT_FLOAT_EQ (a.getPeakHistoryLeft().back(), 0.5f);
    EXPECT_FLOAT_EQ (a.getPeakHistoryRight().back(), 1.0f);

    a.updatePeakHistory (right, nullptr, 3);   // a missing right channel is the left one
    EXPECT_FLOAT_EQ (a.getPeakHistoryLeft().back(), 1.0f);
    EXPECT_FLOAT_EQ (a.getPeakHistoryRight().back(), 1.0f);
    EXPECT_FLOAT_EQ (a.getPeakHistoryLeft()[SpectrumAnalyser::historySize - 2], 0.5f);   // older entries move to the front

    a.updatePeakHistory (left, right, 0);
    EXPECT_FLOAT_EQ (a.getPeakHistoryLeft().back(), 1.0f);

    // A tick moves the history once and asks for the scope to be repainted, unless told not to.
    rig.queue.push (lumbrix::test::makeSine (100.0, 48000.0, 800, 0.0625f));
    a.pumpAnalysis (false);
    EXPECT_EQ (rig.scopeRepaints, 0);
    EXPECT_NEAR (a.getPeakHistoryLeft().back(), 0.25f, 1e-3f);
    EXPECT_FLOAT_EQ (a.getPeakHistoryLeft()[SpectrumAnalyser::historySize - 2], 1.0f);

    a.clearPeakHistory();
    EXPECT_EQ (rig.scopeRepaints, 1);
    EXPECT_TRUE (std::all_of (a.getPeakHistoryLeft().begin(), a.getPeakHistoryLeft().end(), [] (float v) { return v == 0.0f; }));
    EXPECT_TRUE (std::all_of (a.getPeakHistoryRight().begin(), a.getPeakHistoryRight().end(), [] (float v) { return v == 0.0f; }));
}

TEST (SpectrumAnalyser, ReadsTheMeteringSourcesAnalysisFifo)
{
    // The deck's wiring: the real metering source, fed a 1 kHz tone block by block, is the reader.
    constexpr double rate = 48000.0;
    lumbrix::test::FunctionSource tone ([] (int, juce::int64 frame)
    {
        return 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) frame / rate);
    });

    auto meter = std::make_unique<MeteringAudioSource> (&tone);
    meter->prepareToPlay (480, rate);
    meter->setMeteringOff (false);
    meter->setGain (0.0f);   // the analysis sees the programme before the gain

    juce::AudioBuffer<float> block (2, 480);
    const auto play = [&] (int numBlocks)
    {
        for (int i = 0; i < numBlocks; ++i)
            meter->getNextAudioBlock (juce::AudioSourceChannelInfo (block));
    };

    AnalyserRig rig (rate);
    rig.analyser->readFrames = [&] (float* l, float* r, int n) { return meter->readAnalysisFifo (l, r, n); };

    play (30);   // 14400 frames: one tick takes 8192 of them, the next the rest
    rig.analyser->pumpAnalysis (true);
    EXPECT_EQ (rig.bands.size(), 1u);
    EXPECT_EQ (rig.analyser->getAnalysisFill(), 8192 - 2048);

    rig.analyser->pumpAnalysis (true);
    EXPECT_EQ (rig.bands.size(), 4u);   // (14400 - 8192) / 2048 more frames
    EXPECT_EQ (rig.analyser->getAnalysisFill(), 8192 - 2048 + (14400 - 8192) % 2048);
    EXPECT_NEAR (rig.analyser->getPeakHistoryLeft().back(), std::sqrt (0.5f), 1e-3f);

    const auto& bands = rig.bands.back();
    EXPECT_EQ (loudestBand (bands), 17);
    EXPECT_NEAR (bands[17], -6.02f - 1.25f, 0.3f);

    // A reset of the metering source empties the FIFO: the next tick reads nothing.
    play (5);
    meter->resetLevels();
    const auto frames = rig.bands.size();
    rig.analyser->pumpAnalysis (true);
    EXPECT_EQ (rig.bands.size(), frames);
}

TEST (SpectrumTransform, MagnitudesMatchJucesTransform)
{
    juce::Random random (3);

    for (int order : { 13, 14, 15 })
    {
        const auto n = 1 << order;
        SpectrumTransform transform (order);
        juce::dsp::FFT reference (order);
        std::vector<float> expected ((size_t) (2 * n)), magnitudes ((size_t) (n / 2 + 1), -1.0f);

        for (int i = 0; i < n; ++i)
            transform.getInput()[i] = expected[(size_t) i] = random.nextFloat() - 0.5f;

        transform.performFrequencyOnlyForwardTransform (magnitudes.data());
        reference.performFrequencyOnlyForwardTransform (expected.data(), true);

        for (int k = 0; k <= n / 2; ++k)
            ASSERT_NEAR (magnitudes[(size_t) k], expected[(size_t) k], 1e-3f + 1e-4f * expected[(size_t) k]) << order << " bin " << k;
    }
}
