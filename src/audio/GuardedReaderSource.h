#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <limits>

/** A reader source whose stream ends where its reader fails, or where the message thread says the
    file stopped being whole (it was cut short while playing). JUCE's own source reads a failing
    reader as silence up to the length in the header, which can be hours; here the length shrinks
    to the point reached, so the transport finishes and the playlist moves on.
*/
class GuardedReaderSource : public juce::AudioFormatReaderSource
{
public:
    /** Owns the reader. */
    explicit GuardedReaderSource (juce::AudioFormatReader* reader);
    ~GuardedReaderSource() override = default;

    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;
    juce::int64 getTotalLength() const override;
    void setNextReadPosition (juce::int64 newPosition) override;
    juce::int64 getNextReadPosition() const override;

    /** Any thread: the stream ends at the position reached now. */
    void endAtCurrentPosition() noexcept;

    /** True once the reader failed or the stream was ended early. */
    bool hasEndedEarly() const noexcept;

private:
    static constexpr juce::int64 noEnd = std::numeric_limits<juce::int64>::max();
    std::atomic<juce::int64> endPosition { noEnd };
    // The read position. The base class keeps a plain one, which the message thread would read
    // (the transport's position and end checks) while the audio thread writes it.
    std::atomic<juce::int64> reached { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuardedReaderSource)
};
