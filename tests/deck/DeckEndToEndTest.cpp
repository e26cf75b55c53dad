#include "audio/WasapiLoopbackCapture.h"
#include "common/MessagePump.h"
#include "common/PulseTestServer.h"
#include "common/ScopedPulseServer.h"
#include "deck/DeckPlayRig.h"
#include "windows/LoopbackAudioSettingsComponent.h"

#include <gtest/gtest.h>

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>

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

    using lumbrix::test::ScopedPulseServer;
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

//==============================================================================
// The sound server dies under the deck and comes back.
namespace
{
    /** The system capture, counting how often the deck asked it to start. */
    class CountingCapture final : public LoopbackCaptureControl
    {
    public:
        CountingCapture (const juce::String& address, std::shared_ptr<std::atomic<int>> startsToCount)
            : inner (address), starts (std::move (startsToCount))
        {
        }

        bool start() override                          { ++*starts; return inner.start(); }
        bool startAndWait (int milliseconds) override  { ++*starts; return inner.startAndWait (milliseconds); }
        void stop() override                           { inner.stop(); }
        bool hasDefaultDeviceChanged() const override  { return inner.hasDefaultDeviceChanged(); }
        juce::String getLastError() const override     { return inner.getLastError(); }
        bool isCapturing() const override              { return inner.isCapturing(); }
        double getSampleRate() const override          { return inner.getSampleRate(); }
        int getNumChannels() const override            { return inner.getNumChannels(); }
        int getNumReady() const override               { return inner.getNumReady(); }
        int read (float* left, float* right, int n) override { return inner.read (left, right, n); }
        int skip (int n) override                      { return inner.skip (n); }

    private:
        WasapiLoopbackCapture inner;
        std::shared_ptr<std::atomic<int>> starts;
    };

    /** The real deck on JUCE's own device types and the real capture, both on one private server,
        its timer stopped: the test runs the ticks at 60 Hz itself and times each one. */
    struct DeckOnPrivateServer
    {
        DeckOnPrivateServer()
        {
            auto environment = env.make();
            environment.makeAudioDeviceType = nullptr;
            const auto address = server.getAddress();
            environment.makeCapture = [address, s = starts] { return std::make_unique<CountingCapture> (address, s); };
            deck = std::make_unique<MainComponent> (environment);
            deck->stopTimer();
        }

        /** Ticks for the given time, each after a tick's worth of waiting; the longest tick in ms. */
        double runTicks (int milliseconds, const std::function<bool()>& until = {})
        {
            double longest = 0.0;
            const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

            while (juce::Time::getMillisecondCounterHiRes() < end && ! (until != nullptr && until()))
            {
                lumbrix::test::pumpMessages (16);
                const auto t0 = juce::Time::getMillisecondCounterHiRes();
                deck->timerCallback();
                longest = juce::jmax (longest, juce::Time::getMillisecondCounterHiRes() - t0);
            }

            return longest;
        }

        int countBoxes (const juce::String& title) const
        {
            return (int) std::count_if (env.notifier->boxes.begin(), env.notifier->boxes.end(),
                                        [&] (const auto& box) { return box.title == title; });
        }

        juce::AudioIODevice* device() const { return deck->getAudioChain().getDeviceManager().getCurrentAudioDevice(); }

        PulseTestServer server { { sinkName, "float32le", 48000, 2 } };
        ScopedPulseServer pointAlsaAtIt { server.getAddress() };
        lumbrix::test::DeckTestEnvironment env;
        std::shared_ptr<std::atomic<int>> starts = std::make_shared<std::atomic<int>> (0);
        std::unique_ptr<MainComponent> deck;
    };

    /** The output device list of the audio settings panel. */
    juce::ComboBox* findOutputList (juce::Component& panel, const juce::String& deviceName)
    {
        for (auto* child : panel.getChildren())
        {
            if (auto* combo = dynamic_cast<juce::ComboBox*> (child))
                for (int i = 0; i < combo->getNumItems(); ++i)
                    if (combo->getItemText (i) == deviceName)
                        return combo;

            if (auto* found = findOutputList (*child, deviceName))
                return found;
        }

        return nullptr;
    }

    /** Chooses the device in the panel's output list, as a person does. */
    void choose (juce::ComboBox& list, const juce::String& deviceName)
    {
        for (int i = 0; i < list.getNumItems(); ++i)
            if (list.getItemText (i) == deviceName)
                list.setSelectedId (list.getItemId (i), juce::sendNotificationSync);
    }

    /** True once the message thread runs a call posted now, within the time. */
    bool messageThreadAnswers (int milliseconds)
    {
        auto answered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([answered] { *answered = true; });
        return lumbrix::test::pumpUntil ([answered] { return *answered; }, milliseconds);
    }
}

// Playing through JUCE's ALSA device, the sound server is killed: the device's thread ends without
// a word. The deck takes the output as lost within about a second: stopped, meters at rest, the
// device closed (label and settings panel say so), one box; after the server is back, choosing the
// device again in the audio settings plays again.
TEST (DeckEndToEnd, AKilledSoundServerClosesTheOutputOnceAndTheSettingsPanelOpensItAgain)
{
    DeckOnPrivateServer rig;
    ASSERT_TRUE (rig.server.isRunning()) << rig.server.getStartError();
    auto& deck = *rig.deck;
    auto& c = deck.getControls();
    auto& transport = deck.getAudioChain().getTransport();
    ASSERT_NE (rig.device(), nullptr) << "no output device";
    const auto deviceName = deck.getAudioChain().getDeviceManager().getAudioDeviceSetup().outputDeviceName;
    rig.server.wakeSink (sinkName);

    LoopbackAudioSettingsComponent panel (deck.getAudioChain().getDeviceManager(), false, {});
    panel.setSize (600, 450);
    auto* outputList = findOutputList (panel, deviceName);
    ASSERT_NE (outputList, nullptr);
    EXPECT_EQ (outputList->getText(), deviceName);

    const auto tone = lumbrix::test::writeToneWav (rig.env.folder.file ("tone.wav"), 60.0, 48000.0, -12.0);
    ASSERT_TRUE (deck.loadFile (tone, true));
    c.mainVolumeKnob.setValue (1.0, juce::sendNotificationSync);
    rig.runTicks (500);
    ASSERT_TRUE (transport.isPlaying());
    EXPECT_NEAR (minOf (recordSinkWindows (rig.server, 1.6)), -12.0f, 0.2f);
    rig.runTicks (100);
    EXPECT_GT (c.vuLeft.getPosition(), 0.1f);
    EXPECT_TRUE (rig.env.notifier->boxes.empty());

    rig.server.kill();
    const auto killedAt = juce::Time::getMillisecondCounterHiRes();
    const auto longestTick = rig.runTicks (5000, [&] { return rig.countBoxes (DeckOutputWatchdog::lostTitle) > 0; });
    const auto lostAfter = juce::Time::getMillisecondCounterHiRes() - killedAt;
    std::cout << "[ figures  ] lost state after " << juce::roundToInt (lostAfter) << " ms; longest tick "
              << juce::roundToInt (longestTick) << " ms\n";

    ASSERT_EQ (rig.countBoxes (DeckOutputWatchdog::lostTitle), 1);
    const auto& box = rig.env.notifier->boxes.back();
    EXPECT_EQ (box.icon, DeckNotifier::Icon::warning);
    EXPECT_EQ (box.text, DeckOutputWatchdog::lostText);
    EXPECT_GT (lostAfter, 800.0);
    EXPECT_LT (lostAfter, 2500.0);
    EXPECT_LT (longestTick, 500.0) << "the message thread waited on the dead server";

    EXPECT_FALSE (transport.isPlaying());
    EXPECT_EQ (rig.device(), nullptr);
    EXPECT_EQ (c.playPauseButton.getSymbol(), HardwareSymbolButton::play);
    EXPECT_EQ (c.deviceLabel.getText(), "OUTPUT  No audio device");

    // Nothing more is said, the meters come to rest, the open settings panel lists no device,
    // and the deck answers.
    rig.runTicks (2500);
    EXPECT_EQ (rig.env.notifier->boxes.size(), 1u);
    EXPECT_EQ (c.deviceLabel.getText(), "OUTPUT  No audio device");
    EXPECT_EQ (outputList->getSelectedId(), -1) << "the settings panel still shows " << outputList->getText();
    EXPECT_LT (c.vuLeft.getPosition(), 0.01f);
    EXPECT_LE (c.levelMeter.getLevel (0), -59.0f);
    EXPECT_TRUE (messageThreadAnswers (200));

    // The server is back: the person chooses the device again in the audio settings.
    ASSERT_TRUE (rig.server.restart()) << rig.server.getStartError();
    choose (*outputList, deviceName);
    ASSERT_NE (rig.device(), nullptr) << "the device did not open again";
    EXPECT_EQ (outputList->getText(), deviceName);
    rig.runTicks (100);
    EXPECT_TRUE (c.deviceLabel.getText().contains (deviceName)) << c.deviceLabel.getText();
    rig.server.wakeSink (sinkName);

    deck.play();
    rig.runTicks (500);
    EXPECT_TRUE (transport.isPlaying());
    EXPECT_NEAR (minOf (recordSinkWindows (rig.server, 1.6)), -12.0f, 0.2f);
    rig.runTicks (100);
    EXPECT_EQ (rig.env.notifier->boxes.size(), 1u);
    deck.stopPlayback();
}

// Idle, with nothing loaded: JUCE's ALSA device still plays silence, fails with the server and says
// it no longer plays, so the output is taken as lost here too, and the settings can open it again.
TEST (DeckEndToEnd, AKilledSoundServerClosesAnIdleDecksOutputToo)
{
    DeckOnPrivateServer rig;
    ASSERT_TRUE (rig.server.isRunning()) << rig.server.getStartError();
    ASSERT_NE (rig.device(), nullptr) << "no output device";
    rig.runTicks (300);

    rig.server.kill();
    const auto killedAt = juce::Time::getMillisecondCounterHiRes();
    const auto longestTick = rig.runTicks (5000, [&] { return rig.countBoxes (DeckOutputWatchdog::lostTitle) > 0; });
    const auto lostAfter = juce::Time::getMillisecondCounterHiRes() - killedAt;
    std::cout << "[ figures  ] idle: lost state after " << juce::roundToInt (lostAfter) << " ms; longest tick "
              << juce::roundToInt (longestTick) << " ms\n";

    ASSERT_EQ (rig.countBoxes (DeckOutputWatchdog::lostTitle), 1);
    EXPECT_EQ (rig.env.notifier->boxes.back().text, DeckOutputWatchdog::lostText);
    EXPECT_LT (lostAfter, 2500.0);
    EXPECT_LT (longestTick, 500.0);
    EXPECT_EQ (rig.device(), nullptr);
    EXPECT_EQ (rig.deck->getControls().deviceLabel.getText(), "OUTPUT  No audio device");
}

// In Loopback the capture and the output both die with the server. The capture is not restarted
// against the dead server; the output is taken as lost and Loopback goes off, with one box. With the
// server back and the device chosen again, Loopback meters the system output again.
TEST (DeckEndToEnd, AKilledSoundServerSwitchesLoopbackOffWithoutRestartsAndLoopbackWorksAgain)
{
    DeckOnPrivateServer rig;
    ASSERT_TRUE (rig.server.isRunning()) << rig.server.getStartError();
    auto& deck = *rig.deck;
    auto& c = deck.getControls();
    ASSERT_NE (rig.device(), nullptr) << "no output device";
    auto& devices = deck.getAudioChain().getDeviceManager();
    const auto deviceName = devices.getAudioDeviceSetup().outputDeviceName;

    // Loopback wants the output at the server's rate, as a person sets it in the audio settings.
    auto setup = devices.getAudioDeviceSetup();
    setup.sampleRate = 48000.0;
    ASSERT_TRUE (devices.setAudioDeviceSetup (setup, true).isEmpty());
    rig.server.wakeSink (sinkName);

    juce::TemporaryFile raw (".raw");
    lumbrix::test::writeRawTone (raw.getFile(), 48000, { 0.25119f, 0.25119f }, 1000.0, 60.0);   // -12 dBFS

    const auto meterTheSystemOutput = [&]
    {
        deck.setLoopbackEnabled (true);
        EXPECT_TRUE (deck.isLoopbackActive()) << (rig.env.notifier->boxes.empty() ? juce::String() : rig.env.notifier->boxes.back().text);
        auto player = rig.server.play (raw.getFile(), 48000, 2, sinkName);
        EXPECT_NE (player, nullptr);
        rig.runTicks (1500);
        EXPECT_NEAR (deck.getAudioChain().getMetering().getPeakDb (0), -12.0f, 0.3f);
        EXPECT_GT (c.vuLeft.getPosition(), 0.1f);
        return player;
    };

    auto player = meterTheSystemOutput();
    ASSERT_TRUE (deck.isLoopbackActive());
    const int startsBefore = rig.starts->load();
    EXPECT_TRUE (rig.env.notifier->boxes.empty());

    rig.server.kill();
    player = nullptr;
    const auto killedAt = juce::Time::getMillisecondCounterHiRes();
    const auto longestTick = rig.runTicks (5000, [&] { return rig.countBoxes (DeckOutputWatchdog::lostTitle) > 0; });
    const auto lostAfter = juce::Time::getMillisecondCounterHiRes() - killedAt;
    std::cout << "[ figures  ] lost state in Loopback after " << juce::roundToInt (lostAfter) << " ms; longest tick "
              << juce::roundToInt (longestTick) << " ms\n";

    ASSERT_EQ (rig.countBoxes (DeckOutputWatchdog::lostTitle), 1);
    EXPECT_EQ (rig.env.notifier->boxes.back().text, DeckOutputWatchdog::lostInLoopbackText);
    EXPECT_EQ (rig.countBoxes ("Loopback Metering"), 0);
    EXPECT_LT (longestTick, 500.0) << "the message thread waited on the dead server";
    EXPECT_FALSE (deck.isLoopbackActive());
    EXPECT_FALSE (c.loopbackButton.getToggleState());
    EXPECT_EQ (rig.device(), nullptr);

    rig.runTicks (2500);
    EXPECT_EQ (rig.env.notifier->boxes.size(), 1u);
    EXPECT_EQ (rig.starts->load(), startsBefore) << "the capture was restarted against the dead server";
    EXPECT_EQ (c.deviceLabel.getText(), "OUTPUT  No audio device");
    EXPECT_LT (c.vuLeft.getPosition(), 0.01f);
    EXPECT_LE (c.levelMeter.getLevel (0), -59.0f);
    EXPECT_TRUE (messageThreadAnswers (200));

    ASSERT_TRUE (rig.server.restart()) << rig.server.getStartError();
    {
        LoopbackAudioSettingsComponent panel (deck.getAudioChain().getDeviceManager(), false, {});
        panel.setSize (600, 450);
        auto* outputList = findOutputList (panel, deviceName);
        ASSERT_NE (outputList, nullptr);
        EXPECT_EQ (outputList->getSelectedId(), -1);
        choose (*outputList, deviceName);
    }
    ASSERT_NE (rig.device(), nullptr) << "the device did not open again";
    rig.server.wakeSink (sinkName);

    player = meterTheSystemOutput();
    EXPECT_TRUE (deck.isLoopbackActive());
    EXPECT_EQ (rig.env.notifier->boxes.size(), 1u);
    deck.setLoopbackEnabled (false);

    if (player != nullptr)
        player->kill();
}
