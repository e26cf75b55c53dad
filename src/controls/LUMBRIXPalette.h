#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The program's seven dialog and menu colours, shared by its own menus and JUCE's dialogs. */
namespace LUMBRIXPalette
{
    const juce::Colour menuBackground       { 0xff1d2a30 };  // menus and alert windows
    const juce::Colour highlight            { 0xff314852 };  // highlighted menu item, file-list highlight
    const juce::Colour pathBoxBackground    { 0xff24343b };  // path box and combo boxes
    const juce::Colour fieldBackground      { 0xff202e34 };  // filename box, lists, text editors
    const juce::Colour headerText           { 0xffb8c4b8 };  // menu section headers
    const juce::Colour outline              { 0xff718086 };  // alerts, lists, combo boxes, editors
    const juce::Colour text                 { 0xfff0e5bd };  // text in menus, alerts, choosers, lists

    /** The popup-menu colours only (background, text, header, highlighted background and text). */
    void applyPopupMenuColours (juce::LookAndFeel& lookAndFeel);

    /** Every palette colour id: menus, alert windows, file choosers, lists, combo boxes, text editors.
        The deck gives these to JUCE's default look-and-feel so JUCE's own dialogs match it. */
    void applyTo (juce::LookAndFeel& lookAndFeel);
}
