#pragma once

namespace lumbrix::playlist
{
    /** What the list is sorted by; the values are the sort menu's order and must not change. */
    enum class SortKey
    {
        original = 0,   // the list's own order
        title = 1,
        artist = 2,
        album = 3
    };

    /** How the list is shown. */
    struct SortSpec
    {
        SortKey key = SortKey::original;
        bool descending = false;

        bool operator== (const SortSpec& other) const noexcept   { return key == other.key && descending == other.descending; }
        bool operator!= (const SortSpec& other) const noexcept   { return ! operator== (other); }
    };
}
