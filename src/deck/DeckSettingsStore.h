#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "deck/DeckSettings.h"

#include <optional>

/** The deck's per-user settings file (an XML PropertiesFile) and the conversions between its text
    values and DeckSettings. A stored value that is missing or unusable reads as its default; a save sets
    every key again, and the file is written only when a value changed. */
class DeckSettingsStore
{
public:
    /** Opens (or prepares) the settings file in the given folder; with no folder, the user's application
        data folder's "LUMBRIX" (~/.config/LUMBRIX/LUMBRIX.settings on Linux). */
    explicit DeckSettingsStore (const juce::File& folder = {});

    /** Writes anything still unsaved. */
    ~DeckSettingsStore();

    /** The folder used when none is given. */
    static juce::File getDefaultFolder();

    /** The file's options: name "LUMBRIX", suffix "settings", XML, the folder as an absolute path. */
    static juce::PropertiesFile::Options makeOptions (const juce::File& folder);

    /** Every value as stored, each checked; unusable ones are the defaults of DeckSettings. */
    DeckSettings load() const;

    /** Only "audioDeviceState" (empty when missing): the deck reads it before anything else. */
    juce::String loadAudioDeviceState() const;

    /** Sets every key from the settings (and "audioDeviceState" last, only when a state is given), then
        writes the file if anything changed. Returns false when the file could not be written; the values
        stay pending, so the next save tries again, and the file on disk is left as it was. */
    bool save (const DeckSettings& settings, std::optional<juce::String> deviceStateXml);

    /** Sets "chassisTheme" alone and writes the file if it changed (the random theme at start). */
    bool saveThemeOnly (ChassisTheme theme);

    /** Writes the file if a value is still unsaved (e.g. after a failed save). */
    bool saveIfNeeded();

    /** False after a save that could not write the file, until a later one succeeds. */
    bool isLastSaveOk() const noexcept { return lastSaveOk; }

    /** False when the file existed at start but could not be read (corrupt, empty, not a file): every
        value then reads as its default and the next save writes the file whole. */
    bool wasFileReadable() const noexcept { return fileReadable; }

    juce::File getFile() const;

private:
    bool writeFile();

    juce::ApplicationProperties properties;
    juce::PropertiesFile* userSettings = nullptr;
    bool lastSaveOk = true;
    bool fileReadable = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeckSettingsStore)
};
