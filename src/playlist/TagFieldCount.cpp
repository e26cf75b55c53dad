/*
 * Counts a file's tag fields, or an upper bound for them, by hopping from header to header without
 * loading the bodies. countTagFields picks a walk by file extension and runs it on one Counter,
 * whose methods share a descriptor, a limit and a running count. The count stops at limit + 1,
 * which means "too many" and ends the walking loops early.
 */
#include "playlist/TagFieldCount.h"

#include <sys/stat.h>
#include <unistd.h>

namespace lumbrix::playlist
{
    namespace
    {
        class Counter
        {
        public:
            Counter (int descriptor, juce::int64 fieldLimit) : fd (descriptor), limit (fieldLimit)
            {
                struct stat info;
                // If fstat fails, the size of 0 makes the header reads fail and the count stays 0.
                size = ::fstat (fd, &info) == 0 ? (juce::int64) info.st_size : 0;
            }

            // True only when all n bytes lie within the file and arrive; a short read counts as a
            // failure. pread leaves the descriptor's own position alone.
            bool read (juce::int64 at, void* dest, size_t n) const
            {
                return at >= 0 && at + (juce::int64) n <= size && ::pread (fd, dest, n, (off_t) at) == (ssize_t) n;
            }

            bool over() const noexcept              { return count > limit; }
            // Held at limit + 1, so a huge stored count cannot overflow: with a limit of 100, 90
            // plus 4,000,000,000 gives 101.
            void add (juce::int64 n) noexcept       { count = juce::jmin (limit + 1, count + n); }
            void tooMany() noexcept                 { count = limit + 1; }

            // An ID3v2 tag at `at`, if one is there. Returns the bytes it takes (0 for none).
            juce::int64 id3v2 (juce::int64 at)
            {
                juce::uint8 h[10];

                if (! read (at, h, 10) || std::memcmp (h, "ID3", 3) != 0)
                    return 0;

                const int version = h[3];
                const auto tagSize = (juce::int64) syncsafe (h + 6);
                const auto end = at + 10 + tagSize;
                // Version 2 frames have a 3-byte name and a 3-byte size; later ones have 4 and 4
                // with 2 bytes of flags.
                const int headerSize = version == 2 ? 6 : 10;

                // Each frame takes at least its header and a byte: a small tag needs no walk.
                if (tagSize / (headerSize + 1) <= limit - count)
                {
                    // The bound is added, not the real number: a version 3 tag of 4,000 bytes
                    // counts as 4000 / 11 = 363 fields.
                    add (tagSize / (headerSize + 1));
                    return 10 + tagSize + ((h[5] & 0x10) != 0 ? 10 : 0);
                }

                // Unsynchronised bytes hide the frame sizes: too large to tell.
                if ((h[5] & 0x80) != 0 || version < 2 || version > 4)
                {
                    tooMany();
                    return 10 + tagSize;
                }

                auto pos = at + 10;

                if ((h[5] & 0x40) != 0)
                {
                    juce::uint8 e[4];

                    if (! read (pos, e, 4))
                        return 10 + tagSize;

                    // Version 4 stores a size that covers the whole extended header; version 3
                    // leaves out the size's own 4 bytes, so they are added.
                    pos += version == 4 ? (juce::int64) syncsafe (e) : 4 + (juce::int64) juce::ByteOrder::bigEndianInt (e);
                }

                while (! over() && pos + headerSize <= end)
                {
                    juce::uint8 f[10];

                    // A zero where a name should start is the padding behind the last frame.
                    if (! read (pos, f, (size_t) headerSize) || f[0] == 0)
                        break;

                    // The same four bytes mean different sizes by version: 00 00 02 01 is 513 in
                    // version 3 but 257 in version 4, which uses 7 bits of each byte.
                    const juce::int64 frameSize = version == 2 ? (juce::int64) ((f[3] << 16) | (f[4] << 8) | f[5])
                                                : version == 3 ? (juce::int64) juce::ByteOrder::bigEndianInt (f + 4)
                                                               : (juce::int64) syncsafe (f + 4);

                    if (frameSize <= 0)
                        break;

                    add (1);
                    // frameSize is above 0 here, so pos moves forward in every round.
                    pos += headerSize + frameSize;
                }

                return 10 + tagSize;
            }

            // A Vorbis comment header's count: vendor length, vendor, count, all little-endian.
            void vorbisComments (juce::int64 at, juce::int64 available)
            {
                juce::uint8 n[4];

                // The 8 bytes are the two length fields. A header that cannot be read counts as
                // too many, not as none.
                if (available < 8 || ! read (at, n, 4))
                    return tooMany();

                const auto vendor = (juce::int64) juce::ByteOrder::littleEndianInt (n);

                // Keeps the count field inside the header: with 40 bytes available, a vendor text
                // of 32 just leaves the last 4 for it.
                if (vendor > available - 8 || ! read (at + 4 + vendor, n, 4))
                    return tooMany();

                // The stored number is taken as it stands, without visiting the comments.
                add ((juce::int64) juce::ByteOrder::littleEndianInt (n));
            }

            void flac()
            {
                // An ID3v2 tag may stand before the FLAC marker; its fields join the same count,
                // and with no tag pos is 0.
                auto pos = id3v2 (0);
                char magic[4];

                if (! read (pos, magic, 4) || std::memcmp (magic, "fLaC", 4) != 0)
                    return;

                pos += 4;

                for (int blocks = 0; blocks < 1024 && ! over(); ++blocks)
                {
                    juce::uint8 b[4];

                    if (! read (pos, b, 4))
                        return;

                    // The length leaves out the 4-byte block header, which is why 4 is added when
                    // moving on.
                    const auto length = (juce::int64) ((b[1] << 16) | (b[2] << 8) | b[3]);

                    // The low seven bits are the block type, 4 being the Vorbis comments; the top
                    // bit marks the last block.
                    if ((b[0] & 0x7f) == 4)
                        vorbisComments (pos + 4, length);

                    if ((b[0] & 0x80) != 0)
                        return;

                    pos += 4 + length;
                }
            }

            void oggVorbis()
            {
                // The comment header starts the second page; the first holds only the identification header.
                juce::int64 bodyStart = 0, bodySize = 0;

                for (int page = 0; page < 2; ++page)
                {
                    const auto pageStart = bodyStart + bodySize;
                    // Byte 26 says how many length bytes follow the fixed 27, at most 255, so the
                    // buffer holds the largest page header.
                    juce::uint8 h[27 + 255];

                    if (! read (pageStart, h, 27) || std::memcmp (h, "OggS", 4) != 0 || ! read (pageStart + 27, h + 27, h[26]))
                        return;

                    bodySize = 0;

                    // The body size is the sum of these lengths. A first page with one segment of
                    // 30 takes 27 + 1 + 30 bytes, so the second starts at 58.
                    for (int s = 0; s < h[26]; ++s)
                        bodySize += h[27 + s];

                    bodyStart = pageStart + 27 + h[26];
                }

                char packet[7];

                // The type byte and "vorbis" are the 7 bytes skipped; only what this page holds of
                // the packet counts as available.
                if (read (bodyStart, packet, 7) && packet[0] == 3 && std::memcmp (packet + 1, "vorbis", 6) == 0)
                    vorbisComments (bodyStart + 7, bodySize - 7);
            }

            // Top-level chunks, each an item to the tag library; ID3 chunks and INFO lists within.
            void riff (bool bigEndian)
            {
                juce::uint8 head[12];

                if (! read (0, head, 12))
                    return;

                auto pos = (juce::int64) 12;

                while (! over() && pos + 8 <= size)
                {
                    juce::uint8 h[12];

                    if (! read (pos, h, 8))
                        return;

                    const auto length = (juce::int64) (bigEndian ? juce::ByteOrder::bigEndianInt (h + 4) : juce::ByteOrder::littleEndianInt (h + 4));
                    add (1);

                    // The returned size is not needed, as the chunk's own length moves pos on.
                    if (std::memcmp (h, "id3 ", 4) == 0 || std::memcmp (h, "ID3 ", 4) == 0)
                        id3v2 (pos + 8);

                    // "INFO" takes the first 4 bytes of the chunk body, so the items begin at pos
                    // + 12. A length reaching past the end of the file is cut to it.
                    if (! bigEndian && std::memcmp (h, "LIST", 4) == 0 && read (pos + 8, h + 8, 4) && std::memcmp (h + 8, "INFO", 4) == 0)
                        infoItems (pos + 12, juce::jmin (size, pos + 8 + length));

                    // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
                    pos += 8 + length + (length & 1);
                }
            }

            void infoItems (juce::int64 pos, juce::int64 end)
            {
                // Each item takes at least its 8-byte header: a short list needs no walk.
                if ((end - pos) / 8 <= limit - count)
                    return add ((end - pos) / 8);

                while (! over() && pos + 8 <= end)
                {
                    juce::uint8 h[8];

                    if (! read (pos, h, 8))
                        return;

                    const auto length = (juce::int64) juce::ByteOrder::littleEndianInt (h + 4);
                    add (1);
                    pos += 8 + length + (length & 1);
                }
            }

            juce::int64 total() const noexcept      { return count; }

        private:
            // Joins the low 7 bits of four bytes, highest first, into a 28-bit number.
            static juce::uint32 syncsafe (const juce::uint8* p) noexcept
            {
                return ((juce::uint32) (p[0] & 0x7f) << 21) | ((juce::uint32) (p[1] & 0x7f) << 14)
                     | ((juce::uint32) (p[2] & 0x7f) << 7) | (juce::uint32) (p[3] & 0x7f);
            }

            int fd;
            juce::int64 limit, size = 0, count = 0;
        };
    }

    // The extension is compared exactly, so it has to come in lower case with its dot; one not
    // listed gives 0. A result above limit means too many fields, not their number. The descriptor
    // stays open for the caller.
    juce::int64 countTagFields (int fd, const juce::String& extension, juce::int64 limit)
    {
        Counter counter (fd, limit);

        if (extension == ".mp3")
            counter.id3v2 (0);
        else if (extension == ".flac")
            counter.flac();
        else if (extension == ".ogg" || extension == ".oga")
            counter.oggVorbis();
        else if (extension == ".wav")
            counter.riff (false);
        else if (extension == ".aiff" || extension == ".aif" || extension == ".aifc")
            counter.riff (true);

        return counter.total();
    }
}
