#pragma once

#include <juce_core/juce_core.h>

namespace lumbrix::playlist
{
    /** The tags read from one file. status 1: a reader could be made (the tags were looked at, even if all are
        empty); 2: the file was not read (no reader, missing, or changed while being read). */
    struct MetadataSnapshot
    {
        juce::String title;
        juce::String artist;
        juce::String album;
        int status = 2;

        bool operator== (const MetadataSnapshot& other) const noexcept
        {
            return title == other.title && artist == other.artist && album == other.album && status == other.status;
        }

        bool operator!= (const MetadataSnapshot& other) const noexcept   { return ! operator== (other); }
    };
}
