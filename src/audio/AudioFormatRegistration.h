#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace lumbrix
{
    /** Registers every format the player reads (WAV, AIFF, FLAC, Ogg Vorbis, MP3) on a manager.
        The deck, the metadata reader and the tests all use this one list. MP3 is read through
        libmpg123; JUCE's own readers sit behind checks that refuse files they cannot read
        safely. */
    void registerAudioFormats (juce::AudioFormatManager& manager);
}
