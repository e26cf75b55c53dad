/*
 * Checks how the store turns a settings file into DeckSettings and back, on real files in scratch
 * folders. Tests put a file in place, open a DeckSettingsStore on the folder, load and save
 * through it, and then read the result with JUCE's own PropertiesFile or as plain text, so the
 * store is not its own judge. A new store on the same folder stands for a new launch, which is why
 * many stores live in small blocks. Later tests make writes fail, move the home folder and supply
 * files with a document type.
 */
#include <gtest/gtest.h>

#include "common/ScratchFolder.h"
#include "deck/DeckSettingsStore.h"

#include <csignal>
#include <functional>
#include <limits>
#include <map>
#include <sys/resource.h>

namespace
{
    using lumbrix::test::ScratchFolder;
    using Values = std::map<juce::String, juce::String>;

    // A settings file as JUCE's PropertiesFile writes it, around the given VALUE lines.
    juce::String propertiesFile (const juce::String& valueLines)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n" + valueLines + "</PROPERTIES>\n";
    }

    juce::File settingsFile (const ScratchFolder& scratch)
    {
        return scratch.file ("LUMBRIX.settings");
    }

    // Every key and value of the file, read by JUCE's own reader.
    Values storedValues (const juce::File& file)
    {
        juce::PropertiesFile reader (file, DeckSettingsStore::makeOptions (file.getParentDirectory()));
        // Not ASSERT, which gtest allows only in functions returning void; a missing or broken
        // file is reported here and the caller's comparison then works on what was read.
        EXPECT_TRUE (file.existsAsFile());
        EXPECT_TRUE (reader.isValidFile());

        Values values;
        const auto& all = reader.getAllProperties();

        for (int i = 0; i < all.size(); ++i)
            values[all.getAllKeys()[i]] = all.getAllValues()[i];

        return values;
    }

    // Reads the names from the XML itself, in document order, which the sorted map of
    // storedValues() loses. A file that can't be parsed gives an empty list, which fails a
    // comparison with expected keys.
    juce::StringArray storedKeyOrder (const juce::File& file)
    {
        juce::StringArray keys;

        if (auto doc = juce::parseXML (file))
            for (auto* e : doc->getChildWithTagNameIterator ("VALUE"))
                keys.add (e->getStringAttribute ("name"));

        return keys;
    }

    // What a save of untouched defaults writes.
    const Values defaultsWritten {
        { "matchSourceRate", "1" },      { "volume", "0.8" },           { "vuReferenceDbfs", "-9" },
        { "tooltipsEnabled", "1" },      { "alwaysOnTop", "0" },        { "randomThemeOnLaunch", "0" },
        { "vuSkin", "ivory" },           { "myStylesXml", "" },         { "chassisTheme", "flatBlack" },
        { "lowerPanelsSwapped", "0" },   { "defaultSpectrumMode", "rta" }, { "analysisPrimary", "rta" },
    };

    // Works on a copy, so defaultsWritten itself stays as it is. A change overwrites a key or adds
    // one, such as an old key the store leaves in the file; it can't take one out.
    Values withChanges (Values values, const Values& changes)
    {
        for (const auto& [key, value] : changes)
            values[key] = value;

        return values;
    }

    // Field by field, so that a failure names the setting; a field added to DeckSettings needs its
    // own line here, or no case will notice it. Volumes are compared exactly: 0.35 in a file has
    // to give the same float as the literal 0.35f.
    void expectSameSettings (const DeckSettings& a, const DeckSettings& b)
    {
        EXPECT_EQ (a.matchSourceRate, b.matchSourceRate);
        EXPECT_EQ (a.volume, b.volume);
        EXPECT_EQ (a.vuReferenceDbfs, b.vuReferenceDbfs);
        EXPECT_EQ (a.tooltipsEnabled, b.tooltipsEnabled);
        EXPECT_EQ (a.alwaysOnTop, b.alwaysOnTop);
        EXPECT_EQ (a.randomThemeOnLaunch, b.randomThemeOnLaunch);
        EXPECT_EQ (a.vuSkin, b.vuSkin);
        EXPECT_EQ (a.myStylesXml, b.myStylesXml);
        EXPECT_EQ (a.chassisTheme, b.chassisTheme);
        EXPECT_EQ (a.lowerPanelsSwapped, b.lowerPanelsSwapped);
        EXPECT_EQ (a.defaultSpectrumMode, b.defaultSpectrumMode);
        EXPECT_EQ (a.analysisPrimary, b.analysisPrimary);
        EXPECT_EQ (a.audioDeviceState, b.audioDeviceState);
    }

    DeckSettings settingsWith (const std::function<void (DeckSettings&)>& change)
    {
        DeckSettings s;
        change (s);
        return s;
    }

    // One row of the round trip: the file found at start, the settings load() must give for it,
    // and the file after those settings are saved again.
    struct FileCase
    {
        const char* name;
        std::optional<juce::String> fileText; // none: no file at all
        DeckSettings expected;
        // The complete content, not a part: the comparison fails on a key too many as well as on
        // one missing.
        Values written;
        // Last, with a default, so that just the rows with a refused file need to name it. A
        // missing file counts as readable, an empty one does not.
        bool readable = true;
    };

    // The rows fix how stored text is judged. A volume must be a number to its end: "0.3dB" and
    // "nan" give the default 0.8, while 1.5 and -0.25 are brought to 1 and 0. A flag such as "yes"
    // or "2" gives its default, but "true" is understood. Spectrum names are case-sensitive, so
    // "FFT" falls back to rta. From a file that can't be parsed nothing is taken, even where a
    // volume of 0.2 comes before the break.
    std::vector<FileCase> fileCases()
    {
        // The device state sits in an element inside VALUE instead of a val attribute. It comes
        // back as one line without the indentation, as the expected values below show.
        const auto allKeysSet = propertiesFile (
            "  <VALUE name=\"matchSourceRate\" val=\"0\"/>\n"
            "  <VALUE name=\"volume\" val=\"0.35\"/>\n"
            "  <VALUE name=\"vuReferenceDbfs\" val=\"-14\"/>\n"
            "  <VALUE name=\"tooltipsEnabled\" val=\"0\"/>\n"
            "  <VALUE name=\"alwaysOnTop\" val=\"1\"/>\n"
            "  <VALUE name=\"randomThemeOnLaunch\" val=\"1\"/>\n"
            "  <VALUE name=\"vuSkin\" val=\"blackMagic\"/>\n"
            "  <VALUE name=\"myStylesXml\" val=\"\"/>\n"
            "  <VALUE name=\"chassisTheme\" val=\"deepTeal\"/>\n"
            "  <VALUE name=\"lowerPanelsSwapped\" val=\"1\"/>\n"
            "  <VALUE name=\"defaultSpectrumMode\" val=\"fft\"/>\n"
            "  <VALUE name=\"analysisPrimary\" val=\"fft\"/>\n"
            "  <VALUE name=\"audioDeviceState\">\n"
            "    <DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"default\"/>\n"
            "  </VALUE>\n");

        // Old swap keys are a fallback for lowerPanelsSwapped, and a save leaves them in the file:
        // one that held just swapSpectrumLowerPanels ends up with the twelve default keys plus
        // that one. Among the old keys, the first one the store asks for decides, not the first in
        // the file: swapLevelLowerPanels=1 stands first, yet the 0 of swapVuLowerPanels gives the
        // result.
        return {
            { "no file", std::nullopt, {}, defaultsWritten },
            { "every key set",
              allKeysSet,
              settingsWith ([] (DeckSettings& s)
                            {
                                s.matchSourceRate = false;
                                s.volume = 0.35f;
                                s.tooltipsEnabled = false;
                                s.alwaysOnTop = true;
                                s.randomThemeOnLaunch = true;
                                s.vuSkin = "blackMagic";
                                s.chassisTheme = ChassisTheme::deepTeal;
                                s.lowerPanelsSwapped = true;
                                s.defaultSpectrumMode = SpectrumMode::fft;
                                s.analysisPrimary = SpectrumMode::fft;
                                s.audioDeviceState = "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"default\"/>";
                            }),
              // The stored reference is not read: the save writes the knob's -9.
              { { "matchSourceRate", "0" }, { "volume", "0.35" }, { "vuReferenceDbfs", "-9" },
                { "tooltipsEnabled", "0" }, { "alwaysOnTop", "1" }, { "randomThemeOnLaunch", "1" },
                { "vuSkin", "blackMagic" }, { "myStylesXml", "" }, { "chassisTheme", "deepTeal" },
                { "lowerPanelsSwapped", "1" }, { "defaultSpectrumMode", "fft" }, { "analysisPrimary", "fft" },
                { "audioDeviceState", "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"default\"/>" } } },
            { "reference -4 still starts at -9",
              propertiesFile ("  <VALUE name=\"vuReferenceDbfs\" val=\"-4\"/>\n"),
              {},
              defaultsWritten },
            { "only the spectrum swap key",
              propertiesFile ("  <VALUE name=\"swapSpectrumLowerPanels\" val=\"1\"/>\n"),
              settingsWith ([] (DeckSettings& s) { s.lowerPanelsSwapped = true; }),
              withChanges (defaultsWritten, { { "lowerPanelsSwapped", "1" }, { "swapSpectrumLowerPanels", "1" } }) },
            { "first present swap key wins",
              propertiesFile ("  <VALUE name=\"swapLevelLowerPanels\" val=\"1\"/>\n"
                              "  <VALUE name=\"swapVuLowerPanels\" val=\"0\"/>\n"),
              {},
              withChanges (defaultsWritten, { { "swapLevelLowerPanels", "1" }, { "swapVuLowerPanels", "0" } }) },
            { "new swap key over the old ones",
              propertiesFile ("  <VALUE name=\"swapVuLowerPanels\" val=\"1\"/>\n"
                              "  <VALUE name=\"lowerPanelsSwapped\" val=\"0\"/>\n"),
              {},
              withChanges (defaultsWritten, { { "swapVuLowerPanels", "1" } }) },
            { "old theme name",
              propertiesFile ("  <VALUE name=\"chassisTheme\" val=\"burgundy\"/>\n"),
              settingsWith ([] (DeckSettings& s) { s.chassisTheme = ChassisTheme::dustyWine; }),
              withChanges (defaultsWritten, { { "chassisTheme", "dustyWine" } }) },
            { "unknown names",
              propertiesFile ("  <VALUE name=\"chassisTheme\" val=\"plaid\"/>\n"
                              "  <VALUE name=\"defaultSpectrumMode\" val=\"FFT\"/>\n"
                              "  <VALUE name=\"analysisPrimary\" val=\"waterfall\"/>\n"
                              "  <VALUE name=\"vuSkin\" val=\"zebra\"/>\n"),
              // The skin stays text: the deck's converter makes an unknown one ivory.
              settingsWith ([] (DeckSettings& s) { s.vuSkin = "zebra"; }),
              withChanges (defaultsWritten, { { "vuSkin", "zebra" } }) },
            { "volume not a number",
              propertiesFile ("  <VALUE name=\"volume\" val=\"abc\"/>\n"),
              {},
              defaultsWritten },
            { "volume nan",
              propertiesFile ("  <VALUE name=\"volume\" val=\"nan\"/>\n"),
              {},
              defaultsWritten },
            { "volume inf",
              propertiesFile ("  <VALUE name=\"volume\" val=\"-inf\"/>\n"),
              {},
              defaultsWritten },
            { "volume with trailing text",
              propertiesFile ("  <VALUE name=\"volume\" val=\"0.3dB\"/>\n"),
              {},
              defaultsWritten },
            { "volume above full",
              propertiesFile ("  <VALUE name=\"volume\" val=\"1.5\"/>\n"),
              settingsWith ([] (DeckSettings& s) { s.volume = 1.0f; }),
              withChanges (defaultsWritten, { { "volume", "1" } }) },
            { "volume below zero",
              propertiesFile ("  <VALUE name=\"volume\" val=\"-0.25\"/>\n"),
              settingsWith ([] (DeckSettings& s) { s.volume = 0.0f; }),
              withChanges (defaultsWritten, { { "volume", "0" } }) },
            { "volume with spaces",
              propertiesFile ("  <VALUE name=\"volume\" val=\" 0.25 \"/>\n"),
              settingsWith ([] (DeckSettings& s) { s.volume = 0.25f; }),
              withChanges (defaultsWritten, { { "volume", "0.25" } }) },
            { "flags of the wrong type",
              propertiesFile ("  <VALUE name=\"tooltipsEnabled\" val=\"maybe\"/>\n"
                              "  <VALUE name=\"matchSourceRate\" val=\"\"/>\n"
                              "  <VALUE name=\"alwaysOnTop\" val=\"yes\"/>\n"
                              "  <VALUE name=\"lowerPanelsSwapped\" val=\"2\"/>\n"
                              "  <VALUE name=\"randomThemeOnLaunch\" val=\"true\"/>\n"),
              settingsWith ([] (DeckSettings& s) { s.randomThemeOnLaunch = true; }),
              withChanges (defaultsWritten, { { "randomThemeOnLaunch", "1" } }) },
            { "corrupt file",
              juce::String ("<?xml version=\"1.0\"?>\n<PROPERTIES>\n  <VALUE name=\"volume\" val=\"0.2\"/>\n  <VALUE name=\"tool"),
              {},
              defaultsWritten,
              false },
            { "empty file", juce::String(), {}, defaultsWritten, false },
            { "other root element",
              juce::String ("<SETTINGS>\n  <VALUE name=\"volume\" val=\"0.2\"/>\n</SETTINGS>\n"),
              {},
              defaultsWritten,
              false },
        };
    }
}

TEST (DeckSettingsStore, StoredFileToSettingsToRewrittenFile)
{
    for (const auto& c : fileCases())
    {
        SCOPED_TRACE (c.name);
        ScratchFolder scratch;

        if (c.fileText.has_value())
        {
            ASSERT_TRUE (settingsFile (scratch).replaceWithText (*c.fileText));
        }

        {
            DeckSettingsStore store (scratch.getFolder());
            EXPECT_EQ (store.wasFileReadable(), c.readable);

            const auto loaded = store.load();
            expectSameSettings (loaded, c.expected);

            // What the deck writes back at its first save, with no device state chosen yet.
            EXPECT_TRUE (store.save (loaded, std::nullopt));
            EXPECT_TRUE (store.isLastSaveOk());
        }

        EXPECT_EQ (storedValues (settingsFile (scratch)), c.written);
    }
}

TEST (DeckSettingsStore, FreshFileHoldsTheKeysInTheirOrderWithTheDeviceStateLast)
{
    ScratchFolder scratch;
    DeckSettingsStore store (scratch.getFolder());
    ASSERT_TRUE (store.save ({}, juce::String ("<DEVICESETUP deviceType=\"ALSA\"/>")));

    const juce::StringArray expected { "matchSourceRate", "volume", "vuReferenceDbfs", "tooltipsEnabled",
                                       "alwaysOnTop", "randomThemeOnLaunch", "vuSkin", "myStylesXml",
                                       "chassisTheme", "lowerPanelsSwapped", "defaultSpectrumMode",
                                       "analysisPrimary", "audioDeviceState" };
    EXPECT_EQ (storedKeyOrder (settingsFile (scratch)), expected);
}

TEST (DeckSettingsStore, VolumeIsWrittenWithinItsRange)
{
    // NaN and infinity count as no number and become the default 0.8, while finite values are
    // clamped to 0 and 1. The last row wants plain decimals: 0.00002, not an exponent form like
    // 2e-05.
    const std::pair<float, const char*> cases[] = {
        { std::numeric_limits<float>::quiet_NaN(), "0.8" },
        { std::numeric_limits<float>::infinity(), "0.8" },
        { 1.25f, "1" },
        { -0.5f, "0" },
        { 0.001f, "0.001" },
        { 0.00002f, "0.00002" },
    };

    for (const auto& [volume, written] : cases)
    {
        SCOPED_TRACE (volume);
        ScratchFolder scratch;
        DeckSettingsStore store (scratch.getFolder());
        // A lambda can't capture a structured binding by name before C++20, hence v = volume.
        ASSERT_TRUE (store.save (settingsWith ([v = volume] (DeckSettings& s) { s.volume = v; }), std::nullopt));
        EXPECT_EQ (storedValues (store.getFile())["volume"], written);
    }
}

TEST (DeckSettingsStore, DeviceStateIsWrittenOnlyWhenGivenAndOtherwiseKept)
{
    ScratchFolder scratch;
    const juce::String state ("<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"pulse\"/>");

    {
        DeckSettingsStore store (scratch.getFolder());
        // Without a state the key is left out altogether rather than written empty.
        ASSERT_TRUE (store.save ({}, std::nullopt));
    }
    EXPECT_EQ (storedValues (settingsFile (scratch)).count ("audioDeviceState"), 0u);

    {
        DeckSettingsStore store (scratch.getFolder());
        ASSERT_TRUE (store.save ({}, state));
    }
    {
        DeckSettingsStore store (scratch.getFolder());
        EXPECT_EQ (store.loadAudioDeviceState(), state);
        EXPECT_EQ (store.load().audioDeviceState, state);

        // A save without a state from the device manager leaves the stored one alone.
        auto changed = store.load();
        changed.volume = 0.5f;
        ASSERT_TRUE (store.save (changed, std::nullopt));
    }
    EXPECT_EQ (storedValues (settingsFile (scratch))["audioDeviceState"], state);
}

TEST (DeckSettingsStore, SaveThatChangesNothingLeavesTheFileAlone)
{
    // The device manager hands over its state with a header and indentation; the file gives it back
    // compact, and the next launch must not count that as a change.
    const auto deviceState = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n"
                                           "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"pulse\"\n"
                                           "             audioDeviceRate=\"48000.0\"/>\n");
    // Far in the past, so a rewrite would show in the modification time. JUCE counts months from
    // 0, so this is in January.
    const auto oldTime = juce::Time (2020, 0, 1, 12, 0);

    ScratchFolder scratch;
    const auto file = settingsFile (scratch);
    auto settings = settingsWith ([] (DeckSettings& s)
                                  {
                                      s.volume = 0.637f;
                                      s.chassisTheme = ChassisTheme::warmIvory;
                                      s.myStylesXml = "<MYSTYLES>\n  <!-- a note -->\n</MYSTYLES>\n";
                                  });

    {
        DeckSettingsStore store (scratch.getFolder());
        ASSERT_TRUE (store.save (settings, deviceState));
    }

    // Taken once the first store is gone, so its destructor can't write after the time has been
    // set.
    const auto bytes = file.loadFileAsString();
    ASSERT_TRUE (file.setLastModificationTime (oldTime));

    // The state is kept as an element, in the form JUCE's own reader hands back.
    EXPECT_TRUE (bytes.contains ("<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"pulse\" audioDeviceRate=\"48000.0\"/>")) << bytes;

    for (int launch = 0; launch < 2; ++launch)
    {
        SCOPED_TRACE (launch);
        DeckSettingsStore store (scratch.getFolder());
        const auto loaded = store.load();

        // A result of true means that nothing failed, not that a write took place. loaded carries
        // the compact device state from the file, settings the original values, and deviceState
        // still has its header; none of these may count as a change.
        EXPECT_TRUE (store.save (loaded, deviceState));
        EXPECT_TRUE (store.save (settings, deviceState));
        EXPECT_TRUE (store.saveThemeOnly (ChassisTheme::warmIvory));
        EXPECT_TRUE (store.saveIfNeeded());
    }

    // Both checks are needed: a rewrite with the same bytes would show only in the time.
    EXPECT_EQ (file.loadFileAsString(), bytes);
    EXPECT_EQ (file.getLastModificationTime(), oldTime);
}

TEST (DeckSettingsStore, ThemeOnlySaveTouchesNothingElse)
{
    ScratchFolder scratch;
    // The trailing zero in 0.50 tells a volume left as found from one parsed and written again.
    ASSERT_TRUE (settingsFile (scratch).replaceWithText (propertiesFile ("  <VALUE name=\"chassisTheme\" val=\"burgundy\"/>\n"
                                                                         "  <VALUE name=\"volume\" val=\"0.50\"/>\n")));
    {
        DeckSettingsStore store (scratch.getFolder());
        EXPECT_EQ (store.load().chassisTheme, ChassisTheme::dustyWine);
        EXPECT_TRUE (store.saveThemeOnly (ChassisTheme::prussianBlue));
    }

    // Two keys and no more: a full save would have added the other defaults.
    EXPECT_EQ (storedValues (settingsFile (scratch)), (Values { { "chassisTheme", "prussianBlue" }, { "volume", "0.50" } }));
}

TEST (DeckSettingsStore, StylesTextComesBackExactlyThroughEveryRewrite)
{
    // Many of these would change if the store simply parsed them and wrote the element out: a
    // header, comments, leading spaces, CDATA, text after the element, and some that are no XML at
    // all. The UTF-8 name is split into pieces because a hex escape runs on for as long as hex
    // digits follow, so \xb8 joined to the d after it would read as one number.
    const char* const texts[] = {
        "",
        "<MYSTYLES><STYLE name=\"Night\" theme=\"deepTeal\"/></MYSTYLES>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<MYSTYLES schemaVersion=\"7\">\n  <!-- from a newer build -->\n"
        "  <STYLE name=\"A &amp; B\"/>\n</MYSTYLES>\n",
        "<MYSTYLES/>and text after the element",
        "  <MYSTYLES/>",
        "<MYSTYLES><![CDATA[raw <text>]]></MYSTYLES>",
        "not xml: a < b & c > d, \"double\" 'single'",
        "line one\nline two\r\n\ttabbed and trailing  ",
        "<MYSTYLES name=\"\xc3\x9c" "n\xc3\xaf" "c\xc3\xb8" "d\xc3\xa9 \xe2\x99\xab\"/>",
        "<unclosed",
    };

    for (const auto* utf8 : texts)
    {
        const auto text = juce::String::fromUTF8 (utf8);
        SCOPED_TRACE (text);
        ScratchFolder scratch;

        {
            DeckSettingsStore store (scratch.getFolder());
            ASSERT_TRUE (store.save (settingsWith ([&] (DeckSettings& s) { s.myStylesXml = text; }), std::nullopt));
        }

        // Other values change at each launch, so the file is rewritten around the kept text each time.
        for (int launch = 0; launch < 3; ++launch)
        {
            DeckSettingsStore store (scratch.getFolder());
            auto loaded = store.load();
            EXPECT_EQ (loaded.myStylesXml, text);

            // Gives 0.1, 0.2 and 0.3 after the default 0.8, so no save finds the volume unchanged.
            loaded.volume = 0.1f * (float) (launch + 1);
            ASSERT_TRUE (store.save (loaded, std::nullopt));
        }

        EXPECT_EQ (storedValues (settingsFile (scratch))["myStylesXml"], text);
    }
}

TEST (DeckSettingsStore, HandWrittenStylesElementIsKeptAsRead)
{
    ScratchFolder scratch;
    ASSERT_TRUE (settingsFile (scratch).replaceWithText (propertiesFile (
        "  <VALUE name=\"myStylesXml\">\n"
        "    <MYSTYLES activeIndex=\"0\">\n"
        "      <STYLE name=\"Studio\" vuSkin=\"amberDark\"/>\n"
        "    </MYSTYLES>\n"
        "  </VALUE>\n")));

    // The indentation between the elements is not part of the value: a hand-written element comes
    // back in JUCE's compact form, unlike text saved through the store, which keeps its exact
    // characters.
    const juce::String expected ("<MYSTYLES activeIndex=\"0\"><STYLE name=\"Studio\" vuSkin=\"amberDark\"/></MYSTYLES>");

    {
        DeckSettingsStore store (scratch.getFolder());
        auto loaded = store.load();
        EXPECT_EQ (loaded.myStylesXml, expected);
        loaded.alwaysOnTop = true;
        ASSERT_TRUE (store.save (loaded, std::nullopt));
    }

    const auto text = settingsFile (scratch).loadFileAsString();
    EXPECT_TRUE (text.contains ("<STYLE name=\"Studio\" vuSkin=\"amberDark\"/>")) << text; // still an element
    EXPECT_EQ (storedValues (settingsFile (scratch))["myStylesXml"], expected);
}

namespace
{
    // Makes every file write of this process fail (as a full disk would) while it lives. Root ignores
    // permissions, but not the file size limit.
    struct WritesFail
    {
        // Limits the size of files this process may write to 0 bytes. The limit covers the whole
        // process, so keep the object's life down to the one save under test.
        WritesFail()
        {
            getrlimit (RLIMIT_FSIZE, &saved);
            // Without this the signal's default action would end the process at the first write;
            // ignored, the write fails with EFBIG and reaches the store as an ordinary error.
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
            auto limit = saved;
            // Lowers the soft limit alone. The hard limit stays, so a process without privileges
            // may raise the soft one again in the destructor.
            limit.rlim_cur = 0;
            setrlimit (RLIMIT_FSIZE, &limit);
        }

        ~WritesFail()
        {
            // Limit first, handler second: the other way round, a write in between would hit the
            // limit with the signal active again.
            setrlimit (RLIMIT_FSIZE, &saved);
            std::signal (SIGXFSZ, previousHandler);
        }

        rlimit saved {};
        void (*previousHandler) (int) = nullptr;
    };

    // One way for a save to fail. The functions take the scratch folder as an argument because the
    // table is built before the loop makes a folder for each case.
    struct FailureCase
    {
        const char* name;
        std::function<void (const ScratchFolder&)> provoke; // before the store opens its folder
        bool writesFail;                                     // the save runs under WritesFail
        std::function<void (const ScratchFolder&)> clear;    // takes the cause away
        juce::String settingsFolder;                         // within the scratch folder; empty: itself
    };

    // Every file and folder below the scratch folder, with the files' contents.
    juce::String snapshot (const ScratchFolder& scratch)
    {
        // The listing goes down into subfolders and includes hidden files, so a temporary file
        // left by a save would show. Directory order isn't fixed, hence the sort before comparing.
        juce::StringArray entries;

        for (const auto& f : juce::RangedDirectoryIterator (scratch.getFolder(), true, "*", juce::File::findFilesAndDirectories))
            entries.add (f.getFile().getRelativePathFrom (scratch.getFolder()) + "=" + (f.isDirectory() ? "" : f.getFile().loadFileAsString()));

        entries.sort (false);
        return entries.joinIntoString ("\n");
    }
}

TEST (DeckSettingsStore, FailedWriteKeepsWhatIsOnDiskAndIsRetried)
{
    const auto storedText = propertiesFile ("  <VALUE name=\"volume\" val=\"0.4\"/>\n"
                                            "  <VALUE name=\"myStylesXml\" val=\"kept styles\"/>\n");
    DeckSettings changed;
    changed.volume = 0.9f;

    // The full-disk row has nothing to clear, since the limit is lifted with WritesFail before
    // clear runs. In the last row the store's folder path is itself a file, so the retry has to
    // create the folder after that file is deleted.
    const FailureCase cases[] = {
        { "the disk is full",
          [&] (const ScratchFolder& s) { settingsFile (s).replaceWithText (storedText); },
          true,
          [] (const ScratchFolder&) {},
          {} },
        { "a folder where the file belongs",
          [] (const ScratchFolder& s)
          {
              settingsFile (s).createDirectory();
              settingsFile (s).getChildFile ("keep.txt").replaceWithText ("kept");
          },
          false,
          [] (const ScratchFolder& s) { settingsFile (s).deleteRecursively(); },
          {} },
        { "a file where the folder belongs",
          [&] (const ScratchFolder& s) { s.file ("LUMBRIX").replaceWithText (storedText); },
          false,
          [] (const ScratchFolder& s) { s.file ("LUMBRIX").deleteFile(); },
          "LUMBRIX" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScratchFolder scratch;
        c.provoke (scratch);

        DeckSettingsStore store (c.settingsFolder.isEmpty() ? scratch.getFolder() : scratch.file (c.settingsFolder));
        const auto before = snapshot (scratch);
        // Guards against a setup that silently failed, as two empty snapshots would be equal too.
        ASSERT_TRUE (before.contains ("kept")) << before;

        bool saved = true;
        {
            // The optional lifts the limit at the end of this block; the checks come after it,
            // since gtest's own output could be going to a file too.
            std::optional<WritesFail> fail;

            if (c.writesFail)
                fail.emplace();

            saved = store.save (changed, std::nullopt);
        }

        EXPECT_FALSE (saved);
        EXPECT_FALSE (store.isLastSaveOk());
        EXPECT_EQ (snapshot (scratch), before); // nothing lost, and no temporary file left behind

        // The values stay pending until a write succeeds.
        c.clear (scratch);
        // No settings are passed here: the 0.9 has to come from what the store kept of the failed
        // save.
        EXPECT_TRUE (store.saveIfNeeded());
        EXPECT_TRUE (store.isLastSaveOk());
        EXPECT_EQ (storedValues (store.getFile())["volume"], "0.9");
    }
}

TEST (DeckSettingsStore, DefaultFileIsUnderTheUsersConfigFolder)
{
    ScratchFolder home;

    // Sets a variable, or unsets it for a null value, and puts the earlier state back at the end
    // of the scope, also when an ASSERT leaves the test early.
    struct ScopedEnv
    {
        explicit ScopedEnv (const char* n, const char* value) : name (n)
        {
            // Copied into a string, since the pointer from getenv may go stale once setenv changes
            // the variable.
            if (const auto* old = getenv (name))
                previous = old;

            if (value != nullptr)
                setenv (name, value, 1);
            else
                unsetenv (name);
        }

        ~ScopedEnv()
        {
            if (previous.has_value())
                setenv (name, previous->c_str(), 1);
            else
                unsetenv (name);
        }

        const char* name;
        std::optional<std::string> previous;
    };

    // home is declared before this, so the variable is restored before the folder goes. setenv
    // copies the text, so the temporary path string may end with this statement.
    const ScopedEnv scratchHome ("HOME", home.getFolder().getFullPathName().toRawUTF8());
    const auto expected = home.getFolder().getChildFile (".config/LUMBRIX/LUMBRIX.settings");

    EXPECT_EQ (DeckSettingsStore::getDefaultFolder(), expected.getParentDirectory());

    DeckSettingsStore store;
    EXPECT_EQ (store.getFile(), expected);
    ASSERT_TRUE (store.save ({}, std::nullopt));
    EXPECT_TRUE (expected.existsAsFile());
    EXPECT_EQ (storedValues (expected), defaultsWritten);
}

// JUCE's file parser follows a document type's references to other files (an external subset, a
// parameter entity): a hand-made settings file could make the deck read any file, or block on a
// pipe, at start. Such a file is refused and set aside.
TEST (DeckSettingsStore, AFileWithADocumentTypeIsSetAsideUnread)
{
    ScratchFolder scratch ("lumbrix-settings");
    const auto dtd = scratch.file ("evil.dtd");
    // If the parser followed the reference, leak would be defined and its text could turn up as
    // vuSkin.
    ASSERT_TRUE (dtd.replaceWithText ("<!ENTITY leak \"SECRET\">"));

    // Three forms: an external subset, a parameter entity that pulls the file in, and a document
    // type that refers to no file but is refused all the same. The last is in lower case, so
    // recognising it has to ignore case.
    const juce::String prologs[] = {
        "<!DOCTYPE PROPERTIES SYSTEM \"" + dtd.getFullPathName() + "\">\n",
        "<!DOCTYPE PROPERTIES [ <!ENTITY % p SYSTEM \"" + dtd.getFullPathName() + "\"> %p; ]>\n",
        "<!doctype PROPERTIES [ <!entity leak \"SECRET\"> ]>\n",
    };

    // The folder is shared by the three rounds, so from the second on a refused file is already
    // there and has to be replaced.
    for (const auto& prolog : prologs)
    {
        SCOPED_TRACE (prolog);
        const auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prolog
                          + "<PROPERTIES>\n<VALUE name=\"vuSkin\" val=\"&leak;\"/>\n</PROPERTIES>\n";
        ASSERT_TRUE (settingsFile (scratch).replaceWithText (text));
        // Read back rather than taken from text, as replaceWithText() may write other line endings
        // than the string holds.
        const auto onDisk = settingsFile (scratch).loadFileAsString();

        {
            DeckSettingsStore store (scratch.getFolder());
            EXPECT_FALSE (store.wasFileReadable());
            EXPECT_EQ (store.load().vuSkin, "ivory");
            EXPECT_TRUE (store.save (store.load(), std::nullopt));
        }

        EXPECT_EQ (scratch.file ("LUMBRIX.settings.refused").loadFileAsString(), onDisk);
        EXPECT_FALSE (settingsFile (scratch).loadFileAsString().containsIgnoreCase ("DOCTYPE"));
        EXPECT_EQ (storedValues (settingsFile (scratch)).at ("vuSkin"), "ivory");
    }
}
