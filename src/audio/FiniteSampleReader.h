#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace lumbrix
{
    /** Passes a floating-point reader's samples through with every NaN or infinity read as 0
        and magnitudes held to maxMagnitude (+60 dBFS), far above any real over.

        A damaged float WAV, AIFF or Ogg file can hold such values; one of them would stay
        for ever in the resampler, the meters' filters and the loudness integrator, and a
        value near the float limit overflows as soon as a meter squares it. */
    class FiniteSampleReader : public juce::AudioFormatReader
    {
    public:
        /** At most 64 channels (the format checks that before wrapping). */
        explicit FiniteSampleReader (std::unique_ptr<juce::AudioFormatReader> floatReader);
        ~FiniteSampleReader() override;

        bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples) override;

        juce::AudioChannelSet getChannelLayout() override;

        static constexpr int maxChannels = 64;
        static constexpr float maxMagnitude = 1000.0f;

    private:
        std::unique_ptr<juce::AudioFormatReader> source;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiniteSampleReader)
    };
}
