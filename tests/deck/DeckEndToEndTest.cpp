#include "audio/WasapiLoopbackCapture.h"
#include "common/MessagePump.h"
#include "common/PulseTestServer.h"
#include "deck/DeckPlayRig.h"

#include <gtest/gtest.h>

#include <alsa/asoundlib.h>

#include <cstdlib>

using lumbrix::test::PulseTestServer;

namespace
{
    constexpr const char* sinkName = "deck_e2e";

    /** What the sink plays, read from its monitor: peak dBFS of each half-second window. */
    std::vector<float> recordSinkWindows (const PulseTestServer& server, double seconds)
    {
        juce::ChildProcess parec;
        const juce::StringArray command { "timeout", "-s", "INT", juce::String (seconds, 2),
                                          "parec", "-s", server.getAddress(), "-d", juce::String (sinkName) + ".monitor",
                                          "--raw", "--format=float32le", "--rate=48000", "--channels=2",
                                          "--latency-msec=20" };

        if (! parec.start (command, juce::ChildProcess::wantStdOut))
            return {};

        juce::MemoryOutputStream bytes;
        char chunk[65536];

        for (;;)
        {
            const int n = parec.readProcessOutput (chunk, sizeof (chunk));
            if (n <= 0)
                break;
            bytes.write (chunk, (size_t) n);
        }

        parec.waitForProcessToFinish (2000);
        const auto* samples = static_cast<const float*> (bytes.getData());
        const int frames = (int) (bytes.getDataSize() / (2 * sizeof (float)));
        constexpr int window = 24000;
        std::vector<float> peaks;

        // The first window holds the recording's own start.
        for (int start = window; start + window <= frames; start += window)
        {
            float peak = 0.0f;
            for (int i = start * 2; i < (start + window) * 2; ++i)
                peak = juce::jmax (peak, std::abs (samples[i]));
            peaks.push_back (juce::Decibels::gainToDecibels (peak, -200.0f));
        }

        return peaks;
    }

    float minOf (const std::vector<float>& v)   { return v.empty() ? 1000.0f : *std::min_element (v.begin(), v.end()); }
    float maxOf (const std::vector<float>& v)   { return v.empty() ? -1000.0f : *std::max_element (v.begin(), v.end()); }

    /** The server the sound server's clients and ALSA's pulse plugin use, for one test. ALSA decides
        once, when it reads its configuration, whether "default" goes to a running server, and keeps
        that for the process: the configuration is read again on each change here. */
    struct ScopedPulseServer
    {
        explicit ScopedPulseServer (const juce::String& address)
        {
            if (const char* old = std::getenv ("PULSE_SERVER"))
                previous = old;
            setenv ("PULSE_SERVER", address.toRawUTF8(), 1);
            snd_config_update_free_global();
        }

        ~ScopedPulseServer()
        {
            if (previous.isNotEmpty())
                setenv ("PULSE_SERVER", previous.toRawUTF8(), 1);
            else
                unsetenv ("PULSE_SERVER");
            snd_config_update_free_global();
        }

        juce::String previous;
    };
}

// The real deck on JUCE's ALSA device, which plays into a private null sink: the sink gets the
// file's tone at the listening gain, and in Loopback the deck meters the sink without playing it.
TEST (DeckEndToEnd, TheSinkGetsTheListeningLevelAndLoopbackPlaysNothingBack)
{
    PulseTestServer server ({ sinkName, "float32le", 48000, 2 });
    ASSERT_TRUE (server.isRunning());
    ScopedPulseServer pointAlsaAtIt (server.getAddress());

    lumbrix::test::DeckTestEnvironment env;
    auto environment = env.make();
    environment.makeAudioDeviceType = nullptr;   // JUCE's own types: ALSA "default" goes to the server
    const auto address = server.getAddress();
    environment.makeCapture = [address] { return std::make_unique<WasapiLoopbackCapture> (address); };
    MainComponent deck (environment);

    auto* device = deck.getAudioChain().getDeviceManager().getCurrentAudioDevice();
    ASSERT_NE (device, nullptr) << "no output device";
    EXPECT_TRUE (env.notifier->boxes.empty());
    server.wakeSink (sinkName);

    const auto tone = lumbrix::test::writeToneWav (env.folder.file ("tone.wav"), 30.0, 48000.0, -12.0);
    auto& playlist = deck.getPlaylist();
    {
        auto ticket = playlist.beginEdit();
        auto change = playlist.stageReplaceAll ({ tone }, ticket, {});
        ASSERT_TRUE (playlist.commit (change, ticket));
        ASSERT_TRUE (deck.playFromIndex (0, true, ticket));
        playlist.releaseEditTicket (ticket);
    }

    lumbrix::test::pumpMessages (300);
    EXPECT_NEAR (deck.getAudioChain().getDeviceSampleRate(), 48000.0, 0.5);   // MATCH RATE is on by default
    auto& c = deck.getControls();
    c.mainVolumeKnob.setValue (0.8, juce::sendNotificationSync);

    struct Step
    {
        const char* name;
        bool mute, dim, fixed;
        float expectedDb;
    };

    const Step steps[] {
        { "volume 0.8", false, false, false, -13.94f },
        { "MUTE", true, false, false, -200.0f },
        { "-20 DIM", false, true, false, -33.94f },
        { "FIXED 0 dB", false, false, true, -12.0f },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.name);
        c.muteButton.setToggleState (s.mute, juce::sendNotificationSync);
        c.dimButton.setToggleState (s.dim, juce::sendNotificationSync);

        if (s.fixed != c.fixedZeroDbButton.getToggleState())
        {
            env.notifier->boxes.clear();
            c.fixedZeroDbButton.setToggleState (s.fixed, juce::sendNotificationSync);
            if (s.fixed)
            {
                ASSERT_EQ (env.notifier->boxes.size(), 1u);
                env.notifier->boxes[0].onOkCancel (true);
            }
        }

        lumbrix::test::pumpMessages (100);
        const auto windows = recordSinkWindows (server, 2.0);
        ASSERT_GE (windows.size(), 2u);

        if (s.mute)
        {
            EXPECT_LT (maxOf (windows), -120.0f);
        }
        else
        {
            EXPECT_NEAR (minOf (windows), s.expectedDb, 0.1f);
            EXPECT_NEAR (maxOf (windows), s.expectedDb, 0.1f);
        }
    }

    // Loopback: the deck stops its own playback and meters what the system plays.
    c.fixedZeroDbButton.setToggleState (false, juce::sendNotificationSync);
    deck.setLoopbackEnabled (true);
    ASSERT_TRUE (deck.isLoopbackActive()) << (env.notifier->boxes.empty() ? juce::String() : env.notifier->boxes.back().text);

    juce::TemporaryFile raw (".raw");
    lumbrix::test::writeRawTone (raw.getFile(), 48000, { 0.25119f, 0.25119f }, 1000.0, 9.0);   // -12 dBFS
    auto player = server.play (raw.getFile(), 48000, 2, sinkName);
    ASSERT_NE (player, nullptr);
    lumbrix::test::pumpMessages (700);

    const auto windows = recordSinkWindows (server, 5.5);
    lumbrix::test::pumpMessages (100);   // the tick and its watchdog run meanwhile, too
    const auto deckPeak = deck.getAudioChain().getMetering().getPeakDb (0);
    player->kill();

    ASSERT_GE (windows.size(), 9u);
    // The sink stays at the tone's level: the deck adds nothing to it.
    EXPECT_NEAR (minOf (windows), -12.0f, 0.2f);
    EXPECT_NEAR (maxOf (windows), -12.0f, 0.2f);
    EXPECT_NEAR (deckPeak, -12.0f, 0.2f);
    EXPECT_TRUE (deck.isLoopbackActive());
}
