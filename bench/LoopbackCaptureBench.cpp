/*
 * Measures how late a sound played into a server's sink turns up in the capture FIFO, and how much
 * CPU the capture thread uses meanwhile. The benchmark starts a private server, then the capture,
 * then a TonePlayer whose own thread writes silence or tone to the sink. The benchmark thread
 * switches the tone on and polls the FIFO for it, comparing the arrival with the onset time the
 * player noted. The two threads share only the player's atomics, and the order in which these are
 * set matters. The server is declared first so that it outlives its clients.
 */
#include "audio/WasapiLoopbackCapture.h"
#include "common/PulseTestServer.h"

#include "BenchGoal.h"

#include <benchmark/benchmark.h>
#include <pulse/simple.h>

#include <pthread.h>
#include <time.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
    // Should divide by 200 and by 1000: a 5 ms piece is then exactly 240 frames and a 1 kHz period
    // exactly 48.
    constexpr int rate = 48000;

    // Reads the CPU clock of another thread, which must still be running. Returns 0.0 if either
    // call fails.
    double threadCpuSeconds (juce::Thread::ThreadID thread)
    {
        clockid_t clock;
        timespec time {};

        if (pthread_getcpuclockid ((pthread_t) thread, &clock) != 0 || clock_gettime (clock, &time) != 0)
            return 0.0;

        return (double) time.tv_sec + (double) time.tv_nsec * 1.0e-9;
    }

    /** Plays into the server's default sink in 5 ms pieces: silence until toneOn, then a 1 kHz tone,
        and notes when the first tone sample reaches the sink (write time plus the stream's latency). */
    struct TonePlayer
    {
        explicit TonePlayer (const juce::String& server)
        {
            const pa_sample_spec spec { PA_SAMPLE_FLOAT32LE, rate, 2 };
            // Starts uninitialised, so every field has to be set. A value of -1 leaves the choice
            // to the server.
            pa_buffer_attr attributes;
            attributes.maxlength = (uint32_t) -1;
            // 20 ms of stereo float is 48000 * 8 * 0.02 = 7680 bytes. A short queue keeps little
            // silence waiting ahead of the tone.
            attributes.tlength = (uint32_t) pa_usec_to_bytes (20000, &spec);
            attributes.prebuf = (uint32_t) -1;
            attributes.minreq = (uint32_t) pa_usec_to_bytes (5000, &spec);
            attributes.fragsize = (uint32_t) -1;

            int error = 0;
            // An empty address becomes a null pointer, which selects the default server. On
            // failure stream stays null, and the caller has to check for that.
            stream = pa_simple_new (server.isEmpty() ? nullptr : server.toRawUTF8(), "LUMBRIX bench", PA_STREAM_PLAYBACK,
                                    nullptr, "tone", &spec, nullptr, &attributes, &error);

            // The thread starts last, once the stream is open and the atomics are initialised,
            // since feed() uses them at once.
            if (stream != nullptr)
                feeder = std::thread ([this] { feed(); });
        }

        // The feeder must be joined before the stream is freed, as it may still be inside a write.
        // It sees the flag after finishing its current piece.
        ~TonePlayer()
        {
            running = false;

            if (feeder.joinable())
                feeder.join();

            if (stream != nullptr)
                pa_simple_free (stream);
        }

        // Runs on the feeder thread. The blocking write paces the loop, so no sleep is needed; a
        // failed write ends the thread.
        void feed()
        {
            constexpr int pieceFrames = rate / 200;
            std::vector<float> piece ((size_t) pieceFrames * 2);
            juce::int64 frame = 0;

            while (running)
            {
                // Read once per piece, so a piece is either all silence or all tone, and an onset
                // falls on a piece's first frame.
                const auto playing = toneOn.load();

                for (int i = 0; i < pieceFrames; ++i, ++frame)
                {
                    // The frame count runs on through silence. Each piece holds five whole
                    // periods, so the tone starts at a zero crossing and its second sample is
                    // already about 0.013.
                    const auto value = playing ? (float) (0.1 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (double) frame / rate)) : 0.0f;
                    piece[(size_t) i * 2] = piece[(size_t) i * 2 + 1] = value;
                }

                int error = 0;

                if (pa_simple_write (stream, piece.data(), piece.size() * sizeof (float), &error) < 0)
                    return;

                // Zero means that this onset hasn't been noted yet, so only the first tone piece
                // after a reset is timed.
                if (playing && onsetMs.load() == 0.0)
                {
                    const auto latencyUs = (double) pa_simple_get_latency (stream, &error);
                    const auto pieceUs = 1.0e6 * pieceFrames / rate;
                    // The latency applies to what would be written next, so the 5 ms piece just
                    // written is subtracted to reach its first frame. With a latency of 18 ms the
                    // onset lies 13 ms from now.
                    onsetMs = juce::Time::getMillisecondCounterHiRes() + (latencyUs - pieceUs) / 1000.0;
                }
            }
        }

        pa_simple* stream = nullptr;
        std::thread feeder;
        std::atomic<bool> running { true }, toneOn { false };
        std::atomic<double> onsetMs { 0.0 };
    };
}

using lumbrix::test::SoundServer;

// Capture thread CPU while a 48 kHz stereo tone plays, and how long a tone's onset in the sink
// takes to reach the FIFO, on a private server of each kind: the same null sink, side by side.
static void BM_LoopbackCapture (benchmark::State& state, SoundServer kind)
{
    if (! lumbrix::test::isInstalled (kind))
    {
        state.SkipWithError ((lumbrix::test::getName (kind) + " is not installed").toRawUTF8());
        return;
    }

    lumbrix::test::PulseTestServer server ({ "bench", "float32le", rate, 2 }, kind);

    if (! server.isRunning())
    {
        state.SkipWithError (server.getStartError().toRawUTF8());
        return;
    }

    const auto address = server.getAddress();
    WasapiLoopbackCapture capture (address);

    // Capturing is under way before the player exists, so no onset can precede it.
    if (! capture.startAndWait (1000))
    {
        state.SkipWithError (capture.getLastError().toRawUTF8());
        return;
    }

    TonePlayer player (address);

    if (player.stream == nullptr)
    {
        state.SkipWithError ("the tone could not be played");
        return;
    }

    std::vector<float> left (8192), right (8192);
    // Empties the FIFO in blocks of up to 8192 frames and returns how many were taken.
    auto drain = [&]
    {
        int total = 0;

        for (int n; (n = capture.read (left.data(), right.data(), (int) left.size())) > 0;)
            total += n;

        return total;
    };

    double cpuFraction = 0.0, delays = 0.0, worstDelay = 0.0;
    int onsets = 0;

    for (auto _ : state)
    {
        for (int onset = 0; onset < 5; ++onset)
        {
            // Silence for a while, then the tone: wait for its first sample in the FIFO.
            player.toneOn = false;
            // Gives tone left from the previous round time to play out; the drain then discards
            // it, or it would be taken for the new onset.
            juce::Thread::sleep (300);
            drain();
            // Must be cleared before the tone is switched on. The other way round, it could wipe
            // out an onset the feeder had just noted.
            player.onsetMs = 0.0;
            player.toneOn = true;

            double arrivalMs = 0.0;
            // Gives up after 2 s, so a lost onset can't hang the run.
            const auto end = juce::Time::getMillisecondCounterHiRes() + 2000.0;

            while (arrivalMs == 0.0 && juce::Time::getMillisecondCounterHiRes() < end)
            {
                const auto n = capture.read (left.data(), right.data(), (int) left.size());

                // The threshold of 0.001 is well below the tone's second sample, so detection
                // trails the true start by about one frame.
                for (int i = 0; i < n; ++i)
                    if (std::abs (left[(size_t) i]) > 1.0e-3f)
                    {
                        arrivalMs = juce::Time::getMillisecondCounterHiRes();
                        break;
                    }

                // Sleeps only when the FIFO is empty, which keeps the arrival time accurate to
                // roughly a millisecond plus scheduling delay.
                if (n == 0)
                    juce::Thread::sleep (1);
            }

            // A round lacking either time is left out, and the count of onsets then fails the run
            // below.
            if (arrivalMs > 0.0 && player.onsetMs.load() > 0.0)
            {
                const auto delay = arrivalMs - player.onsetMs.load();
                delays += delay;
                worstDelay = juce::jmax (worstDelay, delay);
                ++onsets;
            }
        }

        // CPU over two seconds of steady tone, the FIFO read as an audio device would.
        const auto cpuBefore = threadCpuSeconds (capture.getThreadId());
        // The tone is still on from the last round, so this span measures steady playback.
        const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
        int frames = 0;

        while (juce::Time::getMillisecondCounterHiRes() - wallBefore < 2000.0)
        {
            frames += drain();
            juce::Thread::sleep (10);
        }

        // Divided by the time really elapsed, as the last sleep overshoots: 0.01 s of CPU over 2.0
        // s is 0.005 of a core.
        cpuFraction = (threadCpuSeconds (capture.getThreadId()) - cpuBefore)
                    / ((juce::Time::getMillisecondCounterHiRes() - wallBefore) / 1000.0);
        state.counters["frames_per_s"] = frames / 2.0;
    }

    // Comes after the last CPU reading, which needs the capture thread alive.
    capture.stop();

    // Also guards the mean below against division by zero.
    if (onsets < 5)
    {
        state.SkipWithError ("a tone onset never reached the FIFO");
        return;
    }

    state.counters["cpu_fraction_of_core"] = cpuFraction;
    state.counters["onset_delay_ms_mean"] = delays / onsets;
    state.counters["onset_delay_ms_worst"] = worstDelay;
}

using lumbrix::bench::BenchGoal;

const BenchGoal pulseOnsetGoal { "BM_LoopbackCapture/PulseAudio", "onset_delay_ms_worst", BenchGoal::atMost, 50.0,
                                 "Loopback onset on PulseAudio, worst of 5, ms" };
const BenchGoal pulseCpuGoal { "BM_LoopbackCapture/PulseAudio", "cpu_fraction_of_core", BenchGoal::atMost, 0.01,
                               "Loopback capture thread on PulseAudio, fraction of a core" };

// PipeWire is installed only where asked for (scripts/packages-pipewire.txt); elsewhere its run
// reports that it is missing and has no figures to judge.
const bool pipeWireGoalsDeclared = []
{
    // Checked during static initialisation; the goals inside are constructed only if this returns
    // true.
    if (! lumbrix::test::isInstalled (SoundServer::pipeWire))
        return false;

    static const BenchGoal onset { "BM_LoopbackCapture/PipeWire", "onset_delay_ms_worst", BenchGoal::atMost, 50.0,
                                   "Loopback onset on PipeWire, worst of 5, ms" };
    static const BenchGoal cpu { "BM_LoopbackCapture/PipeWire", "cpu_fraction_of_core", BenchGoal::atMost, 0.01,
                                 "Loopback capture thread on PipeWire, fraction of a core" };
    return true;
}();

// One iteration is enough: it already holds five onsets and takes at least 3.5 s.
BENCHMARK_CAPTURE (BM_LoopbackCapture, PulseAudio, SoundServer::pulseAudio)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_LoopbackCapture, PipeWire, SoundServer::pipeWire)->Iterations (1)->Unit (benchmark::kMillisecond);
