/*
 * Connects the playlist panel and its window to the deck. makeCallbacks wraps the panel's requests
 * in lambdas that reach the deck through a SafePointer, and makePlaylistComponent builds a panel
 * on them. showPlaylistWindow hands that panel to a window stored in the deck and sets the deck's
 * refresh callback, or reuses the window if there is one.
 */
#include "deck/PlaylistBridge.h"

#include "deck/MainComponent.h"
#include "playlist/LUMBRIXPlaylistWindow.h"
#include "playlist/PlaylistRows.h"

using DeckPointer = juce::Component::SafePointer<MainComponent>;

namespace
{
    /** The deck while it exists and is not being destroyed. */
    MainComponent* aliveDeck (const DeckPointer& deck)
    {
        // A SafePointer turns null only when the juce::Component base is destroyed, which is after
        // MainComponent's own members are gone. isAlive covers the stretch before that.
        auto* d = deck.getComponent();
        return d != nullptr && d->isAlive() ? d : nullptr;
    }
}

PlaylistBridge::PlaylistBridge (MainComponent& d) : deck (d) {}

std::vector<lumbrix::playlist::PlaylistRowData> PlaylistBridge::snapshotPlaylistRows() const
{
    if (! deck.isAlive())
        return {};

    return lumbrix::playlist::makePlaylistRows (deck.getPlaylist());
}

LUMBRIXPlaylistComponent::Callbacks PlaylistBridge::makeCallbacks (MainComponent& owner)
{
    LUMBRIXPlaylistComponent::Callbacks c;
    // Gives each lambda a SafePointer of its own. The lambdas capture that pointer and not owner,
    // so the callbacks may outlive both this call and the deck.
    const auto pointer = [&owner] { return DeckPointer (&owner); };

    c.getRows = [d = pointer()]() -> std::vector<lumbrix::playlist::PlaylistRowData>
    {
        if (auto* deck = aliveDeck (d))
            return deck->snapshotPlaylistRows();

        return {};
    };
    c.onPlayRow = [d = pointer()] (int row)
    {
        if (auto* deck = aliveDeck (d))
            deck->playPlaylistIndex (row, true);
    };
    c.onPrevious = [d = pointer()]
    {
        if (auto* deck = aliveDeck (d))
            deck->previousTrack();
    };
    c.onNext = [d = pointer()]
    {
        if (auto* deck = aliveDeck (d))
            deck->nextTrack();
    };
    c.onAddFiles = [d = pointer()]
    {
        if (auto* deck = aliveDeck (d))
            deck->chooseFilesToAdd();
    };
    c.onAddFolder = [d = pointer()]
    {
        if (auto* deck = aliveDeck (d))
            deck->chooseFolderToAdd();
    };
    c.onRemoveRow = [d = pointer()] (int row)
    {
        if (auto* deck = aliveDeck (d))
            deck->removePlaylistRow (row);
    };
    c.onClear = [d = pointer()]
    {
        if (auto* deck = aliveDeck (d))
            deck->clearPlaylist();
    };
    c.onMoveRow = [d = pointer()] (int from, int to)
    {
        if (auto* deck = aliveDeck (d))
            deck->movePlaylistRow (from, to);
    };
    c.isInterestedInFiles = [d = pointer()] (const juce::StringArray& paths)
    {
        return aliveDeck (d) != nullptr && DeckPlaylistOperations::isInterestedInPaths (paths);
    };
    c.onFilesDropped = [d = pointer()] (const juce::StringArray& paths)
    {
        if (aliveDeck (d) == nullptr)
            return;

        // The deck is looked up again after this call instead of keeping a pointer across it, so
        // the insertion does not rely on the deck still being there once the paths are collected.
        const auto files = DeckPlaylistOperations::collectPaths (paths);

        // A drop on the panel appends, files already listed included.
        if (auto* deck = aliveDeck (d); deck != nullptr && ! files.isEmpty())
            deck->insertFilesIntoPlaylist (files, false);
    };
    c.onClose = [d = pointer()]
    {
        // Uses the window's own close handler, so closing from the panel runs the same code as a
        // direct call on the window. Without a window nothing happens.
        if (auto* deck = aliveDeck (d))
            if (auto* window = deck->getPlaylistWindow())
                window->closeButtonPressed();
    };

    // These three read the document for as long as the deck object exists, also while it is being destroyed.
    c.getStamp = [d = pointer()]
    {
        // Tests the SafePointer alone, without isAlive. Once it is null, these three answer with a
        // default Stamp, id 0 and a default SortSpec.
        return d != nullptr ? d->getPlaylist().getStamp() : lumbrix::playlist::Stamp {};
    };
    c.getSelectedEntryId = [d = pointer()]
    {
        return d != nullptr ? d->getPlaylist().getSelectedEntryId() : (juce::uint64) 0;
    };
    c.getSortSpec = [d = pointer()]
    {
        return d != nullptr ? d->getPlaylist().getSortSpec() : lumbrix::playlist::SortSpec {};
    };

    c.isRowTokenValid = [d = pointer()] (int row, lumbrix::playlist::RowToken token)
    {
        // Without a living deck the answer is false, so a row is confirmed only when the playlist
        // itself matches the token.
        auto* deck = aliveDeck (d);
        return deck != nullptr && deck->getPlaylist().tokenMatchesRow (row, token);
    };
    c.selectRowToken = [d = pointer()] (lumbrix::playlist::RowToken token)
    {
        auto* deck = aliveDeck (d);
        return deck != nullptr && deck->getPlaylist().selectByToken (token);
    };
    c.setSortSpec = [d = pointer()] (lumbrix::playlist::SortSpec spec)
    {
        if (auto* deck = aliveDeck (d))
            deck->setPlaylistSortSpec (spec);
    };
    c.getTrackCount = [d = pointer()]
    {
        auto* deck = aliveDeck (d);
        // Counts the entries of the insertion order, not the rows on display.
        return deck != nullptr ? (juce::uint64) deck->getPlaylist().getInsertionOrder().size() : (juce::uint64) 0;
    };

    return c;
}

std::unique_ptr<LUMBRIXPlaylistComponent> PlaylistBridge::makePlaylistComponent (MainComponent& owner)
{
    return std::make_unique<LUMBRIXPlaylistComponent> (makeCallbacks (owner));
}

void PlaylistBridge::showPlaylistWindow()
{
    if (! deck.isAlive())
        return;

    // An existing window keeps its panel and refresh callback. It is refreshed before it is shown,
    // so it does not come up first and change afterwards.
    if (auto* window = deck.playlistWindow.get())
    {
        deck.refreshPlaylistPanel();
        window->setVisible (true);
        window->toFront (true);
        return;
    }

    auto panel = makePlaylistComponent (deck);

    // The callback is stored in the deck while the window takes over the panel, so either pointer
    // may be null by the time it runs. The panel's pointer is taken here because release() below
    // empties the unique_ptr.
    deck.playlistRefreshCallback = [safePanel = juce::Component::SafePointer<LUMBRIXPlaylistComponent> (panel.get()),
                                    safeDeck = DeckPointer (&deck)]
    {
        if (safePanel == nullptr || aliveDeck (safeDeck) == nullptr)
            return;

        // The panel notes and restores its list's scroll position itself.
        safePanel->refreshFromModel (true);
    };

    // The window sets its title, colour, title bar, size, centring and scale, and goes on the desktop hidden.
    deck.playlistWindow = std::make_unique<LUMBRIXPlaylistWindow> (panel.release(), &deck);
    // Comes after both the callback and the window are in place, and before setVisible, so the
    // refresh is done by the time the window appears.
    deck.refreshPlaylistPanel();
    deck.playlistWindow->setVisible (true);
    deck.playlistWindow->toFront (true);
}
