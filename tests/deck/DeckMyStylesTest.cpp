/*
 * Drives the saved interface styles through a whole deck: a settings text goes in at the start,
 * menu commands and box answers follow, and the stored text is read back. The first two tests
 * guard one rule: starting up, applying a style or saving other settings must leave the stored
 * list alone, and only an edit of the list may rewrite it. Boxes are recorded by the rig, so a
 * test answers one by calling its stored callback.
 */
#include "common/MessagePump.h"
#include "deck/DeckPlayRig.h"
#include "deck/MyStylesXml.h"

#include <gtest/gtest.h>

using lumbrix::test::DeckPlayRig;

namespace
{
    juce::StringPairArray storedStyles (const juce::String& text)
    {
        juce::StringPairArray values;
        values.set ("myStylesXml", text);
        return values;
    }

    // Saves pending settings first, because the value is then read back from the stored settings
    // and a change still waiting in the deck would be missed.
    juce::String storedText (DeckPlayRig& rig)
    {
        rig.deck->getSettingsStore().saveIfNeeded();
        return rig.env.readSettings()->getValue ("myStylesXml");
    }

    using Box = lumbrix::test::RecordingNotifier::Box;
}

// A list this build cannot read survives the saves that come with every start, until the user edits it.
TEST (DeckMyStyles, AnUnreadableStoredListIsKeptUntilTheListIsEdited)
{
    // Two ways to be unreadable: well-formed XML with schema version 2, and a version 1 list cut
    // off in the middle of a tag.
    const juce::String texts[] = {
        "<?xml version=\"1.0\"?>\n<MY_STYLES schemaVersion=\"2\" activeIndex=\"0\"><STYLE name=\"future\" theme=\"x\"/></MY_STYLES>",
        "<MY_STYLES schemaVersion=\"1\" activeIndex=\"0\"><STYLE name=\"hand edit\"",
    };

    for (const auto& text : texts)
    {
        SCOPED_TRACE (text);
        DeckPlayRig rig ({ { "Test Out" } }, {}, storedStyles (text));
        EXPECT_EQ (rig.deck->getMyStyles().getStyles().size(), 0);

        // The settings file keeps a value that parses as XML as an element of its own, so JUCE gives
        // it back without its declaration: compare with what was read.
        const auto asRead = rig.env.readSettings()->getValue ("myStylesXml");
        // Makes sure there is a text to lose; with a blank value the comparison below could hold
        // for an empty store.
        ASSERT_TRUE (asRead.contains ("<STYLE name=\"")) << asRead;

        rig.deck->saveSettings();
        // Changes a setting outside the list, so the save has something new to write. The same
        // skin comes back below as vuSkin 1 of the saved style.
        rig.deck->setVuSkin (AnalogVUMeter::Skin::amberDark, true);
        EXPECT_EQ (storedText (rig), asRead);

        // Saving a style is the edit that ends the protection: the unreadable text gives way to a
        // readable list holding the new style alone.
        rig.deck->getMyStyles().saveCurrentStyleAs ("mine");
        const auto written = MyStylesXml::read (storedText (rig));
        ASSERT_TRUE (written.has_value());
        ASSERT_EQ (written->styles.size(), 1u);
        EXPECT_EQ (written->styles[0].name, "mine");
        EXPECT_EQ (written->styles[0].vuSkin, 1);
    }
}

TEST (DeckMyStyles, TheActiveStyleIsAppliedAtStartWithoutRewritingTheList)
{
    std::vector<MyStyle> styles;

    for (int i = 0; i < 70; ++i)
        styles.push_back ({ "s" + juce::String (i), i % 9, i % 3, i % 2 == 1, i % 2 });

    // Style 5 holds theme 5 % 9 = 5, skin 5 % 3 = 2, swapped panels and view 1. None of these is
    // zero or false, so a field that was not applied at the start is easier to notice.
    DeckPlayRig rig ({ { "Test Out" } }, {}, storedStyles (MyStylesXml::write (styles, 5)));
    auto& deck = *rig.deck;
    const auto asRead = rig.env.readSettings()->getValue ("myStylesXml");

    EXPECT_EQ (deck.getChassisTheme(), ChassisTheme::midnightPurple);     // 5 % 9
    EXPECT_EQ (deck.getControls().vuLeft.getSkin(), AnalogVUMeter::Skin::blackMagic);
    EXPECT_EQ (deck.getControls().vuRight.getSkin(), AnalogVUMeter::Skin::blackMagic);
    EXPECT_TRUE (deck.isLowerPanelsSwapped());
    EXPECT_EQ (deck.getViewMode(), ViewMode::proView);
    EXPECT_TRUE (deck.getControls().proViewButton.getToggleState());

    deck.saveSettings();
    EXPECT_EQ (storedText (rig), asRead);   // all 70, as stored
    // s69 is the last of the 70 styles, so finding it shows that the stored list was not cut
    // short.
    EXPECT_TRUE (asRead.contains ("\"s69\""));
}

// Walks one list through the menu commands: 20060 asks for a name and saves, 20062 renames the
// active style, 20061 overwrites it with the current look, 20063 deletes it and 21000 applies the
// first style. The order matters, since the steps build on the list and active index left by
// earlier ones.
TEST (DeckMyStyles, BoxesSaveRenameAndDelete)
{
    DeckPlayRig rig;
    auto& deck = *rig.deck;
    auto& boxes = rig.env.notifier->boxes;
    const auto& list = deck.getMyStyles().getStyles();

    // Active index -1 means that no style is active. With numbers 1 and 3 taken, the suggested
    // name below fills the gap with 2.
    ASSERT_TRUE (deck.loadMyStylesXml (MyStylesXml::write ({ MyStyle { "My Style 1", 0, 0, false, 0 }, MyStyle { "My Style 3", 0, 0, false, 0 } }, -1)));

    deck.handleMainMenuCommand (20060);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].kind, Box::Kind::textPrompt);
    EXPECT_EQ (boxes[0].title, "Save My Style");
    EXPECT_EQ (boxes[0].text, "Name this LUMBRIX interface style.");
    EXPECT_EQ (boxes[0].prompt.initialText, "My Style 2");
    EXPECT_EQ (boxes[0].prompt.maxLength, 48);
    EXPECT_EQ (boxes[0].buttons, juce::StringArray ("SAVE", "CANCEL"));

    // The look at the time of the answer is saved.
    deck.setChassisTheme (ChassisTheme::deepTeal);
    deck.toggleLowerPanelsSwap();
    // Spaces around the name are trimmed. The new style goes to the end of the list and becomes
    // the active one.
    boxes[0].onText (juce::String ("  Evening  "));
    ASSERT_EQ (list.size(), 3);
    EXPECT_EQ (list.getActiveIndex(), 2);
    EXPECT_EQ (list.getStyles()[2], (MyStyle { "Evening", 2, 0, true, 0 }));

    // A blank name is refused with a box; a cancelled prompt does nothing.
    deck.handleMainMenuCommand (20060);
    // The refusal is recorded as a box of its own, so back() is the prompt before the answer and
    // the message after it.
    boxes.back().onText (juce::String ("   "));
    EXPECT_EQ (boxes.back().title, "My Style");
    EXPECT_EQ (boxes.back().text, "Please enter a name for this style.");
    deck.handleMainMenuCommand (20060);
    // An empty optional stands for a cancelled prompt, while a blank text counts as an answer and
    // is refused.
    boxes.back().onText (std::nullopt);
    EXPECT_EQ (list.size(), 3);

    deck.handleMainMenuCommand (20062);
    EXPECT_EQ (boxes.back().title, "Rename My Style");
    EXPECT_EQ (boxes.back().prompt.initialText, "Evening");
    boxes.back().onText (juce::String ("My Style 1"));
    EXPECT_EQ (boxes.back().text, "A style with that name already exists.");
    deck.handleMainMenuCommand (20062);
    boxes.back().onText (juce::String ("Night"));
    EXPECT_EQ (list.getStyles()[2].name, "Night");

    deck.setChassisTheme (ChassisTheme::warmIvory);
    deck.handleMainMenuCommand (20061);
    // Only the look is replaced: theme 7 takes the place of 2, and the new name stays.
    EXPECT_EQ (list.getStyles()[2], (MyStyle { "Night", 7, 0, true, 0 }));

    deck.handleMainMenuCommand (21000);
    EXPECT_EQ (deck.getChassisTheme(), ChassisTheme::fieldGreen);
    EXPECT_FALSE (deck.isLowerPanelsSwapped());
    EXPECT_EQ (list.getActiveIndex(), 0);

    deck.handleMainMenuCommand (20063);
    EXPECT_EQ (boxes.back().kind, Box::Kind::okCancel);
    EXPECT_EQ (boxes.back().title, "Delete My Style");
    EXPECT_EQ (boxes.back().text, "Delete \"My Style 1\"?\n\nThe current interface will stay unchanged.");
    EXPECT_EQ (boxes.back().icon, DeckNotifier::Icon::warning);
    boxes.back().onOkCancel (true);
    // The deleted style was the active one, so no index remains active, yet the theme it had set
    // stays on the deck. Night moves up from index 2 to 1, as the stored list shows below.
    EXPECT_EQ (list.size(), 2);
    EXPECT_EQ (list.getActiveIndex(), -1);
    EXPECT_EQ (deck.getChassisTheme(), ChassisTheme::fieldGreen);

    const auto written = MyStylesXml::read (storedText (rig));
    ASSERT_TRUE (written.has_value());
    EXPECT_EQ (written->styles.size(), 2u);
    EXPECT_EQ (written->styles[1].name, "Night");

    // An answer after the deck is gone does nothing.
    deck.handleMainMenuCommand (20060);
    // Copied out of the record and called once the deck is destroyed. There is no value to
    // compare; the test only has to get through the call.
    auto late = boxes.back().onText;
    rig.deck.reset();
    late (juce::String ("late"));
}

TEST (DeckMyStyles, LongNamesAreShortenedOnlyInTheMenu)
{
    // 1 << 20 is over a million characters, far past the menu's limit. An empty name falls back to
    // a number one above the index, so index 2 reads My Style 3.
    const auto mega = juce::String::repeatedString ("w", 1 << 20);
    EXPECT_LE (DeckMyStyles::menuTextFor ({ mega, 0, 0, false, 0 }, 0).length(), DeckMyStyles::maxMenuTextLength);
    EXPECT_EQ (DeckMyStyles::menuTextFor ({ "short", 0, 0, false, 0 }, 4), "short");
    EXPECT_EQ (DeckMyStyles::menuTextFor ({ {}, 0, 0, false, 0 }, 2), "My Style 3");
}
