#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/** Every box the deck shows goes through one of these: messages, two-button confirmations and
    text prompts. The deck's own is JuceDeckNotifier; tests record what was asked and answer later.
    Answers may come after the deck is gone, so callers capture a SafePointer to it.
    Message thread only.
*/
class DeckNotifier
{
public:
    enum class Icon
    {
        none,
        info,
        warning,
        question
    };

    /** A one-line text prompt; empty button texts are "OK" and "Cancel". */
    struct TextPrompt
    {
        juce::String title, text, initialText;
        juce::String label;
        juce::String firstButton, secondButton;
        juce::String editorName { "text" };
        /** 0: any length. */
        int maxLength = 0;
    };

    virtual ~DeckNotifier() = default;

    /** A box with one default button. */
    virtual void showMessage (Icon icon, const juce::String& title, const juce::String& text,
                              juce::Component* associatedComponent) = 0;

    /** Two buttons; the answer is true for the first one. */
    virtual void showOkCancel (Icon icon, const juce::String& title, const juce::String& text,
                               const juce::String& firstButton, const juce::String& secondButton,
                               juce::Component* associatedComponent,
                               std::function<void (bool)> onResult) = 0;

    /** One line of text to enter, its text selected; the answer is the text for the first button,
        or nothing. */
    virtual void showTextPrompt (const TextPrompt& prompt, juce::Component* associatedComponent,
                                 std::function<void (std::optional<juce::String>)> onResult) = 0;

    /** Whether the boxes are kept above other windows: the deck asks for it while it is kept on
        top itself, or its window could hide a modal box. */
    virtual void setBoxesAbove (bool /*shouldBeAbove*/) {}

    /** Closes every box still open, as cancelled. The deck calls it while it goes. */
    virtual void closeAll() = 0;
};
