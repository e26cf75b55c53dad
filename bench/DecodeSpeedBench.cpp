#include "audio/AudioFormatRegistration.h"

#include <benchmark/benchmark.h>
#include <lame/lame.h>

#include <map>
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
        {
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getNonexistentChildFile ("lumbrix-decode-bench", {}, false);
            folder.createDirectory();
            const auto programme = makeProgramme();
            juce::AudioFormatManager manager;
            lumbrix::registerAudioFormats (manager);

            for (auto* ext : { "wav", "aiff", "flac", "ogg" })
            {
                auto* format = manager.findFormatForFileExtension (ext);
                auto stream = folder.getChildFile (juce::String ("bench.") + ext).createOutputStream();
                std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream.get(), benchRate, 2, 16, {}, 0));
                stream.release();
                writer->writeFromAudioSampleBuffer (programme, 0, programme.getNumSamples());
            }

            encodeMp3 (programme, folder.getChildFile ("bench.mp3"));
        }

        ~BenchFiles()
        {
            folder.deleteRecursively();
        }

        juce::File folder;
    };

    juce::File benchFile (const juce::String& extension)
    {
        static const BenchFiles files;
        return files.folder.getChildFile ("bench." + extension);
    }

    double threadCpuSeconds()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
    }

    // CPU seconds (user and system) that `ffmpeg -f null` takes on the file, decoding at most
    // `seconds` of it (all when negative); the least of three runs. -1 when ffmpeg will not run.
    double ffmpegCpuSeconds (const juce::File& file, double seconds)
    {
        double best = -1.0;

        for (int run = 0; run < 3; ++run)
        {
            juce::StringArray args { "ffmpeg", "-v", "error", "-nostdin", "-threads", "1" };

            if (seconds >= 0.0)
                args.addArray (juce::StringArray { "-t", juce::String (seconds) });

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
                return -1.0;

            const double cpu = (double) usage.ru_utime.tv_sec + 1.0e-6 * (double) usage.ru_utime.tv_usec
                             + (double) usage.ru_stime.tv_sec + 1.0e-6 * (double) usage.ru_stime.tv_usec;
            best = best < 0.0 ? cpu : juce::jmin (best, cpu);
        }

        return best;
    }

    // ffmpeg's seconds of audio per second of CPU on the file: the whole file less its first
    // second, so that ffmpeg's start-up (loading its libraries) is not counted.
    double ffmpegDecodeRate (const juce::File& file, double fileSeconds)
    {
        const double whole = ffmpegCpuSeconds (file, -1.0), first = ffmpegCpuSeconds (file, 1.0);
        return whole > 0.0 && first >= 0.0 && whole > first ? (fileSeconds - 1.0) / (whole - first) : -1.0;
    }

    // Seconds of audio decoded per second of CPU, in 512-sample blocks as the transport reads,
    // and that rate against ffmpeg's on the same file.
    void decode (benchmark::State& state, const char* extension)
    {
        const auto file = benchFile (extension);
        juce::AudioFormatManager manager;
        lumbrix::registerAudioFormats (manager);
        juce::AudioBuffer<float> block (2, 512);
        double audioSeconds = 0.0;
        const double cpuAtStart = threadCpuSeconds();

        for (auto _ : state)
        {
            std::unique_ptr<juce::AudioFormatReader> reader (manager.createReaderFor (file));

            for (juce::int64 pos = 0; pos < reader->lengthInSamples; pos += 512)
                reader->read (&block, 0, 512, pos, true, true);

            benchmark::DoNotOptimize (block.getReadPointer (0));
            audioSeconds += (double) reader->lengthInSamples / reader->sampleRate;
        }

        const double cpuSeconds = threadCpuSeconds() - cpuAtStart;
        state.counters["audio_s_per_cpu_s"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);

        // Measured once per file: the benchmark library may run this function more than once.
        static std::map<juce::String, double> ffmpegRates;

        if (ffmpegRates.count (extension) == 0)
            ffmpegRates[extension] = ffmpegDecodeRate (file, benchSeconds);

        const double ffmpegRate = ffmpegRates[extension];

        if (ffmpegRate > 0.0 && state.iterations() > 0)
        {
            const double ours = audioSeconds / juce::jmax (1.0e-9, cpuSeconds);
            state.counters["ffmpeg_audio_s_per_cpu_s"] = ffmpegRate;
            state.counters["x_ffmpeg"] = ours / ffmpegRate;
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

BENCHMARK_CAPTURE (decode, wav, "wav")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (decode, aiff, "aiff")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (decode, flac, "flac")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (decode, ogg, "ogg")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (decode, mp3, "mp3")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (open, flac, "flac")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (open, mp3, "mp3")->Unit (benchmark::kMicrosecond);
