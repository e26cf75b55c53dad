#pragma once

#include <juce_core/juce_core.h>

namespace lumbrix::playlist
{
    /** One display row as the deck hands it to the playlist panel; not stored in the document. */
    struct PlaylistRowData
    {
        juce::uint64 entryId = 0;
        juce::File file;
        juce::String title;
        juce::String artist;
        juce::String album;
        bool isCurrent = false;
    };
}
