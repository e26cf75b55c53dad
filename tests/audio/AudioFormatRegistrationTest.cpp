/*
 * Encodes generated signals to scratch files, opens them through the registered formats and
 * compares what comes back with what went in. Lossless and float files must return the written
 * samples exactly, while Vorbis is judged by length, alignment and signal-to-noise ratio. Those
 * tests end with the same seek check, which holds scattered reads against one straight read from
 * the same reader. The remaining tests look at the list of registered formats itself and at WAV
 * files that carry malformed XML chunks.
 */
#include "AudioTestFiles.h"

#include "audio/AudioFormatRegistration.h"
#include "audio/Mpg123AudioFormat.h"

#include <gtest/gtest.h>

namespace lumbrix::test
{
    namespace
    {
        // Reads from scattered positions in scattered order and compares with a straight read.
        void expectSeeksMatchStraightRead (juce::AudioFormatReader& reader, const juce::AudioBuffer<float>& straight)
        {
            // The straight read must not be empty: nextInt needs a positive bound, and length - 1
            // would be a negative position.
            const int length = straight.getNumSamples(), span = 1500;
            // The fixed seed gives the same positions on every run, so a failing seek can be
            // repeated.
            juce::Random random (4242);
            // The first sample, the last one, and a span that only half fits: for 30011 frames the
            // third start is 29261, and the read from it is cut to 750 frames. Going from the end
            // back to random places makes the reader jump both ways.
            std::vector<int> starts { 0, length - 1, juce::jmax (0, length - span / 2) };

            while (starts.size() < 10)
                starts.push_back (random.nextInt (length));

            juce::AudioBuffer<float> chunk ((int) reader.numChannels, span);

            for (auto start : starts)
            {
                const int n = juce::jmin (span, length - start);
                // Wipes the previous span, so samples left over from it cannot pass for a fresh
                // read.
                chunk.clear();
                reader.read (&chunk, 0, n, start, true, true);

                for (int ch = 0; ch < (int) reader.numChannels; ++ch)
                {
                    int mismatches = 0;

                    // Compared bit for bit even for lossy formats, since both sides come from the
                    // same decoder. Counting first gives one failure per channel instead of up to
                    // 1500.
                    for (int i = 0; i < n; ++i)
                        mismatches += chunk.getSample (ch, i) != straight.getSample (ch, start + i) ? 1 : 0;

                    EXPECT_EQ (mismatches, 0) << "seek to " << start << ", channel " << ch;
                }
            }
        }
    }

    TEST (AudioFormatRegistration, RegistersTheFiveFormatsWithMp3ThroughMpg123)
    {
        juce::AudioFormatManager manager;
        registerAudioFormats (manager);

        // Five formats serve the six extensions below, because .aiff and .aif share one.
        EXPECT_EQ (manager.getNumKnownFormats(), 5);
        EXPECT_EQ (manager.getWildcardForAllFormats().contains ("*.mp3"), true);

        const std::pair<const char*, const char*> expected[] = { { ".wav", "WAV file" }, { ".aiff", "AIFF file" }, { ".aif", "AIFF file" },
                                                                 { ".flac", "FLAC file" }, { ".ogg", "Ogg-Vorbis file" }, { ".mp3", "MP3 file" } };

        for (auto& [extension, name] : expected)
        {
            auto* format = manager.findFormatForFileExtension (extension);
            ASSERT_NE (format, nullptr) << extension;
            EXPECT_EQ (format->getFormatName(), name) << extension;
        }

        // JUCE's own MP3 format is also named "MP3 file", so the name check above cannot tell the
        // two apart; the type can.
        EXPECT_NE (dynamic_cast<Mpg123AudioFormat*> (manager.findFormatForFileExtension (".mp3")), nullptr);

        // The lookup by extension stops at the first match, so a second MP3 format further down
        // the list would show only here.
        for (int i = 0; i < manager.getNumKnownFormats(); ++i)
            EXPECT_EQ (dynamic_cast<juce::MP3AudioFormat*> (manager.getKnownFormat (i)), nullptr);
    }

    struct LosslessCase
    {
        const char* extension;
        int bits;
        int channels;
        double rate;
    };

    // GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
    // LosslessCase.
    void PrintTo (const LosslessCase& c, std::ostream* os) { *os << c.extension << " " << c.bits << " bit"; }

    class LosslessDecoding : public ::testing::TestWithParam<LosslessCase> {};

    TEST_P (LosslessDecoding, GivesTheWrittenSamplesLengthRateAndWidth)
    {
        const auto& c = GetParam();
        ScratchFolder scratch;
        const auto file = scratch.file (juce::String ("signal") + c.extension);
        // An odd length is no multiple of an even block size, so a codec working in such blocks
        // has to end on a partly filled one.
        const int length = 30011;
        const auto written = makeIntegerSignal (c.channels, length, c.bits, 7u + (juce::uint32) c.bits);

        juce::AudioFormatManager manager;
        registerAudioFormats (manager);
        auto* format = manager.findFormatForFileExtension (c.extension);
        ASSERT_NE (format, nullptr);
        ASSERT_TRUE (writeIntegerFile (*format, file, c.rate, c.bits, written));

        auto reader = openWithRegisteredFormats (file);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, length);
        EXPECT_EQ (reader->sampleRate, c.rate);
        EXPECT_EQ ((int) reader->numChannels, c.channels);
        EXPECT_EQ ((int) reader->bitsPerSample, c.bits);
        EXPECT_FALSE (reader->usesFloatingPointData);

        // Prefilled with 12345 so that a stretch the reader never writes differs from the signal,
        // even where that is silent.
        std::vector<std::vector<int>> decoded ((size_t) c.channels, std::vector<int> ((size_t) length, 12345));
        std::vector<int*> pointers;

        for (auto& channel : decoded)
            pointers.push_back (channel.data());

        // The integer read gives samples scaled to the full 32 bits: a 16-bit sample of 1 arrives
        // as 65536. The written signal has to use the same scale to compare equal. The final false
        // stops the reader filling spare channels with copies.
        ASSERT_TRUE (reader->read (pointers.data(), c.channels, 0, length, false));

        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_TRUE (decoded[(size_t) ch] == written[(size_t) ch]) << "channel " << ch;

        expectSeeksMatchStraightRead (*reader, readAll (*reader));
    }

    // Two cases per format are enough for both widths and both channel counts, and AIFF is reached
    // through each of its extensions.
    INSTANTIATE_TEST_SUITE_P (Formats, LosslessDecoding, ::testing::Values (
        LosslessCase { ".wav",  16, 1, 44100.0 }, LosslessCase { ".wav",  24, 2, 48000.0 },
        LosslessCase { ".aiff", 16, 2, 44100.0 }, LosslessCase { ".aif",  24, 1, 48000.0 },
        LosslessCase { ".flac", 16, 2, 44100.0 }, LosslessCase { ".flac", 24, 1, 96000.0 }),
        [] (const auto& info)
        {
            const auto& c = info.param;
            // Test names may hold only letters, digits and underscores, so the dot is cut off and
            // the rate made an integer: the first case becomes wav_16bit_44100_mono.
            return (juce::String (c.extension).substring (1) + "_" + juce::String (c.bits) + "bit_" + juce::String ((int) c.rate)
                     + (c.channels == 1 ? "_mono" : "_stereo")).toStdString();
        });

    TEST (AudioFormatRegistration, FloatWavGivesItsExactFloatsOversIncluded)
    {
        ScratchFolder scratch;
        const auto file = scratch.file ("float.wav");
        auto written = makeTestSignal (2, 48000.0, 20011);
        written.setSample (0, 100, 2.0f);    // +6 dBFS over: kept, and above the clip threshold of 1.0
        written.setSample (1, 200, -1.5f);

        juce::WavAudioFormat wav;
        ASSERT_TRUE (writeFloatFile (wav, file, 48000.0, 32, written, 0));

        auto reader = openWithRegisteredFormats (file);
        ASSERT_NE (reader, nullptr);
        EXPECT_TRUE (reader->usesFloatingPointData);
        EXPECT_EQ ((int) reader->bitsPerSample, 32);
        EXPECT_EQ (reader->lengthInSamples, written.getNumSamples());

        const auto decoded = readAll (*reader, 3000);
        // No tolerance: a 32-bit float file stores the samples as they are. A reader that limited
        // them to full scale would turn the 2.0 into 1.0 and be counted here.
        int mismatches = 0;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < written.getNumSamples(); ++i)
                mismatches += decoded.getSample (ch, i) != written.getSample (ch, i) ? 1 : 0;

        EXPECT_EQ (mismatches, 0);
        expectSeeksMatchStraightRead (*reader, decoded);
    }

    struct VorbisCase
    {
        int channels;
        double rate;
    };

    void PrintTo (const VorbisCase& c, std::ostream* os) { *os << c.channels << " ch at " << c.rate; }

    class VorbisDecoding : public ::testing::TestWithParam<VorbisCase> {};

    TEST_P (VorbisDecoding, GivesTheEncodedLengthAlignedAndCloseToTheSource)
    {
        const auto& c = GetParam();
        ScratchFolder scratch;
        const auto file = scratch.file ("signal.ogg");
        const auto source = makeTestSignal (c.channels, c.rate, 41017);

        juce::OggVorbisAudioFormat writerFormat;
        juce::StringPairArray tags;
        tags.set (juce::OggVorbisAudioFormat::id3title, "Vorbis title");
        ASSERT_TRUE (writeFloatFile (writerFormat, file, c.rate, 16, source, writerFormat.getQualityOptions().size() - 2, tags));

        auto reader = openWithRegisteredFormats (file);
        ASSERT_NE (reader, nullptr);
        // Vorbis codes in blocks, yet the length must be the exact number of frames encoded,
        // without padding at the end.
        EXPECT_EQ (reader->lengthInSamples, source.getNumSamples());
        EXPECT_EQ (reader->sampleRate, c.rate);
        EXPECT_EQ ((int) reader->numChannels, c.channels);
        EXPECT_TRUE (reader->usesFloatingPointData);
        EXPECT_EQ (reader->metadataValues[juce::OggVorbisAudioFormat::id3title], "Vorbis title");

        const auto decoded = readAll (*reader);
        // Alignment comes first because snrDb is given no lag, so a shifted decode would be
        // measured out of step. Above 30 dB means the error holds less than a thousandth of the
        // signal's power.
        EXPECT_EQ (bestLag (source, decoded, 1200), 0);
        EXPECT_GT (snrDb (source, decoded), 30.0);

        // Held against the decoded signal, not the source, which a lossy codec does not give back
        // exactly.
        expectSeeksMatchStraightRead (*reader, decoded);
    }

    INSTANTIATE_TEST_SUITE_P (Formats, VorbisDecoding, ::testing::Values (VorbisCase { 1, 44100.0 }, VorbisCase { 2, 48000.0 }),
        [] (const auto& info)
        {
            return (juce::String ((int) info.param.rate) + (info.param.channels == 1 ? "_mono" : "_stereo")).toStdString();
        });
}

namespace lumbrix::test
{
    // JUCE's XML parser reads past the end of malformed text, so the WAV reader is kept away
    // from iXML and axml chunks: such a file still opens and gives the same samples.
    TEST (AudioFormatRegistration, WavXmlChunksAreSkippedNotParsed)
    {
        ScratchFolder scratch;
        const int length = 5003;
        const auto written = makeIntegerSignal (2, length, 16, 11);
        juce::WavAudioFormat wav;
        const auto plainFile = scratch.file ("plain.wav");
        ASSERT_TRUE (writeIntegerFile (wav, plainFile, 44100.0, 16, written));
        juce::MemoryBlock plain;
        ASSERT_TRUE (plainFile.loadFileAsData (plain));

        // Before the data chunk, so that a mask in the wrong place would spoil the samples.
        size_t dataChunk = 12;

        // The search starts behind the 12 bytes of RIFF, size and WAVE. If nothing is found it
        // stops with dataChunk + 4 equal to the file size, which the next assertion catches.
        while (dataChunk + 4 < plain.getSize() && std::memcmp (static_cast<const char*> (plain.getData()) + dataChunk, "data", 4) != 0)
            ++dataChunk;

        ASSERT_LT (dataChunk + 4, plain.getSize());

        for (auto* id : { "iXML", "axml" })
        {
            // Each pass starts again from the plain file, so the two chunk types are tried
            // separately.
            juce::MemoryBlock data (plain.getData(), dataChunk);
            // The CDATA section and its parent elements are never closed, which makes the text
            // malformed.
            const juce::String xml ("<BWFXML><PROJECT>x</PROJECT><NOTE><![CDATA[");
            data.append (id, 4);
            const juce::uint32 size = (juce::uint32) xml.getNumBytesAsUTF8();
            // Chunk sizes are little-endian. Only the low two bytes are filled in, which is enough
            // for a text under 65536 bytes; this one has 43.
            const juce::uint8 sizeBytes[] = { (juce::uint8) size, (juce::uint8) (size >> 8), 0, 0 };
            data.append (sizeBytes, 4);
            data.append (xml.toRawUTF8(), size);

            // RIFF chunks are padded to an even length and the pad is not counted in their size.
            // The 43 bytes here need it, or the data chunk would begin one byte too early.
            if ((size & 1) != 0)
                data.append ("", 1);

            data.append (static_cast<const char*> (plain.getData()) + dataChunk, plain.getSize() - dataChunk);

            // The RIFF size leaves out its own first 8 bytes. The copied header still holds the
            // plain file's value, 52 too small after the 8-byte chunk header, 43 bytes of text and
            // the pad.
            const juce::uint32 riffSize = (juce::uint32) data.getSize() - 8;
            // Fetched after the last append, which may move the block's memory.
            auto* bytes = static_cast<juce::uint8*> (data.getData());

            for (int b = 0; b < 4; ++b)
                bytes[4 + b] = (juce::uint8) (riffSize >> (8 * b));

            const auto file = scratch.file (juce::String ("xml-") + id + ".wav");
            ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));

            auto reader = openWithRegisteredFormats (file);
            ASSERT_NE (reader, nullptr) << id;
            EXPECT_EQ (reader->lengthInSamples, length);

            std::vector<std::vector<int>> decoded (2, std::vector<int> ((size_t) length, 0));
            int* pointers[] = { decoded[0].data(), decoded[1].data() };
            ASSERT_TRUE (reader->read (pointers, 2, 0, length, false));
            EXPECT_TRUE (decoded == written) << id;
        }
    }
}
