#pragma once

#include "playlist/MetadataSnapshot.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace lumbrix::playlist
{
    /** The most characters kept of a title, artist or album. Real titles, even of classical works
        with their catalogue numbers and movements, stay within a few hundred; this keeps all
        of them whole while a hostile tag of megabytes is never held or painted in full. */
    constexpr int maxTagTextLength = 1024;

    /** The most tag fields kept from one file whose keys end with a field's key ("TXXX:Work Title");
        keys that are a field's key ("TITLE") are always kept. */
    constexpr int maxTagFieldsKept = 64;

    /** A file with more tag fields than this (ID3v2 frames, Vorbis comments, RIFF INFO items) has
        its tags left unread: TagLib makes an object of each, and real files hold a few dozen. */
    constexpr juce::int64 maxTagFieldsRead = 8192;

    /** Metadata keys tried for each field, most specific first. */
    const juce::StringArray& titleTagKeys();
    const juce::StringArray& artistTagKeys();
    const juce::StringArray& albumTagKeys();

    /** Reads title, artist and album of a file. Status 1 once one of the manager's formats makes a reader for it;
        the reader's own metadata is searched together with the tags TagLib finds in the file, so formats whose
        JUCE reader exposes none still show theirs. Only regular files are opened (never a pipe or a device),
        each value is held to maxTagTextLength characters, and the work is linear in the number of tag fields. */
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
