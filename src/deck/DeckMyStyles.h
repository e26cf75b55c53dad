#pragma once

#include "deck/MyStyles.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MainComponent;

/** The deck's My Styles: the list, its stored text, the looks they apply and the boxes that name,
    rename and delete them (through the deck's notifier). Message thread only. */
class DeckMyStyles
{
public:
    explicit DeckMyStyles (MainComponent& deck) : deck (deck) {}

    /** Takes the stored text. A text this build cannot read leaves the list empty, and is kept as
        it is (and written back as it is) until the user edits the list: a newer version's styles
        or a hand-edited file are not thrown away at the next save. */
    bool loadStored (const juce::String& storedText);

    /** What the settings store keeps: the text as read until the list was edited, then the list. */
    const juce::String& getStoredText() const noexcept   { return storedText; }

    juce::String createMyStylesXml() const;

    /** Replaces the list from a document; false (list unchanged) when it is not one. */
    bool loadMyStylesXml (const juce::String& text);

    /** Applies a style's look and makes it active; nothing for an index outside the list. */
    void applyMyStyle (int index, bool save);

    /** The stored active style's look, without saving and without touching the stored text. */
    void applyActiveAtStart();

    MyStyle captureCurrentStyle (const juce::String& name) const;

    void showSaveStyleDialog();
    void saveCurrentStyleAs (const juce::String& name);
    void updateCurrentStyle();
    void showRenameStyleDialog();
    void renameCurrentStyle (const juce::String& name);
    void showDeleteStyleDialog();
    void deleteCurrentStyle();

    const MyStyles& getStyles() const noexcept            { return styles; }

    /** A style's menu text: its name shortened to fit a menu, or "My Style N" when it has none. */
    static juce::String menuTextFor (const MyStyle& style, int index);

    static constexpr int maxMenuTextLength = 48;

private:
    void listEdited (bool save);
    void applyLook (const MyStyle& style);
    void warn (const juce::String& text);

    MainComponent& deck;
    MyStyles styles;
    juce::String storedText;

    JUCE_DECLARE_NON_COPYABLE (DeckMyStyles)
};
