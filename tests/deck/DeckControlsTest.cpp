/*
 * Works the deck's controls and checks what arrives at the audio chain, the other controls and the
 * settings file. Each test builds its own environment and deck. Synchronous notifications and
 * directly called callbacks act at once, while triggerClick() only posts a message, so the
 * messages must be pumped before checking. Toggles set without notification change nothing else
 * until updateOutputGain() is called. The settings are read back while the deck is still alive, so
 * a value found there was saved by the action and not by the shutdown.
 */
#include "common/MessagePump.h"
#include "common/MeterMouseEvents.h"
#include "deck/DeckTestEnvironment.h"
#include "deck/MainComponent.h"

#include <gtest/gtest.h>

using lumbrix::test::DeckTestEnvironment;

namespace
{
    /** Runs a full-scale block through the clip source, so both of its flags rise. */
    void clipBothChannels (DeckAudioChain& chain)
    {
        // One full-scale sample per channel in otherwise silent audio, +1.0 on the left and -1.0
        // on the right, so both polarities have to count as clipping.
        juce::AudioBuffer<float> loud (2, 64);
        loud.clear();
        loud.setSample (0, 10, 1.0f);
        loud.setSample (1, 20, -1.0f);
        juce::MemoryAudioSource file (loud, true);
        auto& clip = chain.getClipSource();
        clip.setSourceFormat (16, false);
        clip.setInput (&file);
        clip.prepareToPlay (64, 48000.0);
        juce::AudioBuffer<float> out (2, 64);
        clip.getNextAudioBlock (juce::AudioSourceChannelInfo (out));
        // The source is a local object, so it must be detached before this function returns. The
        // raised flags outlast it, and the callers rely on that.
        clip.setInput (nullptr);
    }

    // Switches the router alone, without the deck's own loopback switch, so no capture is needed.
    // The gain and the keys follow only when the caller runs updateOutputGain().
    void setLoopback (MainComponent& deck, bool on)
    {
        deck.getAudioChain().getRouter().setMode (on ? LUMBRIXSourceRouter::loopback : LUMBRIXSourceRouter::filePlayback);
    }
}

TEST (DeckControls, OutputGainFollowsVolumeMuteDimFixedAndLoopback)
{
    struct Case
    {
        const char* name;
        bool mute, dim, fixed, loopback;
        float expectedGain;
    };

    // DIM multiplies the gain by 0.1 (-20 dB) and FIXED puts 1.0 in place of the knob's 0.5. So
    // dim gives 0.5 x 0.1 = 0.05, fixed with dim gives 1.0 x 0.1 = 0.1, and mute or loopback
    // brings the result to 0.
    const Case cases[] {
        { "volume alone", false, false, false, false, 0.5f },
        { "dim", false, true, false, false, 0.05f },
        { "mute", true, false, false, false, 0.0f },
        { "mute beats dim", true, true, false, false, 0.0f },
        { "fixed 0 dB ignores the knob", false, false, true, false, 1.0f },
        { "fixed and dim", false, true, true, false, 0.1f },
        { "loopback is never heard", false, false, false, true, 0.0f },
        { "loopback with fixed", false, false, true, true, 0.0f },
    };

    DeckTestEnvironment env;
    MainComponent deck (env.make());
    auto& c = deck.getControls();
    c.mainVolumeKnob.setValue (0.5, juce::sendNotificationSync);

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        // The rows share one deck, so each row sets all four states and thereby undoes the one
        // before.
        c.muteButton.setToggleState (k.mute, juce::dontSendNotification);
        c.dimButton.setToggleState (k.dim, juce::dontSendNotification);
        // Set silently because a notified switch to FIXED first asks for confirmation through the
        // notifier.
        c.fixedZeroDbButton.setToggleState (k.fixed, juce::dontSendNotification);
        setLoopback (deck, k.loopback);
        deck.updateOutputGain();

        EXPECT_FLOAT_EQ (deck.getAudioChain().getMetering().getGain(), k.expectedGain);
        // The transport stays at unity because the volume is applied once, in the metering stage.
        // Applying 0.5 in both places would give 0.25.
        EXPECT_FLOAT_EQ (deck.getAudioChain().getTransport().getGain(), 1.0f);
        EXPECT_EQ (c.muteButton.isEnabled(), ! k.loopback);
        EXPECT_EQ (c.dimButton.isEnabled(), ! k.loopback);
        EXPECT_EQ (c.vuLeft.isMuteBadgeShown(), k.mute && ! k.loopback);
        EXPECT_EQ (c.vuLeft.isDimBadgeShown(), k.dim && ! k.loopback);
        // FIXED replaces the knob's value, so all three volume controls are locked together while
        // it is on.
        EXPECT_EQ (c.mainVolumeKnob.isEnabled(), ! k.fixed);
        EXPECT_EQ (c.miniVolumeSlider.isEnabled(), ! k.fixed);
        EXPECT_EQ (c.levelMeter.getVolumeSlider().isEnabled(), ! k.fixed);
    }
}

// The knob is the one source of the volume; the mini slider and the meter's control only move it,
// and only while FIXED 0 dB leaves it enabled.
TEST (DeckControls, TheMainKnobIsTheOneSourceOfTheVolume)
{
    DeckTestEnvironment env;
    MainComponent deck (env.make());
    auto& c = deck.getControls();

    // The slider's change travels through the knob, which then updates the meter, the label and
    // the gain and saves the volume straight away.
    c.miniVolumeSlider.setValue (0.25, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (c.mainVolumeKnob.getValue(), 0.25);
    EXPECT_FLOAT_EQ (c.levelMeter.getVolume(), 0.25f);
    EXPECT_EQ (c.volumePercentLabel.getText(), "25%");
    EXPECT_FLOAT_EQ (deck.getAudioChain().getMetering().getGain(), 0.25f);
    EXPECT_EQ (env.readSettings()->getValue ("volume"), "0.25");

    c.levelMeter.onVolumeChanged (0.6f);
    // The callback passes a float, and 0.6f differs from the double 0.6 by about 2e-8, hence a
    // tolerance instead of an exact match.
    EXPECT_NEAR (c.mainVolumeKnob.getValue(), 0.6, 1e-6);
    EXPECT_NEAR (c.miniVolumeSlider.getValue(), 0.6, 1e-6);

    c.fixedZeroDbButton.setToggleState (true, juce::dontSendNotification);
    deck.updateOutputGain();
    // Disabling a slider stops the mouse but not setValue(), which still notifies. The deck's
    // handlers must therefore check for themselves that the volume is locked, or the knob would
    // move to 0.1 or 0.9.
    c.miniVolumeSlider.setValue (0.1, juce::sendNotificationSync);
    c.levelMeter.onVolumeChanged (0.9f);
    EXPECT_NEAR (c.mainVolumeKnob.getValue(), 0.6, 1e-6);
    EXPECT_FLOAT_EQ (deck.getAudioChain().getMetering().getGain(), 1.0f);
}

TEST (DeckControls, MuteAndDimKeysToggleAndSetTheGainTheMenuKeyDoesNotToggle)
{
    DeckTestEnvironment env;
    MainComponent deck (env.make());
    auto& c = deck.getControls();
    c.mainVolumeKnob.setValue (0.5, juce::sendNotificationSync);

    // The click is posted, not run here; it takes effect during the pump below.
    c.dimButton.triggerClick();
    lumbrix::test::pumpMessages (20);
    EXPECT_TRUE (c.dimButton.getToggleState());
    EXPECT_FLOAT_EQ (deck.getAudioChain().getMetering().getGain(), 0.05f);

    c.muteButton.triggerClick();
    lumbrix::test::pumpMessages (20);
    EXPECT_TRUE (c.muteButton.getToggleState());
    // DIM is still on at this point, so this also shows that mute wins over it.
    EXPECT_FLOAT_EQ (deck.getAudioChain().getMetering().getGain(), 0.0f);

    // The LUMBRIX key shows pressed only while its menu is open.
    c.menuButton.triggerClick();
    lumbrix::test::pumpMessages (20);
    EXPECT_TRUE (c.menuButton.getToggleState());
    // The key is released when the closed menu reports back through the message queue, so it needs
    // another pump.
    juce::PopupMenu::dismissAllActiveMenus();
    lumbrix::test::pumpMessages (20);
    EXPECT_FALSE (c.menuButton.getToggleState());

    c.swapButton.triggerClick();
    lumbrix::test::pumpMessages (20);

    // The Swap key shows the swap flag, which its click flips; it has no state of its own.
    EXPECT_TRUE (deck.isLowerPanelsSwapped());
    EXPECT_TRUE (c.swapButton.getToggleState());
    c.swapButton.triggerClick();
    lumbrix::test::pumpMessages (20);
    EXPECT_FALSE (deck.isLowerPanelsSwapped());
    EXPECT_FALSE (c.swapButton.getToggleState());
}

TEST (DeckControls, VuCalSetsTheMeteringReferenceAndIsSaved)
{
    DeckTestEnvironment env;
    MainComponent deck (env.make());

    // Preset 5 is -4 dBFS; a new deck starts at preset 3, which is -9.
    deck.getControls().vuCalKnob.setPresetIndex (5, true);
    EXPECT_FLOAT_EQ (deck.getAudioChain().getMetering().getVuReferenceDb(), -4.0f);
    EXPECT_EQ (env.readSettings()->getDoubleValue ("vuReferenceDbfs"), -4.0);
}

TEST (DeckControls, VuSkinSetsBothMetersAndTheDeviceLabelColoursAndSavesOnlyWhenAsked)
{
    struct Case
    {
        AnalogVUMeter::Skin skin;
        juce::uint32 normal, underMouse;
    };

    const Case cases[] {
        { AnalogVUMeter::Skin::amberDark, 0xffd2ad69, 0xffffdca0 },
        { AnalogVUMeter::Skin::blackMagic, 0xff43c994, 0xff72ddb5 },
        { AnalogVUMeter::Skin::ivory, 0xff4d4941, 0xff2f2c27 },
    };

    DeckTestEnvironment env;
    MainComponent deck (env.make());
    auto& c = deck.getControls();
    // Saves once up front, so the first pass already compares with a file written by this deck.
    deck.saveSettings();

    for (const auto& k : cases)
    {
        SCOPED_TRACE (AnalogVUMeter::skinToName (k.skin).toStdString());
        // From the second pass on, this is the skin saved by the previous row. With blackMagic,
        // for example, the unsaved call must leave amberDark's name in the file.
        const auto before = env.readSettings()->getValue ("vuSkin");

        deck.setVuSkin (k.skin, false);
        EXPECT_EQ (c.vuLeft.getSkin(), k.skin);
        EXPECT_EQ (c.vuRight.getSkin(), k.skin);
        EXPECT_EQ (c.deviceLabel.getNormalTextColour(), juce::Colour (k.normal));
        EXPECT_EQ (c.deviceLabel.getUnderMouseTextColour(), juce::Colour (k.underMouse));
        // The label's actual text colour is checked too, so the new colour has to be applied at
        // once and not merely kept for the next mouse move.
        EXPECT_EQ (c.deviceLabel.findColour (juce::Label::textColourId), juce::Colour (k.normal));
        EXPECT_EQ (env.readSettings()->getValue ("vuSkin"), before);

        deck.setVuSkin (k.skin, true);
        EXPECT_EQ (env.readSettings()->getValue ("vuSkin"), AnalogVUMeter::skinToName (k.skin));
    }

    // The skin key on either meter takes both.
    c.vuRight.onSkinChanged (AnalogVUMeter::Skin::blackMagic);
    // The loop ended on ivory, so the left meter can only have reached blackMagic through the
    // right meter's callback.
    EXPECT_EQ (c.vuLeft.getSkin(), AnalogVUMeter::Skin::blackMagic);
    EXPECT_EQ (env.readSettings()->getValue ("vuSkin"), "blackMagic");
}

TEST (DeckControls, TooltipsFlagIsReadAtStartAndSavedByTheCaller)
{
    DeckTestEnvironment env;
    juce::StringPairArray stored;
    stored.set ("tooltipsEnabled", "0");
    env.writeSettings (stored);

    MainComponent deck (env.make());
    EXPECT_FALSE (deck.areTooltipsEnabled());

    deck.setTooltipsEnabled (true);
    EXPECT_TRUE (deck.areTooltipsEnabled());
    // The setter changes only the running deck. The file keeps "0" until the caller saves.
    EXPECT_EQ (env.readSettings()->getValue ("tooltipsEnabled"), "0");
    deck.saveSettings();
    EXPECT_EQ (env.readSettings()->getValue ("tooltipsEnabled"), "1");
}

TEST (DeckControls, ClipLampsShowTheFileOutsideLoopbackAndClearTogether)
{
    DeckTestEnvironment env;
    MainComponent deck (env.make());
    auto& c = deck.getControls();
    auto& clip = deck.getAudioChain().getClipSource();

    struct Case
    {
        const char* name;
        bool loopback;
        // shownBefore is what the deck reports before clearing; fileFlagsAfterClear is what the
        // clip source itself still holds afterwards.
        bool shownBefore, fileFlagsAfterClear;
    };

    const Case cases[] {
        { "file mode: shown, and cleared in the file too", false, true, false },
        { "loopback: never shown, the file's flags are kept", true, false, true },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        // Each row raises the flags in file mode and only then switches to its own mode.
        setLoopback (deck, false);
        clipBothChannels (deck.getAudioChain());
        // Without raised flags the loopback row would pass for the wrong reason, since it expects
        // nothing to be shown.
        ASSERT_TRUE (clip.isClipped (0) && clip.isClipped (1));
        setLoopback (deck, k.loopback);

        EXPECT_EQ (deck.isSourceClipShown (0), k.shownBefore);
        EXPECT_EQ (deck.isSourceClipShown (1), k.shownBefore);
        // The source has two channels, yet a query for channel 7 is answered like the other two.
        EXPECT_EQ (deck.isSourceClipShown (7), k.shownBefore);

        // The lamps are lit by hand, so that clearing them is tested in loopback as well, where
        // the file's flags do not light them.
        c.vuLeft.setClipLatched (true);
        c.vuRight.setClipLatched (true);
        c.levelMeter.setClipLeds (true, true);
        deck.clearClipIndicators();

        // A clear made in loopback puts out the lamps but leaves the file's own flags up.
        EXPECT_EQ (clip.isClipped (0), k.fileFlagsAfterClear);
        EXPECT_EQ (clip.isClipped (1), k.fileFlagsAfterClear);
        EXPECT_FALSE (c.vuLeft.isClipLatched());
        EXPECT_FALSE (c.vuRight.isClipLatched());
        EXPECT_FALSE (c.levelMeter.isClipLedLit (0));
        EXPECT_FALSE (c.levelMeter.isClipLedLit (1));
    }

    // A click on any clip lamp clears them all.
    setLoopback (deck, false);
    clipBothChannels (deck.getAudioChain());
    c.vuRight.setClipLatched (true);
    // The click names channel 0, yet the flag of channel 1 and the right meter's lamp must go out
    // as well.
    c.levelMeter.onClipClicked (0);
    EXPECT_FALSE (clip.isClipped (1));
    EXPECT_FALSE (c.vuRight.isClipLatched());
}

TEST (DeckControls, SeekDragMovesTheTransportOnlyWhenItEnds)
{
    DeckTestEnvironment env;
    MainComponent deck (env.make());
    auto& c = deck.getControls();
    auto& transport = deck.getAudioChain().getTransport();

    // 480000 samples at 48000 Hz make 10 seconds. The seek slider holds a fraction of the length,
    // so 0.25 means 2.5 seconds.
    juce::AudioBuffer<float> tenSeconds (2, 480000);
    tenSeconds.clear();
    // The false means that the samples are not copied, so the buffer must outlive this source.
    juce::MemoryAudioSource file (tenSeconds, false);
    transport.setSource (&file, 0, nullptr, 48000.0, 2);

    // Starting a drag makes the value change that follows a preview only: the transport stays at 0
    // until onDragEnd() seeks to the slider's last value.
    c.seekSlider.onDragStart();
    c.seekSlider.setValue (0.25, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (transport.getCurrentPosition(), 0.0);
    c.seekSlider.onDragEnd();
    EXPECT_NEAR (transport.getCurrentPosition(), 2.5, 1e-3);

    // The transport does not own the source. The source was declared after the deck and is
    // destroyed before it, so it has to be detached here.
    transport.setSource (nullptr);
}

TEST (DeckControls, WindowHandlersTakeTheFullscreenStateAndTheStoredOnTopFlag)
{
    DeckTestEnvironment env;
    juce::StringPairArray stored;
    stored.set ("alwaysOnTop", "1");
    env.writeSettings (stored);
    MainComponent deck (env.make());
    auto& c = deck.getControls();

    int toggles = 0;
    deck.setFullscreenHandlers ([&toggles] { ++toggles; }, [] { return true; });
    // The deck asks the second handler for the state as soon as the handlers are set, so the key
    // is lit before any click.
    EXPECT_TRUE (c.fullscreenButton.getToggleState());
    c.fullscreenButton.triggerClick();
    lumbrix::test::pumpMessages (20);
    EXPECT_EQ (toggles, 1);

    std::vector<bool> onTopCalls;
    deck.setAlwaysOnTopHandlers ([&onTopCalls] (bool on) { onTopCalls.push_back (on); }, [] { return false; });
    // The stored flag is applied when the handlers arrive: the window says it is not on top, the
    // settings say it should be, and exactly one call with true follows.
    EXPECT_EQ (onTopCalls, std::vector<bool> { true });
}

// A right click opens the deck's menu anywhere but on the keys; a drag or a left click never does.
TEST (DeckControls, RightClicksAwayFromTheKeysAreForTheContextMenu)
{
    DeckTestEnvironment env;
    MainComponent deck (env.make());
    // The layout needs a size before the meter's panel keys have usable bounds, so this must come
    // before panelKeyCentre is taken.
    deck.setSize (800, 450);
    auto& c = deck.getControls();
    using lumbrix::test::makeMouseEvent;
    using lumbrix::test::rightButton;
    using lumbrix::test::leftButton;

    const auto panelKeyCentre = c.levelMeter.getPanelButtonBounds (1).getCentre().toFloat();

    struct Case
    {
        const char* name;
        juce::Component* target;
        // Given in the target's own coordinates, not the deck's.
        juce::Point<float> at;
        juce::ModifierKeys mods;
        bool dragged;
        bool expected;
    };

    // Looking at the clicked component is not enough: in the row over a panel key the target is
    // the level meter itself, and only the position tells that click from one on the meter's face.
    const Case cases[] {
        { "on a VU meter", &c.vuLeft, { 50, 50 }, rightButton(), false, true },
        { "on the level meter's face", &c.levelMeter, { 40, 40 }, rightButton(), false, true },
        { "on the spectrum", &c.rta, { 100, 100 }, rightButton(), false, true },
        { "on the deck itself", &deck, { 5, 5 }, rightButton(), false, true },
        { "on a symbol key", &c.playPauseButton, { 10, 10 }, rightButton(), false, false },
        { "on a panel key", &c.dimButton, { 5, 5 }, rightButton(), false, false },
        { "on the meter over a panel key", &c.levelMeter, panelKeyCentre, rightButton(), false, false },
        { "a right drag", &c.vuLeft, { 50, 50 }, rightButton(), true, false },
        { "a left click", &c.vuLeft, { 50, 50 }, leftButton(), false, false },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        // Every row passes a second point 30 pixels to the left, such as (20, 50) for a click at
        // (50, 50). The right drag and the accepted click on the same meter therefore differ only
        // in the dragged flag, not in distance.
        const auto event = makeMouseEvent (*k.target, k.at, k.mods, 1, k.at - juce::Point<float> (30, 0), k.dragged);
        EXPECT_EQ (deck.isContextMenuClick (event), k.expected);
    }
}
