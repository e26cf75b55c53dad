/*
 * Feeds damaged, cut-off and mislabelled audio files to the registered readers, and checks that
 * they are refused where they must be and otherwise give finite, bounded samples. Valid files are
 * made first; helpers then take copies by value and damage those, so one original serves many
 * cases. Each case is written to a scratch file under a chosen extension, and openAndReadAll sums
 * up what the reader did in an Outcome. One test runs a table of cases over five formats, the
 * other covers Ogg streams that lose sync. The random damage uses fixed seeds, so a failure can be
 * repeated.
 */
#include "AudioTestFiles.h"

#include "audio/AudioFormatRegistration.h"
#include "fuzz/AudioReaderFuzzing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>

namespace lumbrix::test
{
    namespace
    {
        // The read limits and the longest MP3 length allowed are derived from this, so they follow
        // when it changes.
        constexpr int sourceLength = 44100;
        // These double as keys into the map of valid files. The map's other keys, "float wav" and
        // "mono ogg", are raw material for single cases.
        const char* const extensions[] = { "wav", "aiff", "flac", "ogg", "mp3" };

        // One valid file of each format, 1 s of stereo at 44.1 kHz.
        std::map<juce::String, juce::MemoryBlock> makeValidFiles (const ScratchFolder& scratch)
        {
            std::map<juce::String, juce::MemoryBlock> files;
            const auto signal = makeTestSignal (2, 44100.0, sourceLength);
            juce::AudioFormatManager manager;
            registerAudioFormats (manager);

            for (auto* extension : { "wav", "aiff", "flac", "ogg" })
            {
                const auto file = scratch.file (juce::String ("valid.") + extension);
                auto* format = manager.findFormatForFileExtension (extension);

                // The key is created only after a successful write, so a missing or failing format
                // shows up in the count that the test checks.
                if (format != nullptr && writeFloatFile (*format, file, 44100.0, 16, signal, 0))
                    file.loadFileAsData (files[extension]);
            }

            files["mp3"] = encodeMp3 (signal, { 44100, 128, -1, true });

            const auto floatFile = scratch.file ("float.wav");
            juce::WavAudioFormat wav;

            if (writeFloatFile (wav, floatFile, 44100.0, 32, signal, 0))
                floatFile.loadFileAsData (files["float wav"]);

            const auto monoOgg = scratch.file ("mono.ogg");
            juce::OggVorbisAudioFormat ogg;
            juce::AudioBuffer<float> mono (1, signal.getNumSamples());
            // The mono file takes the left channel of the same signal, so the two Ogg files differ
            // in channel count but not in rate or length.
            mono.copyFrom (0, 0, signal, 0, 0, signal.getNumSamples());

            if (writeFloatFile (ogg, monoOgg, 44100.0, 16, mono, 0))
                monoOgg.loadFileAsData (files["mono ogg"]);

            return files;
        }

        // Changes about one byte in everyNth between from and to; with everyNth 1 it changes them
        // all. The range is cut to the data's size.
        juce::MemoryBlock flipBytes (juce::MemoryBlock data, size_t from, size_t to, int everyNth, juce::int64 seed)
        {
            juce::Random random (seed);
            auto* bytes = static_cast<juce::uint8*> (data.getData());

            for (size_t i = from; i < juce::jmin (to, data.getSize()); ++i)
                if (random.nextInt (everyNth) == 0)
                    bytes[i] = (juce::uint8) (bytes[i] ^ (1 + random.nextInt (255)));

            return data;
        }

        // Overwrites a field of the first chunk with this id (offset counted from the chunk's data).
        juce::MemoryBlock patchChunk (juce::MemoryBlock data, const char* chunkId, int offset, int bytes, bool bigEndian, juce::int64 value)
        {
            auto* p = static_cast<juce::uint8*> (data.getData());

            // Looks at each byte position instead of walking from chunk to chunk, so the id is
            // found wherever it first occurs. The bound keeps the patched field inside the data,
            // and without a match the data comes back unchanged.
            for (size_t i = 0; i + 8 + (size_t) (offset + bytes) <= data.getSize(); ++i)
            {
                if (std::memcmp (p + i, chunkId, 4) == 0)
                {
                    // The 8 skips the chunk's id and size. The value 4000 in two little-endian
                    // bytes becomes A0 0F, and 12 in two big-endian bytes becomes 00 0C.
                    for (int b = 0; b < bytes; ++b)
                        p[i + 8 + (size_t) offset + (size_t) (bigEndian ? bytes - 1 - b : b)] = (juce::uint8) (value >> (8 * b));

                    break;
                }
            }

            return data;
        }

        // Appends a WAV chunk whose header claims `claimed` bytes, and makes the RIFF chunk claim
        // everything, so that a reader walks on to it.
        juce::MemoryBlock withOversizedChunk (juce::MemoryBlock data, const char* chunkId, juce::uint32 claimed)
        {
            auto putSize = [&] (size_t at, juce::uint32 value)
            {
                // The pointer is fetched on each call because append may move the block.
                auto* p = static_cast<juce::uint8*> (data.getData()) + at;

                for (int b = 0; b < 4; ++b)
                    p[b] = (juce::uint8) (value >> (8 * b));
            };

            putSize (4, 0xffffffffu);
            // Taken before the append, this is where the new chunk starts, so its size field lies
            // at at + 4. Only four bytes of content follow, whatever the size claims.
            const auto at = data.getSize();
            data.append (chunkId, 4);
            data.append ("\0\0\0\0" "abcd", 8);
            putSize (at + 4, claimed);
            return data;
        }

        juce::MemoryBlock randomBytes (size_t size, juce::int64 seed)
        {
            juce::MemoryBlock data (size);
            juce::Random random (seed);
            random.fillBitsRandomly (data.getData(), size);
            return data;
        }

        // The defaults describe a refused file, and they also pass the checks on length, peak and
        // finite samples.
        struct Outcome
        {
            bool opened = false;
            juce::int64 length = 0;
            juce::int64 nonFinite = 0;
            float peak = 0.0f;
        };

        // Opens the file by its name, as the deck does, and reads every sample it claims.
        Outcome openAndReadAll (const juce::File& file, juce::int64 readLimit)
        {
            auto reader = openWithRegisteredFormats (file);
            Outcome outcome;

            if (reader == nullptr)
                return outcome;

            outcome.opened = true;
            outcome.length = reader->lengthInSamples;
            const int block = 4096;
            // A damaged header can claim a huge channel count, so the buffer is kept between 1 and
            // 8 channels. Channels beyond the eighth are not examined.
            juce::AudioBuffer<float> buffer ((int) juce::jlimit (1u, 8u, reader->numChannels), block);

            // A damaged header can also claim a huge length, so readLimit bounds the work. Blocks
            // are read whole: 44100 samples take 11 blocks, and the last asks for 956 samples past
            // the end.
            for (juce::int64 start = 0; start < juce::jmin (reader->lengthInSamples, readLimit); start += block)
            {
                // Without this, samples that the reader leaves untouched would still hold the
                // previous block.
                buffer.clear();
                reader->read (&buffer, 0, block, start, true, true);

                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                {
                    for (int i = 0; i < block; ++i)
                    {
                        const float x = buffer.getSample (ch, i);

                        // Bad samples are counted apart, so the peak stays a usable number.
                        if (! std::isfinite (x))
                            ++outcome.nonFinite;
                        else
                            outcome.peak = juce::jmax (outcome.peak, std::abs (x));
                    }
                }
            }

            return outcome;
        }
    }

    TEST (BadAudioFiles, FailCleanlyInEveryFormat)
    {
        ScratchFolder scratch;
        const auto valid = makeValidFiles (scratch);
        // Four JUCE formats, the MP3, the float WAV and the mono Ogg make seven. Stopping here
        // keeps the lookups with at() below from throwing on an absent key.
        ASSERT_EQ (valid.size(), 7u);

        struct Case
        {
            juce::String name, extension;
            juce::MemoryBlock data;
            // When false, both outcomes are allowed: the file may open or be refused, but what is
            // read still has to pass the sample checks.
            bool mustRefuse;
        };

        std::vector<Case> cases;

        for (auto* extension : extensions)
        {
            const auto& good = valid.at (extension);
            const size_t size = good.getSize();
            // Captures good and size by reference, so it is valid only within this pass of the
            // loop.
            auto prefix = [&] (size_t n) { return juce::MemoryBlock (good.getData(), juce::jmin (n, size)); };

            cases.push_back ({ "empty", extension, {}, true });
            cases.push_back ({ "first 12 bytes", extension, prefix (12), false });
            cases.push_back ({ "first 10%", extension, prefix (size / 10), false });
            cases.push_back ({ "first half", extension, prefix (size / 2), false });
            cases.push_back ({ "all but 1 byte", extension, prefix (size - 1), false });
            // Changes about 32 of the first 256 bytes, where the headers lie. The next case starts
            // an eighth of the way in and changes far fewer, so that more files get past the
            // header.
            cases.push_back ({ "flipped header bytes", extension, flipBytes (good, 0, 256, 8, 1), false });
            cases.push_back ({ "flipped body bytes", extension, flipBytes (good, size / 8, size, 200, 2), false });
            cases.push_back ({ "every byte flipped", extension, flipBytes (good, 0, size, 1, 3), true });
            cases.push_back ({ "random bytes", extension, randomBytes (100000, 4), true });
            cases.push_back ({ "zeros", extension, juce::MemoryBlock (200000, true), true });

            if (juce::String (extension) == "wav")
            {
                // JUCE's reader would loop for ever on frames wider than its scratch buffer.
                cases.push_back ({ "4000 channels", extension, patchChunk (good, "fmt ", 2, 2, false, 4000), true });
                // The offsets follow the fmt chunk: channels at 2, sample rate at 4, bits per
                // sample at 14, in little-endian order.
                cases.push_back ({ "100 MHz sample rate", extension, patchChunk (good, "fmt ", 4, 4, false, 100000000), true });

                // JUCE would allocate what these metadata chunks claim before reading them.
                for (auto* chunk : { "cue ", "smpl", "bext", "inst" })
                    cases.push_back ({ juce::String (chunk).trim() + " chunk claiming 4 GiB", extension,
                                       withOversizedChunk (good, chunk, 0xfffffff0u), true });

                // Float data that claims 24 bits, and float data holding NaNs and infinities.
                const auto& floatWav = valid.at ("float wav");
                cases.push_back ({ "24-bit float", extension, patchChunk (floatWav, "fmt ", 14, 2, false, 24), true });
                // Only the second half is changed, so the header stays intact and the file can
                // open; the damage lands in the sample data.
                cases.push_back ({ "NaN and infinite floats", extension, flipBytes (floatWav, floatWav.getSize() / 2, floatWav.getSize(), 3, 5), false });
            }

            if (juce::String (extension) == "aiff")
            {
                juce::MemoryBlock wideFrames;
                juce::MemoryOutputStream decoded (wideFrames, false);
                juce::Base64::convertFromBase64 (decoded, "Rk9STQAALw5BSUZGQ09NTQAAABIAEgAAAAu4EEAOrEQoAAAAAAAAAAAAA3AA");
                // Trims wideFrames to the decoded bytes before it is copied into the case.
                decoded.flush();
                cases.push_back ({ "18 channels of 4160 bits", extension, wideFrames, true });
                // AIFF stores numbers big-endian, and the sample width follows two bytes of
                // channel count and four of frame count, hence offset 6.
                cases.push_back ({ "12-bit samples", extension, patchChunk (good, "COMM", 6, 2, true, 12), true });
            }

            if (juce::String (extension) == "ogg")
            {
                // A chained stream whose second part has fewer channels: JUCE's reader would
                // read past libvorbis's channel table.
                auto chained = good;
                chained.append (valid.at ("mono ogg").getData(), valid.at ("mono ogg").getSize());
                cases.push_back ({ "chained stream with fewer channels", extension, chained, true });
            }

            // Content of one format under another's extension has to be refused. The names are
            // compared as juce::String because comparing the raw pointers would compare addresses.
            for (auto* other : extensions)
                if (juce::String (other) != extension)
                    cases.push_back ({ juce::String (other) + " content", extension, valid.at (other), true });
        }

        for (size_t i = 0; i < cases.size(); ++i)
        {
            const auto& c = cases[i];
            // The index keeps the file names distinct, and the extension matters because the
            // reader is chosen by name.
            const auto file = scratch.file ("case" + juce::String ((int) i) + "." + c.extension);
            ASSERT_TRUE (file.replaceWithData (c.data.getData(), c.data.getSize()));

            // The limit caps the reading only; outcome.length is still what the reader claimed, so
            // the length checks below see the full figure.
            const auto outcome = openAndReadAll (file, 8 * sourceLength);
            const juce::String label = "." + c.extension + ", " + c.name;
            std::cout << "[ measured ] " << label << ": " << (outcome.opened ? "reader, length " + juce::String (outcome.length)
                                                                                  + ", peak " + juce::String (outcome.peak, 3)
                                                                               : juce::String ("no reader")) << "\n";

            if (c.mustRefuse)
            {
                EXPECT_FALSE (outcome.opened) << label;
            }

            // Damage never makes an MP3 longer than what was encoded (plus the delay, when the
            // header that gives it is lost), and a cut-off one still plays what it has.
            if (c.extension == "mp3")
            {
                // The bound is 44100 + 2304 = 46404 samples. It also covers foreign content under
                // the .mp3 name, where a refused file counts as length 0.
                EXPECT_LE (outcome.length, sourceLength + 2 * 1152) << label;
            }

            // Picks the cut-off cases by their names, so renaming one that starts with "first"
            // would drop this check. The size test leaves out the 12-byte case; a tenth of 1 s at
            // 128 kbps is about 1600 bytes.
            if (c.extension == "mp3" && c.name.startsWith ("first") && c.data.getSize() > 1000)
            {
                EXPECT_TRUE (outcome.opened) << label;
            }

            // This also holds for the WAV with damaged floats: if it opens, its reader has to keep
            // NaNs and infinities from the caller.
            EXPECT_EQ (outcome.nonFinite, 0) << label;
            // Damaged float data may well exceed full scale, so the limit lies far above 1.0 and
            // catches only wild values.
            EXPECT_LE (outcome.peak, 1000.0f) << label;
            EXPECT_GE (outcome.length, 0) << label;
        }
    }
}

namespace lumbrix::test
{
    namespace
    {
        // Where each page of a well-formed Ogg file starts, then where the last one ends.
        std::vector<size_t> oggPageBoundaries (const juce::MemoryBlock& data)
        {
            std::vector<size_t> starts;
            const auto* p = static_cast<const juce::uint8*> (data.getData());
            size_t at = 0;

            // A page has a 27-byte header, whose last byte counts the segments, then one size byte
            // per segment, then the body. Segments of 255 and 10 bytes make a page of 27 + 2 + 265
            // = 294 bytes. The size bytes are read without a bounds check, so the input has to be
            // well formed.
            while (at + 27 <= data.getSize() && std::memcmp (p + at, "OggS", 4) == 0)
            {
                starts.push_back (at);
                size_t body = 0;

                for (int s = 0; s < p[at + 26]; ++s)
                    body += p[at + 27 + (size_t) s];

                at += 27 + p[at + 26] + body;
            }

            // Where the walk stopped; it equals the data's size only if the pages fill the file
            // without a gap.
            starts.push_back (at);
            return starts;
        }
    }

    // libvorbisfile, seeking before the first granule position of a stream part, can hand libogg
    // a page it read before reading on over bytes that belong to no page: libogg's buffer has
    // moved under that page by then (a negative memmove). Bytes out of sync inside the stream
    // are refused; bytes after the last page (a tag, a cut-off page) still play.
    TEST (BadAudioFiles, OggWithLostSyncInsideHasNoReader)
    {
        ScratchFolder scratch;
        const int length = 3 * sourceLength;

        // Noise, so that the audio spans several pages.
        juce::AudioBuffer<float> noise (2, length);
        juce::Random random (7);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                noise.setSample (ch, i, 0.5f * (random.nextFloat() - 0.5f));

        juce::OggVorbisAudioFormat ogg;
        juce::MemoryBlock good;
        const auto goodFile = scratch.file ("noise.ogg");
        ASSERT_TRUE (writeFloatFile (ogg, goodFile, 44100.0, 16, noise, 0) && goodFile.loadFileAsData (good));

        const auto pages = oggPageBoundaries (good);
        // Six entries mean at least five pages, so pages[4], which the cases below damage, starts
        // a page and is not the end of the file.
        ASSERT_GE (pages.size(), 6u);
        ASSERT_EQ (pages.back(), good.getSize());

        // The junk is a run of zeros pushed in at a page boundary, so the pages on both sides stay
        // whole and only the sync between them is lost.
        auto withJunkAt = [&] (size_t at, size_t count)
        {
            juce::MemoryBlock data (good);
            data.insert (juce::MemoryBlock (count, true).getData(), count, at);
            return data;
        };

        auto flipped = [&] (size_t at)
        {
            juce::MemoryBlock data (good);
            // An Ogg page's checksum covers its header, segment sizes and body, so one changed
            // byte makes it fail. Offset 40 lies past the 27-byte header, which leaves the page's
            // marker and segment count intact.
            static_cast<juce::uint8*> (data.getData())[at] ^= 0x5a;
            return data;
        };

        juce::MemoryBlock tagged (good);
        juce::MemoryBlock tag (128, true);
        // Shaped like the 128-byte tag that some programs add to the end of audio files. It
        // follows the last page, so the stream itself keeps its sync.
        std::memcpy (tag.getData(), "TAG", 3);
        tagged.append (tag.getData(), tag.getSize());

        juce::MemoryBlock saved;
        ASSERT_TRUE (juce::File (LUMBRIX_FUZZ_DIR).getChildFile ("crashes/ogg/lost-sync-inside-stream-when-seeking.ogg").loadFileAsData (saved));

        // Opened from memory and read on from the middle, as the fuzz target found it (it
        // crashed there).
        EXPECT_EQ (decodeFuzzInput ("ogg", saved.getData(), saved.getSize()), 0);

        struct Case
        {
            const char* name;
            juce::MemoryBlock data;
            // Checked in both directions, unlike mustRefuse in the other test: a file expected to
            // open fails the case when it is refused.
            bool opens;
        };

        const Case cases[] {
            { "valid", good, true },
            { "junk between two audio pages", withJunkAt (pages[4], 100), false },
            { "audio page with a failing checksum", flipped (pages[4] + 40), false },
            { "tag after the last page", tagged, true },
            { "last page cut off", juce::MemoryBlock (good.getData(), good.getSize() - 10), true },
            { "fuzzed file with junk and foreign pages", saved, false },
        };

        for (const auto& c : cases)
        {
            // The case number is the distance of c from the start of the array, so the loop has to
            // take c by reference; a copy would lie outside the array.
            const auto file = scratch.file (juce::String ("lost-sync-") + juce::String (&c - cases) + ".ogg");
            ASSERT_TRUE (file.replaceWithData (c.data.getData(), c.data.getSize()));

            const auto outcome = openAndReadAll (file, 2 * length);
            EXPECT_EQ (outcome.opened, c.opens) << c.name;

            if (c.opens)
            {
                // Half the length, 66150 samples, leaves room for what is lost with a cut-off last
                // page, yet fails a reader that stops early in the stream.
                EXPECT_GE (outcome.length, length / 2) << c.name;
            }
        }
    }
}
