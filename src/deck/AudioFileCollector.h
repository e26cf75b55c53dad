#pragma once

#include "playlist/StringHash.h"

#include <juce_core/juce_core.h>

#include <unordered_set>

/** Gathers the audio files of chosen or dropped paths into one list, in order, each file once.

    Folders are searched in full, hidden files and linked folders included; every folder is entered
    once by its real path, so links that lead back up the tree end the search instead of repeating it.
    Only regular files are listed: a named pipe or a device with an audio name is never opened. The
    list keeps a set of its paths beside it, so a folder of 100,000 files is checked in linear time.
    Message thread only.
*/
class AudioFileCollector
{
public:
    AudioFileCollector() = default;

    /** The patterns the open and add choosers show. */
    static constexpr const char* chooserPatterns = "*.wav;*.aiff;*.aif;*.flac;*.ogg;*.mp3";

    /** The name ends with one of the player's extensions, in any case. */
    static bool hasSupportedExtension (const juce::File& file);

    /** A regular file (links followed) with one of the player's extensions. */
    static bool isSupportedAudioFile (const juce::File& file);

    /** A supported file is appended unless listed; a folder gives its supported files in natural
        order of their full paths (case-sensitive); anything else adds nothing. */
    void collect (const juce::File& fileOrFolder);

    bool contains (const juce::File& file) const;
    bool isEmpty() const noexcept                           { return files.isEmpty(); }
    const juce::Array<juce::File>& getFiles() const noexcept { return files; }

private:
    void add (const juce::File& file);
    void scanFolder (const juce::File& folder);

    juce::Array<juce::File> files;
    std::unordered_set<juce::String, lumbrix::playlist::StringHash> paths;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioFileCollector)
};
