#pragma once

#include "audio/LoudnessMeter.h"
#include "audio/StereoFifo.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

/** The last source of the chain: measures every block (peak, RMS, VU, EBU R128 loudness), copies it
    into the analysis FIFO for the spectrum views, and only then applies the output gain, so every
    reading describes the programme before volume, mute or dim.

    The audio thread is the only writer of the readings and of the FIFO; the message thread sets
    gain, reference and metering-off, reads the readings and is the only reader of the FIFO.
*/
class MeteringAudioSource : public juce::AudioSource
{
public:
    explicit MeteringAudioSource (juce::AudioSource* inputSource);
    ~MeteringAudioSource() override = default;

    void prepareToPlay (int samplesPerBlockExpected, double newSampleRate) override;
    void releaseResources() override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    /** Output gain, 0..1. */
    void setGain (float newGain);
    float getGain() const noexcept { return gain.load (std::memory_order_relaxed); }

    /** While off, blocks only get the gain and every reading holds still. */
    void setMeteringOff (bool shouldBeOff);
    bool isMeteringOff() const noexcept { return meteringOff.load (std::memory_order_relaxed); }

    /** Clears peak, RMS, VU and loudness and empties the FIFO from the reader's side. */
    void resetLevels();

    /** Decaying peak in dBFS (-100 for nothing). Channel 0 is left, any other value right. */
    float getPeakDb (int channel) const;
    /** Smoothed RMS in dBFS (-100 for nothing). */
    float getRmsDb (int channel) const;
    /** VU reading in dB, 0 = 0 VU. */
    float getVuDb (int channel) const;

    /** The full scale of the programme's own sample format: the clip source's threshold for a file,
        1.0 for floating-point data and Loopback. Integer full scale lies a code below 0 dBFS. */
    void setFullScaleThreshold (float newThreshold);
    float getFullScaleThreshold() const noexcept { return fullScaleThreshold.load (std::memory_order_relaxed); }

    /** True while the decaying peak is at or above that full scale, so the level meter can light its
        0 dBFS segment for a file whose largest code reads just under 0 dBFS. */
    bool isAtFullScale (int channel) const;

    /** The dBFS level that reads 0 VU, -18..-4. */
    void setVuReferenceDb (float newReferenceDbfs);
    float getVuReferenceDb() const noexcept { return vuReferenceDbfs.load (std::memory_order_relaxed); }

    /** The file's channel count, so a mono file is measured as mono. */
    void setLoudnessChannelMode (int numChannels);

    float getMomentaryLoudness() const  { return loudness.getMomentaryLoudness(); }
    float getShortTermLoudness() const  { return loudness.getShortTermLoudness(); }
    float getIntegratedLoudness() const { return loudness.getIntegratedLoudness(); }

    /** Message thread: takes up to maxFrames of the oldest analysed frames; returns how many. */
    int readAnalysisFifo (float* left, float* right, int maxFrames);

    /** Any thread: analysed frames the FIFO had no room for, since construction. */
    juce::uint64 getAnalysisFramesDropped() const noexcept { return analysisFifo.getNumDropped(); }

    static constexpr int analysisFifoSize = 65536;
    static constexpr float silentDb = -100.0f;
    static constexpr float vuRestDb = -40.0f;

private:
    void clearReadings();
    void writeAnalysisFifo (const float* left, const float* right, int numFrames);

    juce::AudioSource* input;
    std::atomic<float> gain { 0.8f };
    std::atomic<float> peakLeft { 0.0f }, peakRight { 0.0f };
    std::atomic<float> rmsLeft { 0.0f }, rmsRight { 0.0f };
    std::atomic<float> vuLeft { vuRestDb }, vuRight { vuRestDb };
    std::atomic<float> vuReferenceDbfs { -18.0f };
    std::atomic<float> fullScaleThreshold { 1.0f };
    std::atomic<bool> meteringOff { true };
    LoudnessMeter loudness;
    std::atomic<double> sampleRate { 44100.0 };
    StereoFifo analysisFifo { analysisFifoSize };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeteringAudioSource)
};
