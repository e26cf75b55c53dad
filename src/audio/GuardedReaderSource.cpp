#include "audio/GuardedReaderSource.h"

GuardedReaderSource::GuardedReaderSource (juce::AudioFormatReader* reader)
    : juce::AudioFormatReaderSource (reader, true)
{
}

void GuardedReaderSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    if (info.numSamples <= 0)
        return;

    const auto start = getNextReadPosition();
    auto* reader = getAudioFormatReader();
    const bool pastEnd = start >= endPosition.load (std::memory_order_relaxed);

    if (pastEnd || reader == nullptr
        || ! reader->read (info.buffer, info.startSample, info.numSamples, start, true, true))
    {
        // A failed read leaves the block undefined: silence, and the stream ends here.
        info.clearActiveBufferRegion();

        if (! pastEnd)
            endPosition.store (start, std::memory_order_relaxed);
    }

    setNextReadPosition (start + info.numSamples);
}

void GuardedReaderSource::setNextReadPosition (juce::int64 newPosition)
{
    juce::AudioFormatReaderSource::setNextReadPosition (newPosition);
    reached.store (newPosition, std::memory_order_relaxed);
}

juce::int64 GuardedReaderSource::getTotalLength() const
{
    return juce::jmin (juce::AudioFormatReaderSource::getTotalLength(), endPosition.load (std::memory_order_relaxed));
}

void GuardedReaderSource::endAtCurrentPosition() noexcept
{
    auto expected = noEnd;
    endPosition.compare_exchange_strong (expected, reached.load (std::memory_order_relaxed), std::memory_order_relaxed);
}

bool GuardedReaderSource::hasEndedEarly() const noexcept
{
    return endPosition.load (std::memory_order_relaxed) != noEnd;
}
