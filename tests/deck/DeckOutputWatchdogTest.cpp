#include "deck/DeckPlayRig.h"

#include <gtest/gtest.h>

using lumbrix::test::DeckPlayRig;

// The test device calls back only when the test renders, so a test that stops rendering is a device
// whose thread has ended, as JUCE's ALSA one does when its sound server goes.
namespace
{
    float peakOf (const juce::AudioBuffer<float>& b)
    {
        return b.getNumSamples() > 0 ? juce::jmax (b.getMagnitude (0, 0, b.getNumSamples()), b.getMagnitude (1, 0, b.getNumSamples())) : 0.0f;
    }

    juce::AudioDeviceManager& devicesOf (DeckPlayRig& rig)
    {
        return rig.deck->getAudioChain().getDeviceManager();
    }

    /** Plays a long tone, the device calling back for a while. */
    void playTone (DeckPlayRig& rig)
    {
        rig.setPlaylist ({ lumbrix::test::writeToneWav (rig.env.folder.file ("tone.wav"), 30.0, 48000.0, -6.0) });
        ASSERT_TRUE (rig.walk (0, true));
        rig.tickWithAudio (20);
        ASSERT_TRUE (rig.deck->getAudioChain().getTransport().isPlaying());
    }

    /** The settings panel's way to open the device again: the setup it holds, as chosen. */
    juce::String reopen (DeckPlayRig& rig)
    {
        auto setup = devicesOf (rig).getAudioDeviceSetup();
        return devicesOf (rig).setAudioDeviceSetup (setup, true);
    }
}

TEST (DeckOutputWatchdog, AStallOfASecondWhilePlayingClosesTheDeviceOnceAndItOpensAgain)
{
    ASSERT_EQ (DeckOutputWatchdog::getStallTicks(), 60);

    DeckPlayRig rig;
    auto& deck = *rig.deck;
    auto& c = deck.getControls();
    auto& transport = deck.getAudioChain().getTransport();
    playTone (rig);
    EXPECT_GT (c.vuLeft.getPosition(), 0.1f);

    // The device stops calling back: one tick short of a second changes nothing.
    rig.tick (DeckOutputWatchdog::getStallTicks() - 1);
    EXPECT_TRUE (transport.isPlaying());
    EXPECT_NE (rig.device(), nullptr);
    EXPECT_TRUE (rig.env.notifier->boxes.empty());

    // The tick that takes the output as lost does not wait for a block that will never come
    // (the transport's own stop would, for a second).
    const auto before = juce::Time::getMillisecondCounterHiRes();
    rig.tick();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, 500.0);

    EXPECT_FALSE (transport.isPlaying());
    EXPECT_EQ (devicesOf (rig).getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (c.deviceLabel.getText(), "OUTPUT  No audio device");
    EXPECT_EQ (c.playPauseButton.getSymbol(), HardwareSymbolButton::play);
    EXPECT_EQ (c.levelMeter.getTransportIcon(), StereoLevelMeter::TransportIcon::stop);
    ASSERT_EQ (rig.env.notifier->boxes.size(), 1u);
    const auto& box = rig.env.notifier->boxes[0];
    EXPECT_EQ (box.icon, DeckNotifier::Icon::warning);
    EXPECT_EQ (box.title, "Audio device");
    EXPECT_EQ (box.text, "The audio output stopped responding. Open the audio settings to choose a device again.");
    EXPECT_EQ (deck.getOutputWatchdog().getLossCount(), 1);

    // Said once; the meters come to rest.
    rig.tick (3 * DeckOutputWatchdog::getStallTicks());
    EXPECT_EQ (rig.env.notifier->boxes.size(), 1u);
    EXPECT_LT (c.vuLeft.getPosition(), 0.01f);
    EXPECT_LE (c.levelMeter.getLevel (0), -59.0f);

    // The device chosen again in the settings: the deck plays again.
    ASSERT_TRUE (reopen (rig).isEmpty());
    ASSERT_NE (rig.device(), nullptr);
    rig.tick();
    EXPECT_TRUE (c.deviceLabel.getText().startsWith ("Test Audio | Test Out | 48")) << c.deviceLabel.getText();
    deck.play();
    rig.tickWithAudio (10);
    EXPECT_TRUE (transport.isPlaying());
    EXPECT_NEAR (peakOf (rig.render (10)), 0.8f * 0.5f, 0.01f);   // -6 dBFS at the default volume
    rig.tickWithAudio (3 * DeckOutputWatchdog::getStallTicks());
    EXPECT_TRUE (transport.isPlaying());
    EXPECT_EQ (rig.env.notifier->boxes.size(), 1u);
}

// Only a deck that expects sound watches, and any callback answers the watch.
TEST (DeckOutputWatchdog, ANeverLostOutputInTheseStates)
{
    struct Case
    {
        const char* name;
        std::function<void (DeckPlayRig&)> drive;
    };

    const int stall = DeckOutputWatchdog::getStallTicks();
    const Case cases[] {
        { "idle, nothing loaded", [&] (DeckPlayRig& rig) { rig.tick (3 * stall); } },
        { "loaded, never played", [&] (DeckPlayRig& rig)
          {
              rig.setPlaylist ({ lumbrix::test::writeToneWav (rig.env.folder.file ("t.wav"), 5.0) });
              ASSERT_TRUE (rig.walk (0, false));
              rig.tick (3 * stall);
          } },
        { "paused", [&] (DeckPlayRig& rig)
          {
              playTone (rig);
              rig.deck->pause();
              rig.render (1);   // the watch begun while playing is answered
              rig.tick (3 * stall);
          } },
        { "playing, the device calling back", [&] (DeckPlayRig& rig)
          {
              playTone (rig);
              rig.tickWithAudio (3 * stall);
          } },
        { "idle, the device says it failed but calls back (an xrun it recovered from)", [&] (DeckPlayRig& rig)
          {
              rig.device()->reportFailure();
              rig.tickWithAudio (3 * stall);
          } },
        { "playing, one block every half second", [&] (DeckPlayRig& rig)
          {
              playTone (rig);
              for (int i = 0; i < 6; ++i)
              {
                  rig.tick (stall / 2);
                  rig.render (1);
              }
              rig.tick (stall - 1);
          } },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        DeckPlayRig rig;
        k.drive (rig);
        EXPECT_NE (rig.device(), nullptr);
        EXPECT_EQ (rig.deck->getOutputWatchdog().getLossCount(), 0);
        EXPECT_TRUE (rig.env.notifier->boxes.empty());
    }
}

// Idle, nothing expects sound, but the device itself says it stopped playing (JUCE's ALSA device
// does once its thread failed) and no longer calls back: lost as well, so the settings can open it again.
TEST (DeckOutputWatchdog, AnIdleDeviceThatSaysItFailedAndStopsCallingBackIsLost)
{
    DeckPlayRig rig;
    rig.tickWithAudio (5);
    rig.device()->reportFailure();
    rig.tick (DeckOutputWatchdog::getStallTicks());
    EXPECT_NE (rig.device(), nullptr);   // the first tick only starts the watch
    rig.tick();
    EXPECT_EQ (rig.device(), nullptr);
    EXPECT_EQ (rig.deck->getControls().deviceLabel.getText(), "OUTPUT  No audio device");
    ASSERT_EQ (rig.env.notifier->boxes.size(), 1u);
    EXPECT_EQ (rig.env.notifier->boxes[0].text, DeckOutputWatchdog::lostText);

    ASSERT_TRUE (reopen (rig).isEmpty());
    ASSERT_NE (rig.device(), nullptr);
    rig.tick (3 * DeckOutputWatchdog::getStallTicks());
    EXPECT_NE (rig.device(), nullptr);
    EXPECT_EQ (rig.env.notifier->boxes.size(), 1u);
}

// In Loopback a dead sound server takes the capture and the output together: the capture is not
// restarted, and the output watchdog switches Loopback off and says so, once.
TEST (DeckOutputWatchdog, CaptureAndOutputStoppingTogetherSwitchLoopbackOffWithoutARestart)
{
    DeckPlayRig rig;
    auto& deck = *rig.deck;
    deck.setLoopbackEnabled (true);
    ASSERT_TRUE (deck.isLoopbackActive());
    rig.tickWithAudio (10);
    const int starts = rig.capture->starts;

    rig.capture->capturing = false;
    rig.tick (DeckOutputWatchdog::getStallTicks());

    EXPECT_EQ (rig.capture->starts, starts) << "the capture was restarted against a dead server";
    EXPECT_FALSE (deck.isLoopbackActive());
    EXPECT_FALSE (deck.getControls().loopbackButton.getToggleState());
    EXPECT_EQ (rig.device(), nullptr);
    ASSERT_EQ (rig.env.notifier->boxes.size(), 1u);
    EXPECT_EQ (rig.env.notifier->boxes[0].title, "Audio device");
    EXPECT_EQ (rig.env.notifier->boxes[0].text,
               "The audio output stopped responding, and Loopback metering was switched off. "
               "Open the audio settings to choose a device again.");

    rig.tick (3 * DeckOutputWatchdog::getStallTicks());
    EXPECT_EQ (rig.capture->starts, starts);
    EXPECT_EQ (rig.env.notifier->boxes.size(), 1u);

    // Back: the device chosen again, Loopback switches on and stays on.
    ASSERT_TRUE (reopen (rig).isEmpty());
    deck.setLoopbackEnabled (true);
    EXPECT_TRUE (deck.isLoopbackActive());
    rig.tickWithAudio (3 * DeckOutputWatchdog::getStallTicks());
    EXPECT_TRUE (deck.isLoopbackActive());
    EXPECT_EQ (rig.env.notifier->boxes.size(), 1u);
}

// A watch that began while the deck was live goes on after it stops being live: Loopback switched
// off before the second is up (by hand here; by a failed restart in the field) still ends in the
// lost output.
TEST (DeckOutputWatchdog, AWatchBegunWhileLiveOutlastsTheLiveState)
{
    DeckPlayRig rig;
    rig.deck->setLoopbackEnabled (true);
    rig.tickWithAudio (10);

    rig.tick (DeckOutputWatchdog::getStallTicks() / 2);
    rig.deck->setLoopbackEnabled (false);
    rig.tick (DeckOutputWatchdog::getStallTicks() / 2 - 1);
    EXPECT_NE (rig.device(), nullptr);
    rig.tick();
    EXPECT_EQ (rig.device(), nullptr);
    ASSERT_EQ (rig.env.notifier->boxes.size(), 1u);
    EXPECT_EQ (rig.env.notifier->boxes[0].text, DeckOutputWatchdog::lostText);
}
