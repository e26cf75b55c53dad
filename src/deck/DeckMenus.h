#pragma once

#include "deck/DeckCommands.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MainComponent;

/** The deck's LUMBRIX menu, its context menu and its keys, all from DeckCommands. Menus are built
    anew from the deck's state each time they open. Message thread only. */
class DeckMenus
{
public:
    explicit DeckMenus (MainComponent& deck) : deck (deck) {}

    juce::PopupMenu createMainMenu() const;
    juce::PopupMenu createContextMenu() const;

    /** The LUMBRIX key shows pressed while its menu is open. */
    void showMainMenu();

    /** At a screen point. */
    void showContextMenu (juce::Point<int> screenPoint);

    void handleMainMenuCommand (int itemId);
    void handleContextMenuCommand (int itemId);

    /** True when the key is one of the deck's, also when its action had nothing to do. */
    bool handleShortcutKey (const juce::KeyPress& key);

    /** The menus' look, at the deck's popup scale. */
    static juce::PopupMenu::Options menuOptions();

private:
    void run (DeckCommands::Action action);
    void invertPanelKey (juce::Button& key);

    MainComponent& deck;

    JUCE_DECLARE_NON_COPYABLE (DeckMenus)
};
