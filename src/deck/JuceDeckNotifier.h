#pragma once

#include "deck/DeckNotifier.h"

/** The deck's boxes as JUCE alert windows, modal and asynchronous. It keeps a safe pointer to each
    box it opened, so closeAll can take down the ones still open before the deck goes. */
class JuceDeckNotifier final : public DeckNotifier
{
public:
    JuceDeckNotifier() = default;
    ~JuceDeckNotifier() override;

    void showMessage (Icon icon, const juce::String& title, const juce::String& text,
                      juce::Component* associatedComponent) override;

    void showOkCancel (Icon icon, const juce::String& title, const juce::String& text,
                       const juce::String& firstButton, const juce::String& secondButton,
                       juce::Component* associatedComponent, std::function<void (bool)> onResult) override;

    void showTextPrompt (const TextPrompt& prompt, juce::Component* associatedComponent,
                         std::function<void (std::optional<juce::String>)> onResult) override;

    void setBoxesAbove (bool shouldBeAbove) override;

    void closeAll() override;

    /** The boxes still open. */
    int getNumOpen() const;

private:
    juce::AlertWindow* open (juce::AlertWindow* box, std::function<void (int)> onResult);

    juce::Array<juce::Component::SafePointer<juce::AlertWindow>> boxes;
    bool boxesAbove = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceDeckNotifier)
};
