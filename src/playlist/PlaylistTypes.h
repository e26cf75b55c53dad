#pragma once

#include <juce_core/juce_core.h>

namespace lumbrix::playlist
{
    /** The version of a playlist document: generation moves on every replace-all, revision on every change. */
    struct Stamp
    {
        juce::uint64 generation = 0;
        juce::uint64 revision = 0;

        bool operator== (const Stamp& other) const noexcept   { return generation == other.generation && revision == other.revision; }
        bool operator!= (const Stamp& other) const noexcept   { return ! operator== (other); }
    };

    /** One row of one version of the list; an action prepared against it is refused by any other version.
        entryId 0 names no entry. */
    struct RowToken
    {
        juce::uint64 generation = 0;
        juce::uint64 revision = 0;
        juce::uint64 entryId = 0;

        bool operator== (const RowToken& other) const noexcept
        {
            return generation == other.generation && revision == other.revision && entryId == other.entryId;
        }

        bool operator!= (const RowToken& other) const noexcept   { return ! operator== (other); }
    };

    /** How the list is shown: key 0 the list's own order, 1 title, 2 artist, 3 album. */
    struct SortSpec
    {
        int key = 0;
        bool descending = false;

        bool operator== (const SortSpec& other) const noexcept   { return key == other.key && descending == other.descending; }
        bool operator!= (const SortSpec& other) const noexcept   { return ! operator== (other); }
    };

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
