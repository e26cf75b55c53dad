#include "audio/CheckedAudioFormat.h"

#include "audio/FiniteSampleReader.h"
#include "audio/MaskedChunkInputStream.h"
#include "audio/RegularFile.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <climits>

namespace lumbrix
{
    namespace
    {
        bool idIsOneOf (const juce::uint8* id, std::initializer_list<const char*> names)
        {
            for (auto* name : names)
                if (std::memcmp (id, name, 4) == 0)
                    return true;

            return false;
        }

        /*  JUCE's WAV and AIFF readers allocate the length that a metadata chunk's header
            claims (up to 4 GiB) before reading it. True unless such a chunk claims more bytes
            than the stream holds. Walks the top-level chunks as those readers do, then puts
            the stream back.

            The positions of every other metadata chunk's id go to maskedChunkIds: the
            player takes tags from the tag reader and needs nothing but the format and the
            samples from these readers, whose metadata parsers trust counts and lengths
            inside the chunks. They read past a short AIFF "cate" chunk, spend minutes on
            AIFF "COMT" and "MARK" counts larger than their chunks, loop for ever on a WAV
            "LIST" chunk that ends past the end of the file, and make hundreds of thousands
            of keys from a WAV's cue points, labels or loops. */
        bool metadataChunksFitInStream (juce::InputStream& in, std::vector<juce::int64>& maskedChunkIds)
        {
            const auto start = in.getPosition();
            const auto total = in.getTotalLength();
            char head[12] {};

            const bool haveHead = total >= 0 && in.read (head, 12) == 12;
            const bool riff = haveHead && (std::memcmp (head, "RIFF", 4) == 0 || std::memcmp (head, "RF64", 4) == 0);
            const bool aiff = haveHead && std::memcmp (head, "FORM", 4) == 0;
            bool fits = true;

            auto isAllocated = [&] (const juce::uint8* id)
            {
                return aiff ? idIsOneOf (id, { "INST" })
                            : idIsOneOf (id, { "bext", "smpl", "inst", "INST", "cue " });
            };

            auto isMasked = [&] (const juce::uint8* id)
            {
                return aiff ? idIsOneOf (id, { "MARK", "COMT", "cate", "basc", "INST" })
                            : idIsOneOf (id, { "bext", "smpl", "inst", "INST", "cue ", "LIST", "iXML", "axml", "acid", "Trkn" });
            };

            auto pos = start + 12;

            // Every chunk, as the readers walk them all too.
            while ((riff || aiff) && pos + 8 <= total)
            {
                juce::uint8 header[8] {};

                if (! in.setPosition (pos) || in.read (header, 8) != 8)
                    break;

                const auto size = aiff ? juce::ByteOrder::bigEndianInt (header + 4) : juce::ByteOrder::littleEndianInt (header + 4);
                const auto dataStart = pos + 8;

                if (isAllocated (header) && (juce::int64) size > total - dataStart)
                {
                    fits = false;
                    break;
                }

                if (isMasked (header))
                    maskedChunkIds.push_back (pos);

                const auto chunkEnd = dataStart + (juce::int64) size;
                pos = aiff ? chunkEnd + (chunkEnd & 1) : chunkEnd + (size & 1);
            }

            in.setPosition (start);
            return fits;
        }

        /*  JUCE's Ogg reader copies as many channels as the file's first stream has from every
            chained stream after it: one with fewer channels makes it read past libvorbis's
            channel table. True unless the chained streams differ in channel count. Opens the
            stream the way that reader does, then puts it back. */
        bool vorbisStreamsShareChannelCount (juce::InputStream& in)
        {
            const auto start = in.getPosition();

            ov_callbacks callbacks {};
            callbacks.read_func = [] (void* buffer, size_t size, size_t count, void* source) -> size_t
            {
                if (size == 0)
                    return 0;

                const auto got = static_cast<juce::InputStream*> (source)->read (buffer, (int) juce::jmin (size * count, (size_t) INT_MAX));
                return (size_t) juce::jmax (0, got) / size;
            };
            callbacks.seek_func = [] (void* source, ogg_int64_t offset, int whence) -> int
            {
                auto& stream = *static_cast<juce::InputStream*> (source);

                if (whence == SEEK_CUR)
                    offset += stream.getPosition();
                else if (whence == SEEK_END)
                    offset += stream.getTotalLength();

                return stream.setPosition (offset) ? 0 : -1;
            };
            callbacks.close_func = nullptr; // the stream is not ours to close
            callbacks.tell_func = [] (void* source) -> long
            {
                return (long) static_cast<juce::InputStream*> (source)->getPosition();
            };

            OggVorbis_File file {};
            bool same = true;

            if (ov_open_callbacks (&in, &file, nullptr, 0, callbacks) == 0)
            {
                const auto* first = ov_info (&file, 0);

                for (long link = 1; first != nullptr && link < ov_streams (&file); ++link)
                {
                    const auto* info = ov_info (&file, (int) link);
                    same = same && info != nullptr && info->channels == first->channels;
                }

                ov_clear (&file);
            }

            in.setPosition (start);
            return same;
        }

        /*  When libvorbisfile seeks to a point before the first granule position of a stream
            part, it can hand libogg a page it read earlier, after reading on over bytes that
            belong to no page: by then libogg has moved its buffer under that page, and the
            stale page's lengths disagree (libogg then moves a negative number of bytes). Such
            bytes are lost sync: junk, or pages whose checksum fails. True unless they come
            between two pages, or end the stream after a page without a granule position
            (a cut-off file still plays what it has). Walks the pages as libogg finds them,
            then puts the stream back. */
        bool oggPagesAreContiguous (juce::InputStream& in)
        {
            const auto start = in.getPosition();
            const auto total = in.getTotalLength();
            constexpr int chunkSize = 1 << 16;

            // A stream of unknown length (a device, a pipe) could be walked for ever.
            if (total < 0)
                return false;

            auto remaining = total - start;

            ogg_sync_state sync;
            ogg_sync_init (&sync);

            bool seenPage = false, lostSync = false, contiguous = true;
            ogg_int64_t lastGranule = -1;

            for (bool atEnd = false; contiguous;)
            {
                ogg_page page;
                const auto got = ogg_sync_pageseek (&sync, &page);

                if (got > 0)
                {
                    contiguous = ! (seenPage && lostSync);
                    seenPage = true;
                    lostSync = false;
                    lastGranule = ogg_page_granulepos (&page);
                }
                else if (got < 0)
                {
                    lostSync = lostSync || seenPage;
                }
                else if (atEnd)
                {
                    // A partial page at the end is lost sync too.
                    lostSync = lostSync || (seenPage && sync.fill > sync.returned);
                    break;
                }
                else
                {
                    const auto wanted = (int) juce::jmin ((juce::int64) chunkSize, juce::jmax ((juce::int64) 0, remaining));
                    auto* buffer = wanted > 0 ? ogg_sync_buffer (&sync, wanted) : nullptr;
                    const auto read = buffer != nullptr ? in.read (buffer, wanted) : 0;
                    atEnd = read <= 0;
                    remaining -= juce::jmax (0, read);
                    ogg_sync_wrote (&sync, juce::jmax (0, read));
                }
            }

            ogg_sync_clear (&sync);
            in.setPosition (start);
            return contiguous && ! (lostSync && lastGranule == -1);
        }
    }

    CheckedAudioFormat::CheckedAudioFormat (std::unique_ptr<juce::AudioFormat> formatToCheck)
        : juce::AudioFormat (formatToCheck->getFormatName(), formatToCheck->getFileExtensions()),
          format (std::move (formatToCheck))
    {
    }

    CheckedAudioFormat::~CheckedAudioFormat() = default;

    bool CheckedAudioFormat::isReadable (const juce::AudioFormatReader& reader, bool storesSamplesAsTheyAre) noexcept
    {
        const auto bits = reader.bitsPerSample;
        const bool knownWidth = (storesSamplesAsTheyAre && reader.usesFloatingPointData)
                                    ? bits == 32
                                    : (bits == 8 || bits == 16 || bits == 24 || bits == 32);

        return reader.numChannels >= 1 && reader.numChannels <= (unsigned int) FiniteSampleReader::maxChannels
            && knownWidth
            && reader.sampleRate >= 1000.0 && reader.sampleRate <= 768000.0
            && reader.lengthInSamples >= 0;
    }

    juce::AudioFormat& CheckedAudioFormat::getCheckedFormat() noexcept
    {
        return *format;
    }

    bool CheckedAudioFormat::canHandleFile (const juce::File& file)
    {
        return format->canHandleFile (file) && isRegularFile (file);
    }

    juce::Array<int> CheckedAudioFormat::getPossibleSampleRates()    { return format->getPossibleSampleRates(); }
    juce::Array<int> CheckedAudioFormat::getPossibleBitDepths()      { return format->getPossibleBitDepths(); }
    bool CheckedAudioFormat::canDoStereo()                           { return format->canDoStereo(); }
    bool CheckedAudioFormat::canDoMono()                             { return format->canDoMono(); }
    bool CheckedAudioFormat::isCompressed()                          { return format->isCompressed(); }
    juce::StringArray CheckedAudioFormat::getQualityOptions()        { return format->getQualityOptions(); }

    bool CheckedAudioFormat::isChannelLayoutSupported (const juce::AudioChannelSet& channelSet)
    {
        return format->isChannelLayoutSupported (channelSet);
    }

    juce::AudioFormatReader* CheckedAudioFormat::createReaderFor (juce::InputStream* sourceStream,
                                                                  bool deleteStreamIfOpeningFails)
    {
        if (sourceStream == nullptr)
            return nullptr;

        std::vector<juce::int64> maskedChunkIds;
        const bool safe = format->isCompressed()
                              ? (dynamic_cast<juce::OggVorbisAudioFormat*> (format.get()) == nullptr
                                     || (oggPagesAreContiguous (*sourceStream) && vorbisStreamsShareChannelCount (*sourceStream)))
                              : metadataChunksFitInStream (*sourceStream, maskedChunkIds);

        if (! safe)
        {
            if (deleteStreamIfOpeningFails)
                delete sourceStream;

            return nullptr;
        }

        // The reader never sees the metadata chunks, whose parsers cannot be trusted and whose
        // metadata nothing here uses.
        MaskedChunkInputStream* masked = maskedChunkIds.empty() ? nullptr : new MaskedChunkInputStream (sourceStream, std::move (maskedChunkIds));

        std::unique_ptr<juce::AudioFormatReader> reader (masked != nullptr ? format->createReaderFor (masked, true)
                                                                           : format->createReaderFor (sourceStream, deleteStreamIfOpeningFails));

        if (reader == nullptr)
        {
            if (masked != nullptr && deleteStreamIfOpeningFails)
                delete sourceStream;

            return nullptr;
        }

        const bool readable = isReadable (*reader, ! format->isCompressed());

        // The reader owns the mask, and the mask the source unless the caller keeps it.
        if (masked != nullptr && (readable || deleteStreamIfOpeningFails))
            masked->takeOwnershipOfSource();

        if (readable)
            return reader->usesFloatingPointData ? new FiniteSampleReader (std::move (reader)) : reader.release();

        if (masked == nullptr && ! deleteStreamIfOpeningFails)
            reader->input = nullptr;

        return nullptr;
    }

    juce::MemoryMappedAudioFormatReader* CheckedAudioFormat::createMemoryMappedReader (const juce::File& file)
    {
        return isRegularFile (file) ? createMemoryMappedReader (file.createInputStream().release()) : nullptr;
    }

    juce::MemoryMappedAudioFormatReader* CheckedAudioFormat::createMemoryMappedReader (juce::FileInputStream* fin)
    {
        std::unique_ptr<juce::FileInputStream> stream (fin);
        std::vector<juce::int64> maskedChunkIds;

        // A memory-mapped reader cannot have its chunks masked: one with metadata chunks is refused.
        if (stream == nullptr || (! format->isCompressed() && (! metadataChunksFitInStream (*stream, maskedChunkIds) || ! maskedChunkIds.empty())))
            return nullptr;

        std::unique_ptr<juce::MemoryMappedAudioFormatReader> reader (format->createMemoryMappedReader (stream.release()));
        return reader != nullptr && isReadable (*reader, ! format->isCompressed()) && ! reader->usesFloatingPointData
                   ? reader.release() : nullptr;
    }

    juce::AudioFormatWriter* CheckedAudioFormat::createWriterFor (juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                                                  unsigned int numberOfChannels, int bitsPerSample,
                                                                  const juce::StringPairArray& metadataValues,
                                                                  int qualityOptionIndex)
    {
        return format->createWriterFor (streamToWriteTo, sampleRateToUse, numberOfChannels, bitsPerSample,
                                        metadataValues, qualityOptionIndex);
    }

    juce::AudioFormatWriter* CheckedAudioFormat::createWriterFor (juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                                                  const juce::AudioChannelSet& channelLayout, int bitsPerSample,
                                                                  const juce::StringPairArray& metadataValues,
                                                                  int qualityOptionIndex)
    {
        return format->createWriterFor (streamToWriteTo, sampleRateToUse, channelLayout, bitsPerSample,
                                        metadataValues, qualityOptionIndex);
    }
}
