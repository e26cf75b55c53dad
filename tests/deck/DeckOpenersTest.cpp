/*
 * Opens the windows that belong to a deck and checks their size and place, and what becomes of
 * them and their callbacks when the deck is destroyed. A SafePointer turns null when its component
 * is deleted, so after rig.deck.reset() it shows whether the deck took its dialogs along. The
 * tests that open windows skip without a display; the other two use plain functions and callbacks
 * and need none.
 */
#include "common/RequiredServices.h"
#include "common/MessagePump.h"
#include "deck/DeckPlayRig.h"
#include "windows/LUMBRIXAboutComponent.h"

#include <gtest/gtest.h>

using lumbrix::test::DeckPlayRig;

TEST (DeckOpeners, AudioSettingsDialogsAreIndependentAndAllCloseWithTheDeck)
{
    if (! lumbrix::test::hasDisplay())
        LUMBRIX_SKIP_WITHOUT_SERVICE ("no display");

    DeckPlayRig rig;
    juce::Component::SafePointer<juce::DialogWindow> first (rig.deck->showAudioSettings());
    juce::Component::SafePointer<juce::DialogWindow> second (rig.deck->showAudioSettings());
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_NE (first.getComponent(), second.getComponent());
    EXPECT_EQ (first->getName(), "LUMBRIX Audio Setting");
    EXPECT_NE (dynamic_cast<LoopbackAudioSettingsComponent*> (first->getContentComponent()), nullptr);

    // The frame size can be unknown until the window system has reported it, so the test waits up
    // to 2 s for it, then pumps another 100 ms so that the dialog can fit its content height to
    // the frame.
    lumbrix::test::pumpUntil ([&]() -> bool { return first->getPeer() != nullptr && (bool) first->getPeer()->getFrameSizeIfPresent(); }, 2000);
    lumbrix::test::pumpMessages (100);
    const auto frame = first->getPeer()->getFrameSizeIfPresent();
    ASSERT_TRUE ((bool) frame);
    EXPECT_EQ (first->getContentComponent()->getHeight(), DeckWindowOpeners::settingsContentHeight (frame->getTopAndBottom()));
    EXPECT_EQ (first->getContentComponent()->getWidth(), 590);

    // Closing one dialog must leave the other open and lower the count, since the dialogs are
    // independent of each other.
    delete first.getComponent();
    EXPECT_NE (second, nullptr);
    EXPECT_EQ (rig.deck->getDialogs().getNumOpen(), 1);

    rig.deck.reset();
    EXPECT_EQ (second, nullptr);
}

// The height is 450 less the frame, but at least 410: a frame of 28 gives 422, 40 gives exactly
// 410, and 90 is held at 410 instead of falling to 360.
TEST (DeckOpeners, SettingsContentHeight)
{
    for (auto [frame, height] : { std::pair { 0, 450 }, std::pair { 28, 422 }, std::pair { 40, 410 }, std::pair { 90, 410 } })
        EXPECT_EQ (DeckWindowOpeners::settingsContentHeight (frame), height) << frame;
}

TEST (DeckOpeners, AboutBoxIsCentredOnTheDeck)
{
    if (! lumbrix::test::hasDisplay())
        LUMBRIX_SKIP_WITHOUT_SERVICE ("no display");

    DeckPlayRig rig;
    auto& deck = *rig.deck;
    rig.showOnDesktop ({ 100, 200, 800, 450 });

    juce::Component::SafePointer<juce::DialogWindow> about (deck.showAboutWindow());
    ASSERT_NE (about, nullptr);
    EXPECT_EQ (about->getName(), "LUMBRIX");
    EXPECT_FALSE (about->isUsingNativeTitleBar());
    EXPECT_NE (dynamic_cast<LUMBRIXAboutComponent*> (about->getContentComponent()), nullptr);
    // The slack of two pixels leaves room for rounding when odd sizes are halved.
    EXPECT_LE (about->getScreenBounds().getCentre().getDistanceFrom (deck.getScreenBounds().getCentre()), 2);

    rig.deck.reset();
    EXPECT_EQ (about, nullptr);
}

TEST (DeckOpeners, TheMiniDeskIsMadeOnceOnTheDecksMetersAndSnapsItsReference)
{
    if (! lumbrix::test::hasDisplay())
        LUMBRIX_SKIP_WITHOUT_SERVICE ("no display");

    DeckPlayRig rig;
    auto& deck = *rig.deck;
    // The window does not come with the deck; the first menu command makes it.
    EXPECT_EQ (deck.getMiniDeskWindow(), nullptr);

    deck.handleMainMenuCommand (20022);
    auto* mini = deck.getMiniDeskWindow();
    ASSERT_NE (mini, nullptr);
    EXPECT_TRUE (mini->isVisible());

    // The same command again must reuse the window, so the pointer has to match the first one.
    deck.handleMainMenuCommand (20022);
    EXPECT_EQ (deck.getMiniDeskWindow(), mini);
    EXPECT_TRUE (mini->isVisible());

    auto& knob = deck.getControls().vuCalKnob;

    // Presets -18 -14 -12 -9 -6 -4: between two, the nearest; a tie takes the lower.
    for (auto [asked, taken] : { std::pair { -10.5f, -12.0f }, std::pair { -10.0f, -9.0f }, std::pair { -16.0f, -18.0f },
                                 std::pair { -5.0f, -6.0f }, std::pair { 3.0f, -4.0f }, std::pair { -40.0f, -18.0f } })
    {
        SCOPED_TRACE (asked);
        // One call must reach the knob, the callback's own answer and the metering alike. -10.5 is
        // 1.5 away from both -12 and -9, so the tie gives -12; 3 and -40 lie beyond the presets
        // and stop at -4 and -18.
        mini->callbacks.setReferenceLevel (asked);
        EXPECT_FLOAT_EQ (knob.getReferenceDb(), taken);
        EXPECT_FLOAT_EQ (mini->callbacks.getReferenceLevel(), taken);
        EXPECT_FLOAT_EQ (deck.getAudioChain().getMetering().getVuReferenceDb(), taken);
    }

    // The deck and the mini desk share one skin, so a change made from the small window must show
    // on the deck's own VU.
    mini->callbacks.setSkin (AnalogVUMeter::Skin::amberDark);
    EXPECT_EQ (deck.getControls().vuRight.getSkin(), AnalogVUMeter::Skin::amberDark);
    EXPECT_EQ (mini->callbacks.getSkin(), AnalogVUMeter::Skin::amberDark);
}

TEST (DeckOpeners, CallbacksAnswerOffOnceTheDeckIsGone)
{
    DeckPlayRig rig;
    rig.deck->setLoopbackEnabled (true);
    ASSERT_TRUE (rig.deck->isLoopbackActive());

    // Made straight from the deck without a window, and held by the test, so they outlive the
    // deck.
    auto settings = DeckWindowOpeners::makeSettingsCallbacks (*rig.deck);
    auto mini = DeckWindowOpeners::makeMiniDeskCallbacks (*rig.deck);
    EXPECT_TRUE (settings.isLoopbackEnabled());
    EXPECT_TRUE (settings.isCapturing());
    EXPECT_GT (settings.getCaptureSampleRate(), 0.0);
    EXPECT_EQ (settings.getCaptureChannelCount(), 2);
    // -9 is what a fresh deck reports, so the 0 expected after the reset cannot be a leftover.
    EXPECT_FLOAT_EQ (mini.getReferenceLevel(), -9.0f);

    rig.deck.reset();
    // With the deck gone the setters have nothing to act on and must simply return. The getters
    // fall back to fixed values: the skin reads ivory although blackMagic was just asked for.
    settings.setLoopbackEnabled (false);
    mini.setSkin (AnalogVUMeter::Skin::blackMagic);
    mini.setReferenceLevel (-4.0f);
    EXPECT_FALSE (settings.isLoopbackEnabled());
    EXPECT_FALSE (settings.isCapturing());
    EXPECT_EQ (settings.getCaptureSampleRate(), 0.0);
    EXPECT_EQ (settings.getCaptureChannelCount(), 0);
    EXPECT_FALSE (settings.isExclusiveModeDevice());
    EXPECT_EQ (mini.getReferenceLevel(), 0.0f);
    EXPECT_EQ (mini.getSkin(), AnalogVUMeter::Skin::ivory);
}
