/*
 * Feeds libFLAC from a JUCE stream and serves reads out of a single decoded frame. Opening parses
 * the metadata, bounds the header's values, works out a missing length and decodes one frame
 * ahead. A read copies what the current frame covers, then calls decodeFrameAt, during which
 * libFLAC calls back into useFrame to refill frameBuffer, frameStart and frameLength. Those
 * fields, the decoder and the stream position are shared without a lock, so one reader must not be
 * used by two threads at once.
 */
#include "audio/LibFlacAudioFormatReader.h"

#include <FLAC/stream_decoder.h>

#include <limits>

namespace lumbrix
{
    // libFLAC's decoder and the C callbacks that lead back into the reader.
    struct LibFlacAudioFormatReader::Decoder
    {
        explicit Decoder (LibFlacAudioFormatReader& r) : reader (r) {}

        ~Decoder()
        {
            if (handle != nullptr)
                FLAC__stream_decoder_delete (handle);
        }

        static Decoder& of (void* client) { return *static_cast<Decoder*> (client); }

        static FLAC__StreamDecoderReadStatus read (const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* client)
        {
            auto& in = *of (client).reader.input;
            // The count is capped because JUCE takes an int. Zero or a negative result is reported
            // as the end of the stream, with a byte count of 0.
            const int got = *bytes > 0 ? in.read (buffer, (int) juce::jmin (*bytes, (size_t) std::numeric_limits<int>::max())) : 0;
            *bytes = (size_t) juce::jmax (0, got);
            return got > 0 ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
        }

        static FLAC__StreamDecoderSeekStatus seek (const FLAC__StreamDecoder*, FLAC__uint64 offset, void* client)
        {
            // Offsets from libFLAC count from streamStart, where the FLAC data begins, which need
            // not be the start of the JUCE stream. The range check comes first so that the
            // addition cannot overflow a signed 64-bit position.
            auto& r = of (client).reader;
            const bool ok = offset <= (FLAC__uint64) std::numeric_limits<juce::int64>::max() - (FLAC__uint64) r.streamStart
                             && r.input->setPosition (r.streamStart + (juce::int64) offset);
            return ok ? FLAC__STREAM_DECODER_SEEK_STATUS_OK : FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
        }

        static FLAC__StreamDecoderTellStatus tell (const FLAC__StreamDecoder*, FLAC__uint64* offset, void* client)
        {
            auto& r = of (client).reader;
            *offset = (FLAC__uint64) juce::jmax ((juce::int64) 0, r.input->getPosition() - r.streamStart);
            return FLAC__STREAM_DECODER_TELL_STATUS_OK;
        }

        static FLAC__StreamDecoderLengthStatus length (const FLAC__StreamDecoder*, FLAC__uint64* bytes, void* client)
        {
            auto& r = of (client).reader;
            const auto total = r.input->getTotalLength();

            // A total below the start, such as a negative one for an unknown length, cannot give a
            // byte count, so libFLAC is told that the length is unsupported.
            if (total < r.streamStart)
                return FLAC__STREAM_DECODER_LENGTH_STATUS_UNSUPPORTED;

            *bytes = (FLAC__uint64) (total - r.streamStart);
            return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
        }

        static FLAC__bool eof (const FLAC__StreamDecoder*, void* client)
        {
            return of (client).reader.input->isExhausted() ? 1 : 0;
        }

        static FLAC__StreamDecoderWriteStatus write (const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                     const FLAC__int32* const buffer[], void* client)
        {
            of (client).useFrame (*frame, buffer);
            return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
        }

        static void metadata (const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* client)
        {
            if (block->type == FLAC__METADATA_TYPE_STREAMINFO)
            {
                auto& d = of (client);
                // Copied by value, since the block belongs to libFLAC and is valid only during the
                // callback.
                d.info = block->data.stream_info;
                d.haveStreamInfo = true;
            }
        }

        // Nothing is recorded here: libFLAC looks for the next frame by itself, and decodeFrameAt
        // notices a lost one because the current frame does not cover the wanted sample.
        static void error (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

        // Guards every copy into frameBuffer: the channel count and block size must fit its
        // allocation, and the bit depth must suit the shift in useFrame. Blocks shorter than 16
        // samples are accepted, as the last frame may be short and a seek can deliver just the
        // tail of a frame. The position must be a sample number, because frameStart is compared
        // with sample positions.
        bool matchesStream (const FLAC__FrameHeader& header) const noexcept
        {
            return header.channels == info.channels && header.bits_per_sample == info.bits_per_sample
                && header.blocksize >= 1 && header.blocksize <= (unsigned int) reader.maxBlockSize
                && header.number_type == FLAC__FRAME_NUMBER_TYPE_SAMPLE_NUMBER;
        }

        void useFrame (const FLAC__Frame& frame, const FLAC__int32* const* samples)
        {
            const auto& header = frame.header;

            if (scanning)
            {
                // A scan needs only the header: a frame at sample 441000 with 4096 samples puts
                // the end at 445096. Taking the maximum keeps a later frame with a lower number
                // from shortening it.
                if (matchesStream (header))
                    scannedEnd = juce::jmax (scannedEnd, (juce::int64) header.number.sample_number + (juce::int64) header.blocksize);

                return;
            }

            if (reader.frameBuffer == nullptr)
                return;

            // The header was checked against the frame buffer's size and channels: only then
            // are the channel pointers libFLAC hands over known to be set.
            if (! matchesStream (header))
            {
                // Another format in mid-stream is damage: it plays as silence in place.
                reader.frameStart = header.number_type == FLAC__FRAME_NUMBER_TYPE_SAMPLE_NUMBER
                                        ? (juce::int64) header.number.sample_number : -1;
                // The length is held to the buffer's size, so readSamples never copies past a
                // channel's part of it.
                reader.frameLength = juce::jlimit (0, reader.maxBlockSize, (int) header.blocksize);
                juce::zeromem (reader.frameBuffer.get(), sizeof (int) * (size_t) reader.maxBlockSize * reader.numChannels);
                return;
            }

            const int n = (int) header.blocksize;
            // JUCE's integer samples fill the top bits of 32. At 16 bits the shift is 16, so 1
            // becomes 65536; at 32 bits it is 0. The shift is done unsigned because shifting a
            // negative int left is not portable.
            const int shift = 32 - (int) info.bits_per_sample;

            for (int ch = 0; ch < (int) info.channels; ++ch)
            {
                // Channels lie one after another, each maxBlockSize samples apart even when a
                // frame is shorter; readSamples relies on the same spacing.
                auto* dest = reader.frameBuffer.get() + (size_t) ch * (size_t) reader.maxBlockSize;
                const auto* src = samples[ch];

                for (int i = 0; i < n; ++i)
                    dest[i] = (int) ((juce::uint32) src[i] << shift);
            }

            reader.frameStart = (juce::int64) header.number.sample_number;
            reader.frameLength = n;
        }

        LibFlacAudioFormatReader& reader;
        FLAC__StreamDecoder* handle = nullptr;
        FLAC__StreamMetadata_StreamInfo info {};
        bool haveStreamInfo = false, scanning = false;
        juce::int64 scannedEnd = 0;
        juce::int64 decodableEnd = std::numeric_limits<juce::int64>::max();
    };

    LibFlacAudioFormatReader::LibFlacAudioFormatReader (juce::InputStream* sourceStream)
        : juce::AudioFormatReader (sourceStream, "FLAC file")
    {
        if (input != nullptr)
            streamStart = input->getPosition();

        opened = open();

        // A failed open drops the decoder but leaves input set, so the creator can still decide
        // whether the stream is deleted.
        if (! opened)
            decoder.reset();
    }

    LibFlacAudioFormatReader::~LibFlacAudioFormatReader() = default;

    bool LibFlacAudioFormatReader::isOpen() const noexcept
    {
        return opened;
    }

    bool LibFlacAudioFormatReader::open()
    {
        if (input == nullptr)
            return false;

        decoder = std::make_unique<Decoder> (*this);
        auto& d = *decoder;
        d.handle = FLAC__stream_decoder_new();

        // The order matters: the callbacks must be installed before the metadata can be read, and
        // info holds nothing useful until a STREAMINFO block has arrived.
        if (d.handle == nullptr
             || FLAC__stream_decoder_init_stream (d.handle, Decoder::read, Decoder::seek, Decoder::tell, Decoder::length,
                                                  Decoder::eof, Decoder::write, Decoder::metadata, Decoder::error,
                                                  &d) != FLAC__STREAM_DECODER_INIT_STATUS_OK
             || ! FLAC__stream_decoder_process_until_end_of_metadata (d.handle)
             || ! d.haveStreamInfo)
            return false;

        const auto& info = d.info;

        // These limits bound the frame buffer's size and keep the shift in useFrame between 0 and
        // 28.
        if (info.channels < 1 || info.channels > (unsigned int) maxChannels
             || info.bits_per_sample < 4 || info.bits_per_sample > 32
             || info.sample_rate == 0
             || info.max_blocksize < 16 || info.max_blocksize > 65535)
            return false;

        maxBlockSize = (int) info.max_blocksize;
        numChannels = info.channels;
        bitsPerSample = info.bits_per_sample;
        sampleRate = (double) info.sample_rate;
        usesFloatingPointData = false;
        auto length = (juce::int64) info.total_samples;

        // In FLAC a total of 0 means that the encoder did not know the length.
        if (length == 0)
        {
            length = lengthFromLastFrames();

            // The scan leaves the stream near its end. The reset goes back to the start, and
            // reading the metadata again puts the decoder at the first audio frame.
            if (! FLAC__stream_decoder_reset (d.handle) || ! FLAC__stream_decoder_process_until_end_of_metadata (d.handle))
                return false;
        }

        frameBuffer.calloc ((size_t) maxBlockSize * numChannels);
        lengthInSamples = length;

        // libFLAC makes its own buffers on the first frame: decode it now, not in a read.
        FLAC__stream_decoder_process_single (d.handle);
        // The result of that first decode is not checked: if it yields no usable frame, the first
        // read tries again through decodeFrameAt.
        return true;
    }

    juce::int64 LibFlacAudioFormatReader::lengthFromLastFrames()
    {
        // Every frame's header gives its first sample: the last good frame near the end gives
        // the length without decoding the whole file (hours of audio would take seconds to
        // minutes). The window at the end starts small, as frames of silence take a few bytes
        // each, and doubles until it holds a whole frame.
        auto& d = *decoder;
        FLAC__uint64 decodePosition = 0;

        if (! FLAC__stream_decoder_get_decode_position (d.handle, &decodePosition))
            return 0;

        // With the metadata just read, the decode position is the byte offset of the first audio
        // frame, so no window needs to begin before it.
        const auto audioStart = streamStart + (juce::int64) decodePosition;
        const auto total = input->getTotalLength();

        if (total <= audioStart)
            return 0;

        d.scanning = true;
        d.scannedEnd = 0;

        // With 1000000 bytes in all, the windows begin at 997952, then 995904, and so on. The loop
        // ends once a matching frame is found or a window has begun at audioStart; if none
        // matched, the length is 0.
        for (juce::int64 back = 1 << 11; d.scannedEnd == 0; back *= 2)
        {
            const auto from = juce::jmax (audioStart, total - back);

            // Drops the input libFLAC has buffered, so that it searches for a frame from the new
            // position instead of carrying on with old bytes.
            FLAC__stream_decoder_flush (d.handle);

            if (! input->setPosition (from))
                break;

            // Each step decodes one frame or ends at the end of the stream.
            while (FLAC__stream_decoder_process_single (d.handle)
                   && FLAC__stream_decoder_get_state (d.handle) != FLAC__STREAM_DECODER_END_OF_STREAM
                   && FLAC__stream_decoder_get_state (d.handle) != FLAC__STREAM_DECODER_ABORTED)
            {
            }

            if (from == audioStart)
                break;
        }

        d.scanning = false;
        return d.scannedEnd;
    }

    // The end is exclusive: a frame at 4096 with 4096 samples covers 4096 to 8191. A negative
    // frameStart means that no frame is held.
    bool LibFlacAudioFormatReader::frameCovers (juce::int64 sample) const noexcept
    {
        return frameStart >= 0 && sample >= frameStart && sample < frameStart + frameLength;
    }

    bool LibFlacAudioFormatReader::decodeFrameAt (juce::int64 sample)
    {
        auto& d = *decoder;

        if (sample >= d.decodableEnd)
            return false;

        // Straight on: the next frame is the one that follows.
        if (frameStart >= 0 && sample == frameStart + frameLength)
        {
            // libFLAC can report success without delivering a frame, for instance after losing
            // sync. Comparing the start shows whether useFrame really stored a new one.
            const auto before = frameStart;

            if (FLAC__stream_decoder_process_single (d.handle) && frameStart != before && frameCovers (sample))
                return true;

            if (FLAC__stream_decoder_get_state (d.handle) == FLAC__STREAM_DECODER_END_OF_STREAM)
            {
                d.decodableEnd = sample; // a file cut short: the rest is silence
                return false;
            }
        }

        // Forgets the old frame, so only one delivered during the seek can satisfy frameCovers.
        frameStart = -1;

        if (FLAC__stream_decoder_seek_absolute (d.handle, (FLAC__uint64) sample) && frameCovers (sample))
            return true;

        // After a seek error libFLAC refuses to decode until it is flushed or reset; without this,
        // later reads would fail too.
        if (FLAC__stream_decoder_get_state (d.handle) == FLAC__STREAM_DECODER_SEEK_ERROR)
            FLAC__stream_decoder_flush (d.handle);

        frameStart = -1;
        return false;
    }

    bool LibFlacAudioFormatReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                                juce::int64 startSampleInFile, int numSamples)
    {
        // This also lowers numSamples: with a length of 10000, a read of 256 from 9900 goes on
        // with 100, the other 156 being cleared. A read wholly past the end leaves 0 or less,
        // which counts as success.
        clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer,
                                           startSampleInFile, numSamples, lengthInSamples);

        if (numSamples <= 0)
            return true;

        if (! opened)
            return false;

        int done = 0;

        while (done < numSamples)
        {
            const auto position = startSampleInFile + done;

            if (! frameCovers (position) && ! decodeFrameAt (position))
                break;

            // For position 5000 in a frame that starts at 4096 and holds 4096 samples, the offset
            // is 904 and at most 3192 samples can be copied before another frame is needed.
            const int offset = (int) (position - frameStart);
            const int n = juce::jmin (numSamples - done, frameLength - offset);

            // Destination channels beyond the file's repeat its last one, so a mono file fills
            // both sides of a stereo buffer. Null channels are skipped.
            for (int ch = 0; ch < numDestChannels; ++ch)
                if (auto* dest = destChannels[ch])
                    std::memcpy (dest + startOffsetInDestBuffer + done,
                                 frameBuffer.get() + (size_t) juce::jmin (ch, (int) numChannels - 1) * (size_t) maxBlockSize + (size_t) offset,
                                 sizeof (int) * (size_t) n);

            done += n;
        }

        if (done < numSamples)
        {
            // What cannot be decoded reads as silence up to the length.
            for (int ch = 0; ch < numDestChannels; ++ch)
                if (auto* dest = destChannels[ch])
                    juce::zeromem (dest + startOffsetInDestBuffer + done, sizeof (int) * (size_t) (numSamples - done));

            // The buffer is fully defined by now, but false still tells the caller that part of it
            // was not decoded.
            return false;
        }

        return true;
    }
}
