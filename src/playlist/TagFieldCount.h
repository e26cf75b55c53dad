#pragma once

#include <juce_core/juce_core.h>

namespace lumbrix::playlist
{
    /** How many tag fields a file may hold (an upper bound where the tag is too small to hold more
        than the limit), told from the tags' own headers without parsing them, and no further
        than `limit` + 1: the ID3v2 frames at the start of an MP3 or FLAC
        file or in a WAV or AIFF ID3 chunk, the Vorbis comments of an Ogg Vorbis or FLAC file,
        a WAV's RIFF INFO items. A tag library makes an object of every field it reads: a file
        with hundreds of thousands of them takes it seconds and hundreds of megabytes, so such
        a file's tags are not read at all. A tag whose count cannot be told (one damaged in a
        way that hides it) counts as limit + 1. Reads the open descriptor with pread, so its
        position is left alone. */
    juce::int64 countTagFields (int fd, const juce::String& extension, juce::int64 limit);
}
