/*
 * Plays a reader from an atomic position up to an atomic end, which starts out as "no end" and
 * drops to the point reached when a read fails or endAtCurrentPosition is called. The reported
 * length is the smaller of that end and the base class's length.
 */
#include "audio/GuardedReaderSource.h"

GuardedReaderSource::GuardedReaderSource (juce::AudioFormatReader* reader)
    : juce::AudioFormatReaderSource (reader, true)
{
}

void GuardedReaderSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    if (info.numSamples <= 0)
        return;

    const auto start = reached.load (std::memory_order_relaxed);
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

    // A seek meanwhile wins: the position moves on only from where this block started.
    auto expected = start;
    // This also advances after a failure: with a 512-sample block failing at 48000, the end
    // becomes 48000 and the position 48512, so it moves past the shortened length.
    reached.compare_exchange_strong (expected, start + info.numSamples, std::memory_order_relaxed);
}

void GuardedReaderSource::setNextReadPosition (juce::int64 newPosition)
{
    reached.store (juce::jmax ((juce::int64) 0, newPosition), std::memory_order_relaxed);
}

juce::int64 GuardedReaderSource::getNextReadPosition() const
{
    return reached.load (std::memory_order_relaxed);
}

juce::int64 GuardedReaderSource::getTotalLength() const
{
    return juce::jmin (juce::AudioFormatReaderSource::getTotalLength(), endPosition.load (std::memory_order_relaxed));
}

void GuardedReaderSource::endAtCurrentPosition() noexcept
{
    // The exchange succeeds only while no end is set, so an earlier end is kept.
    auto expected = noEnd;
    endPosition.compare_exchange_strong (expected, reached.load (std::memory_order_relaxed), std::memory_order_relaxed);
}

bool GuardedReaderSource::hasEndedEarly() const noexcept
{
    return endPosition.load (std::memory_order_relaxed) != noEnd;
}
