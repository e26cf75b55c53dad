#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace lumbrix
{
    /** One of JUCE's formats, with every reader it opens checked before it is handed out.

        JUCE 7's WAV and AIFF readers loop for ever on a frame wider than their 5760-byte
        scratch buffer (a damaged header with hundreds of channels) and read other sample
        widths as garbage; a wild sample rate would have the transport resample by a ratio
        of millions. They also allocate what a WAV or AIFF metadata chunk claims (up to 4 GiB),
        JUCE's Ogg reader overruns on a chained stream with fewer channels than its first, and
        libvorbisfile, seeking, can corrupt libogg's state on an Ogg file with lost sync inside.
        Such files and readers are refused here (a WAV or AIFF reader never sees the metadata
        chunks at all: their parsers trust the counts inside), so a damaged file simply has no reader, and
        floating-point readers come wrapped so that they never give a NaN or an infinity (a
        memory-mapped one cannot be wrapped and is refused). */
    class CheckedAudioFormat : public juce::AudioFormat
    {
    public:
        explicit CheckedAudioFormat (std::unique_ptr<juce::AudioFormat> formatToCheck);
        ~CheckedAudioFormat() override;

        /** The rule: 1 to 64 channels, 8, 16, 24 or 32 bits (floating-point samples stored as
            they are, as in WAV and AIFF, must be 32 bits), 1 kHz to 768 kHz, a length of 0 or more. */
        static bool isReadable (const juce::AudioFormatReader& reader, bool storesSamplesAsTheyAre) noexcept;

        juce::AudioFormat& getCheckedFormat() noexcept;

        /** The checked format's answer, and only for regular files: a pipe or a device named
            like an audio file is never opened. */
        bool canHandleFile (const juce::File& file) override;

        juce::Array<int> getPossibleSampleRates() override;
        juce::Array<int> getPossibleBitDepths() override;
        bool canDoStereo() override;
        bool canDoMono() override;
        bool isCompressed() override;
        bool isChannelLayoutSupported (const juce::AudioChannelSet& channelSet) override;
        juce::StringArray getQualityOptions() override;

        juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream,
                                                  bool deleteStreamIfOpeningFails) override;
        juce::MemoryMappedAudioFormatReader* createMemoryMappedReader (const juce::File& file) override;
        juce::MemoryMappedAudioFormatReader* createMemoryMappedReader (juce::FileInputStream* fin) override;

        juce::AudioFormatWriter* createWriterFor (juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                                  unsigned int numberOfChannels, int bitsPerSample,
                                                  const juce::StringPairArray& metadataValues,
                                                  int qualityOptionIndex) override;
        juce::AudioFormatWriter* createWriterFor (juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                                  const juce::AudioChannelSet& channelLayout, int bitsPerSample,
                                                  const juce::StringPairArray& metadataValues,
                                                  int qualityOptionIndex) override;

    private:
        std::unique_ptr<juce::AudioFormat> format;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CheckedAudioFormat)
    };
}
