#pragma once

#include "playlist/MetadataSnapshot.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace lumbrix::playlist
{
    /** Metadata keys tried for each field, most specific first. */
    const juce::StringArray& titleTagKeys();
    const juce::StringArray& artistTagKeys();
    const juce::StringArray& albumTagKeys();

    /** Reads title, artist and album of a file. Status 1 once one of the manager's formats makes a reader for it;
        the reader's own metadata is searched together with the tags TagLib finds in the file, so formats whose
        JUCE reader exposes none still show theirs. */
    MetadataSnapshot readMetadataSnapshot (juce::AudioFormatManager& formatManager, const juce::File& file);

    /** The first non-blank value, trimmed, whose key matches one of the candidates: exact matches (after
        normaliseTagKey) for every candidate first, then keys that end with a candidate. A key that ends with a
        longer key of another field (an album title, when looking for a title) is no suffix match. */
    juce::String findTagValue (const juce::StringPairArray& metadata, const juce::StringArray& candidateKeys);

    /** The key in lower case with everything but a-z and 0-9 removed. */
    juce::String normaliseTagKey (const juce::String& key);

    /** "1 track", "0 tracks", "1,234 tracks". */
    juce::String formatTrackCount (juce::uint64 count);
}
