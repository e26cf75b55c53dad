#include "audio/FiniteSampleReader.h"

#include <array>

namespace lumbrix
{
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

        for (int ch = 0; ch < channels; ++ch)
            offsetChannels[(size_t) ch] = destChannels[ch] != nullptr ? destChannels[ch] + startOffsetInDestBuffer : nullptr;

        const bool ok = source->read (offsetChannels.data(), channels, startSampleInFile, numSamples, false);

        for (int ch = 0; ch < channels; ++ch)
        {
            if (auto* samples = reinterpret_cast<float*> (offsetChannels[(size_t) ch]))
                for (int i = 0; i < numSamples; ++i)
                    samples[i] = std::isfinite (samples[i]) ? juce::jlimit (-maxMagnitude, maxMagnitude, samples[i]) : 0.0f;
        }

        return ok;
    }
}
