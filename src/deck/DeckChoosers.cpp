/*
 * Keeps one file chooser per slot alive while the launcher shows it, and deletes it on
 * replacement, in closeAll or with the object.
 */
#include "deck/DeckChoosers.h"

DeckChoosers::DeckChoosers (DeckEnvironment::ChooserLauncher launcherToUse)
    : launcher (std::move (launcherToUse))
{
}

DeckChoosers::~DeckChoosers()
{
    closeAll();
}

void DeckChoosers::launch (Slot slot, const juce::String& title, const juce::File& initialFolder,
                           const juce::String& patterns, int flags,
                           std::function<void (const juce::Array<juce::File>&)> onResult)
{
    auto& chooser = choosers[(size_t) slot];
    chooser = std::make_unique<juce::FileChooser> (title, initialFolder, patterns);

    // Without a launcher the chooser still fills its slot, but nothing shows it and onResult never
    // runs.
    if (launcher != nullptr)
        launcher (*chooser, flags, std::move (onResult));
}

void DeckChoosers::closeAll()
{
    for (auto& chooser : choosers)
        chooser = nullptr;
}
