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

        return std::make_unique<LUMBRIXPlaylistComponent> (
            [&document] { return playlist::makePlaylistRows (document); }, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr, nullptr, nullptr, nullptr,
            [&document] { return document.getStamp(); },
            [&document] (int row, RowToken token) { return document.tokenMatchesRow (row, token); },
            [&document] (RowToken token) { return document.selectByToken (token); },
            [&document] { return document.getSelectedEntryId(); },
            [&document] { return document.getSortSpec(); },
            std::move (setSortSpec),
            [&document] { return (juce::uint64) document.getInsertionOrder().size(); });
    }
}
