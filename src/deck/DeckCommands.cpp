/*
 * Holds the keyboard table and draws two things from it: the action of a key press and the text of
 * the shortcuts box. findAction and getShortcutsText both walk the same lines, but a line's
 * wording and its bindings are separate values, so a changed key needs both edited.
 */
#include "deck/DeckCommands.h"

namespace DeckCommands
{
    const std::vector<ShortcutLine>& getKeyboardLines()
    {
        using K = juce::KeyPress;
        using A = Action;

        // KeyPress's codes are not constants, so the table is built on first use.
        static const std::vector<ShortcutLine> lines {
            { "Space", "Play / Pause", { { K::spaceKey, false, A::playPause } } },
            { "S", "Stop", { { 'S', false, A::stop } } },
            { "Ctrl + O", "Open", { { 'O', true, A::openFile } } },
            { "V", "Default / PRO VIEW", { { 'V', false, A::toggleView } } },
            { "F", "Fullscreen", { { 'F', false, A::fullscreen } } },
            { "Esc", "Exit Fullscreen", {} },
            { "L", "Loopback On / Off", { { 'L', false, A::loopback } } },
            { "X", "Swap", { { 'X', false, A::swap } } },
            { "M", "Mute On / Off", { { 'M', false, A::mute } } },
            { "Left / Right", "Seek -5 s / +5 s", { { K::leftKey, false, A::seekBack }, { K::rightKey, false, A::seekForward } } },
            { "Ctrl + Left / Right", "Previous / Next Track", { { K::leftKey, true, A::previous }, { K::rightKey, true, A::next } } },
            { "Up / Down", "Volume +5% / -5%", { { K::upKey, false, A::volumeUp }, { K::downKey, false, A::volumeDown } } },
            { "[ / ]", "VU CAL Previous / Next", { { '[', false, A::vuCalPrevious }, { ']', false, A::vuCalNext } } },
        };

        return lines;
    }

    std::optional<Action> findAction (const juce::KeyPress& key)
    {
        const auto mods = key.getModifiers();
        const bool alt = mods.isAltDown(), shift = mods.isShiftDown();
        const bool ctrl = mods.isCtrlDown() || mods.isCommandDown();

        // Shift or Alt with anything is never ours; Ctrl only alone.
        if (alt || shift)
            return std::nullopt;

        auto code = key.getKeyCode();

        // The table has letters in upper case, so a lower-case code is moved up: 'o' is 111, and
        // 111 - 97 + 65 gives 79, which is 'O'.
        if (code >= 'a' && code <= 'z')
            code = code - 'a' + 'A';

        // Ctrl has to match as well, because Left and Right are each bound twice: Left alone seeks
        // back, Ctrl + Left goes to the previous track. Ctrl + S finds nothing, and a line without
        // bindings is passed over.
        for (const auto& line : getKeyboardLines())
            for (const auto& binding : line.bindings)
                if (binding.keyCode == code && binding.ctrl == ctrl)
                    return binding.action;

        return std::nullopt;
    }

    juce::String getShortcutsText()
    {
        juce::StringArray text { "KEYBOARD" };

        for (const auto& line : getKeyboardLines())
            text.add (line.keys + "   " + line.what);

        // Fixed text, not read from the table: a changed mouse gesture has to be edited here too.
        text.addArray ({ "", "MOUSE",
                         "VU badge   Change VU Theme",
                         "DEFAULT Spectrum double-click   PRO VIEW",
                         "PRO Digital FFT double-click   DEFAULT VIEW",
                         "Volume double-click   100%",
                         "VU CLIP pivot / STEREO PEAK click   Clear all CLIP" });

        return text.joinIntoString ("\n");
    }
}
