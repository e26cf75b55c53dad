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
}
