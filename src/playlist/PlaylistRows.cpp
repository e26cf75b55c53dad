#include "playlist/PlaylistRows.h"

namespace lumbrix::playlist
{
    std::vector<PlaylistRowData> makePlaylistRows (const Document& document)
    {
        // Copies of a juce::String share one counted buffer, so a dash costs a row no allocation.
        static const juce::String dash ("-");

        const auto& files = document.getFiles();
        const auto current = document.getCurrentIndex();
        std::vector<PlaylistRowData> rows;
        rows.reserve ((size_t) files.size());

        for (int i = 0; i < files.size(); ++i)
        {
            auto& row = rows.emplace_back();
            row.file = files.getReference (i);
            row.isCurrent = i == current;

            if (const auto* entry = document.entryForRow (i))
            {
                row.entryId = entry->entryId;

                if (entry->title.isNotEmpty())
                    row.title = entry->title;

                row.artist = entry->artist.isNotEmpty() ? entry->artist : dash;
                row.album = entry->album.isNotEmpty() ? entry->album : dash;
            }
            else
            {
                row.artist = dash;
                row.album = dash;
            }

            // Reached with an empty title both when the entry has none and when there is no entry,
            // where entryId also stays 0.
            if (row.title.isEmpty())
                row.title = row.file.getFileNameWithoutExtension();
        }

        return rows;
    }
}
