/*
 * Pulls stereo frames from a reader callback, gathers them into overlapping windowed frames and
 * hands level pictures to two view callbacks. Control enters through pumpAnalysis, which follows
 * the device rate, reads one block, steps the peak histories, then fills the frame buffers and
 * runs a transform each time they are full. runAnalysisFrame leaves summed bin powers in
 * analysisBinPower, and both picture methods read them through bin tables cached by rate and size.
 * Until a configuration has built the window its sum is 0, and both methods return early with
 * default pictures.
 */
#include "meters/SpectrumAnalyser.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double fallbackSampleRate = 44100.0;
    constexpr float floorDb = -72.0f;

    // Doubling the size with the rate keeps the bins equally narrow: 48000 / 8192, 96000 / 16384
    // and 192000 / 32768 all give 5.86 Hz.
    int orderForSampleRate (double sampleRate) noexcept
    {
        if (sampleRate <= 50000.0)
            return 13;

        return sampleRate <= 100000.0 ? 14 : 15;
    }

    float powerToDb (double power) noexcept
    {
        const auto magnitude = (float) std::sqrt (std::max (power, 0.0));

        // The negated test also sends NaN to the floor, and it keeps zero away from log10. A power
        // of 0.25 gives magnitude 0.5 and so -6.02 dB.
        if (! (magnitude > 0.0f))
            return floorDb;

        return std::max (20.0f * std::log10 (magnitude), floorDb);
    }
}

SpectrumAnalyser::SpectrumAnalyser() = default;

void SpectrumAnalyser::configureAnalysisForSampleRate (double sampleRate)
{
    if (sampleRate <= 0.0)
        sampleRate = fallbackSampleRate;

    const auto order = orderForSampleRate (sampleRate);

    // analysisSampleRate starts at 0, so the first real device rate gets past this test and builds
    // the window even though the order is already 13.
    if (order == analysisOrder && std::abs (sampleRate - analysisSampleRate) < 0.5)
        return;

    analysisOrder = order;
    analysisSize = 1 << order;
    analysisHop = analysisSize / 4;
    analysisSampleRate = sampleRate;
    analysisFill = 0;

    analysisFrameLeft.fill (0.0f);
    analysisFrameRight.fill (0.0f);
    analysisWorkLeft.fill (0.0f);
    analysisWorkRight.fill (0.0f);
    analysisBinPower.fill (0.0);
    analysisWindow.fill (0.0f);

    if (resetViews)
        resetViews();

    // Symmetric Hann; the coefficients are made in double and kept as float, the sum stays double.
    double sum = 0.0;
    const auto n = analysisSize;

    for (int j = 0; j < n; ++j)
    {
        const auto w = n > 1 ? 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * j / (n - 1)) : 0.0;
        analysisWindow[(size_t) j] = (float) w;
        sum += w;
    }

    analysisWindowSum = n > 0 ? sum : 0.0;
}

void SpectrumAnalyser::pumpAnalysis (bool repaintScope)
{
    if (getDeviceSampleRate)
        if (const auto rate = getDeviceSampleRate())
            configureAnalysisForSampleRate (*rate);

    const auto count = readFrames != nullptr
                           ? juce::jlimit (0, maxFramesPerPump,
                                           readFrames (analysisReadLeft.data(), analysisReadRight.data(), maxFramesPerPump))
                           : 0;

    updatePeakHistory (analysisReadLeft.data(), analysisReadRight.data(), count);

    if (count == 0)
        return;

    if (repaintScope && onScopeChanged)
        onScopeChanged();

    // One pump can complete several frames: with 6144 of 8192 slots filled, 8192 new frames make
    // four runs of 2048, each ending in a transform. The buffer is not full at the top of a pass,
    // so run is at least 1.
    for (int done = 0; done < count;)
    {
        // Appending a run at once is the same as appending frame by frame up to the next full frame.
        const auto run = std::min (count - done, analysisSize - analysisFill);

        std::copy_n (analysisReadLeft.data() + done, run, analysisFrameLeft.data() + analysisFill);
        std::copy_n (analysisReadRight.data() + done, run, analysisFrameRight.data() + analysisFill);
        analysisFill += run;
        done += run;

        if (analysisFill == analysisSize)
        {
            runAnalysisFrame();

            const auto keep = analysisSize - analysisHop;
            // Source and destination overlap, which std::copy allows here because the destination
            // starts before the source.
            std::copy (analysisFrameLeft.begin() + analysisHop, analysisFrameLeft.begin() + analysisSize, analysisFrameLeft.begin());
            std::copy (analysisFrameRight.begin() + analysisHop, analysisFrameRight.begin() + analysisSize, analysisFrameRight.begin());
            analysisFill = keep;
        }
    }
}

void SpectrumAnalyser::updatePeakHistory (const float* left, const float* right, int numFrames)
{
    if (left == nullptr || numFrames <= 0)
        return;

    if (right == nullptr)
        right = left;

    float a = 0.0f, b = 0.0f;

    for (int i = 0; i < numFrames; ++i)
    {
        a = std::max (a, std::abs (left[i]));
        b = std::max (b, std::abs (right[i]));
    }

    std::copy (peakHistoryLeft.begin() + 1, peakHistoryLeft.end(), peakHistoryLeft.begin());
    std::copy (peakHistoryRight.begin() + 1, peakHistoryRight.end(), peakHistoryRight.begin());
    // Clamping first holds peaks over full scale at 1; the root lifts quiet blocks, so a peak of
    // 0.25 is stored as 0.5.
    peakHistoryLeft.back() = std::sqrt (juce::jlimit (0.0f, 1.0f, a));
    peakHistoryRight.back() = std::sqrt (juce::jlimit (0.0f, 1.0f, b));
}

void SpectrumAnalyser::clearPeakHistory()
{
    peakHistoryLeft.fill (0.0f);
    peakHistoryRight.fill (0.0f);

    if (onScopeChanged)
        onScopeChanged();
}

void SpectrumAnalyser::runAnalysisFrame()
{
    const auto n = analysisSize;
    auto& engine = getEngine();

    // The windowed frame goes straight into the transform's input; each transform writes every
    // magnitude the bands and the curve read, so the work buffers need no clearing.
    juce::FloatVectorOperations::multiply (engine.getInput(), analysisFrameLeft.data(), analysisWindow.data(), n);
    engine.performFrequencyOnlyForwardTransform (analysisWorkLeft.data());
    juce::FloatVectorOperations::multiply (engine.getInput(), analysisFrameRight.data(), analysisWindow.data(), n);
    engine.performFrequencyOnlyForwardTransform (analysisWorkRight.data());

    for (int k = 0; k <= n / 2; ++k)
    {
        const auto l = (double) analysisWorkLeft[(size_t) k];
        const auto r = (double) analysisWorkRight[(size_t) k];
        analysisBinPower[(size_t) k] = l * l + r * r;
    }

    const auto rate = getFrameSampleRate();
    const auto bands = computeRtaBands (rate);
    const auto curve = computeFftCurve (rate);
    // The time between pictures is one hop, not the frame length: 2048 / 48000 is about 43 ms.
    const auto seconds = rate > 0.0 ? (double) analysisHop / rate : 0.0;

    if (pushBands)
        pushBands (bands, seconds);

    if (pushBins)
        pushBins (curve, seconds);
}

void SpectrumAnalyser::prepareBinTables (double sampleRate) const
{
    // The bin width depends on both values, so a change in either makes the tables stale.
    if (sampleRate == binTablesRate && analysisSize == binTablesSize)
        return;

    binTablesRate = sampleRate;
    binTablesSize = analysisSize;

    const auto n = analysisSize;
    const auto half = n / 2;
    const auto binWidth = sampleRate / n;
    const auto nyquist = sampleRate * 0.5;
    const auto r = std::pow (2.0, 1.0 / 6.0);

    for (int band = 0; band < RtaBands::numBands; ++band)
    {
        const auto fc = (double) RtaBands::centres[(size_t) band];
        const auto lower = fc / r;
        const auto upper = fc * r;
        auto& bins = bandBins[(size_t) band];
        bins.empty = lower >= nyquist;

        // Bin 0 is left out so a DC offset does not count as level. At 48 kHz and 8192 points a
        // 1000 Hz centre has its edges at bins 152.05 and 191.57 and sums bins 153 to 191.
        bins.first = std::min (std::max ((int) std::ceil (lower / binWidth), 1), half);
        const auto last = (int) std::floor (std::min (nyquist, upper) / binWidth);

        // A 20 Hz centre at 48 kHz and 8192 points has its edges at bins 3.04 and 3.83, giving
        // first 4 and last 3, so it reads bin 3 alone.
        if (last < bins.first)
        {
            // No bin lies inside a band narrower than a bin: it reads the bin nearest its centre.
            // Its first bin would lie above the band and be the next band's.
            bins.first = bins.last = std::min (std::max ((int) std::round (fc / binWidth), 1), half);
        }
        else
        {
            bins.last = std::min (last, half);
        }
    }

    pointTopFrequency = FftCurve::getMaxFrequency (sampleRate);

    for (int i = 0; i < FftCurve::numPoints; ++i)
    {
        const auto k = (int) std::round (FftCurve::getPointFrequency (i, pointTopFrequency) / binWidth);
        pointBins[(size_t) i] = k > 0 ? std::min (k, half) : 1;
    }
}

RtaBands SpectrumAnalyser::computeRtaBands (double sampleRate) const
{
    RtaBands bands;

    if (sampleRate <= 0.0 || analysisWindowSum <= 0.0)
        return bands;

    prepareBinTables (sampleRate);

    // Each bin counts ((L g / sqrt 2)^2 + (R g / sqrt 2)^2) / 2 = (L^2 + R^2) g^2 / 4.
    const auto g = 2.0 / analysisWindowSum;
    const auto scale = g * g * 0.25;

    for (int band = 0; band < RtaBands::numBands; ++band)
    {
        const auto& bins = bandBins[(size_t) band];

        if (bins.empty)
            continue;

        double power = 0.0;

        for (int k = bins.first; k <= bins.last; ++k)
            power += analysisBinPower[(size_t) k];

        bands[band] = powerToDb (power * scale);
    }

    return bands;
}

FftCurve SpectrumAnalyser::computeFftCurve (double sampleRate) const
{
    FftCurve curve;

    if (sampleRate <= 0.0 || analysisWindowSum <= 0.0)
        return curve;

    prepareBinTables (sampleRate);
    curve.maxFrequency = pointTopFrequency;

    if (pointTopFrequency <= FftCurve::minFrequency)
        return curve;

    // Each bin counts ((L g)^2 + (R g)^2) / 2 = (L^2 + R^2) g^2 / 2; no 1/sqrt 2 here.
    const auto half = analysisSize / 2;
    // With this scale the same full-scale sine on both channels has a power of 1 and reads 0 dB.
    const auto g = 2.0 / analysisWindowSum;
    const auto scale = g * g * 0.5;

    for (int i = 0; i < FftCurve::numPoints; ++i)
    {
        const auto k = pointBins[(size_t) i];
        // Taking the largest of three bins shows a peak one bin beside the point at its full
        // height. The limits hold at both ends: k = 1 reads bins 1 and 2, k = half reads half - 1
        // and half.
        const auto below = k < 2 ? 1 : k - 1;
        const auto above = std::min (k + 1, half);
        const auto power = std::max ({ analysisBinPower[(size_t) below], analysisBinPower[(size_t) k],
                                       analysisBinPower[(size_t) above], 0.0 });

        curve[i] = powerToDb (power * scale);
    }

    return curve;
}

double SpectrumAnalyser::getFrameSampleRate() const
{
    if (getDeviceSampleRate)
        if (const auto rate = getDeviceSampleRate())
            return *rate;

    return fallbackSampleRate;
}

SpectrumTransform& SpectrumAnalyser::getEngine() noexcept
{
    // The engine's size must equal analysisSize, because runAnalysisFrame writes that many samples
    // into its input. Orders are 13, 14 or 15, so the last case is 15.
    if (analysisOrder == 13)
        return fft13;

    return analysisOrder == 14 ? fft14 : fft15;
}
