/*
 * Forwards each read to the wrapped reader, then cleans the returned samples in place, so the
 * caller's own buffer is the only sample storage used. The format fields are copied once at
 * construction, because callers read them straight from this object. The source's success flag is
 * passed back unchanged, and the samples are cleaned even when the read failed.
 */
#include "audio/FiniteSampleReader.h"

#include <algorithm>
#include <array>

namespace lumbrix
{
    // The base gets no stream, as the wrapped reader keeps its own. Bases are initialised before
    // members, so the name is fetched before the pointer is moved away.
    FiniteSampleReader::FiniteSampleReader (std::unique_ptr<juce::AudioFormatReader> floatReader)
        : juce::AudioFormatReader (nullptr, floatReader->getFormatName()),
          source (std::move (floatReader))
    {
        sampleRate = source->sampleRate;
        bitsPerSample = source->bitsPerSample;
        lengthInSamples = source->lengthInSamples;
        numChannels = source->numChannels;
        usesFloatingPointData = source->usesFloatingPointData;
        metadataValues = source->metadataValues;
    }

    FiniteSampleReader::~FiniteSampleReader() = default;

    juce::AudioChannelSet FiniteSampleReader::getChannelLayout()
    {
        return source->getChannelLayout();
    }

    bool FiniteSampleReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                          juce::int64 startSampleInFile, int numSamples)
    {
        std::array<int*, maxChannels> offsetChannels {};
        const int channels = juce::jmin (numDestChannels, maxChannels);

        // A null channel means "skip this one" and must stay null; adding the offset would turn it
        // into a bogus address.
        for (int ch = 0; ch < channels; ++ch)
            offsetChannels[(size_t) ch] = destChannels[ch] != nullptr ? destChannels[ch] + startOffsetInDestBuffer : nullptr;

        const bool ok = source->read (offsetChannels.data(), channels, startSampleInFile, numSamples, false);

        for (int ch = 0; ch < channels; ++ch)
        {
            if (auto* samples = reinterpret_cast<float*> (offsetChannels[(size_t) ch]))
            {
                // Written so that the compiler vectorises it: x - x is 0 for a finite x and NaN
                // for an infinity or a NaN, and NaN compares unequal to everything.
                for (int i = 0; i < numSamples; ++i)
                {
                    const float x = samples[i];
                    // For example, 2500 becomes 1000, and minus infinity becomes 0.
                    samples[i] = (x - x) == 0.0f ? std::min (std::max (x, -maxMagnitude), maxMagnitude) : 0.0f;
                }
            }
        }

        return ok;
    }
}
