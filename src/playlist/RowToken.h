#pragma once

#include <juce_core/juce_core.h>

namespace lumbrix::playlist
{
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
}
