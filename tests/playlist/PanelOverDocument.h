#pragma once

#include "playlist/Document.h"
#include "playlist/LUMBRIXPlaylistComponent.h"
#include "playlist/PlaylistRows.h"

#include <functional>
#include <memory>

namespace lumbrix::test
{
    /** A panel that reads rows, Stamp, selection, sort and count from the document, as the deck does; it
        plays, edits and drops nothing. setSortSpec may be empty. */
    inline std::unique_ptr<LUMBRIXPlaylistComponent> makePanelOverDocument (playlist::Document& document,
                                                                           std::function<void (playlist::SortSpec)> setSortSpec = {})
    {
        using playlist::RowToken;

        LUMBRIXPlaylistComponent::Callbacks cb;
        cb.getRows = [&document] { return playlist::makePlaylistRows (document); };
        cb.getStamp = [&document] { return document.getStamp(); };
        cb.isRowTokenValid = [&document] (int row, RowToken token) { return document.tokenMatchesRow (row, token); };
        cb.selectRowToken = [&document] (RowToken token) { return document.selectByToken (token); };
        cb.getSelectedEntryId = [&document] { return document.getSelectedEntryId(); };
        cb.getSortSpec = [&document] { return document.getSortSpec(); };
        cb.setSortSpec = std::move (setSortSpec);
        cb.getTrackCount = [&document] { return (juce::uint64) document.getInsertionOrder().size(); };
        return std::make_unique<LUMBRIXPlaylistComponent> (std::move (cb));
    }
}
