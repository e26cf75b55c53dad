#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace lumbrix
{
    /** Reads MPEG audio (".mp3") through libmpg123.

        Used in place of JUCE's own MP3 reader: it trims the encoder delay and padding
        that LAME/Xing headers describe, knows that MPEG-2 and 2.5 frames hold 576 samples,
        seeks to the exact sample and gives 32-bit float samples. Reading only; tags are
        left to the tag reader. */
    class Mpg123AudioFormat : public juce::AudioFormat
    {
    public:
        Mpg123AudioFormat();
        ~Mpg123AudioFormat() override;

        juce::Array<int> getPossibleSampleRates() override;
        juce::Array<int> getPossibleBitDepths() override;
        bool canDoStereo() override;
        bool canDoMono() override;
        bool isCompressed() override;
        juce::StringArray getQualityOptions() override;

        /** Only regular files: a pipe or a device named like an MP3 file is never opened. */
        bool canHandleFile (const juce::File& file) override;

        /** Gives a reader only for a stream that really holds MPEG audio frames; anything
            else (another format, junk, an empty or unreadable stream) gives nullptr. */
        juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream,
                                                  bool deleteStreamIfOpeningFails) override;

        /** Writing is not supported: always nullptr. */
        juce::AudioFormatWriter* createWriterFor (juce::OutputStream* streamToWriteTo,
                                                  double sampleRateToUse,
                                                  unsigned int numberOfChannels,
                                                  int bitsPerSample,
                                                  const juce::StringPairArray& metadataValues,
                                                  int qualityOptionIndex) override;

        using juce::AudioFormat::createWriterFor;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mpg123AudioFormat)
    };
}
