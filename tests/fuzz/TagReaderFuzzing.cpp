/*
 * Puts the fuzz input in a temporary file, reads its tags through the playlist's own reader and
 * removes the file again.
 */
#include "fuzz/TagReaderFuzzing.h"

#include "audio/AudioFormatRegistration.h"
#include "playlist/MetadataReading.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <unistd.h>

namespace lumbrix::test
{
    playlist::MetadataSnapshot readTagFuzzInput (const juce::String& extension, const void* data, size_t size)
    {
        // TagLib reads files, not memory: one file per process and extension, rewritten each time.
        const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("lumbrix-tag-fuzz-" + juce::String ((int) ::getpid()) + "." + extension);

        // A failed write gives an empty snapshot instead of reading whatever the file held before.
        if (! file.replaceWithData (data, size))
            return {};

        juce::AudioFormatManager manager;
        registerAudioFormats (manager);
        const auto snapshot = playlist::readMetadataSnapshot (manager, file);
        // The snapshot is already held, so the file can go.
        file.deleteFile();
        return snapshot;
    }
}
