/*
 * Runs the fuzzing inputs kept on disk through decodeFuzzInput and readTagFuzzInput as ordinary
 * tests. Inputs are grouped by extension under LUMBRIX_FUZZ_DIR, with a separate tags folder for
 * the tag path. Seeds must give audio or the expected tags, while crash inputs only have to
 * return.
 */
#include "fuzz/AudioReaderFuzzing.h"
#include "fuzz/TagReaderFuzzing.h"

#include <gtest/gtest.h>

namespace lumbrix::test
{
    namespace
    {
        // The folder, not the file's name, tells the format, so any name matches. Subfolders are
        // not searched, and a missing folder gives an empty array, so callers must check for that.
        juce::Array<juce::File> inputsIn (const juce::String& folder, const juce::String& extension)
        {
            return juce::File (LUMBRIX_FUZZ_DIR).getChildFile (folder).getChildFile (extension)
                       .findChildFiles (juce::File::findFiles, false, "*");
        }
    }

    // The seeds are real files of their format, so the fuzzer starts from readers that open.
    TEST (FuzzInputReplay, EverySeedOpensAndReads)
    {
        for (auto& extension : fuzzedExtensions())
        {
            const auto seeds = inputsIn ("corpus", extension);
            // Without this an empty folder would pass with nothing tested; not being fatal, it
            // lets the other extensions run.
            EXPECT_FALSE (seeds.isEmpty()) << extension;

            for (auto& seed : seeds)
            {
                juce::MemoryBlock data;
                ASSERT_TRUE (seed.loadFileAsData (data));
                EXPECT_GT (decodeFuzzInput (extension, data.getData(), data.getSize()), 0) << seed.getFileName();
            }
        }
    }

    // The tag path's seeds are tagged files of their format: each gives its title.
    TEST (FuzzInputReplay, EveryTagSeedGivesItsTags)
    {
        for (auto& extension : fuzzedExtensions())
        {
            const auto seeds = inputsIn ("corpus/tags", extension);
            EXPECT_FALSE (seeds.isEmpty()) << extension;

            for (auto& seed : seeds)
            {
                juce::MemoryBlock data;
                ASSERT_TRUE (seed.loadFileAsData (data));
                const auto snapshot = readTagFuzzInput (extension, data.getData(), data.getSize());
                EXPECT_EQ (snapshot.status, 1) << seed.getFileName();
                // A new tag seed must carry exactly this title and artist.
                EXPECT_EQ (snapshot.title, "Seed Title") << seed.getFileName();
                EXPECT_EQ (snapshot.artist, "Seed Artist") << seed.getFileName();
            }
        }
    }

    // Inputs that once crashed a reader (found by the fuzz targets) now open or fail cleanly.
    TEST (FuzzInputReplay, SavedCrashInputsDecodeCleanly)
    {
        // Counted over all extensions together, as a format may have no saved crashes.
        int replayed = 0;

        for (auto& extension : fuzzedExtensions())
        {
            for (auto& input : inputsIn ("crashes", extension))
            {
                juce::MemoryBlock data;
                ASSERT_TRUE (input.loadFileAsData (data));
                // The result is ignored: a refusal is as good as a decode here, and a crash would
                // end the test program.
                decodeFuzzInput (extension, data.getData(), data.getSize());
                ++replayed;
            }

            for (auto& input : inputsIn ("crashes/tags", extension))
            {
                juce::MemoryBlock data;
                ASSERT_TRUE (input.loadFileAsData (data));
                readTagFuzzInput (extension, data.getData(), data.getSize());
                ++replayed;
            }
        }

        // Catches a wrong LUMBRIX_FUZZ_DIR, which would leave both loops empty.
        EXPECT_GT (replayed, 0);
    }
}
