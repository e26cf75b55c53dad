/*
 * Shows the deck's messages, questions and text prompts as JUCE alert windows that return at once
 * and answer later through a callback. Each public call builds a box, gives its buttons result
 * numbers (1 for the first, 0 for the second) and passes it to open, which makes it modal and
 * records it. From then on JUCE owns the box and deletes it when it is dismissed, so the list
 * holds safe pointers that turn null by themselves. Closing everything from here ends in the same
 * callbacks as a cancel.
 */
#include "deck/JuceDeckNotifier.h"

#include "platform/X11WindowState.h"

namespace
{
    // There is no default case, so a compiler can warn when an icon is added to the enum without a
    // match here. The value none leaves the switch and gets NoIcon.
    juce::MessageBoxIconType toJuceIcon (DeckNotifier::Icon icon)
    {
        switch (icon)
        {
            case DeckNotifier::Icon::info:     return juce::MessageBoxIconType::InfoIcon;
            case DeckNotifier::Icon::warning:  return juce::MessageBoxIconType::WarningIcon;
            case DeckNotifier::Icon::question: return juce::MessageBoxIconType::QuestionIcon;
            case DeckNotifier::Icon::none:     break;
        }

        return juce::MessageBoxIconType::NoIcon;
    }

}

JuceDeckNotifier::~JuceDeckNotifier()
{
    closeAll();
}

juce::AlertWindow* JuceDeckNotifier::open (juce::AlertWindow* box, std::function<void (int)> onResult)
{
    // Boxes dismissed since the last call have left null pointers behind; they are dropped here so
    // the list does not grow with every message.
    boxes.removeIf ([] (const auto& b) { return b == nullptr; });
    boxes.add (box);
    // The first true gives the box the keyboard focus, the last one tells JUCE to delete it on
    // dismissal. That is why the callers create boxes with a plain new and do not delete them. An
    // empty onResult is allowed, as showMessage uses it.
    box->enterModalState (true, juce::ModalCallbackFunction::create ([onResult] (int result)
                                                                     {
                                                                         if (onResult != nullptr)
                                                                             onResult (result);
                                                                     }),
                          true);

    // JUCE keeps its boxes above only while it made some window on top itself; a deck kept above
    // through the window manager would cover them.
    if (boxesAbove)
        X11WindowState::setKeepAbove (*box, true);

    return box;
}

void JuceDeckNotifier::showMessage (Icon icon, const juce::String& title, const juce::String& text,
                                    juce::Component* associatedComponent)
{
    auto* box = new juce::AlertWindow (title, text, toJuceIcon (icon), associatedComponent);
    // Return and Escape both press OK, since there is only one way to answer and nobody waits for
    // the result.
    box->addButton (TRANS ("OK"), 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    open (box, {});
}

void JuceDeckNotifier::showOkCancel (Icon icon, const juce::String& title, const juce::String& text,
                                     const juce::String& firstButton, const juce::String& secondButton,
                                     juce::Component* associatedComponent, std::function<void (bool)> onResult)
{
    auto* box = new juce::AlertWindow (title, text, toJuceIcon (icon), associatedComponent);
    box->addButton (firstButton, 1, juce::KeyPress (juce::KeyPress::returnKey));
    box->addButton (secondButton, 0, juce::KeyPress (juce::KeyPress::escapeKey));
    // Only 1 counts as yes. The second button, Escape and a box taken down by closeAll all arrive
    // as 0 and report false.
    open (box, [onResult] (int result)
    {
        if (onResult != nullptr)
            onResult (result == 1);
    });
}

void JuceDeckNotifier::showTextPrompt (const TextPrompt& prompt, juce::Component* associatedComponent,
                                       std::function<void (std::optional<juce::String>)> onResult)
{
    auto* box = new juce::AlertWindow (prompt.title, prompt.text, juce::MessageBoxIconType::NoIcon, associatedComponent);
    // The name is copied because prompt is a reference that may be gone by the time the box
    // answers, while both lambdas below still need it.
    const auto editorName = prompt.editorName;
    box->addTextEditor (editorName, prompt.initialText, prompt.label);

    if (auto* editor = box->getTextEditor (editorName))
    {
        // A maxLength of 0 or less means no limit.
        if (prompt.maxLength > 0)
            editor->setInputRestrictions (prompt.maxLength);

        editor->selectAll();
    }

    box->addButton (prompt.firstButton.isNotEmpty() ? prompt.firstButton : TRANS ("OK"), 1,
                    juce::KeyPress (juce::KeyPress::returnKey));
    box->addButton (prompt.secondButton.isNotEmpty() ? prompt.secondButton : TRANS ("Cancel"), 0,
                    juce::KeyPress (juce::KeyPress::escapeKey));

    // Both lambdas run later. closeAll may have deleted the box by then, and its result of 0 still
    // arrives, so a plain pointer could dangle.
    juce::Component::SafePointer<juce::AlertWindow> safeBox (box);
    open (box, [onResult, safeBox, editorName] (int result)
    {
        if (onResult == nullptr)
            return;

        // The box is still alive here: JUCE deletes a dismissed modal box after its callback.
        if (result == 1 && safeBox != nullptr)
            onResult (safeBox->getTextEditorContents (editorName));
        else
            onResult (std::nullopt);
    });

    // The editor takes the keys once the box is on screen.
    juce::MessageManager::callAsync ([safeBox, editorName]
    {
        // The box can be closed before this message is delivered.
        if (safeBox != nullptr)
            if (auto* editor = safeBox->getTextEditor (editorName))
            {
                editor->grabKeyboardFocus();
                editor->selectAll();
            }
    });
}

void JuceDeckNotifier::setBoxesAbove (bool shouldBeAbove)
{
    // This only sets the flag that open reads: boxes already on screen keep their place, and the
    // next ones follow the new value.
    boxesAbove = shouldBeAbove;
}

void JuceDeckNotifier::closeAll()
{
    // Deleting a modal box cancels it: JUCE then calls its callback with 0 (cancelled) later.
    auto stillOpen = std::move (boxes);
    // The list is emptied before the first delete, so code that runs while a box goes down finds
    // no open boxes and cannot disturb the loop below.
    boxes.clear();

    // A box dismissed earlier yields a null pointer here, and deleting null does nothing.
    for (auto& box : stillOpen)
        delete box.getComponent();
}

int JuceDeckNotifier::getNumOpen() const
{
    // The array's size would count too many: dismissed boxes stay in it as null pointers until the
    // next open.
    int n = 0;

    for (auto& box : boxes)
        if (box != nullptr)
            ++n;

    return n;
}
