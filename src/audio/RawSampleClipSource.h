#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

/** Sits between the file's reader source and the transport and passes the decoded samples through
    unchanged, raising a sticky flag per channel when a sample reaches the full scale of the file's
    own sample format. Since it looks before resampling and gain, the flags tell that the file
    itself reached 0 dBFS, not that the output clipped.
*/
class RawSampleClipSource : public juce::PositionableAudioSource
{
public:
    RawSampleClipSource() = default;
    ~RawSampleClipSource() override = default;

    /** Full scale of an integer format of 2..24 bits is (2^(b-1) - 1) / 2^(b-1), which both the
        largest and the most negative code reach once the reader scales by 1 / 2^(b-1); anything else
        (float data, 32-bit integers) uses 1.0. */
    void setSourceFormat (unsigned int bitsPerSample, bool usesFloatingPointData);

    /** Only while the transport has no source attached. */
    void setInput (juce::PositionableAudioSource* newInput) noexcept { input.store (newInput); }

    bool isClipped (int channel) const noexcept;
    void clearClip (int channel) noexcept;
    void clearClips() noexcept;

    float getClipThreshold() const noexcept { return clipThreshold.load (std::memory_order_relaxed); }

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;
    void setNextReadPosition (juce::int64 newPosition) override;
    juce::int64 getNextReadPosition() const override;
    juce::int64 getTotalLength() const override;
    bool isLooping() const override;
    void setLooping (bool shouldLoop) override;

private:
    // Changed only while the transport is detached; atomic all the same, as everything both threads touch.
    std::atomic<juce::PositionableAudioSource*> input { nullptr };
    std::atomic<float> clipThreshold { 1.0f };
    std::atomic<bool> clipLeft { false };
    std::atomic<bool> clipRight { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RawSampleClipSource)
};
