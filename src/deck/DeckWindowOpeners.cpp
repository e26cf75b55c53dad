/*
 * Builds the content and callbacks for the deck's secondary windows and hands the two dialogs to
 * the deck, which launches them and can close them at quit. Each callback captures a safe pointer
 * to the deck by value and checks it on every call, because a window can hold its callbacks longer
 * than the deck lives. The settings dialog has a second stage: it opens at a fixed size, then a
 * short chain of timer calls corrects its content height once the native title bar's height is
 * known. The Mini Desk is only created here; the caller receives it and keeps it.
 */
#include "deck/DeckWindowOpeners.h"

#include "deck/MainComponent.h"
#include "windows/LUMBRIXAboutComponent.h"
#include "windows/LUMBRIXMiniDeskWindow.h"
#include "windows/LoopbackAudioSettingsComponent.h"

namespace
{
    const juce::Colour dialogBackground { 0xff1d2a30 };

    // The native frame is known only some time after the window is mapped; until then the
    // dialog keeps its first size and this looks again.
    void fitToFrameWhenKnown (juce::Component::SafePointer<juce::DialogWindow> dialog, int attemptsLeft)
    {
        // The user may close the dialog between two timer calls; the safe pointer is then null and
        // the chain ends here.
        if (dialog == nullptr)
            return;

        if (auto* peer = dialog->getPeer())
        {
            if (const auto frame = peer->getFrameSizeIfPresent())
            {
                // Only the content is resized, so that content and frame together come to
                // settingsHeight. The first known frame settles it and no further look is
                // scheduled.
                dialog->setContentComponentSize (DeckWindowOpeners::settingsWidth,
                                                  DeckWindowOpeners::settingsContentHeight (frame->getTopAndBottom()));
                return;
            }
        }

        // Fifty attempts 20 ms apart give the window about a second to report its frame. After
        // that the dialog stays at its first size.
        if (attemptsLeft > 0)
            juce::Timer::callAfterDelay (20, [dialog, attemptsLeft] { fitToFrameWhenKnown (dialog, attemptsLeft - 1); });
    }
}

int DeckWindowOpeners::settingsContentHeight (int frameTopAndBottom) noexcept
{
    // Borders of 30 pixels leave 450 - 30 = 420 for the content. Borders of 60 would leave 390, so
    // the minimum of 410 wins and the whole window grows to 470.
    return juce::jmax (settingsMinContentHeight, settingsHeight - frameTopAndBottom);
}

LoopbackAudioSettingsComponent::Callbacks DeckWindowOpeners::makeSettingsCallbacks (MainComponent& deck)
{
    juce::Component::SafePointer<MainComponent> safeDeck (&deck);

    LoopbackAudioSettingsComponent::Callbacks callbacks;
    callbacks.setLoopbackEnabled = [safeDeck] (bool on)
    {
        if (safeDeck != nullptr)
            safeDeck->setLoopbackEnabled (on);
    };
    callbacks.isLoopbackEnabled = [safeDeck] { return safeDeck != nullptr && safeDeck->isLoopbackActive(); };
    callbacks.isCapturing = [safeDeck]
    {
        return safeDeck != nullptr && safeDeck->getAudioChain().getCapture().isCapturing();
    };
    callbacks.getCaptureSampleRate = [safeDeck]
    {
        return safeDeck != nullptr ? safeDeck->getAudioChain().getCapture().getSampleRate() : 0.0;
    };
    callbacks.getCaptureChannelCount = [safeDeck]
    {
        return safeDeck != nullptr ? safeDeck->getAudioChain().getCapture().getNumChannels() : 0;
    };
    callbacks.isExclusiveModeDevice = [safeDeck] { return safeDeck != nullptr && safeDeck->isExclusiveModeDevice(); };
    return callbacks;
}

juce::DialogWindow* DeckWindowOpeners::showAudioSettings()
{
    auto panel = std::make_unique<LoopbackAudioSettingsComponent> (deck.getAudioChain().getDeviceManager(),
                                                                   deck.isLoopbackActive(), makeSettingsCallbacks (deck));
    // The panel needs its size before the launch, since JUCE sizes the dialog from its content.
    panel->setSize (settingsWidth, settingsHeight);

    juce::DialogWindow::LaunchOptions options;
    // Ownership passes from the unique_ptr to the options and from there to the dialog, so nothing
    // here may delete the panel.
    options.content.setOwned (panel.release());
    options.dialogTitle = "LUMBRIX Audio Setting";
    options.dialogBackgroundColour = dialogBackground;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = true;
    options.useBottomRightCornerResizer = false;
    options.componentToCentreAround = nullptr;

    auto* dialog = deck.launchDialog (options);
    fitToFrameWhenKnown (dialog, 50);
    return dialog;
}

juce::DialogWindow* DeckWindowOpeners::showAboutWindow()
{
    juce::DialogWindow::LaunchOptions options;
    options.content.setOwned (new LUMBRIXAboutComponent());
    options.dialogTitle = "LUMBRIX";
    options.dialogBackgroundColour = dialogBackground;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.componentToCentreAround = &deck;
    return deck.launchDialog (options);
}

LUMBRIXMiniDeskWindow::Callbacks DeckWindowOpeners::makeMiniDeskCallbacks (MainComponent& deck)
{
    juce::Component::SafePointer<MainComponent> safeDeck (&deck);

    LUMBRIXMiniDeskWindow::Callbacks callbacks;
    callbacks.setSkin = [safeDeck] (AnalogVUMeter::Skin skin)
    {
        if (safeDeck != nullptr)
            safeDeck->setVuSkin (skin, true);
    };
    callbacks.getSkin = [safeDeck]
    {
        // The left meter answers for both, because setVuSkin gives the two the same skin. Ivory is
        // the answer once the deck is gone.
        return safeDeck != nullptr ? safeDeck->getControls().vuLeft.getSkin() : AnalogVUMeter::Skin::ivory;
    };
    // With notification: the knob's own callback sets the metering reference and saves.
    callbacks.setReferenceLevel = [safeDeck] (float dbfs)
    {
        if (safeDeck != nullptr)
            safeDeck->getControls().vuCalKnob.setReferenceDb (dbfs, true);
    };
    callbacks.getReferenceLevel = [safeDeck]
    {
        if (safeDeck == nullptr)
            return 0.0f;

        // The limit keeps the table access in range whatever index the knob reports: -1 would read
        // entry 0, and numPresets would read the last one.
        const auto index = juce::jlimit (0, VUCalibrationKnob::numPresets - 1, safeDeck->getControls().vuCalKnob.getPresetIndex());
        return VUCalibrationKnob::kVuReferencePresets[(size_t) index];
    };

    return callbacks;
}

std::unique_ptr<LUMBRIXMiniDeskWindow> DeckWindowOpeners::createMiniDesk()
{
    auto& c = deck.getControls();
    // The window gets plain pointers to the deck's own meters, so it has to be destroyed before
    // them; the deck's destructor resets it first.
    return std::make_unique<LUMBRIXMiniDeskWindow> (&c.vuLeft, &c.vuRight, makeMiniDeskCallbacks (deck));
}
