// What the audio engine costs per 512-frame block of 48 kHz stereo, next to libebur128 alone fed
// the same audio in the same blocks. libebur128 is the floor; the chain must stay within 1.25x of it (chainGoal).
//
// ChainOverLibebur128 prints both and their ratio, measured tick by tick side by side:
//   ratio              against the library doing the meter's own work: feeding every block and
//                      asking for the momentary, integrated and short-term readings every 4800 frames
//                      (the short-term call sums its whole 3 s window each time, the largest cost);
//   ratio_to_feed_only against feeding the library alone, without asking for any reading.

#include "audio/CaptureFifoReader.h"
#include "audio/LUMBRIXSourceRouter.h"
#include "audio/MeteringAudioSource.h"
#include "audio/RawSampleClipSource.h"

#include "BenchGoal.h"

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int programmeFrames = 48000 * 10;
    constexpr int blocksPerTick = 16;   // 8192 frames: what the deck's timer takes from the FIFO per tick
    constexpr int updateInterval = 4800;

    using Clock = std::chrono::steady_clock;

    /** Ten seconds of music-like programme (two tones and noise around -18 dBFS), shared by both sides. */
    const juce::AudioBuffer<float>& programme()
    {
        static const juce::AudioBuffer<float> audio = []
        {
            juce::AudioBuffer<float> b (2, programmeFrames);
            std::mt19937 random (1234);
            std::normal_distribution<float> noise (0.0f, 0.03f);
            for (int i = 0; i < programmeFrames; ++i)
            {
                const double t = i / rate;
                b.setSample (0, i, (float) (0.15 * std::sin (2 * M_PI * 220.0 * t) + 0.05 * std::sin (2 * M_PI * 3150.0 * t)) + noise (random));
                b.setSample (1, i, (float) (0.12 * std::sin (2 * M_PI * 330.0 * t) + 0.06 * std::sin (2 * M_PI * 5000.0 * t)) + noise (random));
            }
            return b;
        }();
        return audio;
    }

    /** The decoded file: copies the programme, looping. */
    class ProgrammeSource : public juce::PositionableAudioSource
    {
    public:
        void prepareToPlay (int, double) override {}
        void releaseResources() override {}

        void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
        {
            const auto& audio = programme();
            for (int ch = 0; ch < 2; ++ch)
                info.buffer->copyFrom (ch, info.startSample, audio, ch, position, info.numSamples);
            position = (position + info.numSamples) % (programmeFrames - programmeFrames % blockSize);
        }

        void setNextReadPosition (juce::int64 p) override { position = (int) p; }
        juce::int64 getNextReadPosition() const override { return position; }
        juce::int64 getTotalLength() const override { return programmeFrames; }
        bool isLooping() const override { return true; }
        void setLooping (bool) override {}

    private:
        int position = 0;
    };

    /** A running capture with nothing queued: file mode drains it every block. */
    class IdleCapture : public CaptureFifoReader
    {
    public:
        bool isCapturing() const override { return true; }
        double getSampleRate() const override { return rate; }
        int getNumChannels() const override { return 2; }
        int getNumReady() const override { return 0; }
        int read (float*, float*, int) override { return 0; }
        int skip (int) override { return 0; }
    };

    struct Chain
    {
        Chain()
        {
            clip.setSourceFormat (24, false);
            clip.setInput (&file);
            metering = std::make_unique<MeteringAudioSource> (&router);
            metering->prepareToPlay (blockSize, rate);
            metering->setMeteringOff (false);
            metering->setLoudnessChannelMode (2);
        }

        /** One deck tick of audio blocks; returns their time. The FIFO is read off the clock, as the
            deck's timer does, so the writer keeps copying. */
        [[gnu::noinline]] double tick()
        {
            const auto start = Clock::now();
            for (int b = 0; b < blocksPerTick; ++b)
                metering->getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, blockSize));
            const double seconds = std::chrono::duration<double> (Clock::now() - start).count();

            metering->readAnalysisFifo (fifoLeft.data(), fifoRight.data(), (int) fifoLeft.size());
            return seconds;
        }

        ProgrammeSource file;
        RawSampleClipSource clip;
        IdleCapture capture;
        LUMBRIXSourceRouter router { &clip, &capture };
        std::unique_ptr<MeteringAudioSource> metering;
        juce::AudioBuffer<float> block { 2, blockSize };
        std::vector<float> fifoLeft = std::vector<float> (65536), fifoRight = std::vector<float> (65536);
    };

    /** libebur128 alone, in the meter's mode, fed the same programme pre-interleaved in the same
        blocks; with readings it also asks for the three readings at the meter's cadence. */
    template <bool readings>
    struct LibraryAlone
    {
        LibraryAlone()
        {
            state = ebur128_init (2, (unsigned long) rate,
                                  EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_HISTOGRAM);
            const auto& audio = programme();
            interleaved.resize ((size_t) programmeFrames * 2);
            for (int i = 0; i < programmeFrames; ++i)
            {
                interleaved[(size_t) i * 2] = audio.getSample (0, i);
                interleaved[(size_t) i * 2 + 1] = audio.getSample (1, i);
            }
        }

        ~LibraryAlone() { ebur128_destroy (&state); }

        [[gnu::noinline]] double tick()
        {
            const auto start = Clock::now();
            for (int b = 0; b < blocksPerTick; ++b)
            {
                ebur128_add_frames_float (state, interleaved.data() + (size_t) position * 2, blockSize);
                position = (position + blockSize) % (programmeFrames - programmeFrames % blockSize);
                sinceUpdate += blockSize;
                framesFed += blockSize;

                if constexpr (readings)
                {
                    if (sinceUpdate < updateInterval)
                        continue;

                    sinceUpdate %= updateInterval;
                    double v;
                    if (framesFed >= 19200)
                    {
                        ebur128_loudness_momentary (state, &v);
                        ebur128_loudness_global (state, &v);
                        sink += v;
                    }
                    if (framesFed >= 144000)
                    {
                        ebur128_loudness_shortterm (state, &v);
                        sink += v;
                    }
                }
            }
            const double seconds = std::chrono::duration<double> (Clock::now() - start).count();
            benchmark::DoNotOptimize (sink);
            return seconds;
        }

        ebur128_state* state = nullptr;
        std::vector<float> interleaved;
        int position = 0;
        long long sinceUpdate = 0, framesFed = 0;
        double sink = 0;
    };

    template <typename Subject>
    void warmUp (Subject& s)
    {
        for (int i = 0; i < 60; ++i)   // past the 3 s short-term window: every reading is live
            s.tick();
    }

    void WholeChain (benchmark::State& state)
    {
        Chain chain;
        warmUp (chain);
        for (auto _ : state)
            state.SetIterationTime (chain.tick());
        state.SetItemsProcessed (state.iterations() * blocksPerTick * blockSize);
        state.counters["time_per_block"] = benchmark::Counter ((double) blocksPerTick, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    template <bool readings>
    void Libebur128Alone (benchmark::State& state)
    {
        LibraryAlone<readings> library;
        warmUp (library);
        for (auto _ : state)
            state.SetIterationTime (library.tick());
        state.SetItemsProcessed (state.iterations() * blocksPerTick * blockSize);
        state.counters["time_per_block"] = benchmark::Counter ((double) blocksPerTick, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    /** Both sides interleaved tick by tick on the same core, so clock drift and turbo affect them alike. */
    void ChainOverLibebur128 (benchmark::State& state)
    {
        Chain chain;
        LibraryAlone<true> library;
        LibraryAlone<false> feedOnly;
        warmUp (chain);
        warmUp (library);
        warmUp (feedOnly);

        double chainSeconds = 0, librarySeconds = 0, feedSeconds = 0;
        for (auto _ : state)
        {
            const double c = chain.tick(), l = library.tick(), f = feedOnly.tick();
            chainSeconds += c;
            librarySeconds += l;
            feedSeconds += f;
            state.SetIterationTime (c + l + f);
        }

        const double blocks = (double) state.iterations() * blocksPerTick;
        state.counters["chain_ns_per_block"] = chainSeconds * 1e9 / blocks;
        state.counters["libebur128_ns_per_block"] = librarySeconds * 1e9 / blocks;
        state.counters["libebur128_feed_only_ns_per_block"] = feedSeconds * 1e9 / blocks;
        state.counters["ratio"] = chainSeconds / librarySeconds;
        state.counters["ratio_to_feed_only"] = chainSeconds / feedSeconds;
    }
}

const lumbrix::bench::BenchGoal chainGoal { "ChainOverLibebur128", "ratio", lumbrix::bench::BenchGoal::atMost, 1.25,
                                            "audio chain over libebur128 with readings, x" };

BENCHMARK (WholeChain)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (Libebur128Alone, true)->Name ("Libebur128Alone/with_readings")->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (Libebur128Alone, false)->Name ("Libebur128Alone/feed_only")->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (ChainOverLibebur128)->UseManualTime()->Unit (benchmark::kMicrosecond)->MinTime (2.0);
