#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <sys/types.h>

struct mpg123_handle_struct;

namespace lumbrix
{
    /** Decodes an MPEG audio stream with libmpg123 into 32-bit float samples.

        Gapless: the encoder delay and padding given by a LAME/Xing header are removed, so
        lengthInSamples is the length that was encoded (a truncated file keeps its start
        aligned and ends with its last whole frame). The whole stream is scanned once on
        opening, which gives the exact length and a frame index for sample-accurate seeking.
        All buffers are made on opening; reads do not allocate or copy. Data that cannot be decoded
        reads as silence up to the length. */
    class Mpg123AudioFormatReader : public juce::AudioFormatReader
    {
    public:
        /** Takes ownership of the stream, which must be able to seek. Check isOpen() after. */
        explicit Mpg123AudioFormatReader (juce::InputStream* sourceStream);
        ~Mpg123AudioFormatReader() override;

        /** True when the stream held MPEG audio with a known rate, channel count and length. */
        bool isOpen() const noexcept;

        /** Gives up the stream without deleting it (for a caller that keeps it on failure). */
        void releaseInputStream() noexcept;

        bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples) override;

    private:
        bool open();
        bool seekDecoderTo (juce::int64 sample);
        static ssize_t readCallback (void* handle, void* buffer, size_t bytes);
        static off_t seekCallback (void* handle, off_t offset, int whence);

        std::unique_ptr<juce::BufferedInputStream> bufferedInput;
        mpg123_handle_struct* decoder = nullptr;
        juce::int64 streamStart = 0;
        juce::int64 leadingSamples = 0;   // decoded samples before the first one encoded
        juce::int64 nextSample = 0;
        bool decoderFinished = false;
        bool opened = false;
        long decodedRate = 0;
        int decodedChannels = 0;

        // What is left of the last decoded frame, inside libmpg123's buffer (valid until it
        // decodes or seeks again).
        const float* pendingSamples = nullptr;
        int pendingFrames = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mpg123AudioFormatReader)
    };
}
