#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace lumbrix::test
{
    /** Writes one file (or makes one node: a pipe, a link) at the given path; false on failure. */
    using FileMaker = std::function<bool (const juce::File&)>;

    /** A short valid stereo file of 16-bit samples at 44.1 kHz written by JUCE's writer for the
        extension ("wav", "aiff", "flac", "ogg"): a 440 Hz tone at -12 dBFS. */
    juce::MemoryBlock shortTone (const juce::String& extension, double seconds = 0.1);

    /** One RIFF or AIFF chunk: id, size in the file's byte order, payload, pad byte. */
    juce::MemoryBlock chunk (const char* id, const juce::MemoryBlock& payload, bool bigEndian);

    /** A WAV or AIFF file with chunks appended and its top-level size made to cover them. */
    juce::MemoryBlock withChunks (juce::MemoryBlock file, const std::vector<juce::MemoryBlock>& chunks);

    FileMaker writeBytes (juce::MemoryBlock data);

    /** Files that once hung a reader, read past a buffer or took seconds and tens of megabytes. */
    juce::MemoryBlock aiffWithShortCategoryChunk();                     // "cate" ending inside a tag
    juce::MemoryBlock aiffWithCountedChunks (const char* id, int chunks); // COMT/MARK counting 65535 items in 2 bytes
    juce::MemoryBlock tinyAiffCountingMarkers();                          // 39 bytes, no audio
    juce::MemoryBlock wavWithListEndingPastTheFile();                     // LIST/adtl cut short
    juce::MemoryBlock wavWithCueLabels (int labels);
    juce::MemoryBlock wavWithCuePoints (int points);
    juce::MemoryBlock wavWithInfoItems (int items);
    juce::MemoryBlock wavCutInsideInfoList();                             // a truncated file that must play
    juce::MemoryBlock flacOfSilenceWithoutLength (double hours);          // STREAMINFO gives no length
    juce::MemoryBlock mp3WithUserTextFrames (int frames, const juce::String& descriptionSuffix, const juce::String& title);

    /** Samples in flacOfSilenceWithoutLength's frames. */
    constexpr int silentFlacBlockSize = 65535;

    /** Tags written by TagLib into a short tone of the file's extension. */
    bool writeWithVorbisComments (const juce::File& file, int comments, const juce::String& title); // .ogg or .flac
    bool writeFlacWithTitleOfLength (const juce::File& file, int characters);

    bool makeNamedPipe (const juce::File& file);
    bool makeLinkTo (const juce::File& file, const char* target);
}
