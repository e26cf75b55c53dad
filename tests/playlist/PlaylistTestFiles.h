#pragma once

#include "common/ScratchFolder.h"

#include <juce_core/juce_core.h>

namespace lumbrix::test
{
    /** Writes a short stereo tone through JUCE's writer for the file's extension (.wav, .aiff, .flac, .ogg). */
    bool writeToneFile (const juce::File& file, double seconds = 0.2);

    /** Writes a short run of silent MPEG-1 Layer III frames (44.1 kHz, 128 kbit/s); JUCE has no MP3 writer. */
    bool writeSilentMp3 (const juce::File& file, int frames = 40);
}
