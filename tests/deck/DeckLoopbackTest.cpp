#include "common/MessagePump.h"
#include "deck/DeckPlayRig.h"

#include <gtest/gtest.h>

#include <thread>

using lumbrix::test::DeckPlayRig;

namespace
{
    const juce::String rateRefusal (const char* captureRate)
    {
        return "Loopback metering requires the LUMBRIX output sample rate to match the system default-output mix rate."
               "\n\nCapture: " + juce::String (captureRate) + " Hz\nLUMBRIX output: 48000 Hz";
    }

    /** The Loopback key clicked, as a person does it. */
    void clickLoopbackKey (MainComponent& deck)
    {
        deck.getControls().loopbackButton.triggerClick();
        lumbrix::test::pumpMessages (20);
    }
}

// The capture's rate must be the device's (48 kHz here) to less than half a hertz; an unknown rate passes.
TEST (DeckLoopback, TheRateTestRefusesHalfAHertzApart)
{
    struct Case
    {
        const char* name;
        double captureRate;
        bool switchesOn;
        const char* shownRate;   // as the box writes it: no fixed decimals
    };

    const Case cases[] {
        { "same rate", 48000.0, true, "" },
        { "0.4 Hz apart", 48000.4, true, "" },
        { "0.5 Hz apart", 48000.5, false, "48000.5" },
        { "0.5 Hz below", 47999.5, false, "47999.5" },
        { "another rate", 44100.0, false, "44100" },
        { "rate not known yet", 0.0, true, "" },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        DeckPlayRig rig;
        rig.capture->rate = k.captureRate;
        clickLoopbackKey (*rig.deck);

        EXPECT_EQ (rig.deck->isLoopbackActive(), k.switchesOn);
        EXPECT_EQ (rig.deck->getControls().loopbackButton.getToggleState(), k.switchesOn);   // the real mode

        if (k.switchesOn)
        {
            EXPECT_TRUE (rig.env.notifier->boxes.empty());
            continue;
        }

        ASSERT_EQ (rig.env.notifier->boxes.size(), 1u);
        const auto& box = rig.env.notifier->boxes[0];
        EXPECT_EQ (box.title, "Loopback Metering");
        EXPECT_EQ (box.icon, DeckNotifier::Icon::warning);
        EXPECT_EQ (box.text, rateRefusal (k.shownRate));
        EXPECT_TRUE (rig.deck->getControls().muteButton.isEnabled());   // still file mode
        EXPECT_TRUE (rig.deck->areMetersHeld());
    }
}

TEST (DeckLoopback, ACaptureThatCannotStartIsRefusedWithItsReason)
{
    struct Case
    {
        const char* name;
        const char* error;
        const char* text;
    };

    const Case cases[] {
        { "with a reason", "Connection refused",
          "The current system default output could not be opened for Loopback metering.\n\nConnection refused" },
        { "without one", "",
          "The current system default output could not be opened for Loopback metering." },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        DeckPlayRig rig;
        rig.capture->refuseStart = true;
        rig.capture->error = k.error;
        clickLoopbackKey (*rig.deck);

        EXPECT_FALSE (rig.deck->isLoopbackActive());
        EXPECT_FALSE (rig.deck->getControls().loopbackButton.getToggleState());
        ASSERT_EQ (rig.env.notifier->boxes.size(), 1u);
        EXPECT_EQ (rig.env.notifier->boxes[0].title, "Loopback Metering");
        EXPECT_EQ (rig.env.notifier->boxes[0].icon, DeckNotifier::Icon::warning);
        EXPECT_EQ (rig.env.notifier->boxes[0].text, k.text);
        EXPECT_TRUE (rig.deck->areMetersHeld());
    }
}

TEST (DeckLoopback, AnExclusiveDeviceRefusesAndDisablesTheKey)
{
    DeckPlayRig rig ({ { "Test Out" } }, [] (DeckEnvironment& e) { e.isExclusiveModeDevice = [] (const juce::String&) { return true; }; });
    rig.deck->setLoopbackEnabled (true);

    EXPECT_FALSE (rig.deck->isLoopbackActive());
    EXPECT_FALSE (rig.deck->getControls().loopbackButton.isEnabled());
    ASSERT_EQ (rig.env.notifier->boxes.size(), 1u);
    EXPECT_EQ (rig.env.notifier->boxes[0].icon, DeckNotifier::Icon::info);
    EXPECT_EQ (rig.env.notifier->boxes[0].title, "Loopback Metering");
    EXPECT_EQ (rig.env.notifier->boxes[0].text, "Loopback is unavailable while system audio exclusive mode is active.\n\n"
                                                "Switch to a non-exclusive output mode to use Loopback metering.");
    EXPECT_EQ (rig.capture->starts, 1);   // only the deck's own start: no switch was tried
}

// On: the transport stops, the listening keys rest, the output is silent and TIME counts from zero.
// Off: file mode with the meters held, the keys and the listening gain back, TIME empty.
TEST (DeckLoopback, SwitchingOnAndOffAgainRestoresFileModeAndTheGain)
{
    DeckPlayRig rig;
    auto& c = rig.deck->getControls();
    auto& metering = rig.deck->getAudioChain().getMetering();
    const auto file = lumbrix::test::writeToneWav (rig.env.folder.file ("a.wav"), 10.0);
    rig.setPlaylist ({ file });
    ASSERT_TRUE (rig.walk (0, true));
    c.mainVolumeKnob.setValue (0.5, juce::sendNotificationSync);
    c.dimButton.setToggleState (true, juce::sendNotificationSync);
    rig.tickWithAudio (10);
    ASSERT_FLOAT_EQ (metering.getGain(), 0.05f);

    clickLoopbackKey (*rig.deck);
    ASSERT_TRUE (rig.deck->isLoopbackActive());
    EXPECT_FALSE (rig.deck->getAudioChain().getTransport().isPlaying());
    EXPECT_FLOAT_EQ (metering.getGain(), 0.0f);
    EXPECT_FALSE (metering.isMeteringOff());
    EXPECT_FALSE (rig.deck->areMetersHeld());
    EXPECT_EQ (c.timeReadout.getText(), "00:00:00");
    EXPECT_FALSE (c.vuLeft.isDimBadgeShown());
    EXPECT_TRUE (c.dimButton.getToggleState());   // kept, only disabled
    for (auto* key : { &c.muteButton, &c.dimButton, &c.matchRateButton, &c.fixedZeroDbButton })
        EXPECT_FALSE (key->isEnabled());
    rig.tickWithAudio (5);
    EXPECT_FALSE (c.levelMeter.hasSourceInfo());   // the meter shows no file in Loopback
    EXPECT_TRUE (c.vuLeft.isLoopBadgeShown());

    // Play leaves Loopback first.
    rig.deck->play();
    EXPECT_FALSE (rig.deck->isLoopbackActive());
    EXPECT_FLOAT_EQ (metering.getGain(), 0.05f);
    EXPECT_TRUE (rig.deck->getAudioChain().getTransport().isPlaying());

    clickLoopbackKey (*rig.deck);
    ASSERT_TRUE (rig.deck->isLoopbackActive());
    clickLoopbackKey (*rig.deck);
    EXPECT_FALSE (rig.deck->isLoopbackActive());
    EXPECT_EQ (rig.deck->getAudioChain().getRouter().getMode(), LUMBRIXSourceRouter::filePlayback);
    EXPECT_FLOAT_EQ (metering.getGain(), 0.05f);
    EXPECT_TRUE (metering.isMeteringOff());
    EXPECT_TRUE (rig.deck->areMetersHeld());
    EXPECT_TRUE (c.timeReadout.getText().isEmpty());
    EXPECT_TRUE (c.vuLeft.isDimBadgeShown());
    for (auto* key : { &c.muteButton, &c.dimButton, &c.matchRateButton, &c.fixedZeroDbButton })
        EXPECT_TRUE (key->isEnabled());
    rig.tick();
    EXPECT_FALSE (c.vuLeft.isLoopBadgeShown());

    // Asking for the mode it is in changes nothing but the key.
    c.loopbackButton.setToggleState (true, juce::dontSendNotification);
    rig.deck->setLoopbackEnabled (false);
    EXPECT_FALSE (c.loopbackButton.getToggleState());
    EXPECT_TRUE (rig.env.notifier->boxes.empty());
}

// TIME in Loopback is the time since it was switched on, whatever number of ticks the timer managed.
TEST (DeckLoopback, TimeCountsRealSecondsEvenWhenTicksAreSkipped)
{
    DeckPlayRig rig;
    rig.deck->setLoopbackEnabled (true);
    ASSERT_TRUE (rig.deck->isLoopbackActive());

    std::this_thread::sleep_for (std::chrono::milliseconds (1150));
    rig.tick();   // one tick for over a second
    EXPECT_EQ (rig.deck->getControls().timeReadout.getText(), "00:00:01");

    // A switch off and on starts again from zero.
    rig.deck->setLoopbackEnabled (false);
    rig.deck->setLoopbackEnabled (true);
    rig.tick();
    EXPECT_EQ (rig.deck->getControls().timeReadout.getText(), "00:00:00");
}

// A device that turns exclusive while Loopback is on switches it off; the key follows the device.
TEST (DeckLoopback, TheKeyFollowsWhetherTheDeviceIsExclusive)
{
    auto exclusive = std::make_shared<bool> (false);
    DeckPlayRig rig ({ { "Test Out" } }, [exclusive] (DeckEnvironment& e)
    {
        e.isExclusiveModeDevice = [exclusive] (const juce::String&) { return *exclusive; };
    });
    auto& key = rig.deck->getControls().loopbackButton;
    rig.deck->setLoopbackEnabled (true);
    ASSERT_TRUE (rig.deck->isLoopbackActive());

    *exclusive = true;
    rig.deck->changeListenerCallback (nullptr);   // as the device manager reports a change
    EXPECT_FALSE (rig.deck->isLoopbackActive());
    EXPECT_FALSE (key.isEnabled());
    EXPECT_EQ (key.getTooltip(), DeckLoopback::exclusiveTooltip);

    *exclusive = false;
    rig.tick();
    EXPECT_TRUE (key.isEnabled());
    EXPECT_EQ (key.getTooltip(), DeckLoopback::availableTooltip);
    EXPECT_EQ (juce::String (DeckLoopback::availableTooltip), "Loopback metering\nSystem default output");
}
