/*
 * Stages three files with tags, sorts them by title and marks one as current, then checks the
 * display rows made from that document. The rows must follow the sorted order while each keeps its
 * entry id, and empty tags must come out as a fallback title or a dash. The edits run one after
 * another, each with its own ticket, and the rows are read once the last edit has ended.
 */
#include "DocumentTestHelpers.h"
#include "playlist/PlaylistRows.h"

#include <gtest/gtest.h>

using namespace lumbrix::playlist;
using lumbrix::test::applyEdit;
using lumbrix::test::playlistFiles;

TEST (PlaylistRows, OneRowPerDisplayRowWithTagsOrTheFileNameAndDashes)
{
    Document document;
    EXPECT_TRUE (makePlaylistRows (document).empty());

    const auto files = playlistFiles ({ "b side.flac", "untagged take.wav", "a side.mp3" });
    // Tags pair with files by index, so Alpha belongs to the third file, a side.mp3.
    const std::vector<MetadataSnapshot> tags { { "Beta", "Band", "Record", 1 }, { "", "", "", 2 }, { "Alpha", "", "Other", 1 } };
    ASSERT_TRUE (applyEdit (document, [&] (auto& t) { return document.stageReplaceAll (files, t, tags); }));
    ASSERT_TRUE (applyEdit (document, [&] (auto& t) { return document.stageSortOrApply ({ SortKey::title, false }, t, {}); }));

    {
        lumbrix::test::ScopedEdit edit (document);
        ASSERT_TRUE (document.setCurrentByToken (document.tokenForRow (2), edit.ticket));
    }

    const auto rows = makePlaylistRows (document);
    // A wrong count stops the test here, because the loop below uses the row index to read
    // expected.
    ASSERT_EQ (rows.size(), 3u);

    struct Expected { juce::uint64 entryId; const char* file; const char* title; const char* artist; const char* album; bool current; };
    // a side.mp3 was staged third and keeps id 3, although its title sorts first.
    const Expected expected[] = {
        { 3, "a side.mp3", "Alpha", "-", "Other", false },
        { 1, "b side.flac", "Beta", "Band", "Record", false },
        { 2, "untagged take.wav", "untagged take", "-", "-", true },
    };

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& e = expected[i];
        EXPECT_EQ (rows[i].entryId, e.entryId) << i;
        EXPECT_EQ (rows[i].entryId, document.tokenForRow ((int) i).entryId) << i;
        EXPECT_EQ (rows[i].file.getFileName(), juce::String (e.file)) << i;
        EXPECT_EQ (rows[i].title, juce::String (e.title)) << i;
        EXPECT_EQ (rows[i].artist, juce::String (e.artist)) << i;
        EXPECT_EQ (rows[i].album, juce::String (e.album)) << i;
        EXPECT_EQ (rows[i].isCurrent, e.current) << i;
    }
}
