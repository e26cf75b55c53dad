#pragma once

namespace lumbrix::playlist
{
    /** How the list is shown: key 0 the list's own order, 1 title, 2 artist, 3 album. */
    struct SortSpec
    {
        int key = 0;
        bool descending = false;

        bool operator== (const SortSpec& other) const noexcept   { return key == other.key && descending == other.descending; }
        bool operator!= (const SortSpec& other) const noexcept   { return ! operator== (other); }
    };
}
