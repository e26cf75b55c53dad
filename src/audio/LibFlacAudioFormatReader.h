#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace lumbrix
{
    /** Decodes FLAC with libFLAC into left-justified 32-bit integer samples.

        Every decoded frame is checked against the stream header: a frame with another channel
        count or sample width, or more samples than the header allows, reads as silence, as do
        frames that cannot be decoded. The frame buffer is made on opening; reads do not
        allocate. A stream whose header gives no length takes it from its last good frame. */
    class LibFlacAudioFormatReader : public juce::AudioFormatReader
    {
    public:
        /** Takes ownership of the stream. Check isOpen() after. */
        explicit LibFlacAudioFormatReader (juce::InputStream* sourceStream);
        ~LibFlacAudioFormatReader() override;

        /** True when the stream began with a usable FLAC stream header. */
        bool isOpen() const noexcept;

        bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples) override;

        static constexpr int maxChannels = 8;

    private:
        struct Decoder;
        friend struct Decoder;

        bool open();
        juce::int64 lengthFromLastFrames();
        bool decodeFrameAt (juce::int64 sample);
        bool frameCovers (juce::int64 sample) const noexcept;

        std::unique_ptr<Decoder> decoder;
        juce::int64 streamStart = 0;
        bool opened = false;
        int maxBlockSize = 0;

        // The last decoded frame: frameLength samples from frameStart, channel after channel.
        juce::HeapBlock<int> frameBuffer;
        juce::int64 frameStart = -1;
        int frameLength = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibFlacAudioFormatReader)
    };
}
