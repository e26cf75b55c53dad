#include "audio/AudioFormatRegistration.h"

#include <benchmark/benchmark.h>
#include <lame/lame.h>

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

    // Seconds of audio decoded per second of CPU, in 512-sample blocks as the transport reads.
    void decode (benchmark::State& state, const char* extension)
    {
        const auto file = benchFile (extension);
        juce::AudioFormatManager manager;
        lumbrix::registerAudioFormats (manager);
        juce::AudioBuffer<float> block (2, 512);
        double audioSeconds = 0.0;

        for (auto _ : state)
        {
            std::unique_ptr<juce::AudioFormatReader> reader (manager.createReaderFor (file));

            for (juce::int64 pos = 0; pos < reader->lengthInSamples; pos += 512)
                reader->read (&block, 0, 512, pos, true, true);

            benchmark::DoNotOptimize (block.getReadPointer (0));
            audioSeconds += (double) reader->lengthInSamples / reader->sampleRate;
        }

        state.counters["audio_s_per_cpu_s"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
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
