#include "audio/Mpg123AudioFormatReader.h"

#include <mpg123.h>

namespace lumbrix
{
    namespace
    {
        // How far into the audio data (after ID3v2 tags and zero padding) the first frame
        // may start; the same bound limits mpg123's resync inside damaged streams.
        constexpr int maxJunkBytes = 1024;
        constexpr int maxZeroPaddingBytes = 65536;
        constexpr int maxFrameBytes = 2884;

        // Frames decoded and dropped before a seek target so that the bit reservoir is full
        // (libmpg123's default of 2 leaves VBR files garbled after a seek): the reservoir reaches
        // back up to 511 bytes (255 for MPEG-2/2.5), which covers this many frames at all but
        // the most starved bit rates.
        constexpr int reservoirFrames = 24;

        // Frames in a row that give no samples before a stream counts as finished.
        constexpr int maxIdleDecodes = 32;

        bool initialiseLibrary()
        {
            static const bool initialised = mpg123_init() == MPG123_OK;
            return initialised;
        }

        struct FrameHeader
        {
            int version = 0;     // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
            int layer = 0;       // 1, 2 or 3
            int rateIndex = 0;
            int frameBytes = 0;
        };

        juce::uint32 bigEndian32 (const juce::uint8* p) noexcept
        {
            return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | (juce::uint32) p[3];
        }

        // A header with a known frame size; free-format streams are not accepted.
        bool parseHeader (juce::uint32 h, FrameHeader& out) noexcept
        {
            if ((h & 0xffe00000u) != 0xffe00000u)
                return false;

            const int version = (int) ((h >> 19) & 3);
            const int layerBits = (int) ((h >> 17) & 3);
            const int bitrateIndex = (int) ((h >> 12) & 15);
            const int rateIndex = (int) ((h >> 10) & 3);
            const int padding = (int) ((h >> 9) & 1);

            if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3 || (h & 3) == 2)
                return false;

            static constexpr int bitrates[2][3][15] =
            {
                { // MPEG-1: layer I, II, III
                    { 0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448 },
                    { 0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384 },
                    { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 }
                },
                { // MPEG-2 and 2.5
                    { 0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256 },
                    { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160 },
                    { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160 }
                }
            };
            static constexpr int mpeg1Rates[3] = { 44100, 48000, 32000 };

            const int layer = 4 - layerBits;
            const bool mpeg1 = version == 3;
            const int rate = mpeg1Rates[rateIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
            const int bitrate = bitrates[mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000;

            if (layer == 1)
                out.frameBytes = (12 * bitrate / rate + padding) * 4;
            else if (layer == 3 && ! mpeg1)
                out.frameBytes = 72 * bitrate / rate + padding;
            else
                out.frameBytes = 144 * bitrate / rate + padding;

            out.version = version;
            out.layer = layer;
            out.rateIndex = rateIndex;
            return out.frameBytes > 4;
        }

        bool startsWithOtherFormat (const juce::uint8* p, int size) noexcept
        {
            static const char* const signatures[] = { "RIFF", "RIFX", "RF64", "FORM", "fLaC", "OggS", "wvpk", "MAC " };

            if (size < 4)
                return false;

            for (auto* signature : signatures)
                if (std::memcmp (p, signature, 4) == 0)
                    return true;

            return false;
        }

        /*  True when, after any ID3v2 tags and zero padding, two consistent MPEG audio frame
            headers follow each other within the first maxJunkBytes (or one frame fills the rest
            of the stream). mpg123 alone would hunt through 64 KiB of anything for a sync word,
            which lets a renamed WAV or random bytes "decode" as noise. */
        bool holdsMpegAudio (juce::InputStream& in, juce::int64 start)
        {
            const auto total = in.getTotalLength();
            juce::int64 pos = start;
            juce::uint8 head[10];

            if (! in.setPosition (pos) || in.read (head, 4) != 4 || startsWithOtherFormat (head, 4))
                return false;

            for (;;)
            {
                if (! in.setPosition (pos) || in.read (head, 10) != 10)
                    return false;

                if (std::memcmp (head, "ID3", 3) != 0)
                    break;

                if (head[3] == 0xff || head[4] == 0xff || ((head[6] | head[7] | head[8] | head[9]) & 0x80) != 0)
                    return false;

                const juce::int64 size = ((juce::int64) head[6] << 21) | ((juce::int64) head[7] << 14)
                                       | ((juce::int64) head[8] << 7) | (juce::int64) head[9];
                pos += 10 + size + ((head[5] & 0x10) != 0 ? 10 : 0);
            }

            juce::uint8 chunk[1024];

            for (int skipped = 0; skipped < maxZeroPaddingBytes;)
            {
                if (! in.setPosition (pos))
                    return false;

                const int got = in.read (chunk, (int) sizeof (chunk));

                if (got <= 0)
                    return false;

                int zeros = 0;

                while (zeros < got && chunk[zeros] == 0)
                    ++zeros;

                pos += zeros;
                skipped += zeros;

                if (zeros < got)
                    break;
            }

            std::vector<juce::uint8> window ((size_t) (maxJunkBytes + 2 * maxFrameBytes + 8), 0);

            if (! in.setPosition (pos))
                return false;

            const int available = in.read (window.data(), (int) window.size());

            for (int i = 0; i <= maxJunkBytes && i + 4 <= available; ++i)
            {
                FrameHeader first, second;

                if (! parseHeader (bigEndian32 (window.data() + i), first))
                    continue;

                const int next = i + first.frameBytes;

                if (next + 4 <= available)
                {
                    if (parseHeader (bigEndian32 (window.data() + next), second)
                         && second.version == first.version && second.layer == first.layer
                         && second.rateIndex == first.rateIndex)
                        return true;
                }
                else if (total >= 0 && pos + next >= total - 128 && pos + next <= total)
                {
                    return true; // a single frame, perhaps followed by an ID3v1 tag
                }
            }

            return false;
        }

        constexpr long mpegRates[] = { 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000 };
    }

    Mpg123AudioFormatReader::Mpg123AudioFormatReader (juce::InputStream* sourceStream)
        : juce::AudioFormatReader (sourceStream, "MP3 file")
    {
        if (input != nullptr)
            streamStart = input->getPosition();

        opened = open();

        if (! opened && decoder != nullptr)
        {
            mpg123_delete (decoder);
            decoder = nullptr;
        }
    }

    Mpg123AudioFormatReader::~Mpg123AudioFormatReader()
    {
        if (decoder != nullptr)
            mpg123_delete (decoder);
    }

    bool Mpg123AudioFormatReader::isOpen() const noexcept
    {
        return opened;
    }

    void Mpg123AudioFormatReader::releaseInputStream() noexcept
    {
        if (decoder != nullptr)
        {
            mpg123_delete (decoder);
            decoder = nullptr;
        }

        bufferedInput.reset();
        opened = false;
        input = nullptr;
    }

    bool Mpg123AudioFormatReader::open()
    {
        if (input == nullptr || ! initialiseLibrary() || ! holdsMpegAudio (*input, streamStart)
             || ! input->setPosition (streamStart))
            return false;

        // libmpg123 asks for a header and then a frame at a time: buffer those small reads.
        bufferedInput = std::make_unique<juce::BufferedInputStream> (input, 65536, false);

        int error = MPG123_OK;
        decoder = mpg123_new (nullptr, &error);

        if (decoder == nullptr)
            return false;

        // Tags belong to the tag reader; a stream must keep one format from start to end.
        // The delay and padding are trimmed here rather than by libmpg123, whose gapless mode
        // gives up on a truncated file and would then shift all of its audio by the delay.
        const long flags = MPG123_QUIET | MPG123_SKIP_ID3V2 | MPG123_NO_FRANKENSTEIN;
        const long unwanted = MPG123_GAPLESS | MPG123_IGNORE_INFOFRAME | MPG123_FUZZY;

        if (mpg123_param (decoder, MPG123_ADD_FLAGS, flags, 0.0) != MPG123_OK
             || mpg123_param (decoder, MPG123_REMOVE_FLAGS, unwanted, 0.0) != MPG123_OK
             || mpg123_param (decoder, MPG123_RESYNC_LIMIT, maxJunkBytes, 0.0) != MPG123_OK
             || mpg123_param (decoder, MPG123_PREFRAMES, reservoirFrames, 0.0) != MPG123_OK
             || mpg123_format_none (decoder) != MPG123_OK)
            return false;

        for (auto rate : mpegRates)
            if (mpg123_format (decoder, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK)
                return false;

        if (mpg123_replace_reader_handle (decoder, readCallback, seekCallback, nullptr) != MPG123_OK
             || mpg123_open_handle (decoder, this) != MPG123_OK)
            return false;

        int channels = 0, encoding = 0;

        if (mpg123_getformat (decoder, &decodedRate, &channels, &encoding) != MPG123_OK
             || encoding != MPG123_ENC_FLOAT_32 || (channels != 1 && channels != 2) || decodedRate <= 0)
            return false;

        decodedChannels = channels;

        // Keep this format for the whole stream.
        if (mpg123_format_none (decoder) != MPG123_OK
             || mpg123_format (decoder, decodedRate, decodedChannels, MPG123_ENC_FLOAT_32) != MPG123_OK)
            return false;

        // The LAME/Xing header, read with the first frame: encoder delay, padding and frame count.
        long encoderDelay = -1, encoderPadding = -1, decoderDelay = -1, announced = 0;
        double unused = 0.0;
        mpg123_getstate (decoder, MPG123_ENC_DELAY, &encoderDelay, &unused);
        mpg123_getstate (decoder, MPG123_ENC_PADDING, &encoderPadding, &unused);
        mpg123_getstate (decoder, MPG123_DEC_DELAY, &decoderDelay, &unused);
        mpg123_getstate (decoder, MPG123_ACCURATE, &announced, &unused);
        const juce::int64 announcedFrames = announced != 0 ? (juce::int64) mpg123_framelength (decoder) : -1;

        mpg123_frameinfo2 info {};

        if (mpg123_info (decoder, &info) != MPG123_OK)
            return false;

        const juce::int64 samplesPerFrame = info.layer == 1 ? 384 : (info.layer == 2 || info.version == MPG123_1_0 ? 1152 : 576);

        // Counting every frame gives the exact decoded length and fills the seek index.
        if (mpg123_scan (decoder) != MPG123_OK)
            return false;

        const juce::int64 decodedLength = (juce::int64) mpg123_length (decoder);
        juce::int64 length = decodedLength;

        if (encoderDelay >= 0 && encoderPadding >= 0 && decoderDelay >= 0)
        {
            leadingSamples = encoderDelay + decoderDelay;
            const juce::int64 frames = announcedFrames > 0 ? announcedFrames : decodedLength / samplesPerFrame;
            // A truncated file keeps what it has: the padding was in the part that is missing.
            length = juce::jmin (frames * samplesPerFrame - encoderDelay - encoderPadding, decodedLength - leadingSamples);
        }

        if (length <= 0 || mpg123_seek (decoder, (off_t) leadingSamples, SEEK_SET) != (off_t) leadingSamples)
            return false;

        sampleRate = (double) decodedRate;
        numChannels = (unsigned int) decodedChannels;
        bitsPerSample = 32;
        usesFloatingPointData = true;
        lengthInSamples = length;
        nextSample = 0;
        return true;
    }

    bool Mpg123AudioFormatReader::seekDecoderTo (juce::int64 sample)
    {
        const auto target = (off_t) (sample + leadingSamples);
        const auto reached = mpg123_seek (decoder, target, SEEK_SET);
        nextSample = sample;
        pendingSamples = nullptr;
        pendingFrames = 0;
        decoderFinished = reached != target;
        return ! decoderFinished;
    }

    bool Mpg123AudioFormatReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                               juce::int64 startSampleInFile, int numSamples)
    {
        clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer,
                                           startSampleInFile, numSamples, lengthInSamples);

        if (numSamples <= 0)
            return true;

        if (! opened)
            return false;

        bool ok = true;

        if (startSampleInFile != nextSample)
            ok = seekDecoderTo (startSampleInFile);

        const size_t frameBytes = sizeof (float) * (size_t) decodedChannels;
        int done = 0;
        int idleCalls = 0;

        while (done < numSamples && ! decoderFinished)
        {
            if (pendingFrames == 0)
            {
                // One frame at a time, straight from libmpg123's own buffer (no copy in between).
                off_t frameNumber = 0;
                unsigned char* audio = nullptr;
                size_t bytes = 0;
                const int result = mpg123_decode_frame (decoder, &frameNumber, &audio, &bytes);

                if (result == MPG123_NEW_FORMAT)
                {
                    long rate = 0;
                    int channels = 0, encoding = 0;

                    if (mpg123_getformat (decoder, &rate, &channels, &encoding) != MPG123_OK
                         || rate != decodedRate || channels != decodedChannels || encoding != MPG123_ENC_FLOAT_32)
                        decoderFinished = true;
                }
                else if (result != MPG123_OK)
                {
                    decoderFinished = true; // the end, or data it cannot decode
                }
                else if (audio != nullptr)
                {
                    pendingSamples = reinterpret_cast<const float*> (audio);
                    pendingFrames = (int) (bytes / frameBytes);
                }

                idleCalls = pendingFrames > 0 ? 0 : idleCalls + 1;

                if (idleCalls > maxIdleDecodes)
                    decoderFinished = true;

                continue;
            }

            const int got = juce::jmin (numSamples - done, pendingFrames);

            for (int ch = 0; ch < numDestChannels; ++ch)
            {
                if (auto* dest = destChannels[ch])
                {
                    auto* out = reinterpret_cast<float*> (dest) + startOffsetInDestBuffer + done;
                    const float* in = pendingSamples + juce::jmin (ch, decodedChannels - 1);

                    for (int i = 0; i < got; ++i)
                        out[i] = in[i * decodedChannels];
                }
            }

            pendingSamples += got * decodedChannels;
            pendingFrames -= got;
            done += got;
            nextSample += got;
        }

        if (done < numSamples)
        {
            // Whatever could not be decoded reads as silence up to the announced length.
            for (int ch = 0; ch < numDestChannels; ++ch)
                if (auto* dest = destChannels[ch])
                    juce::zeromem (dest + startOffsetInDestBuffer + done, sizeof (int) * (size_t) (numSamples - done));

            nextSample += numSamples - done;
            ok = false;
        }

        return ok;
    }

    ssize_t Mpg123AudioFormatReader::readCallback (void* handle, void* buffer, size_t bytes)
    {
        auto& reader = *static_cast<Mpg123AudioFormatReader*> (handle);
        const auto got = reader.bufferedInput->read (buffer, (int) juce::jmin (bytes, (size_t) std::numeric_limits<int>::max()));
        return got < 0 ? -1 : (ssize_t) got;
    }

    off_t Mpg123AudioFormatReader::seekCallback (void* handle, off_t offset, int whence)
    {
        auto& reader = *static_cast<Mpg123AudioFormatReader*> (handle);
        auto& in = *reader.bufferedInput;
        juce::int64 target = 0;

        if (whence == SEEK_SET)
        {
            target = reader.streamStart + (juce::int64) offset;
        }
        else if (whence == SEEK_CUR)
        {
            target = in.getPosition() + (juce::int64) offset;
        }
        else if (whence == SEEK_END)
        {
            const auto total = in.getTotalLength();

            if (total < 0)
                return -1;

            target = total + (juce::int64) offset;
        }
        else
        {
            return -1;
        }

        if (target < reader.streamStart || ! in.setPosition (target))
            return -1;

        return (off_t) (in.getPosition() - reader.streamStart);
    }
}
