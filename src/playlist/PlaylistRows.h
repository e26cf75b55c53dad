#pragma once

#include "playlist/Document.h"

#include <vector>

namespace lumbrix::playlist
{
    /** The display rows of the document for the playlist panel, one per display row: an entry's own
        title, artist and album, or its file name without extension and "-" where a tag is empty.
        Built without a string allocation per row, so a list of 100,000 refreshes within a frame. */
    std::vector<PlaylistRowData> makePlaylistRows (const Document& document);
}
