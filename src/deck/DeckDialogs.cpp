/*
 * Holds launched dialogs through safe pointers, so one that deleted itself reads as null: launch
 * prunes those entries, getNumOpen skips them and closeAll deletes the rest.
 */
#include "deck/DeckDialogs.h"

#include "platform/X11WindowState.h"

DeckDialogs::~DeckDialogs()
{
    closeAll();
}

juce::DialogWindow* DeckDialogs::launch (juce::DialogWindow::LaunchOptions& options)
{
    dialogs.removeIf ([] (const auto& d) { return d == nullptr; });
    auto* dialog = options.launchAsync();
    dialogs.add (dialog);

    if (dialog != nullptr && dialogsAbove)
        X11WindowState::setKeepAbove (*dialog, true);

    return dialog;
}

void DeckDialogs::closeAll()
{
    // Emptied before any delete, so a destructor calling back here finds no half-deleted list.
    auto stillOpen = std::move (dialogs);
    dialogs.clear();

    for (auto& dialog : stillOpen)
        delete dialog.getComponent();
}

int DeckDialogs::getNumOpen() const
{
    int n = 0;

    for (auto& dialog : dialogs)
        if (dialog != nullptr)
            ++n;

    return n;
}
