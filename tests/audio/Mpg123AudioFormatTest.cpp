/*
 * Encodes generated signals to MP3, opens them through the registered formats and compares the
 * decoded samples with the source, with LAME's own decoder or with a second read of the same data.
 * Each test follows one path: makeTestSignal, encodeMp3, a scratch file or memory stream, a
 * reader, readAll. Comparisons are exact where both sides read straight through, and use
 * seekTolerance after seeks and for the truncated file. An encoder delay left in place would shift
 * the samples, so most tests check length and alignment together.
 */
#include "AudioTestFiles.h"

#include "audio/AudioFormatRegistration.h"

#include <gtest/gtest.h>

#include <iostream>
#include <thread>

namespace lumbrix::test
{
    namespace
    {
        juce::File writeMp3 (const ScratchFolder& scratch, const juce::String& name, const juce::MemoryBlock& data)
        {
            const auto file = scratch.file (name);
            file.replaceWithData (data.getData(), data.getSize());
            return file;
        }

        // libmpg123 restarts its synthesis filter after a seek, which may round the last bit
        // of a float differently; a sample taken from the wrong position differs by far more.
        constexpr float seekTolerance = 1.0e-5f;

        // Returns the largest absolute difference over the channels that both buffers have; n of
        // zero or less gives 0. Both ranges must lie inside their buffers, since getSample does
        // not clamp.
        float maxDifference (const juce::AudioBuffer<float>& a, int aStart, const juce::AudioBuffer<float>& b, int bStart, int n)
        {
            float difference = 0.0f;

            for (int ch = 0; ch < juce::jmin (a.getNumChannels(), b.getNumChannels()); ++ch)
                for (int i = 0; i < n; ++i)
                    difference = juce::jmax (difference, std::abs (a.getSample (ch, aStart + i) - b.getSample (ch, bStart + i)));

            return difference;
        }

        // Compares without a tolerance and counts each channel's sample separately, so one bad
        // stereo frame adds up to 2. It suits reads that run from the start without a seek.
        int countMismatches (const juce::AudioBuffer<float>& a, int aStart, const juce::AudioBuffer<float>& b, int bStart, int n)
        {
            int mismatches = 0;

            for (int ch = 0; ch < juce::jmin (a.getNumChannels(), b.getNumChannels()); ++ch)
                for (int i = 0; i < n; ++i)
                    mismatches += a.getSample (ch, aStart + i) != b.getSample (ch, bStart + i) ? 1 : 0;

            return mismatches;
        }
    }

    // One encoding to test. A row uses either a constant bitrate with vbrQuality -1, or a
    // vbrQuality of 0 or more with bitrateKbps 0. minSnrDb is the lowest accepted ratio against
    // the source; it is modest because the codec is lossy.
    struct Mp3Case
    {
        const char* name;
        int rate;
        int channels;
        int bitrateKbps;
        int vbrQuality;
        double minSnrDb;
    };

    // GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
    // Mp3Case. Without it a failing case is printed as raw bytes.
    void PrintTo (const Mp3Case& c, std::ostream* os) { *os << c.name; }

    // The instantiation prefix registers the parameterised cases as Mp3/Mp3Decoding. That keeps
    // them apart from the plain TESTs named Mp3Decoding below, which use a different fixture
    // class.
    class Mp3Decoding : public ::testing::TestWithParam<Mp3Case> {};

    TEST_P (Mp3Decoding, IsGaplessAlignedSeekableFloatAtTheFileRate)
    {
        const auto& c = GetParam();
        ScratchFolder scratch;
        // A length that fills no whole frame of 1152 or 576 samples.
        const int length = (int) (c.rate * 1.3) + 37;
        const auto source = makeTestSignal (c.channels, c.rate, length);
        // The last option writes the LAME info frame, which holds the delay and padding needed for
        // gapless playback.
        const auto encoded = encodeMp3 (source, { c.rate, c.bitrateKbps, c.vbrQuality, true });
        ASSERT_GT (encoded.getSize(), 1000u);

        auto reader = openWithRegisteredFormats (writeMp3 (scratch, "signal.mp3", encoded));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->getFormatName(), "MP3 file");
        // The length must be the source's own. At 44100 Hz that is about 49.8 frames of 1152
        // samples, so a reader that left the delay and padding in would report a whole number of
        // frames instead.
        EXPECT_EQ (reader->lengthInSamples, length);
        EXPECT_EQ (reader->sampleRate, (double) c.rate);
        EXPECT_EQ ((int) reader->numChannels, c.channels);
        EXPECT_TRUE (reader->usesFloatingPointData);
        EXPECT_EQ ((int) reader->bitsPerSample, 32);

        const auto decoded = readAll (*reader, 1000);
        const auto peer = decodeMp3WithLame (encoded);
        const int lag = bestLag (source, decoded, 1200);
        const double snr = snrDb (source, decoded), peerSnr = snrDb (peer, decoded);
        // Only logs the measurements, so that a drop in quality shows before a limit is crossed;
        // the checks follow.
        std::cout << "[ measured ] " << c.name << ": length " << reader->lengthInSamples << " of " << length
                  << " (LAME's decoder " << peer.getNumSamples() << "), lag " << lag
                  << ", SNR against the source " << juce::String (snr, 1) << " dB (lag -1: "
                  << juce::String (snrDb (source, decoded, -1), 1) << ", +1: " << juce::String (snrDb (source, decoded, 1), 1)
                  << "), against LAME's decoder " << juce::String (peerSnr, 1) << " dB\n";

        // Aligned to the sample with the source, and the same samples as LAME's own decoder
        // (the source SNR of the CBR files is bounded by LAME, which encodes them up to 0.5 dB low).
        EXPECT_EQ (lag, 0);
        EXPECT_GT (snr, c.minSnrDb);
        // If the output were one sample early or late, one of the shifted comparisons would score
        // higher than the unshifted one. The 3 dB margin on both sides excludes that.
        EXPECT_GT (snr, snrDb (source, decoded, 1) + 3.0);
        EXPECT_GT (snr, snrDb (source, decoded, -1) + 3.0);
        EXPECT_EQ (peer.getNumSamples(), length);
        EXPECT_EQ (peer.getNumChannels(), c.channels);
        // 60 dB means an error of about a thousandth of the signal. The limit can be this strict
        // because both decoders work from the same encoded data, so the codec's loss cancels out.
        EXPECT_GT (peerSnr, 60.0);

        // Seeks from scattered positions, in scattered order, give the straight read's samples.
        juce::Random random (99);
        // The list starts at the last sample and then jumps back to 0, so seeks go both ways. 575
        // is the last sample of a first 576-sample frame and 1152 the first one after a
        // 1152-sample frame. The fixed seed repeats the four random positions on every run.
        std::vector<int> starts { length - 1, 0, length - 700, 1, 575, 1152 };

        while (starts.size() < 10)
            starts.push_back (random.nextInt (length));

        juce::AudioBuffer<float> chunk (c.channels, 1500);

        for (auto start : starts)
        {
            // Near the end fewer samples remain: from length - 1 a single sample is compared.
            const int n = juce::jmin (1500, length - start);
            // Clears the previous chunk, so that a read which delivers nothing cannot pass on old
            // samples.
            chunk.clear();
            reader->read (&chunk, 0, n, start, true, true);
            EXPECT_LT (maxDifference (decoded, start, chunk, 0, n), seekTolerance) << "seek to " << start;
        }

        // Past the end reads as silence.
        chunk.applyGain (0.0f);
        // The planted 1.0 makes the reader prove itself: the range is silent afterwards only if
        // the read has overwritten it.
        chunk.setSample (0, 0, 1.0f);
        reader->read (&chunk, 0, 100, length + 10, true, true);
        EXPECT_EQ (chunk.getMagnitude (0, 100), 0.0f);
    }

    // The limits fall with the sample rate family: 20, 15 and 10 dB. GoogleTest accepts only
    // letters, digits and underscores in the generated names, and they must be unique.
    INSTANTIATE_TEST_SUITE_P (Mp3, Mp3Decoding, ::testing::Values (
        // MPEG-1
        Mp3Case { "cbr_44100_stereo",  44100, 2, 192, -1, 20.0 },
        Mp3Case { "vbr_44100_mono",    44100, 1,   0,  2, 20.0 },
        Mp3Case { "vbr_48000_stereo",  48000, 2,   0,  4, 20.0 },
        Mp3Case { "cbr_48000_mono",    48000, 1, 128, -1, 20.0 },
        Mp3Case { "cbr_32000_stereo",  32000, 2, 128, -1, 20.0 },
        // MPEG-2
        Mp3Case { "cbr_22050_stereo",  22050, 2,  96, -1, 15.0 },
        Mp3Case { "vbr_24000_mono",    24000, 1,   0,  2, 15.0 },
        Mp3Case { "cbr_16000_mono",    16000, 1,  64, -1, 15.0 },
        // MPEG-2.5
        Mp3Case { "cbr_8000_mono",      8000, 1,  48, -1, 10.0 },
        Mp3Case { "cbr_11025_stereo",  11025, 2,  64, -1, 10.0 },
        Mp3Case { "vbr_12000_stereo",  12000, 2,   0,  2, 10.0 }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST (Mp3Decoding, TagsAroundTheAudioChangeNothingDecoded)
    {
        ScratchFolder scratch;
        const auto source = makeTestSignal (2, 44100.0, 50000);
        const auto encoded = encodeMp3 (source, { 44100, 160, -1, true });

        // An ID3v2.4 tag with a title frame and 3000 bytes of padding, and an ID3v1 tag at the end.
        juce::MemoryOutputStream tagged;
        const juce::String title ("Tagged title");
        // The frame body is one encoding byte plus 12 characters, 13 bytes. The tag size adds the
        // 10-byte frame header and the padding, 3023 in all, and leaves out the tag's own 10-byte
        // header.
        const int frameSize = 1 + title.length(), padding = 3000, tagSize = 10 + frameSize + padding;
        // ID3v2 sizes hold seven bits per byte, highest first, so that no byte has its top bit set
        // and looks like an MPEG sync. 3023 = 23 * 128 + 79 is written as 0, 0, 23, 79.
        auto syncsafe = [&] (int v) { for (int shift : { 21, 14, 7, 0 }) tagged.writeByte ((char) ((v >> shift) & 0x7f)); };
        // The length is given explicitly because the header contains zero bytes, at which a C
        // string would end.
        tagged.write ("ID3\x04\x00\x00", 6);
        syncsafe (tagSize);
        tagged.write ("TIT2", 4);
        syncsafe (frameSize);
        tagged.writeShort (0);
        // 3 marks the text as UTF-8. The title is plain ASCII, so its character count is also its
        // byte count.
        tagged.writeByte (3);
        tagged.write (title.toRawUTF8(), (size_t) title.length());
        tagged.writeRepeatedByte (0, (size_t) padding);
        tagged.write (encoded.getData(), encoded.getSize());
        juce::MemoryBlock v1 (128, true);
        // An ID3v1 tag is the last 128 bytes of a file and starts with TAG; 3 + 13 characters make
        // the 16 bytes copied, and the rest stays zero.
        v1.copyFrom ("TAGAnother title", 0, 16);
        tagged.write (v1.getData(), v1.getSize());

        auto plain = openWithRegisteredFormats (writeMp3 (scratch, "plain.mp3", encoded));
        auto withTags = openWithRegisteredFormats (writeMp3 (scratch, "tagged.mp3", tagged.getMemoryBlock()));
        ASSERT_NE (plain, nullptr);
        ASSERT_NE (withTags, nullptr);
        EXPECT_EQ (withTags->lengthInSamples, 50000);

        const auto a = readAll (*plain), b = readAll (*withTags);
        EXPECT_EQ (countMismatches (a, 0, b, 0, a.getNumSamples()), 0);
        // The tags are skipped, not reported: the title does not appear in the reader's metadata.
        EXPECT_EQ (withTags->metadataValues.size(), 0);
    }

    TEST (Mp3Decoding, TruncatedFilePlaysWhatItHasWithTheDelayStillRemoved)
    {
        ScratchFolder scratch;
        const auto source = makeTestSignal (2, 44100.0, 60000);
        const auto encoded = encodeMp3 (source, { 44100, 128, -1, true });
        auto whole = openWithRegisteredFormats (writeMp3 (scratch, "whole.mp3", encoded));
        // Cutting by bytes will generally end inside a frame, while the info frame at the front
        // still describes all 60000 samples.
        auto cut = openWithRegisteredFormats (writeMp3 (scratch, "cut.mp3", juce::MemoryBlock (encoded.getData(), encoded.getSize() * 6 / 10)));
        ASSERT_NE (whole, nullptr);
        ASSERT_NE (cut, nullptr);

        // Whole frames only: every sample it claims is the complete file's sample.
        EXPECT_GT (cut->lengthInSamples, 30000);
        EXPECT_LT (cut->lengthInSamples, 40000);
        const auto wholeSamples = readAll (*whole), cutSamples = readAll (*cut);
        // Leaves the last 1152 samples, the frame's worth next to the cut, out of the comparison.
        // Both sides start at 0, so a delay that was not removed from the cut file would show at
        // once.
        const int compared = cutSamples.getNumSamples() - 1152;
        EXPECT_LT (maxDifference (wholeSamples, 0, cutSamples, 0, compared), seekTolerance);
    }

    TEST (Mp3Decoding, ReadsFromAnyRepositionableStreamAtAnyStartOffset)
    {
        ScratchFolder scratch;
        const auto source = makeTestSignal (1, 22050.0, 30000);
        const auto encoded = encodeMp3 (source, { 22050, 64, -1, true });
        auto fromFile = openWithRegisteredFormats (writeMp3 (scratch, "signal.mp3", encoded));
        ASSERT_NE (fromFile, nullptr);
        const auto expected = readAll (*fromFile);

        // The stream starts 333 bytes into a larger block: the reader works relative to where it was handed over.
        juce::MemoryBlock padded (333, true);
        padded.append (encoded.getData(), encoded.getSize());
        // The stream keeps its own copy of the data, so the reader does not depend on padded.
        auto stream = std::make_unique<juce::MemoryInputStream> (padded, true);
        stream->setPosition (333);

        juce::AudioFormatManager manager;
        registerAudioFormats (manager);
        // Chooses the format by extension, as a memory stream has no file name. createReaderFor
        // takes over the stream; the true makes it delete the stream if opening fails.
        std::unique_ptr<juce::AudioFormatReader> fromMemory (manager.findFormatForFileExtension ("mp3")->createReaderFor (stream.release(), true));
        ASSERT_NE (fromMemory, nullptr);
        EXPECT_EQ (fromMemory->lengthInSamples, 30000);
        EXPECT_EQ (countMismatches (expected, 0, readAll (*fromMemory, 777), 0, 30000), 0);
    }

    TEST (Mp3Decoding, WithoutAnInfoFrameGivesEveryDecodedFrameAligned)
    {
        // No LAME tag: nothing says what the delay is, so every decoded sample is kept and
        // the source sits after LAME's 576-sample delay plus the decoder's 529.
        ScratchFolder scratch;
        const auto source = makeTestSignal (2, 44100.0, 44100);
        auto reader = openWithRegisteredFormats (writeMp3 (scratch, "untagged.mp3", encodeMp3 (source, { 44100, 192, -1, false })));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples % 1152, 0);
        // 44100 + 1105 = 45205 samples need at least 40 whole frames, which is 46080.
        EXPECT_GE (reader->lengthInSamples, 44100 + 1105);

        const auto decoded = readAll (*reader);
        const int lag = bestLag (source, decoded, 1500);
        std::cout << "[ measured ] untagged CBR: length " << reader->lengthInSamples << ", lag " << lag
                  << ", SNR " << juce::String (snrDb (source, decoded, lag), 1) << " dB\n";
        EXPECT_EQ (lag, 1105);
        EXPECT_GT (snrDb (source, decoded, lag), 20.0);
    }

    TEST (Mp3Decoding, ReadersOnSeveralThreadsDecodeAlike)
    {
        ScratchFolder scratch;
        const auto source = makeTestSignal (2, 48000.0, 24000);
        const auto file = writeMp3 (scratch, "signal.mp3", encodeMp3 (source, { 48000, 128, -1, true }));
        auto reference = openWithRegisteredFormats (file);
        ASSERT_NE (reference, nullptr);
        const auto expected = readAll (*reference);

        std::atomic<int> failures { 0 };
        std::vector<std::thread> threads;

        for (int t = 0; t < 3; ++t)
        {
            // The shared objects are captured by reference and stay alive until the joins below; t
            // is copied because the loop goes on changing it.
            threads.emplace_back ([&, t]
            {
                for (int round = 0; round < 2; ++round)
                {
                    auto reader = openWithRegisteredFormats (file);

                    // The null test comes first, so a failed open is counted without being
                    // dereferenced. The read sizes differ per thread, 512, 612 and 712, so the
                    // decoders do not run in step.
                    if (reader == nullptr || countMismatches (expected, 0, readAll (*reader, 512 + 100 * t), 0, expected.getNumSamples()) != 0)
                        ++failures;
                }
            });
        }

        for (auto& thread : threads)
            thread.join();

        // The workers only count; the verdict is given on the main thread, after the joins.
        EXPECT_EQ (failures.load(), 0);
    }
}
