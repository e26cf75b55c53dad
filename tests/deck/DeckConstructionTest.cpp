/*
 * Constructs the deck in a test environment and checks what start-up alone leaves behind: restored
 * settings, idle meters and gain, the opened output device, and the settings file after a save or
 * a shutdown. Stored settings have to be written before env.make() is handed to MainComponent,
 * because the deck reads them while it is being built. Whatever the deck reports ends up in
 * env.notifier->boxes, so an empty list means it said nothing.
 */
#include "audio/AudioFormatRegistration.h"
#include "deck/DeckTestEnvironment.h"
#include "deck/MainComponent.h"

#include <gtest/gtest.h>

using lumbrix::test::DeckTestEnvironment;
using lumbrix::test::IdleCapture;
using lumbrix::test::RecordingNotifier;
using lumbrix::test::TestAudioIODevice;
using lumbrix::test::TestDeviceSpec;

// A stored reference of -4 dBFS, a volume and a skin: the deck takes all but the reference.
TEST (DeckConstruction, ComesUpIdleAndHeldWithVuCalAtMinusNine)
{
    DeckTestEnvironment env;
    env.writeSettings ({});
    juce::StringPairArray stored;
    // -4 is a real position of the VU CAL knob (preset 5), so coming up at preset 3 shows that the
    // stored value is ignored, not that it failed to match a preset.
    stored.set ("vuReferenceDbfs", "-4");
    stored.set ("volume", "0.5");
    stored.set ("vuSkin", "amberDark");
    stored.set ("matchSourceRate", "0");
    env.writeSettings (stored);

    // The deck gives JUCE's own dialogs its colours; start from other ones to see it happen.
    auto& defaultLook = juce::LookAndFeel::getDefaultLookAndFeel();
    // The default look and feel is shared by the whole process, so a deck built by an earlier test
    // may already have set these colours. Red makes the checks below depend on this construction.
    defaultLook.setColour (juce::PopupMenu::backgroundColourId, juce::Colours::red);
    defaultLook.setColour (juce::TextEditor::outlineColourId, juce::Colours::red);

    // Declared after env, so it is destroyed first and its shutdown save still finds the
    // environment alive.
    MainComponent deck (env.make());
    auto& chain = deck.getAudioChain();
    auto& c = deck.getControls();

    EXPECT_TRUE (env.notifier->boxes.empty());
    EXPECT_TRUE (deck.areMetersHeld());
    EXPECT_TRUE (chain.getMetering().isMeteringOff());
    EXPECT_FALSE (deck.isLoopbackActive());
    EXPECT_FALSE (chain.getTransport().isPlaying());
    EXPECT_EQ (chain.getReaderSourceSlot(), nullptr);

    EXPECT_EQ (c.vuCalKnob.getPresetIndex(), 3);
    EXPECT_FLOAT_EQ (chain.getMetering().getVuReferenceDb(), -9.0f);

    // One stored number has to reach the knob, the mini slider, the level meter, the label and the
    // metering gain. The knob's value is the linear gain itself: 0.5 gives a gain of 0.5, shown as
    // 50%.
    EXPECT_DOUBLE_EQ (c.mainVolumeKnob.getValue(), 0.5);
    EXPECT_DOUBLE_EQ (c.miniVolumeSlider.getValue(), 0.5);
    EXPECT_FLOAT_EQ (c.levelMeter.getVolume(), 0.5f);
    EXPECT_EQ (c.volumePercentLabel.getText(), "50%");
    EXPECT_FLOAT_EQ (chain.getMetering().getGain(), 0.5f);
    EXPECT_FALSE (c.matchRateButton.getToggleState());
    EXPECT_EQ (c.vuRight.getSkin(), AnalogVUMeter::Skin::amberDark);
    EXPECT_EQ (c.deviceLabel.getNormalTextColour(), juce::Colour (0xffd2ad69));

    EXPECT_TRUE (c.rta.isTitleClickable());
    EXPECT_TRUE (c.fft.isTitleClickable());
    EXPECT_EQ (defaultLook.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff1d2a30));
    EXPECT_EQ (defaultLook.findColour (juce::TextEditor::outlineColourId), juce::Colour (0xff718086));

    // The chain runs on the device: it pulls silence while nothing is loaded.
    auto* device = dynamic_cast<TestAudioIODevice*> (chain.getDeviceManager().getCurrentAudioDevice());
    // The cast gives null both for no device and for a device of another type, and the lines below
    // dereference it.
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getName(), "Test Out");
    EXPECT_TRUE (device->isPlaying());
    // Four blocks of 480 samples, 1920 in all. The magnitude is the largest absolute sample over
    // all channels, so exactly 0 means complete silence.
    EXPECT_EQ (device->render (4).getMagnitude (0, 4 * 480), 0.0f);
    EXPECT_DOUBLE_EQ (deck.getAnalyser().getAnalysisSampleRate(), 48000.0);

    // The deck's decoders are the checked list, never JUCE's basic formats.
    juce::AudioFormatManager expected;
    lumbrix::registerAudioFormats (expected);
    // The counts must agree before the loop, which uses one index for both lists and dereferences
    // each format. The loop then compares the order as well as the names.
    ASSERT_EQ (chain.getFormatManager().getNumKnownFormats(), expected.getNumKnownFormats());
    for (int i = 0; i < expected.getNumKnownFormats(); ++i)
        EXPECT_EQ (chain.getFormatManager().getKnownFormat (i)->getFormatName(), expected.getKnownFormat (i)->getFormatName());

    auto* capture = dynamic_cast<IdleCapture*> (&chain.getCapture());
    ASSERT_NE (capture, nullptr);
    // The capture already runs although loopback is off, so a running capture does not mean that
    // loopback is active.
    EXPECT_TRUE (capture->isCapturing());

    // The next save writes the knob's -9, not the stored -4.
    deck.saveSettings();
    EXPECT_EQ (env.readSettings()->getDoubleValue ("vuReferenceDbfs"), -9.0);
}

namespace
{
    struct DeviceCase
    {
        const char* name;
        // The order matters: the first entry is the expected fallback and supplies the expected
        // error text, and the last one supplies the sample rate put into the stored state.
        std::vector<TestDeviceSpec> devices;
        juce::String storedDevice;       // empty: no saved state
        juce::String expectedDevice;     // empty: no device open
        bool expectBox;
        // 44100 also stands for the analyser's rate when no device could be opened.
        double expectedAnalysisRate;
    };
}

TEST (DeckConstruction, OpensTheStoredOrTheDefaultDeviceAndReportsOnlyAFailureToOpen)
{
    // In the first row Second offers 44100 while First runs at 48000, so the analysis rate
    // confirms which of the two was opened.
    const std::vector<DeviceCase> cases {
        { "stored device opens", { { "First" }, { "Second", { 44100.0 } } }, "Second", "Second", false, 44100.0 },
        { "stored device gone: the default, silently", { { "First" } }, "Unplugged", "First", false, 48000.0 },
        { "stored device fails to open: the default, silently", { { "First" }, { "Broken", { 48000.0 }, { 480 }, "gone away" } }, "Broken", "First", false, 48000.0 },
        { "broken stored state: the default", { { "First" } }, "<not xml", "First", false, 48000.0 },
        { "the only device fails to open", { { "Busy", { 48000.0 }, { 480 }, "the device is busy" } }, "", "", true, 44100.0 },
        { "no device at all", {}, "", "", false, 44100.0 },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        // A new environment for each row keeps boxes and settings from leaking into the next one.
        DeckTestEnvironment env (k.devices);

        if (k.storedDevice.isNotEmpty())
        {
            juce::StringPairArray stored;
            // Text starting with "<" is stored as it stands, to give a state that cannot be
            // parsed. Any other name is wrapped in a proper state: "Second" gets its own 44100,
            // while "Unplugged", which is not in the list, borrows First's rate.
            stored.set ("audioDeviceState", k.storedDevice.startsWith ("<") ? k.storedDevice
                                                                              : lumbrix::test::makeDeviceState (k.storedDevice, k.devices.back().sampleRates[0]));
            env.writeSettings (stored);
        }

        MainComponent deck (env.make());
        auto* device = deck.getAudioChain().getDeviceManager().getCurrentAudioDevice();

        EXPECT_EQ (device != nullptr ? device->getName() : juce::String(), k.expectedDevice);

        if (k.expectBox)
        {
            ASSERT_EQ (env.notifier->boxes.size(), 1u);
            const auto& box = env.notifier->boxes.front();
            EXPECT_EQ (box.kind, RecordingNotifier::Box::Kind::message);
            EXPECT_EQ (box.icon, DeckNotifier::Icon::warning);
            EXPECT_EQ (box.title, "Audio device");
            EXPECT_TRUE (box.text.contains (k.devices.front().openError)) << box.text;
        }
        else
        {
            EXPECT_TRUE (env.notifier->boxes.empty());
        }

        EXPECT_TRUE (deck.areMetersHeld());
        EXPECT_TRUE (deck.getAudioChain().getMetering().isMeteringOff());
        EXPECT_DOUBLE_EQ (deck.getAnalyser().getAnalysisSampleRate(), k.expectedAnalysisRate);
    }
}

// The device state is written only once the device manager holds chosen settings; the shutdown saves
// what changed since the last save.
TEST (DeckConstruction, TheDeviceStateIsStoredOnlyWhenChosenAndShutdownSaves)
{
    {
        DeckTestEnvironment env;
        {
            MainComponent deck (env.make());
            // No listener hears this change, so 0.3 can reach the file only through the save made
            // when the deck is destroyed at the end of this block.
            deck.getControls().mainVolumeKnob.setValue (0.3, juce::dontSendNotification);
        }
        const auto file = env.readSettings();
        EXPECT_FALSE (file->containsKey ("audioDeviceState"));
        EXPECT_EQ (file->getValue ("volume"), "0.3");
        EXPECT_EQ (file->getValue ("vuReferenceDbfs"), "-9");
    }
    {
        // With two devices, finding "Second" afterwards cannot come from falling back to the
        // default, which would be First.
        DeckTestEnvironment env ({ { "First" }, { "Second" } });
        juce::StringPairArray stored;
        stored.set ("audioDeviceState", lumbrix::test::makeDeviceState ("Second"));
        env.writeSettings (stored);
        {
            MainComponent deck (env.make());
        }
        const auto state = juce::parseXML (env.readSettings()->getValue ("audioDeviceState"));
        ASSERT_NE (state, nullptr);
        EXPECT_EQ (state->getStringAttribute ("audioOutputDeviceName"), "Second");
    }
}
