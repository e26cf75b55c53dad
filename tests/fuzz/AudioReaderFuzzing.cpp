#include "fuzz/AudioReaderFuzzing.h"

#include "audio/AudioFormatRegistration.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace lumbrix::test
{
    namespace
    {
        // A damaged header can claim any length, and past the data a reader gives silence:
        // reading more than this many samples of all channels finds nothing new and only
        // costs time (readers decode every channel, whatever the caller asks for).
        constexpr juce::int64 maxChannelSamplesRead = 1 << 21;
        constexpr int blockSize = 4096;
    }

    const juce::StringArray& fuzzedExtensions()
    {
        static const juce::StringArray extensions { "wav", "aiff", "flac", "ogg", "mp3" };
        return extensions;
    }

    juce::int64 decodeFuzzInput (const juce::String& extension, const void* data, size_t size)
    {
        juce::AudioFormatManager manager;
        registerAudioFormats (manager);
        auto* format = manager.findFormatForFileExtension (extension);

        if (format == nullptr)
            return 0;

        std::unique_ptr<juce::AudioFormatReader> reader (
            format->createReaderFor (new juce::MemoryInputStream (data, size, false), true));

        if (reader == nullptr)
            return 0;

        // The same buffer the deck's reader source gives: at most two channels.
        juce::AudioBuffer<float> buffer (2, blockSize);
        const auto length = juce::jmin (reader->lengthInSamples, maxChannelSamplesRead / juce::jmax (1u, reader->numChannels));
        juce::int64 read = 0;

        for (juce::int64 start = 0; start < length; start += blockSize)
        {
            reader->read (&buffer, 0, blockSize, start, true, true);
            read += blockSize;
        }

        // Back into the middle, as the transport seeks, and on past the end.
        for (juce::int64 start = length / 2; start < length + blockSize; start += blockSize)
        {
            reader->read (&buffer, 0, blockSize, start, true, true);
            read += blockSize;
        }

        return read;
    }
}
