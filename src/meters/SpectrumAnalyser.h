#pragma once

#include "meters/FftCurve.h"
#include "meters/RtaBands.h"
#include "meters/SpectrumTransform.h"

#include <array>
#include <functional>
#include <optional>

/**
    The spectrum front end: turns the frames of the metering source's analysis FIFO into one
    RtaBands and one FftCurve per analysis frame (Hann-windowed FFT of order 13..15 by rate,
    overlapping by three quarters), and keeps the two block-peak histories of the deck's scope.

    Message thread only. The deck owns one, wires the callbacks below and calls pumpAnalysis once
    per 60 Hz tick. Every buffer is a fixed member sized for the largest order, so nothing is
    allocated per tick or per frame; build it on the heap (it holds about 0.7 MB).
*/
class SpectrumAnalyser
{
public:
    static constexpr int maxFramesPerPump = 8192;
    static constexpr int maxOrder = 15;
    static constexpr int maxSize = 1 << maxOrder;
    static constexpr int historySize = 120;

    SpectrumAnalyser();

    //==============================================================================
    /** Reads up to maxFrames frames of the analysis FIFO into left and right; returns the count
        (the metering source's readAnalysisFifo). Without a reader nothing is ever read. */
    std::function<int (float* left, float* right, int maxFrames)> readFrames;

    /** The current audio device's sample rate, or nothing when there is no device. */
    std::function<std::optional<double>()> getDeviceSampleRate;

    /** Receive each analysis frame's pictures with the frame time in seconds (the two views). */
    std::function<void (const RtaBands&, double seconds)> pushBands;
    std::function<void (const FftCurve&, double seconds)> pushBins;

    /** Clears both views; called whenever the analysis is reconfigured. */
    std::function<void()> resetViews;

    /** Asks the deck to repaint its scope area because the peak histories changed. */
    std::function<void()> onScopeChanged;

    //==============================================================================
    /** Chooses the order for the rate (0 or less counts as 44100 Hz) and resets the analysis when
        the order changed or the rate moved by 0.5 Hz or more. */
    void configureAnalysisForSampleRate (double sampleRate);

    /** One tick: follows the device rate, drains at most 8192 frames, steps the peak histories and
        runs every analysis frame that the new frames complete. */
    void pumpAnalysis (bool repaintScope);

    /** One history step from a block: sqrt of each channel's clamped peak. A null right counts as left. */
    void updatePeakHistory (const float* left, const float* right, int numFrames);

    /** Zeroes both histories and asks for a scope repaint. */
    void clearPeakHistory();

    /** Drops the partly filled frame, so the next picture is made from new frames only (load,
        play, stop, Loopback switching). */
    void discardPendingFrames() noexcept                  { analysisFill = 0; }

    /** One analysis frame from the current input frame, pushed to both views. */
    void runAnalysisFrame();

    /** The pictures of the last analysis frame, for a rate. */
    RtaBands computeRtaBands (double sampleRate) const;
    FftCurve computeFftCurve (double sampleRate) const;

    //==============================================================================
    int getAnalysisOrder() const noexcept                 { return analysisOrder; }
    int getAnalysisSize() const noexcept                  { return analysisSize; }
    int getAnalysisHop() const noexcept                   { return analysisHop; }
    int getAnalysisFill() const noexcept                  { return analysisFill; }
    double getAnalysisWindowSum() const noexcept          { return analysisWindowSum; }
    double getAnalysisSampleRate() const noexcept         { return analysisSampleRate; }

    /** Oldest first, each 0..1. */
    const std::array<float, historySize>& getPeakHistoryLeft() const noexcept   { return peakHistoryLeft; }
    const std::array<float, historySize>& getPeakHistoryRight() const noexcept  { return peakHistoryRight; }

private:
    double getFrameSampleRate() const;
    void prepareBinTables (double sampleRate) const;
    SpectrumTransform& getEngine() noexcept;

    SpectrumTransform fft13 { 13 }, fft14 { 14 }, fft15 { 15 };

    std::array<float, maxFramesPerPump> analysisReadLeft {}, analysisReadRight {};
    std::array<float, maxSize> analysisFrameLeft {}, analysisFrameRight {};

    // The magnitudes of bins 0..N/2 of the last frame, and per bin the sum of both channels'
    // squared magnitudes, which the bands and the curve are made of.
    std::array<float, maxSize / 2 + 1> analysisWorkLeft {}, analysisWorkRight {};
    std::array<double, maxSize / 2 + 1> analysisBinPower {};

    // Which bins each band sums and each curve point reads: they depend only on the rate and the
    // size, so they are worked out once per rate instead of per frame.
    struct BandBins { int first = 1, last = 0; bool empty = true; };
    mutable std::array<BandBins, RtaBands::numBands> bandBins {};
    mutable std::array<int, FftCurve::numPoints> pointBins {};
    mutable double binTablesRate = 0.0, pointTopFrequency = 0.0;
    mutable int binTablesSize = 0;

    // The Hann window of the current size, made once per configuration instead of per frame.
    std::array<float, maxSize> analysisWindow {};

    int analysisOrder = 13;
    int analysisSize = 1 << 13;
    int analysisHop = (1 << 13) / 4;
    int analysisFill = 0;
    double analysisWindowSum = 0.0;
    double analysisSampleRate = 0.0;

    std::array<float, historySize> peakHistoryLeft {}, peakHistoryRight {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyser)
};
