/*
 * Forwards playback calls to an input source and checks each block it delivers for samples at full
 * scale. setSourceFormat picks the threshold, getNextAudioBlock compares the samples with it, and
 * a hit raises a left or right flag that stays up until it is cleared. Threshold, flags and input
 * are atomics, and without an input the calls do nothing or give silence, zero or false.
 */
#include "audio/RawSampleClipSource.h"

#include <cmath>

namespace
{
    // A NaN compares false and never counts as a clip. Counting instead of stopping at the first hit
    // keeps the loop branch-free, so it vectorises; a block that clips is rare anyway.
    bool reaches (const float* samples, int n, float threshold) noexcept
    {
        int hits = 0;
        for (int i = 0; i < n; ++i)
            hits += std::abs (samples[i]) >= threshold ? 1 : 0;

        return hits > 0;
    }
}

void RawSampleClipSource::setSourceFormat (unsigned int bitsPerSample, bool usesFloatingPointData)
{
    // Below 2 bits the formula would give a threshold of 0 or less, and even silence would count
    // as a clip.
    if (usesFloatingPointData || bitsPerSample < 2 || bitsPerSample > 24)
    {
        clipThreshold.store (1.0f);
        return;
    }

    // The largest positive code is one step short of 1.0: for 16 bits, scale is 32768 and the
    // threshold 32767/32768, about 0.99997. Up to 24 bits a float holds this quotient exactly.
    const double scale = std::ldexp (1.0, (int) bitsPerSample - 1);
    clipThreshold.store ((float) ((scale - 1.0) / scale));
}

bool RawSampleClipSource::isClipped (int channel) const noexcept
{
    return (channel == 0 ? clipLeft : clipRight).load (std::memory_order_relaxed);
}

void RawSampleClipSource::clearClip (int channel) noexcept
{
    (channel == 0 ? clipLeft : clipRight).store (false, std::memory_order_relaxed);
}

void RawSampleClipSource::clearClips() noexcept
{
    clipLeft.store (false, std::memory_order_relaxed);
    clipRight.store (false, std::memory_order_relaxed);
}

void RawSampleClipSource::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    if (auto* source = input.load())
        source->prepareToPlay (samplesPerBlockExpected, sampleRate);
}

void RawSampleClipSource::releaseResources()
{
    if (auto* source = input.load())
        source->releaseResources();
}

void RawSampleClipSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    // Loaded once, so the null check and the call use the same pointer even if input changes in
    // between.
    auto* source = input.load();

    if (source == nullptr)
    {
        // The buffer may still hold old samples, so the requested region is silenced.
        if (info.buffer != nullptr)
            info.clearActiveBufferRegion();

        return;
    }

    source->getNextAudioBlock (info);

    if (info.buffer == nullptr || info.numSamples <= 0 || info.buffer->getNumChannels() == 0)
        return;

    const auto& buffer = *info.buffer;
    const float threshold = clipThreshold.load (std::memory_order_relaxed);
    const bool hitLeft = reaches (buffer.getReadPointer (0, info.startSample), info.numSamples, threshold);
    // A one-channel buffer raises both flags together; channels beyond the second are not
    // examined.
    const bool hitRight = buffer.getNumChannels() >= 2
                            ? reaches (buffer.getReadPointer (1, info.startSample), info.numSamples, threshold)
                            : hitLeft;

    // A block only ever raises a flag; clearing is the deck's.
    if (hitLeft)
        clipLeft.store (true, std::memory_order_relaxed);

    if (hitRight)
        clipRight.store (true, std::memory_order_relaxed);
}

void RawSampleClipSource::setNextReadPosition (juce::int64 newPosition)
{
    if (auto* source = input.load())
        source->setNextReadPosition (newPosition);
}

juce::int64 RawSampleClipSource::getNextReadPosition() const
{
    auto* source = input.load();
    return source != nullptr ? source->getNextReadPosition() : 0;
}

juce::int64 RawSampleClipSource::getTotalLength() const
{
    auto* source = input.load();
    return source != nullptr ? source->getTotalLength() : 0;
}

bool RawSampleClipSource::isLooping() const
{
    auto* source = input.load();
    return source != nullptr && source->isLooping();
}

void RawSampleClipSource::setLooping (bool shouldLoop)
{
    if (auto* source = input.load())
        source->setLooping (shouldLoop);
}
