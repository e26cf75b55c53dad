/*
 * Copies the palette's colours into the colour table of a look-and-feel supplied by the caller.
 * applyTo covers dialogs, file browsing, lists and input fields, and starts with
 * applyPopupMenuColours, which can also be called alone when only menus need the palette.
 */
#include "controls/LUMBRIXPalette.h"

namespace LUMBRIXPalette
{
    // JUCE looks in the look-and-feel only when a component has no colour of its own for an id, so
    // colours set directly on a component still win.
    void applyPopupMenuColours (juce::LookAndFeel& lf)
    {
        lf.setColour (juce::PopupMenu::backgroundColourId, menuBackground);
        lf.setColour (juce::PopupMenu::textColourId, text);
        lf.setColour (juce::PopupMenu::headerTextColourId, headerText);
        lf.setColour (juce::PopupMenu::highlightedBackgroundColourId, highlight);
        // Same as the normal text colour, so a highlighted item stands out by its background
        // alone.
        lf.setColour (juce::PopupMenu::highlightedTextColourId, text);
    }

    void applyTo (juce::LookAndFeel& lf)
    {
        applyPopupMenuColours (lf);

        lf.setColour (juce::AlertWindow::backgroundColourId, menuBackground);
        lf.setColour (juce::AlertWindow::textColourId, text);
        lf.setColour (juce::AlertWindow::outlineColourId, outline);

        lf.setColour (juce::FileChooserDialogBox::titleTextColourId, text);
        lf.setColour (juce::FileBrowserComponent::currentPathBoxBackgroundColourId, pathBoxBackground);
        lf.setColour (juce::FileBrowserComponent::currentPathBoxTextColourId, text);
        lf.setColour (juce::FileBrowserComponent::currentPathBoxArrowColourId, text);
        lf.setColour (juce::FileBrowserComponent::filenameBoxBackgroundColourId, fieldBackground);
        lf.setColour (juce::FileBrowserComponent::filenameBoxTextColourId, text);
        // The menus' highlight colour again, so a selected file and a selected menu item match.
        lf.setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, highlight);
        lf.setColour (juce::DirectoryContentsDisplayComponent::textColourId, text);
        lf.setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, text);

        lf.setColour (juce::ListBox::backgroundColourId, fieldBackground);
        lf.setColour (juce::ListBox::outlineColourId, outline);

        lf.setColour (juce::ComboBox::backgroundColourId, pathBoxBackground);
        lf.setColour (juce::ComboBox::textColourId, text);
        lf.setColour (juce::ComboBox::arrowColourId, text);
        lf.setColour (juce::ComboBox::outlineColourId, outline);

        // Shares fieldBackground with the lists and the file name box, while combo boxes share
        // pathBoxBackground with the path box.
        lf.setColour (juce::TextEditor::backgroundColourId, fieldBackground);
        lf.setColour (juce::TextEditor::textColourId, text);
        lf.setColour (juce::TextEditor::outlineColourId, outline);
    }
}
