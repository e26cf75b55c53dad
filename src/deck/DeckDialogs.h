#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The dialogs the deck has launched. They are modal and delete themselves when closed, but the
    application can still quit while one is open, and the audio settings refer to the device
    manager: the deck closes them all (closeAll) before its audio objects go. */
class DeckDialogs
{
public:
    DeckDialogs() = default;
    ~DeckDialogs();

    /** Launches the dialog asynchronously and keeps a safe pointer to it. */
    juce::DialogWindow* launch (juce::DialogWindow::LaunchOptions& options);

    /** Deletes every dialog still open. */
    void closeAll();

    int getNumOpen() const;

    /** Keeps the dialogs launched from now on above other windows (while the deck is on top). */
    void setDialogsAbove (bool shouldBeAbove) noexcept   { dialogsAbove = shouldBeAbove; }

private:
    juce::Array<juce::Component::SafePointer<juce::DialogWindow>> dialogs;
    bool dialogsAbove = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeckDialogs)
};
