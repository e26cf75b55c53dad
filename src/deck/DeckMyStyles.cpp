/*
 * Keeps the user's saved interface styles, links them to the deck's look and runs the dialogs that
 * edit them. The list and its rules live in MyStyles, which answers an edit with an outcome; done
 * leads to listEdited, which refreshes the stored XML text and has the deck save its settings.
 * Looks travel both ways: captureCurrentStyle reads the deck into plain numbers and applyLook
 * turns these back into a theme, a skin and a view. The dialogs answer through callbacks that
 * reach this object by way of the deck.
 */
#include "deck/DeckMyStyles.h"

#include "deck/MainComponent.h"
#include "deck/MyStylesXml.h"

// The raw text is kept even when it cannot be read. The list is then emptied with no active style,
// and storedText holds the unread text until an edit replaces it.
bool DeckMyStyles::loadStored (const juce::String& text)
{
    storedText = text;

    if (loadMyStylesXml (text))
        return true;

    styles.replace ({}, -1);
    return false;
}

juce::String DeckMyStyles::createMyStylesXml() const
{
    return MyStylesXml::write (styles.getStyles(), styles.getActiveIndex());
}

// A text that cannot be read leaves the present list as it is; emptying it is left to loadStored.
// storedText is not touched here.
bool DeckMyStyles::loadMyStylesXml (const juce::String& text)
{
    auto document = MyStylesXml::read (text);

    if (! document)
        return false;

    styles.replace (std::move (document->styles), document->activeIndex);
    return true;
}

void DeckMyStyles::listEdited (bool save)
{
    // Rebuilt before the save, so that the text already matches the list when the deck writes its
    // settings. With save false the text is still refreshed.
    storedText = createMyStylesXml();

    if (save)
        deck.saveSettings();
}

void DeckMyStyles::warn (const juce::String& text)
{
    deck.getNotifier().showMessage (DeckNotifier::Icon::warning, "My Style", text, nullptr);
}

MyStyle DeckMyStyles::captureCurrentStyle (const juce::String& name) const
{
    MyStyle s;
    s.name = name;
    s.theme = (int) deck.getChassisTheme();
    // The skin, like the view below, is stored as the enum's own number. applyLook compares with
    // fixed numbers, so reordering either enum would change what styles already saved look like.
    s.vuSkin = (int) deck.getControls().vuLeft.getSkin();
    s.swapLowerPanels = deck.isLowerPanelsSwapped();
    s.view = (int) deck.getViewMode();
    return s;
}

// Applies the look without listEdited: neither the list nor the active index has changed, so there
// is nothing to store.
void DeckMyStyles::applyActiveAtStart()
{
    if (const auto* active = styles.getActiveStyle())
        applyLook (*active);
}

void DeckMyStyles::applyMyStyle (int index, bool save)
{
    // An index that cannot be activated leaves the deck's look and the stored text alone.
    if (! styles.activate (index))
        return;

    applyLook (styles.getStyles()[(size_t) index]);
    // Choosing a style counts as an edit because the active index is part of the XML.
    listEdited (save);
}

void DeckMyStyles::applyLook (const MyStyle& s)
{
    // Numbers from a file may be out of range, and unknown ones fall back: a skin of 7 gives ivory
    // and a view of 5 gives the default view.
    deck.applyStyleLook (chassisThemeFromIndex (s.theme),
                         s.vuSkin == 1 ? AnalogVUMeter::Skin::amberDark
                                       : s.vuSkin == 2 ? AnalogVUMeter::Skin::blackMagic : AnalogVUMeter::Skin::ivory,
                         s.swapLowerPanels, s.view == 1 ? ViewMode::proView : ViewMode::defaultView);
}

void DeckMyStyles::showSaveStyleDialog()
{
    DeckNotifier::TextPrompt prompt;
    prompt.title = "Save My Style";
    prompt.text = "Name this LUMBRIX interface style.";
    prompt.initialText = styles.proposeName();
    prompt.label = "Name:";
    prompt.firstButton = "SAVE";
    prompt.secondButton = "CANCEL";
    prompt.editorName = "styleName";
    prompt.maxLength = MyStyles::maxNameLength;

    // The answer may come after the deck is gone, so the callback holds a safe pointer to the deck
    // and not this object.
    juce::Component::SafePointer<MainComponent> safeDeck (&deck);
    deck.getNotifier().showTextPrompt (prompt, &deck, [safeDeck] (std::optional<juce::String> name)
    {
        if (safeDeck != nullptr && name)
            safeDeck->getMyStyles().saveCurrentStyleAs (*name);
    });
}

void DeckMyStyles::saveCurrentStyleAs (const juce::String& name)
{
    // Only done stores the list. An empty name and a full list are explained in a box; the last
    // two outcomes end without one.
    switch (styles.saveAs (name, captureCurrentStyle (name)))
    {
        case MyStyles::Outcome::done:      listEdited (true); break;
        case MyStyles::Outcome::emptyName: warn ("Please enter a name for this style."); break;
        case MyStyles::Outcome::listFull:  warn ("The maximum of 64 saved styles has been reached."); break;
        case MyStyles::Outcome::nameTaken:
        case MyStyles::Outcome::noActiveStyle: break;
    }
}

void DeckMyStyles::updateCurrentStyle()
{
    // No name is asked for, so the captured style carries an empty one. An outcome other than done
    // leaves the stored text and the settings as they were.
    if (styles.updateActive (captureCurrentStyle ({})) == MyStyles::Outcome::done)
        listEdited (true);
}

void DeckMyStyles::showRenameStyleDialog()
{
    // The pointer leads into the list and is used only to fill the prompt. The callback does not
    // keep it: the rename goes to whichever style is active when the answer arrives.
    const auto* active = styles.getActiveStyle();

    if (active == nullptr)
        return;

    DeckNotifier::TextPrompt prompt;
    prompt.title = "Rename My Style";
    prompt.text = "Enter a new name for the current style.";
    prompt.initialText = active->name;
    prompt.label = "Name";
    prompt.firstButton = "RENAME";
    prompt.secondButton = "CANCEL";
    prompt.editorName = "styleName";
    prompt.maxLength = MyStyles::maxNameLength;

    juce::Component::SafePointer<MainComponent> safeDeck (&deck);
    deck.getNotifier().showTextPrompt (prompt, nullptr, [safeDeck] (std::optional<juce::String> name)
    {
        if (safeDeck != nullptr && name)
            safeDeck->getMyStyles().renameCurrentStyle (*name);
    });
}

void DeckMyStyles::renameCurrentStyle (const juce::String& name)
{
    switch (styles.renameActive (name))
    {
        case MyStyles::Outcome::done:      listEdited (true); break;
        case MyStyles::Outcome::emptyName: warn ("Please enter a name for this style."); break;
        case MyStyles::Outcome::nameTaken: warn ("A style with that name already exists."); break;
        case MyStyles::Outcome::listFull:
        case MyStyles::Outcome::noActiveStyle: break;
    }
}

void DeckMyStyles::showDeleteStyleDialog()
{
    const auto* active = styles.getActiveStyle();

    if (active == nullptr)
        return;

    // The name is copied into the text here, so the box does not depend on the list entry.
    const auto text = "Delete \"" + active->name + "\"?\n\nThe current interface will stay unchanged.";
    juce::Component::SafePointer<MainComponent> safeDeck (&deck);
    deck.getNotifier().showOkCancel (DeckNotifier::Icon::warning, "Delete My Style", text, "DELETE", "CANCEL", &deck,
                                     [safeDeck] (bool confirmed)
                                     {
                                         if (safeDeck != nullptr && confirmed)
                                             safeDeck->getMyStyles().deleteCurrentStyle();
                                     });
}

void DeckMyStyles::deleteCurrentStyle()
{
    // No look is applied after the deletion, which is how the interface stays unchanged as the
    // dialog promises.
    if (styles.deleteActive() == MyStyles::Outcome::done)
        listEdited (true);
}

// A style without a name is shown by its position counted from 1, so index 0 gives "My Style 1".
juce::String DeckMyStyles::menuTextFor (const MyStyle& style, int index)
{
    if (style.name.isEmpty())
        return "My Style " + juce::String (index + 1);

    // Names from the file are not limited; a long one would make the menu as wide as the screen.
    if (style.name.length() > maxMenuTextLength)
        return style.name.substring (0, maxMenuTextLength - 3) + "...";

    return style.name;
}
