/*
 * Synthesises a chirp just over a second long with sox for each PeerCase, has ffmpeg encode it
 * where the case is lossy, then decodes the file twice: with ffmpeg into raw samples and with the
 * reader our registered formats open. Lossless cases must agree integer for integer, lossy ones to
 * better than 60 dB in each channel. The same reader is then read straight through and from
 * scattered positions, and both must agree. The files live in a scratch folder, and a failing
 * tool's output is printed through the log that runTool fills.
 */
#include "AudioTestFiles.h"

#include <gtest/gtest.h>

#include <iostream>

// Files made by sox and ffmpeg, not by JUCE or LAME's library, read by our readers and
// compared with what ffmpeg decodes from the same file.
namespace lumbrix::test
{
    namespace
    {
        // Runs a tool without a shell; false (with its output in `log`) unless it exits with 0.
        bool runTool (const juce::StringArray& arguments, juce::String& log)
        {
            juce::ChildProcess process;

            if (! process.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            {
                log = "cannot start " + arguments[0] + " (scripts/deps installs it)";
                return false;
            }

            // Reading comes before waiting: it drains the pipe until the tool closes it, so a tool
            // that prints a lot cannot block on a full pipe. The 60 s count only from there.
            log = process.readAllProcessOutput();
            return process.waitForProcessToFinish (60000) && process.getExitCode() == 0;
        }

        // sox's null input at the rate: no dither, so lossless files hold every bit sox computed.
        juce::StringArray soxSynth (double rate)
        {
            // The list stops at the input: the caller adds the output's options, the output file
            // and then the effects, in the order sox parses them.
            return { "sox", "-D", "-r", juce::String ((int) rate), "-n" };
        }

        // A rising chirp, and a falling one on the right.
        juce::StringArray synthEffect (int channels, int length)
        {
            // The "s" suffix makes sox count samples, not seconds: at 44100 Hz the test passes
            // "57367s" (57330 + 37).
            juce::StringArray effect { "synth", juce::String (length) + "s", "sine", "150-5000" };

            // With different tones on the two sides, a reader that swaps the channels cannot
            // match.
            if (channels == 2)
                effect.addArray (juce::StringArray { "sine", "4000-220" });

            effect.addArray (juce::StringArray { "gain", "-1" });
            return effect;
        }

        // Interleaved raw samples that ffmpeg decodes from the file, as "s32le" or "f32le".
        bool decodeWithFfmpeg (const juce::File& file, const juce::File& raw, const char* sampleFormat, juce::MemoryBlock& out, juce::String& log)
        {
            // -nostdin and -y keep ffmpeg from stopping at a question, and -v error leaves only
            // errors in the log.
            if (! runTool ({ "ffmpeg", "-v", "error", "-nostdin", "-y", "-i", file.getFullPathName(),
                             "-f", sampleFormat, raw.getFullPathName() }, log))
                return false;

            return raw.loadFileAsData (out);
        }
    }

    // One row of the suite below. bits alone decides how the file is made and compared, so a lossy
    // row needs 0 there as well as its encoder options.
    struct PeerCase
    {
        // Becomes part of the test's name, so it must be unique and hold only letters, digits and
        // underscores.
        const char* name;
        // Without the dot; sox and ffmpeg choose the format they write from it.
        const char* extension;
        double rate;
        int channels;
        int bits;                 // 16 or 24 for lossless files, 0 for lossy ones
        // Split at each space, so no single option may contain one; unused when bits is above 0.
        const char* encoderArgs;  // ffmpeg's encoder options for lossy files
    };

    // GoogleTest finds this by argument-dependent lookup, so it must stay in PeerCase's namespace;
    // otherwise failures would show the struct's raw bytes.
    void PrintTo (const PeerCase& c, std::ostream* os) { *os << c.name; }

    class FfmpegPeer : public ::testing::TestWithParam<PeerCase> {};

    TEST_P (FfmpegPeer, DecodesToFfmpegSamples)
    {
        const auto& c = GetParam();
        ScratchFolder scratch;
        const auto file = scratch.file (juce::String ("peer.") + c.extension);
        // 1.3 s and a few samples, so no format's frames or blocks fill it exactly.
        const int length = (int) (c.rate * 1.3) + 37;
        const bool lossless = c.bits > 0;
        juce::String log;

        if (lossless)
        {
            auto args = soxSynth (c.rate);
            // Standing after -n, -b and -c describe the output file, not the null input.
            args.addArray (juce::StringArray { "-b", juce::String (c.bits), "-c", juce::String (c.channels), file.getFullPathName() });
            args.addArray (synthEffect (c.channels, length));
            ASSERT_TRUE (runTool (args, log)) << log;
        }
        else
        {
            // Rounding to 16 bits here does not affect the comparison, as both decoders start from
            // the same encoded file.
            const auto source = scratch.file ("source.wav");
            auto args = soxSynth (c.rate);
            args.addArray (juce::StringArray { "-b", "16", "-c", juce::String (c.channels), source.getFullPathName() });
            args.addArray (synthEffect (c.channels, length));
            ASSERT_TRUE (runTool (args, log)) << log;

            juce::StringArray encode { "ffmpeg", "-v", "error", "-nostdin", "-y", "-i", source.getFullPathName() };
            // "-c:a libvorbis -q:a 5" becomes four arguments. They must come before the output
            // file, since ffmpeg applies options to the file that follows them.
            encode.addTokens (c.encoderArgs, " ", {});
            encode.add (file.getFullPathName());
            ASSERT_TRUE (runTool (encode, log)) << log;
        }

        juce::MemoryBlock peerBytes;
        ASSERT_TRUE (decodeWithFfmpeg (file, scratch.file ("peer.raw"), lossless ? "s32le" : "f32le", peerBytes, log)) << log;
        // Both raw formats take 4 bytes a sample: 458936 bytes in stereo are 458936 / 8 = 57367
        // samples per channel.
        const auto peerLength = (juce::int64) (peerBytes.getSize() / (4 * (size_t) c.channels));

        auto reader = openWithRegisteredFormats (file);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, peerLength);
        EXPECT_EQ (reader->sampleRate, c.rate);
        // Fatal, unlike the checks around it, because the buffers and indices below rely on
        // c.channels.
        ASSERT_EQ ((int) reader->numChannels, c.channels);
        EXPECT_EQ (reader->usesFloatingPointData, ! lossless);

        if (lossless)
        {
            // Left-justified codes look the same whatever depth the reader reports, so the depth
            // needs its own check.
            EXPECT_EQ ((int) reader->bitsPerSample, c.bits);
        }

        if (lossless)
        {
            // Both give left-justified 32-bit codes: they must be the same integers.
            const int n = (int) juce::jmin (reader->lengthInSamples, peerLength);
            // The fill is not zero, so samples the reader leaves unwritten cannot pass where the
            // signal itself is zero.
            std::vector<std::vector<int>> ours ((size_t) c.channels, std::vector<int> ((size_t) n, 0x5a5a5a5a));
            std::vector<int*> pointers;

            for (auto& channel : ours)
                pointers.push_back (channel.data());

            // The int overload gives the reader's own codes, with no conversion to float; the
            // final false keeps it from filling missing channels with copies.
            ASSERT_TRUE (reader->read (pointers.data(), c.channels, 0, n, false));
            const auto* peer = static_cast<const juce::int32*> (peerBytes.getData());

            for (int ch = 0; ch < c.channels; ++ch)
            {
                // Counting gives one failure per channel with its first bad sample, not one per
                // sample; first stays -1 while all match.
                int mismatches = 0, first = -1;

                for (int i = 0; i < n; ++i)
                {
                    // ffmpeg's samples are interleaved and little-endian: in stereo, sample 10 of
                    // channel 1 is at 10 * 2 + 1 = 21.
                    if (ours[(size_t) ch][(size_t) i] != (int) juce::ByteOrder::swapIfBigEndian (peer[(size_t) (i * c.channels + ch)]))
                    {
                        ++mismatches;
                        first = first < 0 ? i : first;
                    }
                }

                EXPECT_EQ (mismatches, 0) << "channel " << ch << ", first at " << first;
            }
        }
        else
        {
            const int n = (int) peerLength;
            juce::AudioBuffer<float> peer (c.channels, n);
            const auto* interleaved = static_cast<const float*> (peerBytes.getData());

            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < n; ++i)
                    peer.setSample (ch, i, interleaved[(size_t) (i * c.channels + ch)]);

            const auto ours = readAll (*reader, 1000);

            // Both decoders drop the same delay and padding; a shift of one sample would cost
            // far more than these 60 dB.
            for (int ch = 0; ch < c.channels; ++ch)
            {
                // Both buffers are one-channel views that start at entry ch of the pointer arrays.
                // Nothing is copied, so peer and ours must outlive them.
                juce::AudioBuffer<float> peerChannel (peer.getArrayOfWritePointers() + ch, 1, n);
                juce::AudioBuffer<float> ourChannel (const_cast<float* const*> (ours.getArrayOfReadPointers()) + ch, 1, ours.getNumSamples());
                const double snr = snrDb (peerChannel, ourChannel);
                std::cout << "[ measured ] " << c.name << " channel " << ch << ": length " << ours.getNumSamples()
                          << " (ffmpeg " << n << "), " << juce::String (snr, 1) << " dB from ffmpeg's samples\n";
                EXPECT_GT (snr, 60.0) << "channel " << ch;
            }
        }

        // Seeks from ten scattered positions give the straight read's samples.
        const auto straight = readAll (*reader);
        const int total = straight.getNumSamples();
        // A fixed seed gives the same positions on every run, so a failure can be repeated.
        juce::Random random (17);
        // The last sample comes first, then a jump back to the start. One reader serves all the
        // seeks, so each begins in the state the one before left.
        std::vector<int> starts { total - 1, 0 };

        while (starts.size() < 10)
            starts.push_back (random.nextInt (total));

        juce::AudioBuffer<float> chunk (c.channels, 800);
        // libmpg123 may round a float's last bit differently after a seek.
        const float tolerance = juce::String (c.extension) == "mp3" ? 1.0e-5f : 0.0f;

        for (auto start : starts)
        {
            // Cut at the end of the file: a start of total - 1 reads a single sample.
            const int n = juce::jmin (800, total - start);
            // Without this, the previous seek's samples could stand in for ones this read leaves
            // unwritten.
            chunk.clear();
            reader->read (&chunk, 0, n, start, true, true);
            float difference = 0.0f;

            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < n; ++i)
                    difference = juce::jmax (difference, std::abs (chunk.getSample (ch, i) - straight.getSample (ch, start + i)));

            EXPECT_LE (difference, tolerance) << "seek to " << start;
        }
    }

    // For MP3, -b:a sets a constant bit rate and -q:a a variable one. 22050 and 24000 Hz are
    // MPEG-2 rates, with frames of 576 samples instead of 1152. The lambda at the end names each
    // test after its row.
    INSTANTIATE_TEST_SUITE_P (Files, FfmpegPeer, ::testing::Values (
        PeerCase { "wav_16bit_44100_mono",    "wav",  44100.0, 1, 16, "" },
        PeerCase { "wav_24bit_48000_stereo",  "wav",  48000.0, 2, 24, "" },
        PeerCase { "aiff_16bit_44100_stereo", "aiff", 44100.0, 2, 16, "" },
        PeerCase { "aif_24bit_48000_mono",    "aif",  48000.0, 1, 24, "" },
        PeerCase { "flac_16bit_44100_stereo", "flac", 44100.0, 2, 16, "" },
        PeerCase { "flac_24bit_96000_mono",   "flac", 96000.0, 1, 24, "" },
        PeerCase { "ogg_44100_stereo",        "ogg",  44100.0, 2, 0, "-c:a libvorbis -q:a 5" },
        PeerCase { "ogg_48000_mono",          "ogg",  48000.0, 1, 0, "-c:a libvorbis -q:a 3" },
        PeerCase { "mp3_cbr_44100_stereo",    "mp3",  44100.0, 2, 0, "-c:a libmp3lame -b:a 192k" },
        PeerCase { "mp3_vbr_44100_mono",      "mp3",  44100.0, 1, 0, "-c:a libmp3lame -q:a 2" },
        PeerCase { "mp3_cbr_48000_mono",      "mp3",  48000.0, 1, 0, "-c:a libmp3lame -b:a 128k" },
        PeerCase { "mp3_vbr_48000_stereo",    "mp3",  48000.0, 2, 0, "-c:a libmp3lame -q:a 4" },
        PeerCase { "mp3_mpeg2_cbr_22050_stereo", "mp3", 22050.0, 2, 0, "-c:a libmp3lame -b:a 64k" },
        PeerCase { "mp3_mpeg2_vbr_24000_mono",   "mp3", 24000.0, 1, 0, "-c:a libmp3lame -q:a 2" }),
        [] (const auto& info) { return std::string (info.param.name); });
}
