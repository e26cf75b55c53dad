/*
 * Checks the FLAC reader that the registered formats supply, on files whose bytes have been
 * altered. Each test encodes a generated 16-bit signal, edits the encoded bytes in memory, writes
 * them to a scratch file and opens that. The decoded samples are then compared exactly with an
 * intact copy, or expected to be silent where no usable audio exists.
 */
#include "AudioTestFiles.h"

#include "audio/AudioFormatRegistration.h"

#include <gtest/gtest.h>

namespace lumbrix::test
{
    namespace
    {
        constexpr int length = 50000;

        juce::MemoryBlock writeFlac (const ScratchFolder& scratch, int channels, juce::uint32 seed)
        {
            juce::AudioFormatManager manager;
            registerAudioFormats (manager);
            // The channel count in the name keeps the stereo and mono files of one test apart.
            const auto file = scratch.file ("written" + juce::String (channels) + ".flac");
            juce::MemoryBlock data;

            // If writing fails, the returned block stays empty.
            if (writeIntegerFile (*manager.findFormatForFileExtension ("flac"), file, 44100.0, 16, makeIntegerSignal (channels, length, 16, seed)))
                file.loadFileAsData (data);

            return data;
        }

        // Where the audio frames start: after "fLaC" and the metadata blocks.
        size_t framesOffset (const juce::MemoryBlock& flac)
        {
            const auto* p = static_cast<const juce::uint8*> (flac.getData());
            size_t pos = 4;

            while (pos + 4 <= flac.getSize())
            {
                // A metadata block starts with four bytes: the top bit of the first marks the last
                // block, and the other three give the body's length, high byte first.
                const bool last = (p[pos] & 0x80) != 0;
                // The length leaves out the header, hence the extra 4. A 34-byte STREAMINFO moves
                // pos from 4 to 4 + 4 + 34 = 42.
                pos += 4 + (((size_t) p[pos + 1] << 16) | ((size_t) p[pos + 2] << 8) | p[pos + 3]);

                // Tested after pos has moved on, so that pos ends up behind the last block and not
                // at its start.
                if (last)
                    break;
            }

            return pos;
        }

        // Files opened in the same test need different names, or the second would overwrite the
        // bytes the first reader is using.
        std::unique_ptr<juce::AudioFormatReader> open (const ScratchFolder& scratch, const juce::String& name, const juce::MemoryBlock& data)
        {
            const auto file = scratch.file (name);
            file.replaceWithData (data.getData(), data.getSize());
            return openWithRegisteredFormats (file);
        }

        // Compares samples from `from` up to but not including `to`, with no tolerance. The
        // channel count comes from a, so b needs at least as many channels.
        int countDifferences (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from, int to)
        {
            int differences = 0;

            for (int ch = 0; ch < a.getNumChannels(); ++ch)
                for (int i = from; i < to; ++i)
                    differences += a.getSample (ch, i) != b.getSample (ch, i) ? 1 : 0;

            return differences;
        }
    }

    TEST (LibFlacReader, WithoutALengthInTheHeaderTakesItFromTheLastFrame)
    {
        ScratchFolder scratch;
        const auto flac = writeFlac (scratch, 2, 5);
        ASSERT_GT (flac.getSize(), 1000u);

        // STREAMINFO's 36-bit sample count ends the 8 bytes from offset 18: set it to "unknown".
        auto unknown = flac;
        auto* p = static_cast<juce::uint8*> (unknown.getData());
        // Sample rate, channels and bit depth take 20 + 3 + 5 = 28 bits, so they end in the middle
        // of byte 21. Its upper half still belongs to the bit depth and must survive; the lower
        // half starts the sample count.
        p[21] &= 0xf0;
        p[22] = p[23] = p[24] = p[25] = 0;

        auto reference = open (scratch, "known.flac", flac);
        auto reader = open (scratch, "unknown.flac", unknown);
        ASSERT_NE (reference, nullptr);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reference->lengthInSamples, length);
        EXPECT_EQ (reader->lengthInSamples, length);
        EXPECT_EQ (countDifferences (readAll (*reference), readAll (*reader, 999), 0, length), 0);
    }

    TEST (LibFlacReader, CutShortPlaysWhatItHasThenSilence)
    {
        ScratchFolder scratch;
        const auto flac = writeFlac (scratch, 2, 6);
        auto whole = open (scratch, "whole.flac", flac);
        auto cut = open (scratch, "cut.flac", juce::MemoryBlock (flac.getData(), flac.getSize() / 2));
        ASSERT_NE (whole, nullptr);
        ASSERT_NE (cut, nullptr);
        EXPECT_EQ (cut->lengthInSamples, length); // the header still claims the whole length

        const auto expected = readAll (*whole), got = readAll (*cut, 512);
        // Half the bytes need not hold exactly half the samples, so only the first 40 %, samples 0
        // to 19999, must match.
        EXPECT_EQ (countDifferences (expected, got, 0, length * 4 / 10), 0);

        juce::AudioBuffer<float> tail (2, length * 4 / 10);
        // Reads samples 30000 to 49999, with the same margin on the far side of the cut.
        cut->read (&tail, 0, tail.getNumSamples(), length - tail.getNumSamples(), true, true);
        EXPECT_EQ (tail.getMagnitude (0, tail.getNumSamples()), 0.0f);

        // And seeking back into what it has still works.
        juce::AudioBuffer<float> chunk (2, 700);
        // Samples 10000 to 10699 lie inside the stretch already found equal. The read before this
        // one was near the end, so the reader has to go backwards.
        cut->read (&chunk, 0, 700, 10000, true, true);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 700; ++i)
                ASSERT_EQ (chunk.getSample (ch, i), expected.getSample (ch, 10000 + i));
    }

    TEST (LibFlacReader, FramesWithAnotherChannelCountReadAsSilence)
    {
        // A stereo header over mono frames: JUCE's own reader follows wild pointers here.
        ScratchFolder scratch;
        const auto stereo = writeFlac (scratch, 2, 7), mono = writeFlac (scratch, 1, 8);
        // Takes everything in front of the stereo file's first audio frame; the mono file's frames
        // follow without their own metadata.
        juce::MemoryBlock spliced (stereo.getData(), framesOffset (stereo));
        spliced.append (static_cast<const char*> (mono.getData()) + framesOffset (mono), mono.getSize() - framesOffset (mono));

        auto reader = open (scratch, "spliced.flac", spliced);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ ((int) reader->numChannels, 2);

        const auto decoded = readAll (*reader, 3000);
        EXPECT_EQ (decoded.getMagnitude (0, decoded.getNumSamples()), 0.0f);

        juce::AudioBuffer<float> chunk (2, 500);
        // A new AudioBuffer's samples are not initialised. This one is surely not zero, so the
        // read has to write the silence itself.
        chunk.setSample (0, 0, 1.0f);
        reader->read (&chunk, 0, 500, 30001, true, true);
        EXPECT_EQ (chunk.getMagnitude (0, 500), 0.0f);
    }
}
