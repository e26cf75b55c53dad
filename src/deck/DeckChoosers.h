#pragma once

#include "deck/DeckEnvironment.h"

#include <array>

/** The deck's three file choosers (open, add files, add folder). Each slot owns its chooser until
    the next one in that slot or until the deck goes, so a result can never reach a deleted chooser
    and a chooser still open at quit is closed with the deck. Message thread only. */
class DeckChoosers
{
public:
    enum class Slot
    {
        open = 0,
        addFiles,
        addFolder
    };

    explicit DeckChoosers (DeckEnvironment::ChooserLauncher launcher);
    ~DeckChoosers();

    /** Replaces the slot's chooser by a new one and shows it. */
    void launch (Slot slot, const juce::String& title, const juce::File& initialFolder,
                 const juce::String& patterns, int flags,
                 std::function<void (const juce::Array<juce::File>&)> onResult);

    bool hasChooser (Slot slot) const noexcept  { return choosers[(size_t) slot] != nullptr; }

    /** Deletes the choosers in slot order; a chooser that is showing closes with no result. */
    void closeAll();

private:
    DeckEnvironment::ChooserLauncher launcher;
    std::array<std::unique_ptr<juce::FileChooser>, 3> choosers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeckChoosers)
};
