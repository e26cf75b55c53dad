#pragma once

#include "playlist/MetadataSnapshot.h"

namespace lumbrix::test
{
    /** Writes the bytes to a file of this process named with the extension and reads its tags
        as the playlist does (readMetadataSnapshot: a reader of the registered formats, then
        TagLib on the file). Any crash, hang, leak or unbounded allocation is a fault. */
    playlist::MetadataSnapshot readTagFuzzInput (const juce::String& extension, const void* data, size_t size);
}
