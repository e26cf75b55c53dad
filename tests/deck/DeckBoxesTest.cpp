/*
 * Opens the deck's message boxes, prompts and dialog windows on a display and checks what they
 * show, what they answer and when they stop counting as open. A box is opened through
 * JuceDeckNotifier and found again as JUCE's current modal component; ending its modal state with
 * a result value stands in for a click. The answer callback may run later from the message loop,
 * so the loop is pumped before an answer is checked. Windows are followed through safe pointers,
 * because closing one also deletes it.
 */
#include "common/RequiredServices.h"
#include "common/MessagePump.h"
#include "deck/DeckDialogs.h"
#include "deck/JuceDeckNotifier.h"
#include "platform/X11WindowState.h"

#include <gtest/gtest.h>

namespace
{
    juce::AlertWindow* topBox()
    {
        // Null both when nothing is modal and when the modal component is of another kind, so
        // callers assert on it before use.
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    juce::StringArray buttonTexts (juce::Component& box)
    {
        // Texts come in child order, so a comparison with them also fixes the order of the
        // buttons.
        juce::StringArray texts;

        for (auto* child : box.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                texts.add (button->getButtonText());

        return texts;
    }

    /** Answers the box on top as a click on the button with that return value would. */
    void answerTopBox (int result)
    {
        // Ending the modal state only queues the result; JUCE delivers it to the callbacks from
        // the message loop, hence the pumping below.
        if (auto* box = topBox())
            box->exitModalState (result);

        lumbrix::test::pumpMessages (50);
    }
}

TEST (DeckBoxes, JuceBoxesCarryTheirTextsAndAnswer)
{
    if (! lumbrix::test::hasDisplay())
        LUMBRIX_SKIP_WITHOUT_SERVICE ("no display");

    JuceDeckNotifier notifier;

    notifier.showMessage (DeckNotifier::Icon::warning, "Audio device", "No device", nullptr);
    ASSERT_NE (topBox(), nullptr);
    EXPECT_EQ (topBox()->getName(), "Audio device");
    EXPECT_EQ (topBox()->getNumButtons(), 1);
    answerTopBox (1);
    EXPECT_EQ (notifier.getNumOpen(), 0);

    struct Case
    {
        int result;
        bool expected;
    };

    // The first button answers 1 and the second 0, so ENABLE gives true and CANCEL gives false.
    for (const auto& k : { Case { 1, true }, Case { 0, false } })
    {
        // Empty until the callback runs, which keeps "never answered" apart from "answered false".
        std::optional<bool> answer;
        notifier.showOkCancel (DeckNotifier::Icon::warning, "FIXED 0 dB (Unity Gain)", "text",
                               "ENABLE FIXED 0 dB", "CANCEL", nullptr, [&answer] (bool ok) { answer = ok; });
        ASSERT_NE (topBox(), nullptr);
        EXPECT_EQ (topBox()->getNumButtons(), 2);
        EXPECT_EQ (buttonTexts (*topBox()), juce::StringArray ("ENABLE FIXED 0 dB", "CANCEL"));
        answerTopBox (k.result);
        EXPECT_EQ (answer, std::optional<bool> (k.expected));
    }

    for (const auto& k : { Case { 1, true }, Case { 0, false } })
    {
        // The outer optional tells whether the callback ran, the inner one whether it brought a
        // text. A cancelled prompt therefore ends as a filled outer holding an empty inner.
        std::optional<std::optional<juce::String>> answer;
        DeckNotifier::TextPrompt prompt;
        prompt.title = "Save style";
        prompt.text = "Name";
        prompt.initialText = "Old";
        prompt.firstButton = "SAVE";
        prompt.secondButton = "CANCEL";
        prompt.editorName = "styleName";
        prompt.maxLength = 5;
        notifier.showTextPrompt (prompt, nullptr, [&answer] (std::optional<juce::String> text) { answer = text; });
        ASSERT_NE (topBox(), nullptr);
        auto* editor = topBox()->getTextEditor ("styleName");
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (buttonTexts (*topBox()), juce::StringArray ("SAVE", "CANCEL"));
        EXPECT_EQ (topBox()->getTextEditorContents ("styleName"), "Old");
        // The old name starts out selected, so typing replaces it at once.
        EXPECT_EQ (editor->getHighlightedText(), "Old");
        // With maxLength 5, "Newer" fills the emptied editor exactly and "Longer" finds no room.
        // The texts go in through insertTextAtCaret because typed characters take that path too.
        editor->setText ({});
        editor->insertTextAtCaret ("Newer");
        editor->insertTextAtCaret ("Longer");
        EXPECT_EQ (editor->getText(), "Newer");
        // Differs from the initial "Old", so the answer must come from what the editor holds when
        // the box closes.
        editor->setText ("New");
        answerTopBox (k.result);
        ASSERT_TRUE (answer.has_value());
        EXPECT_EQ (*answer, k.expected ? std::optional<juce::String> ("New") : std::nullopt);
    }
}

// Boxes still open when the deck goes are closed as cancelled.
TEST (DeckBoxes, CloseAllCancelsEveryOpenBox)
{
    if (! lumbrix::test::hasDisplay())
        LUMBRIX_SKIP_WITHOUT_SERVICE ("no display");

    JuceDeckNotifier notifier;
    // A list instead of a flag, so that a box answering twice would show as a second entry.
    std::vector<bool> okAnswers;
    std::optional<std::optional<juce::String>> textAnswer;

    notifier.showMessage (DeckNotifier::Icon::info, "One", "text", nullptr);
    notifier.showOkCancel (DeckNotifier::Icon::warning, "Two", "text", "OK", "Cancel", nullptr,
                           [&okAnswers] (bool ok) { okAnswers.push_back (ok); });
    DeckNotifier::TextPrompt prompt;
    prompt.title = "Three";
    notifier.showTextPrompt (prompt, nullptr, [&textAnswer] (std::optional<juce::String> text) { textAnswer = text; });
    EXPECT_EQ (notifier.getNumOpen(), 3);

    notifier.closeAll();
    // Checked before any pumping: the count and the modal state must be clear as soon as closeAll
    // returns.
    EXPECT_EQ (notifier.getNumOpen(), 0);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

    // Gives callbacks still waiting in the message loop their turn; only then is the number of
    // answers final.
    lumbrix::test::pumpMessages (50);
    EXPECT_EQ (okAnswers, std::vector<bool> { false });
    ASSERT_TRUE (textAnswer.has_value());
    EXPECT_FALSE (textAnswer->has_value());
}

TEST (DeckBoxes, DialogsClosedByTheUserAreForgottenAndTheRestCloseTogether)
{
    if (! lumbrix::test::hasDisplay())
        LUMBRIX_SKIP_WITHOUT_SERVICE ("no display");

    DeckDialogs dialogs;
    // Safe pointers turn null when their window is deleted, which is how the test sees that a
    // dialog is really gone.
    std::vector<juce::Component::SafePointer<juce::DialogWindow>> opened;

    for (int i = 0; i < 3; ++i)
    {
        juce::DialogWindow::LaunchOptions options;
        auto* content = new juce::Component();
        content->setSize (200, 100);
        // The dialog takes ownership of the content and deletes it with itself.
        options.content.setOwned (content);
        options.dialogTitle = "Dialog " + juce::String (i);
        opened.emplace_back (dialogs.launch (options));
    }

    EXPECT_EQ (dialogs.getNumOpen(), 3);
    opened[1]->exitModalState (0);   // closed by the user: it deletes itself
    lumbrix::test::pumpUntil ([&opened] { return opened[1] == nullptr; }, 1000);
    EXPECT_EQ (dialogs.getNumOpen(), 2);

    dialogs.closeAll();
    EXPECT_EQ (dialogs.getNumOpen(), 0);
    // No pumping after closeAll, so the windows must already be deleted within that call.
    for (auto& d : opened)
        EXPECT_EQ (d, nullptr);
}

// While the deck is kept on top through the window manager, its boxes and dialogs are kept above too,
// or the deck could cover a modal box and look frozen.
TEST (DeckBoxes, BoxesAndDialogsAreKeptAboveOnlyWhenAsked)
{
    if (! lumbrix::test::hasDisplay())
        LUMBRIX_SKIP_WITHOUT_SERVICE ("no display");

    for (const bool above : { false, true })
    {
        SCOPED_TRACE (above);
        JuceDeckNotifier notifier;
        notifier.setBoxesAbove (above);
        notifier.showMessage (DeckNotifier::Icon::info, "Above", "text", nullptr);
        ASSERT_NE (topBox(), nullptr);
        juce::Component::SafePointer<juce::Component> box (topBox());
        // The window manager takes up the state in its own time, so the test polls for it. With
        // above false the condition can hold at once.
        lumbrix::test::pumpUntil ([&box, above] { return box != nullptr && X11WindowState::isKeptAbove (*box) == above; }, 1000);
        // The box could have gone while messages were pumped, and it is dereferenced next.
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (X11WindowState::isKeptAbove (*box), above);
        notifier.closeAll();

        DeckDialogs dialogs;
        dialogs.setDialogsAbove (above);
        juce::DialogWindow::LaunchOptions options;
        auto* content = new juce::Component();
        content->setSize (200, 100);
        options.content.setOwned (content);
        options.dialogTitle = "Dialog above";
        juce::Component::SafePointer<juce::DialogWindow> dialog (dialogs.launch (options));
        ASSERT_NE (dialog, nullptr);
        lumbrix::test::pumpUntil ([&dialog, above] { return dialog != nullptr && X11WindowState::isKeptAbove (*dialog) == above; }, 1000);
        EXPECT_EQ (X11WindowState::isKeptAbove (*dialog), above);
    }
}
