// Seconds of audio decoded per second of CPU for each format, next to ffmpeg (-threads 1) and,
// for the compressed formats, the library that the reader wraps, called directly: libFLAC,
// libvorbisfile, libmpg123. Ours reads in 512-sample blocks as the transport does and includes
// opening the file. The three are timed in turn, several rounds, and the medians compared, so
// that the load on a shared machine weighs on each alike. x_library is what our reader adds to
// the library it wraps; x_ffmpeg against ffmpeg also compares the libraries themselves (ffmpeg
// decodes Vorbis and MP3 with decoders of its own).
//
// An untimed first round checks what was decoded: ours against the source programme (the same
// length, the level per channel, and samples that line up with the source), and each library
// against the source's length and level, so a peer that decodes nothing cannot look fast.

#include "audio/AudioFormatRegistration.h"

#include "BenchGoal.h"

#include <FLAC/stream_decoder.h>
#include <benchmark/benchmark.h>
#include <lame/lame.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <optional>
#include <spawn.h>
#include <time.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
    constexpr double benchRate = 44100.0;
    constexpr int benchSeconds = 240; // a typical track

    juce::AudioBuffer<float> makeProgramme()
    {
        const int n = (int) benchRate * benchSeconds;
        juce::AudioBuffer<float> buffer (2, n);
        juce::Random random (1);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                buffer.setSample (ch, i, 0.3f * std::sin ((float) i * (0.031f + 0.01f * (float) ch)) + 0.05f * (random.nextFloat() - 0.5f));

        return buffer;
    }

    void encodeMp3 (const juce::AudioBuffer<float>& in, const juce::File& file)
    {
        lame_t lame = lame_init();
        lame_set_in_samplerate (lame, (int) benchRate);
        lame_set_num_channels (lame, 2);
        lame_set_brate (lame, 320);
        lame_set_quality (lame, 7);
        lame_init_params (lame);

        juce::FileOutputStream out (file);
        out.setPosition (0);
        out.truncate();
        std::vector<unsigned char> mp3 (1 << 20);

        for (int start = 0; start < in.getNumSamples(); start += 65536)
        {
            const int n = juce::jmin (65536, in.getNumSamples() - start);
            const int bytes = lame_encode_buffer_ieee_float (lame, in.getReadPointer (0, start), in.getReadPointer (1, start), n, mp3.data(), (int) mp3.size());
            out.write (mp3.data(), (size_t) juce::jmax (0, bytes));
        }

        out.write (mp3.data(), (size_t) juce::jmax (0, lame_encode_flush (lame, mp3.data(), (int) mp3.size())));
        const size_t tag = lame_get_lametag_frame (lame, mp3.data(), mp3.size());
        out.setPosition (0);
        out.write (mp3.data(), tag);
        lame_close (lame);
    }

    // One file per format, written on first use and deleted when the benchmarks end.
    struct BenchFiles
    {
        BenchFiles()
            : programme (makeProgramme())
        {
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getNonexistentChildFile ("lumbrix-decode-bench", {}, false);
            folder.createDirectory();
            juce::AudioFormatManager manager;
            lumbrix::registerAudioFormats (manager);

            for (auto* ext : { "wav", "aiff", "flac", "ogg" })
            {
                auto* format = manager.findFormatForFileExtension (ext);
                auto stream = folder.getChildFile (juce::String ("bench.") + ext).createOutputStream();
                // Ogg at quality 5 (about 160 kbit/s), a common choice for music.
                const int quality = juce::String (ext) == "ogg" ? 5 : 0;
                std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream.get(), benchRate, 2, 16, {}, quality));
                stream.release();
                writer->writeFromAudioSampleBuffer (programme, 0, programme.getNumSamples());
            }

            encodeMp3 (programme, folder.getChildFile ("bench.mp3"));

            for (int ch = 0; ch < 2; ++ch)
            {
                double sum = 0.0;

                for (int i = 0; i < programme.getNumSamples(); ++i)
                    sum += (double) programme.getSample (ch, i) * programme.getSample (ch, i);

                sourceSumSquares[(size_t) ch] = sum;
            }
        }

        ~BenchFiles()
        {
            folder.deleteRecursively();
        }

        juce::File folder;
        juce::AudioBuffer<float> programme;
        std::array<double, 2> sourceSumSquares {};
    };

    const BenchFiles& benchFiles()
    {
        static const BenchFiles files;
        return files;
    }

    juce::File benchFile (const juce::String& extension)
    {
        return benchFiles().folder.getChildFile ("bench." + extension);
    }

    double threadCpuSeconds()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
    }

    double median (std::vector<double> v)
    {
        std::sort (v.begin(), v.end());
        return v.empty() ? 0.0 : (v.size() % 2 == 1 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]));
    }

    /** What one decoder gave: how many frames and, when asked for, the sum of squares per channel. */
    struct Decoded
    {
        bool ok = false;
        double cpuSeconds = 0.0;
        juce::int64 frames = 0;
        std::array<double, 2> sumSquares {};
        // Per channel, the sum of squared differences from the source read one sample early,
        // on time and one sample late.
        std::array<std::array<double, 3>, 2> errorSquares {};

        void add (int channel, const float* samples, int n, int stride, bool withLevel)
        {
            if (! withLevel || channel > 1)
                return;

            double sum = 0.0;

            for (int i = 0; i < n; ++i)
                sum += (double) samples[i * stride] * samples[i * stride];

            sumSquares[(size_t) channel] += sum;
        }

        /** The largest difference in level from the source over the two channels, in dB. */
        double levelErrorDb() const
        {
            const auto& source = benchFiles().sourceSumSquares;
            double worst = 0.0;

            for (size_t ch = 0; ch < 2; ++ch)
                worst = std::max (worst, std::abs (10.0 * std::log10 (std::max (1.0e-30, sumSquares[ch]) / source[ch])));

            return worst;
        }
    };

    Decoded decodeWithOurReader (juce::AudioFormatManager& manager, const juce::File& file, bool check)
    {
        Decoded d;
        const double start = threadCpuSeconds();
        std::unique_ptr<juce::AudioFormatReader> reader (manager.createReaderFor (file));

        if (reader == nullptr || reader->numChannels != 2)
            return d;

        juce::AudioBuffer<float> block (2, 512);
        const auto& source = benchFiles().programme;

        for (juce::int64 pos = 0; pos < reader->lengthInSamples; pos += 512)
        {
            reader->read (&block, 0, 512, pos, true, true);
            benchmark::DoNotOptimize (block.getReadPointer (0));

            if (! check)
                continue;

            const int n = (int) std::min<juce::int64> (512, reader->lengthInSamples - pos);

            for (int ch = 0; ch < 2; ++ch)
            {
                d.add (ch, block.getReadPointer (ch), n, 1, true);

                for (int lag = -1; lag <= 1; ++lag)
                {
                    for (int i = 0; i < n; ++i)
                    {
                        const auto at = pos + i + lag;

                        if (at >= 0 && at < source.getNumSamples())
                        {
                            const double e = (double) block.getSample (ch, i) - source.getSample (ch, (int) at);
                            d.errorSquares[(size_t) ch][(size_t) (lag + 1)] += e * e;
                        }
                    }
                }
            }
        }

        d.frames = reader->lengthInSamples;
        d.cpuSeconds = threadCpuSeconds() - start;
        d.ok = true;
        return d;
    }

    // The libraries on their own, each handing out float samples as a player needs them.
    Decoded decodeWithLibFlac (const juce::File& file, bool check)
    {
        struct Client
        {
            Decoded decoded;
            bool check;
            std::vector<float> scratch = std::vector<float> (65536);
        } client { {}, check };

        const double start = threadCpuSeconds();
        auto* decoder = FLAC__stream_decoder_new();

        auto write = [] (const FLAC__StreamDecoder*, const FLAC__Frame* frame, const FLAC__int32* const buffer[], void* data)
        {
            auto& c = *static_cast<Client*> (data);
            const auto n = (int) std::min<unsigned> (frame->header.blocksize, (unsigned) c.scratch.size());
            const float scale = 1.0f / (float) (1 << (frame->header.bits_per_sample - 1));

            for (int ch = 0; ch < (int) frame->header.channels; ++ch)
            {
                for (int i = 0; i < n; ++i)
                    c.scratch[(size_t) i] = (float) buffer[ch][i] * scale;

                benchmark::DoNotOptimize (c.scratch.data());
                c.decoded.add (ch, c.scratch.data(), n, 1, c.check);
            }

            c.decoded.frames += n;
            return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
        };
        auto error = [] (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* data)
        {
            static_cast<Client*> (data)->decoded.frames = -1;
        };

        if (decoder != nullptr
             && FLAC__stream_decoder_init_file (decoder, file.getFullPathName().toRawUTF8(), write, nullptr, error, &client) == FLAC__STREAM_DECODER_INIT_STATUS_OK)
            client.decoded.ok = FLAC__stream_decoder_process_until_end_of_stream (decoder) && client.decoded.frames > 0;

        if (decoder != nullptr)
            FLAC__stream_decoder_delete (decoder);

        client.decoded.cpuSeconds = threadCpuSeconds() - start;
        return client.decoded;
    }

    Decoded decodeWithLibvorbisfile (const juce::File& file, bool check)
    {
        Decoded d;
        const double start = threadCpuSeconds();
        OggVorbis_File vf {};

        if (ov_fopen (file.getFullPathName().toRawUTF8(), &vf) != 0)
            return d;

        float** pcm = nullptr;
        int section = 0;

        for (long n; (n = ov_read_float (&vf, &pcm, 4096, &section)) > 0;)
        {
            for (int ch = 0; ch < 2; ++ch)
                d.add (ch, pcm[ch], (int) n, 1, check);

            benchmark::DoNotOptimize (pcm[0]);
            d.frames += n;
        }

        d.ok = ov_info (&vf, -1)->channels == 2;
        ov_clear (&vf);
        d.cpuSeconds = threadCpuSeconds() - start;
        return d;
    }

    Decoded decodeWithLibmpg123 (const juce::File& file, bool check)
    {
        Decoded d;
        const double start = threadCpuSeconds();
        mpg123_init();
        auto* handle = mpg123_new (nullptr, nullptr);

        if (handle == nullptr)
            return d;

        mpg123_param (handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        mpg123_format_none (handle);
        mpg123_format (handle, (long) benchRate, MPG123_STEREO, MPG123_ENC_FLOAT_32);

        if (mpg123_open (handle, file.getFullPathName().toRawUTF8()) == MPG123_OK)
        {
            for (;;)
            {
                off_t frame = 0;
                unsigned char* audio = nullptr;
                size_t bytes = 0;
                const int result = mpg123_decode_frame (handle, &frame, &audio, &bytes);

                if (result == MPG123_NEW_FORMAT)
                    continue;

                if (result != MPG123_OK)
                {
                    d.ok = result == MPG123_DONE;
                    break;
                }

                const auto* samples = reinterpret_cast<const float*> (audio);
                const int n = (int) (bytes / (2 * sizeof (float)));

                for (int ch = 0; ch < 2; ++ch)
                    d.add (ch, samples + ch, n, 2, check);

                benchmark::DoNotOptimize (samples);
                d.frames += n;
            }

            mpg123_close (handle);
        }

        mpg123_delete (handle);
        d.cpuSeconds = threadCpuSeconds() - start;
        return d;
    }

    // CPU seconds (user and system) that `ffmpeg -threads 1 -f null` takes on the file: all of it
    // `passes` times over (-stream_loop), or only its first second when passes is 0.
    std::optional<double> ffmpegCpuSeconds (const juce::File& file, int passes)
    {
        juce::StringArray args { "ffmpeg", "-v", "error", "-nostdin", "-threads", "1" };

        if (passes == 0)
            args.addArray (juce::StringArray { "-t", "1" });
        else
            args.addArray (juce::StringArray { "-stream_loop", juce::String (passes - 1) });

        args.addArray (juce::StringArray { "-i", file.getFullPathName(), "-f", "null", "-" });
        std::vector<char*> argv;

        for (auto& arg : args)
            argv.push_back (const_cast<char*> (arg.toRawUTF8()));

        argv.push_back (nullptr);
        pid_t pid = 0;
        int status = 0;
        rusage usage {};

        if (posix_spawnp (&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0
             || wait4 (pid, &status, 0, &usage) != pid || ! WIFEXITED (status) || WEXITSTATUS (status) != 0)
            return {};

        return (double) usage.ru_utime.tv_sec + 1.0e-6 * (double) usage.ru_utime.tv_usec
             + (double) usage.ru_stime.tv_sec + 1.0e-6 * (double) usage.ru_stime.tv_usec;
    }

    using LibraryDecoder = Decoded (*) (const juce::File&, bool);

    constexpr int rounds = 7;
    constexpr int ffmpegPasses = 4; // enough that its start-up, taken off, is a small part

    void decode (benchmark::State& state, const char* extension, LibraryDecoder library, const char* libraryName)
    {
        const auto file = benchFile (extension);
        juce::AudioFormatManager manager;
        lumbrix::registerAudioFormats (manager);
        const auto sourceFrames = (juce::int64) benchFiles().programme.getNumSamples();

        for (auto _ : state)
        {
            // The check round, untimed.
            const auto ours = decodeWithOurReader (manager, file, true);

            if (! ours.ok || ours.frames != sourceFrames)
            {
                state.SkipWithError ("our reader did not decode the whole file");
                return;
            }

            double worstSnr = 1.0e9;
            bool onTime = true;

            for (size_t ch = 0; ch < 2; ++ch)
            {
                const auto& e = ours.errorSquares[ch];
                worstSnr = std::min (worstSnr, 10.0 * std::log10 (benchFiles().sourceSumSquares[ch] / std::max (1.0e-30, e[1])));
                onTime = onTime && e[1] < e[0] && e[1] < e[2];
            }

            // Samples that match the source better a sample early or late are shifted; a lost
            // channel or noise falls far below 20 dB.
            if (! onTime || worstSnr < 20.0)
            {
                const auto why = (onTime ? "our decode is not the source: " : "our decode is shifted from the source: ")
                               + juce::String (worstSnr, 1) + " dB";
                state.SkipWithError (why.toRawUTF8());
                return;
            }

            state.counters["snr_dB"] = worstSnr;
            state.counters["level_dB"] = ours.levelErrorDb();

            if (library != nullptr)
            {
                const auto peer = library (file, true);
                const juce::int64 slack = juce::String (extension) == "mp3" ? 2304 : 0; // libmpg123 on its own may keep padding

                if (! peer.ok || std::abs (peer.frames - sourceFrames) > slack || peer.levelErrorDb() > 0.2)
                {
                    state.SkipWithError ((juce::String (libraryName) + " did not decode the file").toRawUTF8());
                    return;
                }
            }

            std::vector<double> ourTimes, libraryTimes, ffmpegTimes;

            for (int round = 0; round < rounds; ++round)
            {
                ourTimes.push_back (decodeWithOurReader (manager, file, false).cpuSeconds);

                if (library != nullptr)
                    libraryTimes.push_back (library (file, false).cpuSeconds);

                const auto whole = ffmpegCpuSeconds (file, ffmpegPasses), first = ffmpegCpuSeconds (file, 0);

                if (! whole || ! first || *whole <= *first)
                {
                    state.SkipWithError ("ffmpeg did not run");
                    return;
                }

                ffmpegTimes.push_back (*whole - *first);
            }

            const double ourRate = benchSeconds / median (ourTimes);
            const double ffmpegRate = (ffmpegPasses * benchSeconds - 1.0) / median (ffmpegTimes);
            state.SetIterationTime (median (ourTimes));
            state.counters["audio_s_per_cpu_s"] = ourRate;
            state.counters["ffmpeg_audio_s_per_cpu_s"] = ffmpegRate;
            state.counters["x_ffmpeg"] = ourRate / ffmpegRate;

            if (library != nullptr)
            {
                const double libraryRate = benchSeconds / median (libraryTimes);
                state.counters["library_audio_s_per_cpu_s"] = libraryRate;
                state.counters["x_library"] = ourRate / libraryRate;
            }
        }
    }

    // Opening alone: what a playlist pays per file when it reads tags and status.
    void open (benchmark::State& state, const char* extension)
    {
        const auto file = benchFile (extension);
        juce::AudioFormatManager manager;
        lumbrix::registerAudioFormats (manager);

        for (auto _ : state)
        {
            std::unique_ptr<juce::AudioFormatReader> reader (manager.createReaderFor (file));
            benchmark::DoNotOptimize (reader->lengthInSamples);
        }
    }
}

namespace
{
    using lumbrix::bench::BenchGoal;

    // Every reader at least as fast as ffmpeg on the same file; the compressed ones within 10 %
    // of the library they wrap; each decodes the source's level, to a hundredth of a dB from a
    // lossless file and a fifth of one from a lossy file (a lost channel or a wrong scale costs 3 dB
    // or more).
    const BenchGoal decodeGoals[] = {
        { "decode/wav", "x_ffmpeg", BenchGoal::atLeast, 1.0, "WAV decode over ffmpeg, x" },
        { "decode/aiff", "x_ffmpeg", BenchGoal::atLeast, 1.0, "AIFF decode over ffmpeg, x" },
        { "decode/flac", "x_ffmpeg", BenchGoal::atLeast, 1.0, "FLAC decode over ffmpeg, x" },
        { "decode/ogg", "x_ffmpeg", BenchGoal::atLeast, 1.0, "Ogg Vorbis decode over ffmpeg, x" },
        { "decode/mp3", "x_ffmpeg", BenchGoal::atLeast, 1.0, "MP3 decode over ffmpeg, x" },
        { "decode/flac", "x_library", BenchGoal::atLeast, 0.9, "FLAC decode over libFLAC alone, x" },
        { "decode/ogg", "x_library", BenchGoal::atLeast, 0.9, "Ogg Vorbis decode over libvorbisfile alone, x" },
        { "decode/mp3", "x_library", BenchGoal::atLeast, 0.9, "MP3 decode over libmpg123 alone, x" },
        { "decode/wav", "level_dB", BenchGoal::atMost, 0.01, "WAV decoded level off the source, dB" },
        { "decode/aiff", "level_dB", BenchGoal::atMost, 0.01, "AIFF decoded level off the source, dB" },
        { "decode/flac", "level_dB", BenchGoal::atMost, 0.01, "FLAC decoded level off the source, dB" },
        { "decode/ogg", "level_dB", BenchGoal::atMost, 0.2, "Ogg Vorbis decoded level off the source, dB" },
        { "decode/mp3", "level_dB", BenchGoal::atMost, 0.2, "MP3 decoded level off the source, dB" },
    };
}

BENCHMARK_CAPTURE (decode, wav, "wav", nullptr, "")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (decode, aiff, "aiff", nullptr, "")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (decode, flac, "flac", decodeWithLibFlac, "libFLAC")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (decode, ogg, "ogg", decodeWithLibvorbisfile, "libvorbisfile")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (decode, mp3, "mp3", decodeWithLibmpg123, "libmpg123")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (open, flac, "flac")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (open, mp3, "mp3")->Unit (benchmark::kMicrosecond);
