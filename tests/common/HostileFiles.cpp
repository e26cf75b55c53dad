/*
 * Builds audio files in memory whose metadata is oversized, miscounted or cut short, and writes
 * them, or pipes and links, to disk. Small helpers turn numbers and strings into blocks, chunk()
 * wraps a block with its id and size, and withChunks() appends chunks to a file and then corrects
 * its outer size. Most builders return a MemoryBlock, which writeBytes() turns into a function
 * that writes it later; the TagLib functions write a tone first and then edit it on disk.
 * Truncation comes after all sizes are set, so those sizes still describe the whole file.
 */
#include "common/HostileFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <taglib/flacfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

namespace lumbrix::test
{
    namespace
    {
        // Byte b of the value carries bits 8b to 8b + 7, and big-endian order mirrors the index:
        // 0x01020304 is stored as 01 02 03 04 when bigEndian is set, else as 04 03 02 01. The
        // caller provides four writable bytes.
        void putUint32 (juce::uint8* p, juce::uint32 value, bool bigEndian)
        {
            for (int b = 0; b < 4; ++b)
                p[bigEndian ? 3 - b : b] = (juce::uint8) (value >> (8 * b));
        }

        juce::MemoryBlock bytes (std::initializer_list<int> values)
        {
            juce::MemoryBlock block;

            for (auto v : values)
                block.append (&v, 1); // little-endian host: the low byte

            return block;
        }

        // The terminator is the zero that already ends the string's UTF-8 data;
        // getNumBytesAsUTF8() does not count it, hence the extra 1.
        juce::MemoryBlock text (const juce::String& s, bool withTerminator)
        {
            return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8() + (withTerminator ? 1 : 0));
        }

        juce::MemoryBlock concat (std::initializer_list<juce::MemoryBlock> parts)
        {
            juce::MemoryBlock all;

            for (auto& part : parts)
                all.append (part.getData(), part.getSize());

            return all;
        }

        juce::MemoryBlock uint32Bytes (juce::uint32 value, bool bigEndian)
        {
            juce::MemoryBlock block (4);
            putUint32 (static_cast<juce::uint8*> (block.getData()), value, bigEndian);
            return block;
        }

        // Tells AIFF from WAV by the leading id, so withChunks() needs no format argument. Shorter
        // or different data counts as little-endian.
        bool isBigEndian (const juce::MemoryBlock& file)
        {
            return file.getSize() >= 4 && std::memcmp (file.getData(), "FORM", 4) == 0;
        }

        // A WAV with labels in a LIST/adtl chunk, or text in a LIST/INFO chunk, after its samples.
        juce::MemoryBlock wavWithList (const char* type, const std::vector<juce::MemoryBlock>& items)
        {
            // Streams grow their buffer geometrically; appending to a block copies it each time.
            juce::MemoryOutputStream payload;
            // The list type is part of the payload, so the LIST size counts its four bytes. It is
            // written without a terminator.
            payload << type;

            for (auto& item : items)
                payload << item;

            return withChunks (shortTone ("wav"), { chunk ("LIST", payload.getMemoryBlock(), false) });
        }

        // FLAC's frame header checksum: polynomial 0x07, start value 0, highest bit first. For the
        // single byte 0x01, seven shifts give 0x80 and the eighth drops the top bit and XORs in
        // the polynomial, giving 0x07.
        juce::uint8 crc8 (const juce::uint8* p, size_t n)
        {
            juce::uint8 crc = 0;

            for (size_t i = 0; i < n; ++i)
            {
                crc ^= p[i];

                for (int b = 0; b < 8; ++b)
                    crc = (juce::uint8) ((crc & 0x80) != 0 ? (crc << 1) ^ 0x07 : crc << 1);
            }

            return crc;
        }

        // FLAC's whole-frame checksum, built like crc8() but with polynomial 0x8005. Each byte
        // enters at the top of the 16-bit register, because bits leave from that end.
        juce::uint16 crc16 (const juce::uint8* p, size_t n)
        {
            juce::uint16 crc = 0;

            for (size_t i = 0; i < n; ++i)
            {
                crc ^= (juce::uint16) (p[i] << 8);

                for (int b = 0; b < 8; ++b)
                    crc = (juce::uint16) ((crc & 0x8000) != 0 ? (crc << 1) ^ 0x8005 : crc << 1);
            }

            return crc;
        }
    }

    // An unknown extension or a failed write gives an empty block, which writeBytes() later
    // reports as false. The default 0.1 s makes 4410 samples per channel.
    juce::MemoryBlock shortTone (const juce::String& extension, double seconds)
    {
        std::unique_ptr<juce::AudioFormat> format;

        if (extension == "wav")         format = std::make_unique<juce::WavAudioFormat>();
        else if (extension == "aiff")   format = std::make_unique<juce::AiffAudioFormat>();
        else if (extension == "flac")   format = std::make_unique<juce::FlacAudioFormat>();
        else if (extension == "ogg")    format = std::make_unique<juce::OggVorbisAudioFormat>();
        else                            return {};

        const int samples = (int) (seconds * 44100.0);
        juce::AudioBuffer<float> tone (2, samples);

        for (int i = 0; i < samples; ++i)
            for (int ch = 0; ch < 2; ++ch)
                tone.setSample (ch, i, 0.25f * (float) std::sin (juce::MathConstants<double>::twoPi * 440.0 * i / 44100.0));

        juce::MemoryBlock data;

        {
            // The writer owns the stream. Both must be destroyed before data is returned, since
            // closing them completes the file and trims the block to the bytes written; the inner
            // scope ensures that.
            std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (new juce::MemoryOutputStream (data, false),
                                                                                     44100.0, 2, 16, {}, 0));

            if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (tone, 0, samples))
                return {};
        }

        return data;
    }

    juce::MemoryBlock chunk (const char* id, const juce::MemoryBlock& payload, bool bigEndian)
    {
        auto block = concat ({ text (id, false), uint32Bytes ((juce::uint32) payload.getSize(), bigEndian), payload });

        // The size field holds the payload's length without the pad byte. A payload of 5 bytes is
        // stored with size 5 but takes 8 + 5 + 1 = 14 bytes, so the next chunk starts at an even
        // offset.
        if ((payload.getSize() & 1) != 0)
            block.append ("", 1);

        return block;
    }

    juce::MemoryBlock withChunks (juce::MemoryBlock file, const std::vector<juce::MemoryBlock>& chunks)
    {
        {
            // The stream appends straight into file and may over-allocate while it grows. Its
            // destructor trims the block, so the scope must close before getSize() is used below.
            juce::MemoryOutputStream all (file, true);

            for (auto& c : chunks)
                all << c;
        }

        // The outer size sits at offset 4 and leaves out the 8 bytes of id and size. It must be
        // set after the chunks are appended, in the byte order of the file.
        if (file.getSize() >= 8)
            putUint32 (static_cast<juce::uint8*> (file.getData()) + 4, (juce::uint32) file.getSize() - 8, isBigEndian (file));

        return file;
    }

    // The returned function holds its own copy of the data, so it can run later and more than
    // once. Empty data counts as failure, so a tone that could not be made does not pass as an
    // empty file.
    FileMaker writeBytes (juce::MemoryBlock data)
    {
        return [data] (const juce::File& file) { return data.getSize() > 0 && file.replaceWithData (data.getData(), data.getSize()); };
    }

    juce::MemoryBlock aiffWithShortCategoryChunk()
    {
        // Four bytes the reader skips, then one letter of a tag it reads three at a time.
        return withChunks (shortTone ("aiff"), { chunk ("cate", text ("\0\0\0\0R", false), true) });
    }

    // Each chunk takes 10 bytes, so 1000 of them add only 10,000 bytes while announcing 65,535,000
    // items.
    juce::MemoryBlock aiffWithCountedChunks (const char* id, int chunks)
    {
        // Each claims 65535 items in a chunk of 2 bytes.
        std::vector<juce::MemoryBlock> all ((size_t) chunks, chunk (id, bytes ({ 0xff, 0xff }), true));
        return withChunks (shortTone ("aiff"), all);
    }

    juce::MemoryBlock tinyAiffCountingMarkers()
    {
        // The zero is a placeholder for the outer size, which withChunks() overwrites; "FORM" must
        // already be there for it to choose big-endian.
        return withChunks (concat ({ text ("FORM", false), uint32Bytes (0, true), text ("AIFF", false) }),
                           { chunk ("MARK", concat ({ bytes ({ 0xff, 0xff }), juce::MemoryBlock (17, true) }), true) });
    }

    juce::MemoryBlock wavWithListEndingPastTheFile()
    {
        std::vector<juce::MemoryBlock> labels;

        for (int i = 0; i < 20; ++i)
            labels.push_back (chunk ("labl", concat ({ uint32Bytes ((juce::uint32) i, false), text ("label", true) }), false));

        // The file ends a few bytes into the list: a download cut short.
        auto whole = wavWithList ("adtl", labels);
        // Each label takes 18 bytes, so the LIST chunk claims 4 + 20 * 18 = 364 bytes. With 150
        // gone, 214 remain: the type, 11 whole labels and 12 bytes of the twelfth.
        return juce::MemoryBlock (whole.getData(), whole.getSize() - 150);
    }

    juce::MemoryBlock wavWithCueLabels (int labels)
    {
        std::vector<juce::MemoryBlock> items;

        for (int i = 0; i < labels; ++i)
            items.push_back (chunk ("labl", concat ({ uint32Bytes ((juce::uint32) i, false), text ("a", true) }), false));

        return wavWithList ("adtl", items);
    }

    // Here the count is true: a cue point takes 24 bytes, so 2 points give a payload of 4 + 48 =
    // 52 bytes. The points are all zeros, so they share one id and position.
    juce::MemoryBlock wavWithCuePoints (int points)
    {
        juce::MemoryOutputStream payload;
        payload << uint32Bytes ((juce::uint32) points, false);
        payload.writeRepeatedByte (0, 24 * (size_t) points);
        return withChunks (shortTone ("wav"), { chunk ("cue ", payload.getMemoryBlock(), false) });
    }

    juce::MemoryBlock wavWithInfoItems (int items)
    {
        std::vector<juce::MemoryBlock> all;

        // Only the first item is a title, "x0"; the others are comments, "x1", "x2" and so on.
        for (int i = 0; i < items; ++i)
            all.push_back (chunk (i == 0 ? "INAM" : "ICMT", text ("x" + juce::String (i), true), false));

        return wavWithList ("INFO", all);
    }

    juce::MemoryBlock wavCutInsideInfoList()
    {
        auto whole = wavWithList ("INFO", { chunk ("INAM", text ("A title that is cut off", true), false),
                                            chunk ("IART", text ("An artist", true), false) });
        // The artist chunk takes 18 bytes, so cutting 20 removes it whole along with the last
        // letter and terminator of the title. The title's own size still claims all 24 bytes.
        return juce::MemoryBlock (whole.getData(), whole.getSize() - 20);
    }

    juce::MemoryBlock flacOfSilenceWithoutLength (double hours)
    {
        // STREAMINFO: fixed blocks of 65535, 44.1 kHz, 2 channels, 16 bits, total samples 0 (unknown).
        juce::MemoryOutputStream data;
        // 0x80 marks STREAMINFO as the last metadata block, 34 bytes long. In 0a c4 42 f0 the
        // first 20 bits are 44100, the next 3 are channels less one and the next 5 are bits per
        // sample less one. The final 16 zero bytes mean that no MD5 is given.
        data << concat ({ text ("fLaC", false), bytes ({ 0x80, 0, 0, 34 }),
                                           bytes ({ 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0,
                                                    0x0a, 0xc4, 0x42, 0xf0, 0, 0, 0, 0 }),
                                           juce::MemoryBlock (16, true) });

        // Rounds up to whole frames: one hour is 158,760,000 samples, or 2422.5 blocks, so 2423
        // frames are written.
        const auto frames = (juce::int64) std::ceil (hours * 3600.0 * 44100.0 / silentFlacBlockSize);

        for (juce::int64 n = 0; n < frames; ++n)
        {
            // Frame header: sync, block size and rate codes, stereo, 16 bits, then the frame
            // number in the UTF-8 way, the block size less one, and the header's CRC-8.
            juce::uint8 frame[32] { 0xff, 0xf8, 0x79, 0x18 };
            size_t at = 4;
            const auto number = (juce::uint32) n;

            if (number < 0x80)
            {
                frame[at++] = (juce::uint8) number;
            }
            else
            {
                // extra is the number of continuation bytes, each holding 6 bits; the first byte's
                // leading ones give the total length. Frame 300 needs one: 0xc0 | 4 = 0xc4, then
                // 0x80 | 0x2c = 0xac.
                int extra = number < 0x800 ? 1 : number < 0x10000 ? 2 : number < 0x200000 ? 3 : number < 0x4000000 ? 4 : 5;
                frame[at++] = (juce::uint8) ((0xff00 >> (extra + 1)) | (number >> (6 * extra)));

                for (int k = extra - 1; k >= 0; --k)
                    frame[at++] = (juce::uint8) (0x80 | ((number >> (6 * k)) & 0x3f));
            }

            frame[at++] = (juce::uint8) ((silentFlacBlockSize - 1) >> 8);
            frame[at++] = (juce::uint8) ((silentFlacBlockSize - 1) & 0xff);
            // Covers the header bytes before this one, so it must come after the frame number and
            // block size are in place.
            frame[at] = crc8 (frame, at);
            ++at;

            // Two constant subframes of 0, then the frame's CRC-16.
            for (int i = 0; i < 6; ++i)
                frame[at++] = 0;

            // Covers the whole frame so far, CRC-8 included, and is stored high byte first.
            const auto crc = crc16 (frame, at);
            frame[at++] = (juce::uint8) (crc >> 8);
            frame[at++] = (juce::uint8) (crc & 0xff);
            data.write (frame, at);
        }

        return data.getMemoryBlock();
    }

    juce::MemoryBlock mp3WithUserTextFrames (int frames, const juce::String& descriptionSuffix, const juce::String& title)
    {
        // ID3v2.3: frame sizes plain, the tag's size in 7-bit bytes.
        juce::MemoryOutputStream body;

        auto addFrame = [&] (const char* id, const juce::MemoryBlock& payload)
        {
            body.write (id, 4);
            body << uint32Bytes ((juce::uint32) payload.getSize(), true);
            body.writeShort (0);
            body << payload;
        };

        for (int i = 0; i < frames; ++i)
            addFrame ("TXXX", concat ({ bytes ({ 0 }), text ("F" + juce::String (i) + descriptionSuffix, true), text ("v", false) }));

        // The title goes last, so a reader going in order passes every TXXX frame before it.
        addFrame ("TIT2", concat ({ bytes ({ 0 }), text (title, false) }));

        const auto size = (juce::uint32) body.getDataSize();
        // The tag size leaves out this 10-byte header and uses 7 bits per byte: 300 becomes 0, 0,
        // 2, 44, as 2 * 128 + 44 = 300.
        auto data = concat ({ text ("ID3", false), bytes ({ 3, 0, 0,
                                                           (int) ((size >> 21) & 0x7f), (int) ((size >> 14) & 0x7f),
                                                           (int) ((size >> 7) & 0x7f), (int) (size & 0x7f) }), body.getMemoryBlock() });

        // Silent MPEG-1 Layer III frames, 128 kbit/s at 44.1 kHz: no side information, no sound.
        for (int i = 0; i < 40; ++i)
        {
            // A frame without padding takes 144 * 128000 / 44100 = 417 bytes, rounded down. The 40
            // frames of 1152 samples last about one second.
            juce::MemoryBlock frame (417, true);
            frame.copyFrom (bytes ({ 0xff, 0xfb, 0x90, 0x00 }).getData(), 0, 4);
            data.append (frame.getData(), frame.getSize());
        }

        return data;
    }

    // The tone must be on disk first, because TagLib opens and edits an existing file. Any
    // extension other than flac gets Ogg Vorbis data.
    bool writeWithVorbisComments (const juce::File& file, int comments, const juce::String& title)
    {
        const bool isFlac = file.hasFileExtension ("flac");

        if (! writeBytes (shortTone (isFlac ? "flac" : "ogg")) (file))
            return false;

        auto addTo = [&] (TagLib::File& tagged, TagLib::Ogg::XiphComment* tag)
        {
            // Passing false adds the field without replacing others, and the numbered names keep
            // each comment a separate key.
            for (int i = 0; i < comments; ++i)
                tag->addField ("C" + TagLib::String::number (i), "v", false);

            tag->setTitle (TagLib::String (title.toRawUTF8(), TagLib::String::UTF8));
            return tagged.save();
        };

        if (isFlac)
        {
            TagLib::FLAC::File flac (file.getFullPathName().toRawUTF8());
            return flac.isValid() && addTo (flac, flac.xiphComment (true));
        }

        TagLib::Ogg::Vorbis::File ogg (file.getFullPathName().toRawUTF8());
        return ogg.isValid() && addTo (ogg, ogg.tag());
    }

    bool writeFlacWithTitleOfLength (const juce::File& file, int characters)
    {
        if (! writeBytes (shortTone ("flac")) (file))
            return false;

        TagLib::FLAC::File flac (file.getFullPathName().toRawUTF8());

        if (! flac.isValid())
            return false;

        flac.xiphComment (true)->setTitle (TagLib::String (std::string ((size_t) characters, 'T')));
        return flac.save();
    }

    bool makeNamedPipe (const juce::File& file)
    {
        // mkfifo() fails if the path already exists, so any old file is removed first.
        file.deleteFile();
        return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
    }

    bool makeLinkTo (const juce::File& file, const char* target)
    {
        file.deleteFile();
        // The target is stored as given and need not exist; a relative one is resolved from the
        // link's own directory.
        return ::symlink (target, file.getFullPathName().toRawUTF8()) == 0;
    }
}
