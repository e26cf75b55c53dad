#pragma once

#include <juce_core/juce_core.h>

namespace lumbrix::playlist
{
    /** Hashes a juce::String for the standard unordered containers. */
    struct StringHash
    {
        size_t operator() (const juce::String& s) const noexcept   { return (size_t) s.hashCode64(); }
    };
}
