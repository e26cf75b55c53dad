#include "AudioTestHelpers.h"
#include "audio/LoudnessMeter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using lumbrix::test::sine;

namespace
{
    /** Feeds a stereo tone in blocks of a fixed size and keeps the frame count. */
    struct ToneFeeder
    {
        ToneFeeder (LoudnessMeter& m, double amplitude, double rate = 48000.0, double frequency = 1000.0)
            : meter (m), amp (amplitude), sampleRate (rate), freq (frequency) {}

        void feed (int blockSize, int numBlocks = 1, bool stereo = true)
        {
            left.resize ((size_t) blockSize);
            for (int b = 0; b < numBlocks; ++b)
            {
                for (int i = 0; i < blockSize; ++i)
                    left[(size_t) i] = sine (amp, freq, sampleRate, frames + i);
                meter.addSamples (left.data(), stereo ? left.data() : nullptr, blockSize);
                frames += blockSize;
            }
        }

        LoudnessMeter& meter;
        double amp, sampleRate, freq;
        juce::int64 frames = 0;
        std::vector<float> left;
    };

    std::unique_ptr<LoudnessMeter> makeMeter (double rate = 48000.0)
    {
        auto meter = std::make_unique<LoudnessMeter>();
        meter->prepare (rate);
        meter->setSuspended (false);
        return meter;
    }
}

TEST (LoudnessMeter, FirstReadingsAfter400msAnd3s)
{
    // Rates of 0 and 1 are measured as 48 kHz: the same frame counts apply.
    for (double rate : { 48000.0, 0.0, 1.0 })
    {
        auto meter = makeMeter (rate);
        ToneFeeder tone (*meter, 0.1, 48000.0);

        tone.feed (4800, 3);   // 14400 frames
        EXPECT_EQ (meter->getMomentaryLoudness(), -100.0f) << rate;
        EXPECT_EQ (meter->getIntegratedLoudness(), -100.0f) << rate;

        tone.feed (4800);      // 19200
        EXPECT_NEAR (meter->getMomentaryLoudness(), -20.0f, 0.1f) << rate;
        EXPECT_NEAR (meter->getIntegratedLoudness(), -20.0f, 0.1f) << rate;
        EXPECT_EQ (meter->getShortTermLoudness(), -100.0f) << rate;

        tone.feed (4800, 25);  // 139200
        EXPECT_EQ (meter->getShortTermLoudness(), -100.0f) << rate;

        tone.feed (4800);      // 144000
        EXPECT_NEAR (meter->getShortTermLoudness(), -20.0f, 0.1f) << rate;
    }
}

TEST (LoudnessMeter, StereoSineAtMinus23ReadsMinus23Lufs)
{
    auto meter = makeMeter();
    ToneFeeder tone (*meter, std::pow (10.0, -23.0 / 20.0));

    // Block sizes the device may use, and one larger than the interleave chunk.
    tone.feed (512, 300);
    tone.feed (20000, 10);
    tone.feed (441, 500);

    EXPECT_NEAR (meter->getIntegratedLoudness(), -23.0f, 0.1f);
    EXPECT_NEAR (meter->getShortTermLoudness(), -23.0f, 0.1f);
    EXPECT_NEAR (meter->getMomentaryLoudness(), -23.0f, 0.1f);
}

TEST (LoudnessMeter, MonoModeFeedsSilenceOnTheRight)
{
    // Mono at -20 dBFS reads -23 LUFS (one channel); the same tone as stereo reads -20.
    struct Case { unsigned int channels; bool passRight; float lufs; };
    const Case cases[] = { { 1, true, -23.0f }, { 0, true, -23.0f }, { 2, false, -23.0f }, { 2, true, -20.0f } };

    for (const auto& c : cases)
    {
        auto meter = makeMeter();
        meter->setChannelMode (c.channels);
        ToneFeeder tone (*meter, 0.1, 48000.0, 997.0);
        tone.feed (4800, 20, c.passRight);
        EXPECT_NEAR (meter->getIntegratedLoudness(), c.lufs, 0.1f) << c.channels << " " << c.passRight;
    }
}

TEST (LoudnessMeter, SilenceAndSuspensionGiveNoReading)
{
    auto meter = makeMeter();
    ToneFeeder silence (*meter, 0.0);
    silence.feed (4800, 50);
    EXPECT_EQ (meter->getMomentaryLoudness(), -100.0f);
    EXPECT_EQ (meter->getShortTermLoudness(), -100.0f);
    EXPECT_EQ (meter->getIntegratedLoudness(), -100.0f);

    auto suspended = makeMeter();
    suspended->setSuspended (true);
    ToneFeeder tone (*suspended, 0.5);
    tone.feed (4800, 50);
    EXPECT_EQ (suspended->getMomentaryLoudness(), -100.0f);

    suspended->setSuspended (false);
    tone.feed (4800, 4);   // the measurement only starts now
    EXPECT_GT (suspended->getMomentaryLoudness(), -10.0f);

    suspended->release();   // no state: silent, and feeding is harmless
    tone.feed (4800, 10);
    EXPECT_GT (suspended->getMomentaryLoudness(), -10.0f);
    suspended->prepare (48000.0);
    EXPECT_EQ (suspended->getMomentaryLoudness(), -100.0f);
}

TEST (LoudnessMeter, RefreshesEvery4800FramesCarryingTheRemainder)
{
    // A tone that grows every block changes the momentary reading at every refresh, so the blocks
    // where it changes are the refresh blocks: with 512 frames the 10th, 19th, 29th... (5120 frames
    // and then the carried remainder), the first reading at the 38th (19456 >= 19200 frames).
    auto meter = makeMeter();
    std::vector<int> changedAt;
    std::vector<float> block (512);
    float last = meter->getMomentaryLoudness();

    for (int b = 1; b <= 100; ++b)
    {
        for (int i = 0; i < 512; ++i)
            block[(size_t) i] = sine (0.01 * b, 1000.0, 48000.0, (b - 1) * 512 + i);
        meter->addSamples (block.data(), block.data(), 512);

        if (meter->getMomentaryLoudness() != last)
            changedAt.push_back (b);
        last = meter->getMomentaryLoudness();
    }

    EXPECT_EQ (changedAt, (std::vector<int> { 38, 47, 57, 66, 75, 85, 94 }));
}

namespace
{
    /** Holds the meter's next call into libebur128, which it makes with its mutex held, until the
        test releases it: the audio thread then provably sits inside its block. The audio tests are
        linked with the library's add_frames_float wrapped (tests/CMakeLists.txt). */
    struct LibraryCallGate
    {
        void arm()       { released.store (false); entered.store (false); armed.store (true); }
        void release()   { armed.store (false); released.store (true); }

        std::atomic<bool> armed { false }, entered { false }, released { true };
    };

    LibraryCallGate libraryGate;

    /** True while the thread sleeps in the kernel, as one blocked on a mutex does. Read with plain
        read(): a thread that ends meanwhile makes the read fail, which a std::ifstream throws on. */
    bool isSleeping (long threadId)
    {
        const auto path = "/proc/self/task/" + std::to_string (threadId) + "/stat";
        const int descriptor = ::open (path.c_str(), O_RDONLY);

        if (descriptor < 0)
            return false;

        char text[512];
        const auto length = ::read (descriptor, text, sizeof (text) - 1);
        ::close (descriptor);

        if (length <= 0)
            return false;

        // The state follows the thread's name, which is in parentheses and may contain any of them.
        const std::string stat (text, (size_t) length);
        const auto nameEnd = stat.rfind (')');
        return nameEnd != std::string::npos && nameEnd + 2 < stat.size() && stat[nameEnd + 2] == 'S';
    }

    template <typename Condition>
    bool waitFor (Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds (10))
    {
        const auto end = std::chrono::steady_clock::now() + timeout;

        while (! condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;

            std::this_thread::yield();
        }

        return true;
    }
}

extern "C" int __real_ebur128_add_frames_float (ebur128_state* state, const float* source, size_t frames);

extern "C" int __wrap_ebur128_add_frames_float (ebur128_state* state, const float* source, size_t frames)
{
    if (libraryGate.armed.exchange (false))
    {
        libraryGate.entered.store (true);
        waitFor ([] { return libraryGate.released.load(); });
    }

    return __real_ebur128_add_frames_float (state, source, frames);
}

TEST (LoudnessMeter, ResetWhileTheAudioThreadFeedsDropsThePreviousTrack)
{
    // The audio thread is inside a block of a loud track when the deck resets for the next, quiet
    // track. The reset must wait for that block and start over; a reset that gave up on the busy
    // mutex would keep the loud track, which then gates the quiet one out of the reading.
    auto meter = makeMeter();
    constexpr int loudFrames = 48000;
    std::vector<float> loud ((size_t) loudFrames), soft (480);
    for (int i = 0; i < loudFrames; ++i)
        loud[(size_t) i] = sine (0.5, 1000.0, 48000.0, i % 480);
    for (int i = 0; i < 480; ++i)
        soft[(size_t) i] = sine (0.01, 1000.0, 48000.0, i);

    std::atomic<bool> resetReturned { false }, resetDone { false };
    std::atomic<long> resetterId { 0 };

    libraryGate.arm();
    std::thread audio ([&]
    {
        meter->addSamples (loud.data(), loud.data(), loudFrames);   // held inside by the gate

        while (! resetDone.load())
            meter->addSamples (soft.data(), soft.data(), 480);
        for (int b = 0; b < 300; ++b)   // 3 s of the quiet track after the reset
            meter->addSamples (soft.data(), soft.data(), 480);
    });

    const bool blockEntered = waitFor ([] { return libraryGate.entered.load(); });
    std::thread resetter ([&]
    {
        resetterId.store ((long) ::syscall (SYS_gettid));
        meter->reset();
        resetReturned.store (true);
    });

    // The block is held until the reset has run as far as it can: returned, or asleep on the mutex.
    const bool resetRan = waitFor ([&]
    {
        return resetReturned.load() || (resetterId.load() != 0 && isSleeping (resetterId.load()));
    });
    const bool returnedDuringTheBlock = resetReturned.load();

    libraryGate.release();
    resetter.join();
    resetDone.store (true);
    audio.join();

    ASSERT_TRUE (blockEntered) << "the audio thread's block never reached the library";
    ASSERT_TRUE (resetRan);
    EXPECT_FALSE (returnedDuringTheBlock) << "the reset returned while the audio thread was inside its block";
    EXPECT_NEAR (meter->getIntegratedLoudness(), -40.0f, 0.2f);
}
