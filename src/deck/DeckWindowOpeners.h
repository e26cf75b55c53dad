#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "windows/LUMBRIXMiniDeskWindow.h"
#include "windows/LoopbackAudioSettingsComponent.h"

#include <memory>

class MainComponent;

/** Opens the deck's secondary windows: the audio settings (a new dialog each time), the about box
    and the Mini Desk. Each window's callbacks hold a safe pointer to the deck and answer "off" or 0
    once it is gone. Message thread only. */
class DeckWindowOpeners
{
public:
    static constexpr int settingsWidth = 590, settingsHeight = 450, settingsMinContentHeight = 410;

    explicit DeckWindowOpeners (MainComponent& deck) : deck (deck) {}

    juce::DialogWindow* showAudioSettings();
    juce::DialogWindow* showAboutWindow();

    /** A Mini Desk on the deck's two VU meters; the deck owns it. */
    std::unique_ptr<LUMBRIXMiniDeskWindow> createMiniDesk();

    /** The two windows' callbacks on a deck; once the deck is gone they do nothing and answer off or 0. */
    static LoopbackAudioSettingsComponent::Callbacks makeSettingsCallbacks (MainComponent& deck);
    static LUMBRIXMiniDeskWindow::Callbacks makeMiniDeskCallbacks (MainComponent& deck);

    /** The settings panel's content height for a window frame's top and bottom borders. */
    static int settingsContentHeight (int frameTopAndBottom) noexcept;

private:
    MainComponent& deck;

    JUCE_DECLARE_NON_COPYABLE (DeckWindowOpeners)
};
