#include "AudioTestHelpers.h"
#include "audio/MeteringAudioSource.h"
#include "audio/StereoFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

// A real audio thread writes the analysis FIFO as fast as it can while the reader takes frames,
// polls the readings and resets the meters, as the deck's timer does. Frames carry their own index
// (left) and its negative (right), so a torn, stale, repeated or reordered frame shows.
TEST (AnalysisFifo, ProducerAndConsumerThreads)
{
    constexpr juce::int64 totalFrames = 1 << 21;

    lumbrix::test::FunctionSource source ([] (int ch, juce::int64 frame) { return (float) (ch == 0 ? frame : -frame); });
    auto meter = std::make_unique<MeteringAudioSource> (&source);
    meter->prepareToPlay (512, 48000.0);
    meter->setMeteringOff (false);

    std::atomic<bool> done { false };
    std::atomic<juce::int64> framesWritten { 0 }, framesTaken { 0 }, framesRead { 0 };
    std::thread audio ([&]
    {
        // Past its fixed length the writer goes on until the reader has read more than a ring's worth,
        // so the ring wraps under it however slowly the reader runs; the limit only stops a hang.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes (1);
        juce::AudioBuffer<float> block (2, 512);
        while ((source.position < totalFrames || framesRead.load() <= MeteringAudioSource::analysisFifoSize)
               && std::chrono::steady_clock::now() < giveUp)
        {
            // The first half runs free, so the ring fills and drops; in the second half this thread
            // stays within half a ring of the reader, so the ring wraps under it however the
            // machine schedules the two threads.
            if (source.position > totalFrames / 2 && source.position - framesTaken.load() > 32768)
            {
                std::this_thread::yield();
                continue;
            }

            meter->getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, 512));
            framesWritten.store (source.position);
        }
        done.store (true);
    });

    std::vector<float> left (8192), right (8192);
    float last = -1.0f;
    int reads = 0;
    bool ordered = true, paired = true, firstIsOldest = true, readingsFinite = true;

    auto takeAll = [&]
    {
        const auto written = framesWritten.load();
        const int n = meter->readAnalysisFifo (left.data(), right.data(), 8192);
        for (int i = 0; i < n; ++i)
        {
            if (framesRead + i == 0)
                firstIsOldest = left[0] == 0.0f;   // the writer drops the newest, never the oldest
            ordered = ordered && left[(size_t) i] > last;
            paired = paired && right[(size_t) i] == -left[(size_t) i];
            last = left[(size_t) i];
        }
        framesRead += n;
        // A read that empties the ring has had everything written before it, read or dropped; counting
        // only up to the last frame read would hold the writer back forever after a drop.
        framesTaken.store (juce::jmax (framesTaken.load(), n < 8192 ? written : (juce::int64) last + 1));
        return n;
    };

    while (! done.load())
    {
        // Every 64th read that took frames: a reset takes far longer than an empty poll (tens of
        // milliseconds under ThreadSanitizer), so counting empty polls would leave it emptying the ring
        // before the reader ever sees it fill.
        if (takeAll() > 0 && ++reads % 64 == 0)
        {
            meter->resetLevels();   // empties from the reader's side while the writer runs
            framesTaken.store (framesWritten.load());   // what it emptied counts as taken
        }

        // Noted, not asserted: a fatal failure here would leave the writer thread joinable.
        readingsFinite = readingsFinite && std::isfinite (meter->getPeakDb (0)) && std::isfinite (meter->getVuDb (1))
                      && std::isfinite (meter->getIntegratedLoudness());
        std::this_thread::yield();
    }
    audio.join();

    while (takeAll() > 0) {}

    EXPECT_TRUE (readingsFinite) << "a reading was not finite while the writer ran";
    EXPECT_TRUE (firstIsOldest);
    EXPECT_TRUE (ordered);
    EXPECT_TRUE (paired);
    EXPECT_GT (framesRead.load(), MeteringAudioSource::analysisFifoSize);   // more than a ring's worth, not the time limit
    EXPECT_GT (last, 65535.0f);   // the ring wrapped at least once under the reader
    EXPECT_LE (framesRead.load(), source.position);

    // Every frame the writer offered was taken in or counted as dropped, never both.
    EXPECT_LE ((juce::int64) meter->getAnalysisFramesDropped() + framesRead.load(), source.position);
}

// The capture's use of the same ring: a writer thread, the audio thread reading and skipping, and a
// third thread (the capture's reset) marking everything stale at any moment. Frames carry their write
// index, so what the reader gets must rise, stay paired, and after the reader marks the ring stale
// itself, start past everything it had seen waiting.
TEST (AnalysisFifo, StaleMarksFromAThirdThreadWhileBothSidesRun)
{
    constexpr int bufferFrames = 262144;
    constexpr juce::uint64 totalFrames = 1 << 22;

    StereoFifo fifo (bufferFrames);
    std::atomic<bool> done { false }, primed { false };
    juce::uint64 offered = 0, accepted = 0;   // the writer's own, read after it joins
    constexpr juce::uint64 primingFrames = bufferFrames + 4800;

    std::thread writer ([&]
    {
        auto writeBlock = [&]
        {
            const auto base = accepted;
            const auto n = fifo.write (480, [base] (float* left, float* right, int first, int count)
            {
                for (int i = 0; i < count; ++i)
                {
                    left[i] = (float) (base + (juce::uint64) (first + i));
                    right[i] = -left[i];
                }
            });
            accepted += (juce::uint64) n;
            offered += 480;
        };

        // More than a ring's worth before the reader starts: stale marks free no room by themselves,
        // so at least 4800 frames find none however the threads are scheduled.
        while (offered < primingFrames)
            writeBlock();

        primed.store (true);

        while (offered < totalFrames)
        {
            // Runs free for the first half, then waits for half a ring of room, so the ring wraps under
            // the reader however the machine schedules the threads.
            if (offered > totalFrames / 2 && fifo.getFreeSpace() < bufferFrames / 2)
            {
                std::this_thread::yield();
                continue;
            }

            writeBlock();
        }

        done.store (true);
    });

    std::thread resetter ([&]
    {
        while (! done.load())
        {
            fifo.markStale();
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    });

    std::vector<float> left (4096), right (4096);
    float last = -1.0f;
    juce::uint64 framesRead = 0;
    bool ordered = true, paired = true, staleGone = true, fitted = true;
    int round = 0;
    float mustExceed = -1.0f;

    auto takeSome = [&] (int maxFrames)
    {
        const int n = fifo.read (left.data(), right.data(), maxFrames);

        for (int i = 0; i < n; ++i)
        {
            ordered = ordered && left[(size_t) i] > last;
            paired = paired && right[(size_t) i] == -left[(size_t) i];
            last = left[(size_t) i];
        }

        if (n > 0)
            staleGone = staleGone && left[0] > mustExceed;

        framesRead += (juce::uint64) n;
        return n;
    };

    while (! primed.load())
        std::this_thread::yield();

    while (! done.load())
    {
        fitted = fitted && fifo.getNumReady() <= bufferFrames - 1;

        switch (++round % 8)
        {
            case 3:
                fifo.skip (700);
                break;

            case 6:
            {
                // Everything waiting now, and what came before, may not be read after this.
                const auto waiting = fifo.getNumReady();
                mustExceed = juce::jmax (last, mustExceed) + (float) waiting - 1.0f;
                fifo.markStale();
                break;
            }

            default:
                takeSome (1 + (round * 613) % 4096);
                break;
        }

        std::this_thread::yield();
    }

    writer.join();
    resetter.join();

    while (takeSome (4096) > 0) {}

    EXPECT_TRUE (ordered);
    EXPECT_TRUE (paired);
    EXPECT_TRUE (staleGone);
    EXPECT_TRUE (fitted);
    EXPECT_GT (framesRead, 0u);
    EXPECT_GT (last, (float) bufferFrames);   // the ring wrapped under the reader
    // The count is kept by the writer alone, so stale marks and reads beside it cannot skew it.
    EXPECT_GE (offered - accepted, primingFrames - (bufferFrames - 1));
    EXPECT_EQ (fifo.getNumDropped(), offered - accepted);
}
