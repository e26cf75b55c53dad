#include "audio/WasapiLoopbackCapture.h"
#include "common/MessagePump.h"
#include "common/PulseTestServer.h"
#include "common/RequiredServices.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <cstdlib>
#include <vector>

using lumbrix::test::PulseTestServer;
using lumbrix::test::pumpUntil;

namespace
{
    double nowMs()
    {
        return juce::Time::getMillisecondCounterHiRes();
    }

    /** What the test, as the one reader, took out of the capture FIFO. */
    struct Captured
    {
        std::vector<float> left, right;

        float peak (const std::vector<float>& samples) const
        {
            float result = 0.0f;

            for (auto s : samples)
                result = juce::jmax (result, std::abs (s));

            return result;
        }
    };

    /** Reads the FIFO every 5 ms until done (Captured) holds or the time runs out. */
    template <typename Condition>
    Captured readFifo (WasapiLoopbackCapture& capture, int milliseconds, Condition done)
    {
        Captured result;
        std::vector<float> left (8192), right (8192);
        const auto end = nowMs() + milliseconds;

        while (nowMs() < end && ! done (result))
        {
            const auto n = capture.read (left.data(), right.data(), (int) left.size());
            result.left.insert (result.left.end(), left.begin(), left.begin() + n);
            result.right.insert (result.right.end(), right.begin(), right.begin() + n);

            if (n == 0)
                juce::Thread::sleep (5);
        }

        return result;
    }

    float decibels (float gain)
    {
        return juce::Decibels::gainToDecibels (gain, -300.0f);
    }

    /** A Unix socket that accepts connections and never says a word: a stuck sound server. */
    struct SilentServerSocket
    {
        SilentServerSocket()
        {
            path = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("lumbrix-silent-" + juce::String ((int) getpid()) + ".sock");
            removeSocketFile();

            descriptor = ::socket (AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            path.getFullPathName().copyToUTF8 (address.sun_path, sizeof (address.sun_path));
            listening = descriptor >= 0
                     && ::bind (descriptor, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0
                     && ::listen (descriptor, 8) == 0;
        }

        ~SilentServerSocket()
        {
            if (descriptor >= 0)
                ::close (descriptor);

            removeSocketFile();
        }

        // Not File::deleteFile: JUCE takes a socket's mode bits for a directory's and tries rmdir.
        void removeSocketFile() const
        {
            ::unlink (path.getFullPathName().toRawUTF8());
        }

        juce::File path;
        int descriptor = -1;
        bool listening = false;
    };
}

//==============================================================================
TEST (WasapiLoopbackCapture, CapturesTheDefaultOutputOfTheSharedServer)
{
    const auto* sinkVariable = std::getenv ("LUMBRIX_TEST_SINK");

    if (sinkVariable == nullptr || *sinkVariable == 0)
        LUMBRIX_SKIP_WITHOUT_SERVICE ("no test sink (scripts/test names it)");

    const juce::String sink (sinkVariable);

    juce::ChildProcess pactl;
    ASSERT_TRUE (pactl.start ("pactl list short sinks"));
    double sinkRate = 0.0;

    for (const auto& line : juce::StringArray::fromLines (pactl.readAllProcessOutput()))
    {
        auto fields = juce::StringArray::fromTokens (line, "\t", "");

        if (fields.size() >= 4 && fields[1] == sink)
            sinkRate = fields[3].fromLastOccurrenceOf (" ", false, false).getDoubleValue();
    }

    ASSERT_GT (sinkRate, 0.0) << "the sink " << sink << " is not listed";

    WasapiLoopbackCapture capture;
    ASSERT_TRUE (capture.startAndWait (1000)) << capture.getLastError();
    EXPECT_TRUE (capture.isCapturing());
    EXPECT_EQ (capture.getDeviceId(), sink);
    EXPECT_EQ (capture.getSampleRate(), sinkRate);
    EXPECT_GE (capture.getNumChannels(), 1);
    EXPECT_TRUE (capture.getLastError().isEmpty());
    EXPECT_FALSE (capture.hasDefaultDeviceChanged());

    const auto before = nowMs();
    capture.stop();
    EXPECT_LT (nowMs() - before, 2000.0);
    EXPECT_FALSE (capture.isCapturing());
    EXPECT_FALSE (capture.isThreadRunning());
    EXPECT_TRUE (capture.getDeviceId().isEmpty());
}

//==============================================================================
struct ToneCase
{
    PulseTestServer::Sink sink;
    juce::Array<float> amplitudes;   // one per sink channel
};

void PrintTo (const ToneCase& c, std::ostream* out)
{
    *out << c.sink.format << " " << c.sink.rate << " Hz " << c.sink.channels << " ch";
}

class WasapiLoopbackCaptureTone : public ::testing::TestWithParam<ToneCase> {};

TEST_P (WasapiLoopbackCaptureTone, ATonePlayedIntoTheSinkArrivesAtItsLevel)
{
    const auto& param = GetParam();
    PulseTestServer server (param.sink);
    ASSERT_TRUE (server.isRunning()) << server.getStartError();

    WasapiLoopbackCapture capture (server.getAddress());
    ASSERT_TRUE (capture.startAndWait (1000)) << capture.getLastError();
    EXPECT_EQ (capture.getSampleRate(), (double) param.sink.rate);
    EXPECT_EQ (capture.getNumChannels(), param.sink.channels);
    EXPECT_EQ (capture.getDeviceId(), param.sink.name);

    // Nothing plays yet: the monitor gives silence or nothing, and the capture keeps running.
    server.wakeSink (param.sink.name);
    const auto quiet = readFifo (capture, 300, [] (const Captured&) { return false; });
    EXPECT_EQ (quiet.peak (quiet.left) + quiet.peak (quiet.right), 0.0f);
    EXPECT_TRUE (capture.isCapturing());

    juce::TemporaryFile toneFile (".raw");
    lumbrix::test::writeRawTone (toneFile.getFile(), param.sink.rate, param.amplitudes, 1000.0, 1.0);
    auto player = server.play (toneFile.getFile(), param.sink.rate, param.sink.channels, param.sink.name);
    ASSERT_NE (player, nullptr);
    server.wakeSink (param.sink.name);

    // Half a second of tone, after its first sample arrived.
    const auto wanted = (size_t) param.sink.rate / 2;
    const auto tone = readFifo (capture, 4000, [wanted] (const Captured& c)
    {
        for (size_t i = 0; i < c.left.size(); ++i)
            if (c.left[i] != 0.0f)
                return c.left.size() - i >= wanted;

        return false;
    });

    player->waitForProcessToFinish (3000);
    ASSERT_EQ (tone.left.size(), tone.right.size());

    const auto expectedLeft = param.amplitudes[0];
    const auto expectedRight = param.amplitudes[param.amplitudes.size() > 1 ? 1 : 0];
    EXPECT_NEAR (decibels (tone.peak (tone.left)), decibels (expectedLeft), 0.1);
    EXPECT_NEAR (decibels (tone.peak (tone.right)), decibels (expectedRight), 0.1);

    if (param.sink.channels == 1)
    {
        EXPECT_EQ (tone.left, tone.right);
    }

    EXPECT_TRUE (capture.isCapturing());
    EXPECT_TRUE (capture.getLastError().isEmpty());
}

INSTANTIATE_TEST_SUITE_P (SinkFormats, WasapiLoopbackCaptureTone, ::testing::Values (
    ToneCase { { "float_stereo", "float32le", 48000, 2 }, { 0.5f, 0.25f } },
    ToneCase { { "s16_mono", "s16le", 44100, 1 }, { 0.5f } },
    ToneCase { { "s24_stereo", "s24le", 96000, 2 }, { 0.25f, 0.7f } }),
    [] (const ::testing::TestParamInfo<ToneCase>& info) { return info.param.sink.name.toStdString(); });

//==============================================================================
TEST (WasapiLoopbackCapture, ABurstStartedWhileCapturingArrivesAsTheServersOwnRecorderGetsIt)
{
    // Frame i of the burst holds (i + 1) / 65536 on the left and its negative on the right, exact in
    // float, so the first frame that arrives names itself and any frame lost or repeated shows.
    //
    // A new stream starts by rendering silence until its data is in, then has the sink rewind and
    // render that span again with the data. A monitor recorded at low latency has already handed
    // the silent span out by then, so the server never sends the stream's first few milliseconds
    // (at most one sink block) to any recorder at such a latency: parec at the same 10 ms misses the
    // very same frames. The capture must get everything the server sends: no frame parec gets, and
    // from there on every frame exactly once, in order.
    constexpr int rate = 48000, burstFrames = 24000, sinkBlock = rate / 100;
    PulseTestServer server ({ "onset", "float32le", rate, 2 });
    ASSERT_TRUE (server.isRunning()) << server.getStartError();

    WasapiLoopbackCapture capture (server.getAddress());
    ASSERT_TRUE (capture.startAndWait (1000)) << capture.getLastError();
    server.wakeSink ("onset");
    ASSERT_TRUE (pumpUntil ([&] { return capture.getNumReady() > 0; }, 3000));

    juce::TemporaryFile recorded (".raw");
    auto recorder = server.record (recorded.getFile(), rate, 2, "onset.monitor", 10);
    ASSERT_NE (recorder, nullptr);
    ASSERT_TRUE (pumpUntil ([&]
    {
        juce::String outputs;
        return server.pactl ({ "list", "short", "source-outputs" }, &outputs)
            && juce::StringArray::fromLines (outputs.trim()).size() == 2;
    }, 3000));

    readFifo (capture, 300, [] (const Captured&) { return false; });

    std::vector<float> burst ((size_t) burstFrames * 2);

    for (int i = 0; i < burstFrames; ++i)
    {
        burst[(size_t) i * 2] = (float) (i + 1) / 65536.0f;
        burst[(size_t) i * 2 + 1] = -(float) (i + 1) / 65536.0f;
    }

    juce::TemporaryFile burstFile (".raw");
    ASSERT_TRUE (burstFile.getFile().replaceWithData (burst.data(), burst.size() * sizeof (float)));
    auto player = server.play (burstFile.getFile(), rate, 2, "onset");
    ASSERT_NE (player, nullptr);

    const auto lastValue = (float) burstFrames / 65536.0f;
    const auto got = readFifo (capture, 5000, [lastValue] (const Captured& c)
    {
        return std::find (c.left.begin(), c.left.end(), lastValue) != c.left.end();
    });
    player->waitForProcessToFinish (3000);

    // parec writes what it receives as it comes: stop it once the burst's last frame is in its file.
    auto recordedLastFrame = [&]
    {
        juce::MemoryBlock data;

        if (! recorded.getFile().loadFileAsData (data))
            return false;

        const auto* begin = static_cast<const float*> (data.getData());
        const auto* end = begin + data.getSize() / sizeof (float);
        return std::find (begin, end, lastValue) != end;
    };
    EXPECT_TRUE (pumpUntil (recordedLastFrame, 3000));
    recorder->kill();
    recorder->waitForProcessToFinish (2000);

    // The burst frame each recording starts with, and how many frames follow it exactly.
    struct Onset { int firstFrame = -1, exactFrames = 0; };

    auto findOnset = [] (const float* left, const float* right, size_t numFrames, size_t stride)
    {
        Onset onset;
        size_t i = 0;

        while (i < numFrames && left[i * stride] == 0.0f)
            ++i;

        if (i == numFrames)
            return onset;

        onset.firstFrame = (int) std::lround (left[i * stride] * 65536.0f) - 1;

        for (int frame = onset.firstFrame; frame < burstFrames && i < numFrames; ++frame, ++i)
        {
            const auto expected = (float) (frame + 1) / 65536.0f;
            onset.exactFrames += (left[i * stride] == expected && right[i * stride] == -expected) ? 1 : 0;
        }

        return onset;
    };

    const auto ours = findOnset (got.left.data(), got.right.data(), got.left.size(), 1);
    juce::MemoryBlock parecData;
    ASSERT_TRUE (recorded.getFile().loadFileAsData (parecData));
    const auto* interleaved = static_cast<const float*> (parecData.getData());
    const auto parec = findOnset (interleaved, interleaved + 1, parecData.getSize() / (2 * sizeof (float)), 2);

    ASSERT_GE (parec.firstFrame, 0) << "parec recorded nothing of the burst";
    ASSERT_GE (ours.firstFrame, 0) << "nothing of the burst arrived";
    EXPECT_LE (ours.firstFrame, parec.firstFrame) << "the capture lost frames the server sent";
    EXPECT_LE (parec.firstFrame, sinkBlock);
    EXPECT_EQ (ours.exactFrames, burstFrames - ours.firstFrame) << "from frame " << ours.firstFrame;
    EXPECT_EQ (parec.exactFrames, burstFrames - parec.firstFrame) << "parec from frame " << parec.firstFrame;
}

//==============================================================================
TEST (WasapiLoopbackCapture, FollowsTheDefaultOutputAndEmptiesOldFramesOnRestart)
{
    PulseTestServer server ({ "first", "float32le", 48000, 2 });
    ASSERT_TRUE (server.isRunning()) << server.getStartError();

    WasapiLoopbackCapture capture (server.getAddress());
    ASSERT_TRUE (capture.startAndWait (1000)) << capture.getLastError();
    EXPECT_EQ (capture.getDeviceId(), "first");

    server.wakeSink ("first");
    ASSERT_TRUE (pumpUntil ([&] { return capture.getNumReady() > 0; }, 3000));

    // Capturing the current default already: no restart, and the queued frames stay.
    const auto ready = capture.getNumReady();
    auto before = nowMs();
    EXPECT_TRUE (capture.startAndWait (1000));
    EXPECT_LT (nowMs() - before, 50.0);
    EXPECT_GE (capture.getNumReady(), ready);
    EXPECT_FALSE (capture.hasDefaultDeviceChanged());

    ASSERT_TRUE (server.addSink ({ "second", "s16le", 44100, 1 }));
    ASSERT_TRUE (server.pactl ({ "set-default-sink", "second" }));

    ASSERT_TRUE (pumpUntil ([&] { return capture.hasDefaultDeviceChanged(); }, 2000));
    EXPECT_EQ (capture.getDeviceId(), "first");
    lumbrix::test::pumpMessages (200);   // nothing may clear it: the flag holds until the restart
    EXPECT_TRUE (capture.hasDefaultDeviceChanged());
    EXPECT_TRUE (capture.isCapturing());

    // The restart captures the new default.
    ASSERT_TRUE (capture.startAndWait (1000)) << capture.getLastError();
    EXPECT_EQ (capture.getDeviceId(), "second");
    EXPECT_EQ (capture.getSampleRate(), 44100.0);
    EXPECT_EQ (capture.getNumChannels(), 1);
    EXPECT_FALSE (capture.hasDefaultDeviceChanged());

    // Back to the first: changed again.
    ASSERT_TRUE (server.pactl ({ "set-default-sink", "first" }));
    EXPECT_TRUE (pumpUntil ([&] { return capture.hasDefaultDeviceChanged(); }, 2000));
}

TEST (WasapiLoopbackCapture, FlushOnRestartDropsOnlyTheOldFrames)
{
    PulseTestServer server;
    ASSERT_TRUE (server.isRunning()) << server.getStartError();

    WasapiLoopbackCapture capture (server.getAddress());
    ASSERT_TRUE (capture.startAndWait (1000)) << capture.getLastError();

    juce::TemporaryFile toneFile (".raw");
    lumbrix::test::writeRawTone (toneFile.getFile(), 48000, { 0.5f, 0.5f }, 1000.0, 10.0);
    auto player = server.play (toneFile.getFile(), 48000, 2, "lumbrix_private");
    ASSERT_NE (player, nullptr);
    server.wakeSink ("lumbrix_private");

    // Let tone frames queue up unread, then stop the tone and restart the capture.
    ASSERT_TRUE (pumpUntil ([&] { return capture.getNumReady() > 4800; }, 4000));
    capture.stop();
    ASSERT_GT (capture.getNumReady(), 4800);
    player->kill();
    player->waitForProcessToFinish (2000);

    ASSERT_TRUE (capture.start());
    ASSERT_TRUE (pumpUntil ([&] { return capture.isCapturing(); }, 2000)) << capture.getLastError();
    server.wakeSink ("lumbrix_private");

    // Only the silence after the restart arrives.
    const auto after = readFifo (capture, 400, [] (const Captured&) { return false; });
    EXPECT_EQ (after.peak (after.left), 0.0f);
    EXPECT_EQ (after.peak (after.right), 0.0f);
}

TEST (WasapiLoopbackCapture, RestartsWhileTheAudioThreadKeepsReading)
{
    PulseTestServer server;
    ASSERT_TRUE (server.isRunning()) << server.getStartError();

    juce::TemporaryFile toneFile (".raw");
    lumbrix::test::writeRawTone (toneFile.getFile(), 48000, { 0.5f, 0.5f }, 1000.0, 10.0);
    auto player = server.play (toneFile.getFile(), 48000, 2, "lumbrix_private");
    ASSERT_NE (player, nullptr);
    server.wakeSink ("lumbrix_private");

    WasapiLoopbackCapture capture (server.getAddress());
    std::atomic<bool> reading { true };
    std::atomic<int> framesRead { 0 };

    // Reads and skips as the router does, while the message thread restarts the capture.
    std::thread audioThread ([&]
    {
        std::vector<float> left (512), right (512);

        for (int block = 0; reading; ++block)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (2));

            if (! capture.isCapturing() || capture.getSampleRate() != 48000.0 || capture.getNumChannels() != 2)
                continue;

            framesRead += (block % 2 == 0) ? capture.read (left.data(), right.data(), (int) left.size())
                                           : capture.skip (capture.getNumReady());
        }
    });

    for (int restart = 0; restart < 4; ++restart)
    {
        EXPECT_TRUE (capture.startAndWait (1000)) << capture.getLastError();
        const auto before = framesRead.load();
        EXPECT_TRUE (pumpUntil ([&] { return framesRead.load() > before; }, 3000)) << "restart " << restart;
        capture.stop();
    }

    reading = false;
    audioThread.join();
}

//==============================================================================
TEST (WasapiLoopbackCapture, FifoKeepsFramesInOrderHolds262143AndDropsTheRest)
{
    // At 384 kHz the FIFO fills in under a second.
    PulseTestServer server ({ "fast", "float32le", 384000, 2 });
    ASSERT_TRUE (server.isRunning()) << server.getStartError();

    juce::TemporaryFile toneFile (".raw");
    lumbrix::test::writeRawTone (toneFile.getFile(), 384000, { 0.5f, 0.25f }, 997.0, 8.0);
    auto player = server.play (toneFile.getFile(), 384000, 2, "fast", 200);
    ASSERT_NE (player, nullptr);
    server.wakeSink ("fast");
    juce::Thread::sleep (200);

    WasapiLoopbackCapture capture (server.getAddress());
    ASSERT_TRUE (capture.startAndWait (1000)) << capture.getLastError();
    constexpr int capacity = WasapiLoopbackCapture::fifoFrames - 1;

    // Move the reader on, then let the writer wrap round the end of the buffer without ever filling it.
    ASSERT_TRUE (pumpUntil ([&] { return capture.getNumReady() >= 100000; }, 5000));
    EXPECT_EQ (capture.skip (100000), 100000);
    ASSERT_TRUE (pumpUntil ([&] { return capture.getNumReady() >= 180000; }, 5000));
    capture.stop();

    const auto queued = capture.getNumReady();
    ASSERT_LT (queued, capacity) << "the FIFO overflowed";
    EXPECT_EQ (capture.getFramesDropped(), 0u);

    std::vector<float> left ((size_t) capacity + 100), right ((size_t) capacity + 100);
    EXPECT_EQ (capture.read (left.data(), right.data(), (int) left.size()), queued);
    EXPECT_EQ (capture.getNumReady(), 0);

    // The read began at frame 100000 of the buffer, so its second piece starts at 262144 - 100000.
    // A sine obeys x[n+1] + x[n-1] = 2 cos(w) x[n]; pieces out of order or misplaced break it there.
    const auto k = 2.0 * std::cos (juce::MathConstants<double>::twoPi * 997.0 / 384000.0);
    const auto seam = WasapiLoopbackCapture::fifoFrames - 100000;
    ASSERT_GT (queued, seam + 2000);
    double worst = 0.0;

    for (int n = seam - 2000; n < seam + 2000; ++n)
    {
        worst = juce::jmax (worst, std::abs (left[(size_t) n + 1] + left[(size_t) n - 1] - k * left[(size_t) n]));
        worst = juce::jmax (worst, std::abs (right[(size_t) n + 1] + right[(size_t) n - 1] - k * right[(size_t) n]));
    }

    EXPECT_LT (worst, 1.0e-4);
    EXPECT_NEAR (Captured().peak (left), 0.5f, 0.001f);
    EXPECT_NEAR (Captured().peak (right), 0.25f, 0.001f);

    // Unread, the FIFO stops at 262143 frames: the writer drops what arrives and never moves the reader.
    ASSERT_TRUE (capture.startAndWait (1000)) << capture.getLastError();
    ASSERT_TRUE (pumpUntil ([&] { return capture.getNumReady() == capacity; }, 5000)) << capture.getNumReady();
    const auto droppedWhenFull = capture.getFramesDropped();
    lumbrix::test::pumpMessages (200);   // nothing may move: packets keep arriving and must all be dropped
    EXPECT_EQ (capture.getNumReady(), capacity);
    capture.stop();
    // 200 ms of 384 kHz arrive with no room, and the writer counts them (one poll's worth either way).
    EXPECT_GE (capture.getFramesDropped() - droppedWhenFull, (juce::uint64) (0.15 * 384000))
        << capture.getFramesDropped() << " in all";
    player->kill();

    EXPECT_EQ (capture.read (nullptr, right.data(), 10), 0);
    EXPECT_EQ (capture.read (left.data(), nullptr, 10), 0);
    EXPECT_EQ (capture.read (left.data(), right.data(), 0), 0);
    EXPECT_EQ (capture.read (left.data(), right.data(), -4), 0);
    EXPECT_EQ (capture.skip (0), 0);
    EXPECT_EQ (capture.skip (-4), 0);
    EXPECT_EQ (capture.getNumReady(), capacity);

    EXPECT_EQ (capture.skip (200000), 200000);
    EXPECT_EQ (capture.read (left.data(), right.data(), 100000), capacity - 200000);
    EXPECT_EQ (capture.getNumReady(), 0);
    EXPECT_EQ (capture.read (left.data(), right.data(), 10), 0);
    EXPECT_EQ (capture.skip (10), 0);
}

//==============================================================================
TEST (WasapiLoopbackCapture, KillingTheServerEndsTheCaptureWithAnError)
{
    PulseTestServer server;
    ASSERT_TRUE (server.isRunning()) << server.getStartError();

    WasapiLoopbackCapture capture (server.getAddress());
    ASSERT_TRUE (capture.startAndWait (1000)) << capture.getLastError();

    server.kill();
    ASSERT_TRUE (pumpUntil ([&] { return ! capture.isCapturing(); }, 2000));
    EXPECT_EQ (capture.getLastError(), "Loopback capture was interrupted.");
    EXPECT_TRUE (pumpUntil ([&] { return ! capture.isThreadRunning(); }, 1000));
    EXPECT_FALSE (capture.hasDefaultDeviceChanged());
    EXPECT_TRUE (capture.getDeviceId().isEmpty());

    const auto before = nowMs();
    capture.stop();
    EXPECT_LT (nowMs() - before, 2000.0);

    // A restart with no server fails with the reason and returns well before its time-out.
    EXPECT_FALSE (capture.startAndWait (1000));
    EXPECT_EQ (capture.getLastError(), "System audio initialization failed.");
    EXPECT_FALSE (capture.isCapturing());
}

TEST (WasapiLoopbackCapture, NoServerFailsAtOnceWithTheReason)
{
    WasapiLoopbackCapture capture ("unix:/nonexistent/lumbrix/native");

    const auto before = nowMs();
    EXPECT_FALSE (capture.startAndWait (1000));
    EXPECT_LT (nowMs() - before, 900.0);
    EXPECT_EQ (capture.getLastError(), "System audio initialization failed.");
    EXPECT_FALSE (capture.isCapturing());
    EXPECT_EQ (capture.getSampleRate(), 0.0);
    EXPECT_EQ (capture.getNumReady(), 0);
    EXPECT_FALSE (capture.hasDefaultDeviceChanged());
}

TEST (WasapiLoopbackCapture, AServerThatNeverAnswersTimesOutWithoutHanging)
{
    SilentServerSocket silent;
    ASSERT_TRUE (silent.listening);
    const auto address = "unix:" + silent.path.getFullPathName();

    {
        WasapiLoopbackCapture capture (address);

        auto before = nowMs();
        EXPECT_FALSE (capture.startAndWait (300));
        EXPECT_LT (nowMs() - before, 800.0);
        EXPECT_EQ (capture.getLastError(), "Timed out while opening the system default output for Loopback capture.");
        EXPECT_FALSE (capture.isCapturing());

        // The connection attempt gives up on its own...
        ASSERT_TRUE (pumpUntil ([&] { return ! capture.isThreadRunning(); }, 4000));
        EXPECT_EQ (capture.getLastError(), "System audio initialization failed.");
    }

    // ...and a stop in the middle of it is not held up.
    WasapiLoopbackCapture capture (address);
    ASSERT_TRUE (capture.start());
    juce::Thread::sleep (100);
    const auto before = nowMs();
    capture.stop();
    EXPECT_LT (nowMs() - before, 500.0);
    EXPECT_FALSE (capture.isThreadRunning());
    EXPECT_TRUE (capture.getLastError().isEmpty());
}

TEST (WasapiLoopbackCapture, RejectsADefaultOutputInAFormatOutsideTheTable)
{
    for (const auto* format : { "alaw", "s16be" })
    {
        SCOPED_TRACE (format);
        PulseTestServer server ({ "odd", format, 48000, 2 });
        ASSERT_TRUE (server.isRunning()) << server.getStartError();

        // PipeWire's null sinks are float32le whatever was asked: the case exists only on PulseAudio.
        // (pactl spells a-law "aLaw" in its lists.)
        const auto reported = server.getSinkFormat ("odd");
        const auto asAsked = reported.equalsIgnoreCase (format);

        if (server.getSoundServer() == lumbrix::test::SoundServer::pipeWire && ! asAsked)
            GTEST_SKIP() << "PipeWire reports the null sink asked for " << format << " as " << reported
                         << ": no default output outside the table can be made here; PulseAudio's run covers it";

        ASSERT_TRUE (asAsked) << "the sink asked for " << format << " reports " << reported;

        WasapiLoopbackCapture capture (server.getAddress());
        EXPECT_FALSE (capture.startAndWait (1000));
        EXPECT_EQ (capture.getLastError(), "The system default output uses an unsupported audio format.");
        EXPECT_FALSE (capture.isCapturing());
        EXPECT_EQ (capture.getDeviceId(), "");
    }
}
