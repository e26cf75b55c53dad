#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

/** The one table of the deck's commands: the menu item ids, the keys and the shortcuts text are all
    read from here, so the menus, the key handler and the text cannot disagree. */
namespace DeckCommands
{
    /** LUMBRIX menu and context menu item ids. */
    enum MenuId
    {
        openFile = 1001, addFolder = 1002, playPause = 1003, stop = 1004, previous = 1005, next = 1006,
        mute = 1007, dim = 1008, fullscreen = 1009, alwaysOnTopContext = 1010, aboutContext = 1011,

        audioSetting = 20001,
        skinIvory = 20010, skinAmberDark = 20011, skinBlackMagic = 20012,
        tooltips = 20020, alwaysOnTop = 20021, miniDesk = 20022,
        shortcuts = 20030, about = 20031, exitApp = 20032,
        firstTheme = 20040, lastTheme = 20048, randomTheme = 20049,
        saveStyle = 20060, updateStyle = 20061, renameStyle = 20062, deleteStyle = 20063,
        firstStyle = 21000
    };

    /** What a key does. */
    enum class Action
    {
        playPause, stop, openFile, toggleView, fullscreen, loopback, swap, mute,
        seekBack, seekForward, previous, next, volumeUp, volumeDown, vuCalPrevious, vuCalNext
    };

    /** One key: a key code (letters in upper case; both cases match) and whether Ctrl goes with it. */
    struct Key
    {
        int keyCode;
        bool ctrl;
        Action action;
    };

    /** One line of the shortcuts text and the keys it describes. A line with no key is handled by
        the main window (Escape). */
    struct ShortcutLine
    {
        juce::String keys, what;
        std::vector<Key> bindings;
    };

    /** The keyboard lines in the order the text shows them. */
    const std::vector<ShortcutLine>& getKeyboardLines();

    /** The action of a key press, if the deck handles it: only Ctrl alone or no modifier at all. */
    std::optional<Action> findAction (const juce::KeyPress& key);

    /** The shortcuts box's text: the keyboard lines, then the mouse ones. */
    juce::String getShortcutsText();
}
