/*
 * Runs MetadataCache against real files in a scratch folder, with a counting reader standing in
 * for tag parsing. Tests go through the fixture's read(), which hands the cache a reader bound to
 * the shared counter, and then compare the read count with what a hit or a miss should give.
 * GoogleTest builds a new fixture for each test, so cache, folder and count start afresh. In the
 * expected snapshots status 1 means the file was read and 2 that it was not.
 */
#include "playlist/MetadataCache.h"
#include "PlaylistTestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace lumbrix::playlist;

namespace
{
    // Counts the reads and names each snapshot after the file and the read, so a re-read shows.
    struct CountingReader
    {
        int reads = 0;
        // Runs after the count has gone up but before the snapshot is returned, so a test can
        // alter the file in the middle of a read.
        std::function<void (const juce::File&)> duringRead;

        // The returned reader keeps a pointer to this object, so the counter must outlive every
        // use of it.
        MetadataCache::Reader function()
        {
            return [this] (const juce::File& file)
            {
                ++reads;

                if (duringRead)
                    duringRead (file);

                return MetadataSnapshot { file.getFileName(), "read " + juce::String (reads), {}, 1 };
            };
        }
    };

    // Sets access and modification time alike, splitting the value into seconds and nanoseconds:
    // 1700000000600 becomes 1700000000 s and 600000000 ns. The value must not be negative, as the
    // remainder would then be a negative nanosecond count.
    bool setModificationTime (const juce::File& file, juce::int64 milliseconds)
    {
        const timespec times[2] = { { (time_t) (milliseconds / 1000), (long) (milliseconds % 1000) * 1000000 },
                                    { (time_t) (milliseconds / 1000), (long) (milliseconds % 1000) * 1000000 } };
        return ::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0) == 0;
    }

    struct CacheTest : public ::testing::Test
    {
        lumbrix::test::ScratchFolder temp;
        MetadataCache cache;
        CountingReader counter;

        juce::File makeFile (const juce::String& name, const juce::String& content = "data")
        {
            auto file = temp.file (name);
            file.replaceWithText (content);
            return file;
        }

        std::vector<MetadataSnapshot> read (const juce::Array<juce::File>& files)
        {
            return cache.snapshotsFor (files, counter.function());
        }
    };
}

TEST_F (CacheTest, SamePathTwiceInOneCallIsReadOnce)
{
    const auto a = makeFile ("a.wav");
    const auto b = makeFile ("b.wav");

    // Four places but two paths; the last is a separately built File, so the match has to be by
    // path.
    const auto snapshots = read ({ a, b, a, juce::File (a.getFullPathName()) });

    ASSERT_EQ (snapshots.size(), 4u);
    EXPECT_EQ (counter.reads, 2);
    EXPECT_EQ (snapshots[0], snapshots[2]);
    EXPECT_EQ (snapshots[0], snapshots[3]);
    EXPECT_EQ (snapshots[0].title, "a.wav");
    EXPECT_EQ (snapshots[1].title, "b.wav");
}

TEST_F (CacheTest, UnchangedFilesAreNotReadAgainChangedOnesAre)
{
    const auto file = makeFile ("song.flac", "1234");
    ASSERT_TRUE (setModificationTime (file, 1700000000100));
    const auto first = read ({ file });
    EXPECT_EQ (counter.reads, 1);

    EXPECT_EQ (read ({ file }), first);
    EXPECT_EQ (counter.reads, 1);

    struct Change { const char* what; std::function<bool()> apply; };
    const Change changes[] = {
        { "same second, other millisecond", [&] { return setModificationTime (file, 1700000000600); } },
        { "other size, same time", [&] { return file.replaceWithText ("12345") && setModificationTime (file, 1700000000600); } },
        { "same size, other content and time", [&] { return file.replaceWithText ("54321") && setModificationTime (file, 1800000000000); } },
    };

    // The changes build on each other: the second grows the file from 4 to 5 bytes at an unchanged
    // time, the third keeps 5 bytes and moves the time. Writing touches the modification time, so
    // each one sets it after the write.
    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.what);
        const auto before = counter.reads;
        ASSERT_TRUE (change.apply());

        const auto snapshots = read ({ file });
        EXPECT_EQ (counter.reads, before + 1);
        EXPECT_EQ (snapshots[0].artist, "read " + juce::String (before + 1));

        read ({ file });
        EXPECT_EQ (counter.reads, before + 1);
    }
}

TEST_F (CacheTest, MissingFileIsCachedAsMissingUntilItAppears)
{
    const auto file = temp.file ("later.ogg");

    for (int i = 0; i < 2; ++i)
    {
        const auto snapshots = read ({ file });
        EXPECT_EQ (snapshots[0], (MetadataSnapshot { {}, {}, {}, 2 }));
        EXPECT_EQ (counter.reads, 0);
    }

    // A folder exists but is no file to read, so it gets the same result as a missing path.
    EXPECT_EQ (read ({ temp.getFolder() })[0].status, 2);
    EXPECT_EQ (counter.reads, 0);

    file.replaceWithText ("now");
    EXPECT_EQ (read ({ file })[0].status, 1);
    EXPECT_EQ (counter.reads, 1);
}

TEST_F (CacheTest, NoReaderGivesNotRead)
{
    const auto file = makeFile ("x.wav");
    EXPECT_EQ (cache.snapshotsFor ({ file }, {})[0], (MetadataSnapshot { {}, {}, {}, 2 }));
}

TEST_F (CacheTest, FileThatChangesWhileReadIsNotKept)
{
    const auto file = makeFile ("moving.mp3", "abc");
    // Each read makes the file 4 bytes longer, 3 to 7 and then 7 to 11, so the change shows in the
    // size however coarse the file times are.
    counter.duringRead = [] (const juce::File& f) { f.appendText ("more"); };

    EXPECT_EQ (read ({ file, file })[0], (MetadataSnapshot { {}, {}, {}, 2 }));
    EXPECT_EQ (counter.reads, 2);   // not kept, so its second place reads it again

    counter.duringRead = nullptr;
    const auto snapshots = read ({ file });
    EXPECT_EQ (counter.reads, 3);
    EXPECT_EQ (snapshots[0].status, 1);

    read ({ file });
    EXPECT_EQ (counter.reads, 3);
}

TEST_F (CacheTest, FullCacheEvictsTheSmallestPath)
{
    juce::Array<juce::File> files;

    // Padding makes text order match number order, f0002 before f0010, so files[0] is the smallest
    // path while maxRecords is at most 10,000.
    for (size_t i = 0; i < MetadataCache::maxRecords; ++i)
        files.add (makeFile ("f" + juce::String (i).paddedLeft ('0', 4)));

    read (files);
    ASSERT_EQ (counter.reads, (int) MetadataCache::maxRecords);

    // Still all held.
    read (files);
    ASSERT_EQ (counter.reads, (int) MetadataCache::maxRecords);

    // Sorts after every "f" name, so the record that has to go is f0000 and not the new one.
    const auto extra = makeFile ("g");
    read ({ extra });
    EXPECT_EQ (counter.reads, (int) MetadataCache::maxRecords + 1);

    // Checked before files[0] is asked for again, because that read adds to a full cache and would
    // push out another record.
    read ({ files[1], files.getLast(), extra });
    EXPECT_EQ (counter.reads, (int) MetadataCache::maxRecords + 1);

    read ({ files[0] });
    EXPECT_EQ (counter.reads, (int) MetadataCache::maxRecords + 2);
}
