/*
 * Checks the playlist Document through its public edits: ids and counters, tags, selection,
 * sorting, row tokens and the attempts it must refuse. An edit takes a ticket, stages a change
 * under it and commits that change; TestPlaylist wraps this path so that a table row can make a
 * change in one call. The stamp pairs a generation, raised by replace-all, with a revision, raised
 * by each committed change, and tokens and staged changes are accepted only while they still fit
 * the document's state. Ids start at 1 and are not reused, so the expected numbers in the tables
 * depend on how many entries were added before.
 */
#include "DocumentTestHelpers.h"
#include "PlaylistTestFiles.h"

#include <gtest/gtest.h>

#include <thread>

using namespace lumbrix::playlist;
using namespace lumbrix::test;
using Ids = std::vector<juce::uint64>;

namespace
{
    /** A document with short ways to make each change. */
    struct TestPlaylist
    {
        Document doc;

        bool replace (const juce::Array<juce::File>& files, const std::vector<MetadataSnapshot>& snapshots = {})
        {
            return applyEdit (doc, [&] (auto& t) { return doc.stageReplaceAll (files, t, snapshots); });
        }

        bool insert (const juce::Array<juce::File>& files, bool skipPresent)
        {
            // No snapshots are passed, so the new entries have empty tags and sort by file name
            // when the key is title.
            return applyEdit (doc, [&] (auto& t) { return doc.stageInsert (files, skipPresent, t, {}); });
        }

        bool remove (int row)                  { return applyEdit (doc, [&] (auto& t) { return doc.stageRemove (row, t); }); }
        bool move (int from, int to)           { return applyEdit (doc, [&] (auto& t) { return doc.stageMove (from, to, t); }); }
        bool clear()                           { return applyEdit (doc, [&] (auto& t) { return doc.stageClear (t); }); }

        bool sort (SortSpec spec, bool withRows = true)
        {
            // The rows are built just before staging, so they carry the present stamp. With
            // withRows false the document has to sort by the tags it already holds.
            const auto rows = withRows && spec.key != SortKey::original ? sortRowsFor (doc) : std::vector<Document::SortRow>();
            return applyEdit (doc, [&] (auto& t) { return doc.stageSortOrApply (spec, t, rows); });
        }

        // Needs no ticket, and is refused while an edit is open.
        bool select (int row)                  { return doc.selectByToken (doc.tokenForRow (row)); }

        bool setCurrent (int row)
        {
            ScopedEdit edit (doc);
            // The row counts in displayed order. A row out of range gives a token with id 0, which
            // is refused.
            return doc.setCurrentByToken (doc.tokenForRow (row), edit.ticket);
        }

        /** Entries with these titles, artists and albums, in this order. */
        void replaceWithTags (const std::vector<std::tuple<const char*, const char*, const char*, const char*>>& rows)
        {
            juce::Array<juce::File> files;
            std::vector<MetadataSnapshot> snapshots;

            // The first text is the file name. On a new playlist the entries get ids 1, 2, 3 and
            // so on in the order listed, which the expected values in the tests rely on.
            for (auto& [name, title, artist, album] : rows)
            {
                files.add (playlistFile (name));
                snapshots.push_back ({ title, artist, album, 1 });
            }

            EXPECT_TRUE (replace (files, snapshots));
        }

        Ids display() const   { return doc.getDisplayOrder(); }
    };
}

TEST (PlaylistDocument, IdsAndCounters)
{
    TestPlaylist p;
    auto& doc = p.doc;
    // Generation 1 and revision 0 before any edit; the first replace-all makes them 2 and 1.
    EXPECT_EQ (doc.getStamp(), (Stamp { 1, 0 }));
    EXPECT_EQ (doc.getCurrentIndex(), -1);
    EXPECT_TRUE (doc.getFiles().isEmpty());

    // The steps share one document and run in order, so the ids and stamp of a row hold only after
    // all the rows above it.
    struct Step { const char* what; std::function<bool()> run; Ids ids; Stamp stamp; };

    const Step steps[] = {
        { "replace-all", [&] { return p.replace (playlistFiles ({ "a", "b", "c" })); }, { 1, 2, 3 }, { 2, 1 } },
        { "second replace-all", [&] { return p.replace (playlistFiles ({ "a", "b", "c" })); }, { 4, 5, 6 }, { 3, 2 } },
        { "insert", [&] { return p.insert (playlistFiles ({ "d", "e" }), false); }, { 4, 5, 6, 7, 8 }, { 3, 3 } },
        { "remove", [&] { return p.remove (0); }, { 5, 6, 7, 8 }, { 3, 4 } },
        { "move", [&] { return p.move (3, 0); }, { 8, 5, 6, 7 }, { 3, 5 } },
        { "sort, title", [&] { return p.sort ({ SortKey::title, true }); }, { 8, 7, 6, 5 }, { 3, 6 } },
        { "select", [&] { return p.select (1); }, { 8, 7, 6, 5 }, { 3, 6 } },
        { "set current", [&] { return p.setCurrent (2); }, { 8, 7, 6, 5 }, { 3, 6 } },
        { "own order", [&] { return p.sort ({ SortKey::original, false }); }, { 8, 5, 6, 7 }, { 3, 7 } },
        { "clear", [&] { return p.clear(); }, {}, { 3, 8 } },
        { "ids are never reused", [&] { return p.insert (playlistFiles ({ "a" }), true); }, { 9 }, { 3, 9 } },
        { "empty replace-all", [&] { return p.replace ({}); }, {}, { 4, 10 } },
    };

    // In the title step, ids 5 to 8 are files b to e without titles, so descending order by file
    // name gives 8, 7, 6, 5. Going back to the own order restores the result of the move, 8, 5, 6,
    // 7. Select and set current leave the stamp at 3, 6.
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        // A failed step ends the test, because the later rows build on its result.
        ASSERT_TRUE (step.run());
        EXPECT_EQ (p.display(), step.ids);
        EXPECT_EQ (doc.getStamp(), step.stamp);
        EXPECT_EQ ((int) doc.getInsertionOrder().size(), doc.getFiles().size());
    }

    ASSERT_TRUE (p.replace (playlistFiles ({ "x", "y", "z" })));
    // Id 9 was given out by the insert after the clear, and the empty replace-all used none, so
    // counting goes on at 10.
    EXPECT_EQ (p.display(), (Ids { 10, 11, 12 }));
    // The sort and the current entry don't survive a replace-all.
    EXPECT_EQ (doc.getSortSpec(), (SortSpec { SortKey::original, false }));
    EXPECT_EQ (doc.getCurrentEntryId(), 0u);
    EXPECT_EQ (doc.getFiles(), playlistFiles ({ "x", "y", "z" }));
}

TEST (PlaylistDocument, EntriesKeepTheirSnapshotsAndWhetherTheyWereMissing)
{
    TestPlaylist p;
    auto& doc = p.doc;
    ScratchFolder temp;
    const auto real = temp.file ("real.wav");
    // The file must exist on disk before it is added, so that the first entry is not marked as
    // missing.
    ASSERT_TRUE (real.replaceWithText ("x"));

    // Snapshots are matched to files by position, and a missing file keeps its status too.
    ASSERT_TRUE (p.replace ({ real, playlistFile ("gone.wav") }, { { "T", "A", "L", 1 }, { {}, {}, {}, 2 } }));
    EXPECT_FALSE (doc.entryForRow (0)->missing);
    EXPECT_TRUE (doc.entryForRow (1)->missing);
    EXPECT_EQ (doc.entryForRow (0)->title, "T");
    EXPECT_EQ (doc.entryForRow (0)->album, "L");
    EXPECT_EQ (doc.entryForRow (1)->status, 2);

    // The same file is added again without a snapshot. The new entry starts with status 0 and an
    // empty title and takes nothing from the first entry.
    ASSERT_TRUE (p.insert ({ real }, false));
    EXPECT_EQ (doc.entryForRow (2)->status, 0);
    EXPECT_EQ (doc.entryForRow (2)->title, "");
}

TEST (PlaylistDocument, SkipPresentSkipsListedFilesAndRepeatsInOneCall)
{
    TestPlaylist p;
    auto& doc = p.doc;
    ASSERT_TRUE (p.replace (playlistFiles ({ "a", "b" })));
    // a and b are already listed, and the second c finds the first one, so only one entry is
    // added.
    ASSERT_TRUE (p.insert (playlistFiles ({ "b", "c", "c", "a" }), true));
    EXPECT_EQ (doc.getFiles(), playlistFiles ({ "a", "b", "c" }));

    ASSERT_TRUE (p.insert (playlistFiles ({ "b", "c", "c" }), false));
    EXPECT_EQ (doc.getFiles(), playlistFiles ({ "a", "b", "c", "b", "c", "c" }));

    // Everything present: still a committed change that adds nothing.
    ASSERT_TRUE (p.insert (playlistFiles ({ "a" }), true));
    EXPECT_EQ (doc.getFiles().size(), 6);
}

TEST (PlaylistDocument, CurrentEntryFollowsItsEntry)
{
    TestPlaylist p;
    auto& doc = p.doc;
    // The titles run against the insertion order, so sorting by title reverses the rows.
    p.replaceWithTags ({ { "a", "Delta", "", "" }, { "b", "Charlie", "", "" }, { "c", "Bravo", "", "" }, { "d", "Alpha", "", "" } });

    ASSERT_TRUE (p.setCurrent (1));
    EXPECT_EQ (doc.getCurrentEntryId(), 2u);

    // Entry 2 moves from row 1 to row 0; the current entry is held by id, and its index is worked
    // out from that.
    ASSERT_TRUE (p.remove (0));
    EXPECT_EQ (doc.getCurrentIndex(), 0);

    ASSERT_TRUE (p.sort ({ SortKey::title, false }));   // Alpha, Bravo, Charlie
    EXPECT_EQ (doc.getCurrentIndex(), 2);
    EXPECT_EQ (doc.getFiles()[2], playlistFile ("b"));

    // Removes the current entry itself. No neighbour takes its place, unlike with the selection.
    ASSERT_TRUE (p.remove (2));
    EXPECT_EQ (doc.getCurrentEntryId(), 0u);
    EXPECT_EQ (doc.getCurrentIndex(), -1);

    // A new current entry is set first, so that the next check shows it being dropped by
    // replace-all.
    ASSERT_TRUE (p.setCurrent (0));
    ASSERT_TRUE (p.replace (playlistFiles ({ "x" })));
    EXPECT_EQ (doc.getCurrentIndex(), -1);
}

TEST (PlaylistDocument, SelectionStaysOnItsRowOrUnderASortOnItsEntry)
{
    // Outside a sort the expected entry is whatever stands on the selected row after the change,
    // clamped to the last row. Under a sort it is the entry that was selected, and the row counts
    // only if that entry was removed.
    struct Case
    {
        const char* what;
        bool sorted;
        int selectRow;
        std::function<bool (TestPlaylist&)> change;
        int expectedEntry;   // 0: none
    };

    // Titles run backwards, so sorted by title the display order is 5, 4, 3, 2, 1.
    const Case cases[] = {
        { "remove above the selection", false, 2, [] (auto& t) { return t.remove (0); }, 4 },
        { "remove the selected last row", false, 4, [] (auto& t) { return t.remove (4); }, 4 },
        { "remove below the selection", false, 1, [] (auto& t) { return t.remove (3); }, 2 },
        { "move keeps the row index", false, 2, [] (auto& t) { return t.move (2, 0); }, 2 },
        { "move the selected row away", false, 0, [] (auto& t) { return t.move (0, 4); }, 2 },
        { "insert", false, 2, [] (auto& t) { return t.insert (playlistFiles ({ "f" }), false); }, 3 },
        { "nothing selected", false, -1, [] (auto& t) { return t.remove (0); }, 0 },
        { "clear", false, 1, [] (auto& t) { return t.clear(); }, 0 },
        { "replace-all keeps the row index", false, 1, [] (auto& t) { return t.replace (playlistFiles ({ "x", "y" })); }, 7 },
        { "sorted: remove another row", true, 1, [] (auto& t) { return t.remove (0); }, 4 },
        { "sorted: insert", true, 1, [] (auto& t) { return t.insert (playlistFiles ({ "f" }), false); }, 4 },
        { "sorted: remove the selected row", true, 1, [] (auto& t) { return t.remove (1); }, 3 },
        { "sorted: remove the selected last row", true, 4, [] (auto& t) { return t.remove (4); }, 2 },
        { "sorted: re-sort keeps the entry", true, 1, [] (auto& t) { return t.sort ({ SortKey::title, false }); }, 4 },
    };

    // Two rows traced: moving row 2 to 0 gives 3, 1, 2, 4, 5, so row 2 now holds entry 2. Sorted
    // as 5, 4, 3, 2, 1 with row 1 selected, removing that row takes out entry 4, and entry 3 moves
    // up into row 1.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new playlist for each case, so the five entries have ids 1 to 5 every time and a
        // replace-all with two files adds 6 and 7.
        TestPlaylist p;
        p.replaceWithTags ({ { "a", "E", "", "" }, { "b", "D", "", "" }, { "c", "C", "", "" }, { "d", "B", "", "" }, { "e", "A", "", "" } });

        // Sorted before selecting, so selectRow counts in the sorted display.
        if (c.sorted)
        {
            ASSERT_TRUE (p.sort ({ SortKey::title, false }));
        }

        // A row of -1 leaves the selection empty.
        if (c.selectRow >= 0)
        {
            ASSERT_TRUE (p.select (c.selectRow));
        }

        ASSERT_TRUE (c.change (p));
        EXPECT_EQ (p.doc.getSelectedEntryId(), (juce::uint64) c.expectedEntry);
    }
}

TEST (PlaylistDocument, SortIsNaturalStableAndPutsEmptiesLast)
{
    TestPlaylist p;
    auto& doc = p.doc;
    // Ids follow this order, 1 for z.wav to 6 for v.wav. File names run differently from titles,
    // so a sort by the wrong text shows up.
    p.replaceWithTags ({
        { "z.wav", "track 10", "B", "" },
        { "y.wav", "Track 2", "", "" },
        { "a-file.wav", "", "a", "" },
        { "x.wav", "Same", "", "" },
        { "w.wav", "same", "C", "" },
        { "v.wav", "  Alpha ", " ", "" },
    });

    // By ascending title the texts are a-file (3), Alpha (6), Same (4), same (5), Track 2 (2) and
    // track 10 (1). Entries 4 and 5 differ only in case and so keep their own order in both
    // directions.
    struct Case { SortSpec spec; Ids expected; };

    const Case cases[] = {
        { { SortKey::title, false }, { 3, 6, 4, 5, 2, 1 } },   // an empty title sorts by the file name
        { { SortKey::title, true }, { 1, 2, 4, 5, 6, 3 } },    // equal titles keep their own order when descending too
        { { SortKey::artist, false }, { 3, 1, 5, 2, 4, 6 } },   // a blank artist counts as empty
        { { SortKey::artist, true }, { 5, 1, 3, 2, 4, 6 } },    // empties stay last
        { { SortKey::album, true }, { 1, 2, 3, 4, 5, 6 } },    // nothing to sort by: the own order
        { { SortKey::original, false }, { 1, 2, 3, 4, 5, 6 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.spec.key) + (c.spec.descending ? " descending" : " ascending"));
        // The cases reuse one playlist. That works because a sort starts from the insertion order
        // and not from the previous display, so no result depends on the case before it.
        ASSERT_TRUE (p.sort (c.spec));
        EXPECT_EQ (p.display(), c.expected);
        EXPECT_EQ (doc.getSortSpec(), c.spec);
        EXPECT_EQ (doc.getInsertionOrder(), (Ids { 1, 2, 3, 4, 5, 6 }));
        // The file list must follow the displayed order, not the insertion order.
        EXPECT_EQ (doc.getFiles()[0], doc.entryForRow (0)->file);
    }
}

TEST (PlaylistDocument, FreshSortRowsReplaceTheTagsOrRefuseTheWholeSort)
{
    TestPlaylist p;
    auto& doc = p.doc;
    p.replaceWithTags ({ { "a", "One", "", "" }, { "b", "Two", "", "" }, { "c", "Three", "", "" } });
    // Built against the present revision and kept, so that the next commit outdates them.
    const auto stale = sortRowsFor (doc);
    ASSERT_TRUE (p.sort ({ SortKey::original, false }));   // moves the revision on

    // Rows are made by a function when the case runs, so that apart from the one planted mistake
    // they match the document as it is then.
    struct Case { const char* what; std::function<std::vector<Document::SortRow>()> rows; };

    const Case refused[] = {
        { "rows of an older revision", [&] { return stale; } },
        { "an unknown entry", [&] { auto r = sortRowsFor (doc); r[1].entryId = 99; return r; } },
        { "the same entry twice", [&] { auto r = sortRowsFor (doc); r[2].entryId = r[0].entryId; r[2].file = r[0].file; return r; } },
        { "another file", [&] { auto r = sortRowsFor (doc); r[0].file = playlistFile ("other"); return r; } },
        { "a row too few", [&] { auto r = sortRowsFor (doc); r.pop_back(); return r; } },
    };

    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.what);
        const auto before = doc.getStamp();
        auto rows = c.rows();
        // Changes the title in each row. If a refused sort had stored some of the rows before
        // finding the wrong one, the first entry would no longer read "One".
        for (auto& r : rows)
            r.title = "Z" + r.title;
        EXPECT_FALSE (applyEdit (doc, [&] (auto& t) { return doc.stageSortOrApply ({ SortKey::title, false }, t, rows); }));
        EXPECT_EQ (doc.getStamp(), before);
        EXPECT_EQ (doc.entryForRow (0)->title, "One");
    }

    // The sort keys run from 0 to 3, so these two values lie just outside either end.
    EXPECT_FALSE (applyEdit (doc, [&] (auto& t) { return doc.stageSortOrApply ({ (SortKey) 4, false }, t, {}); }));
    EXPECT_FALSE (applyEdit (doc, [&] (auto& t) { return doc.stageSortOrApply ({ (SortKey) -1, false }, t, {}); }));

    // Fresh tags re-sort: c becomes first.
    const auto fresh = sortRowsFor (doc, [] (auto& row) { row.title = row.file.getFileName() == "c" ? "Aaa" : row.title; row.status = 1; });
    ASSERT_TRUE (applyEdit (doc, [&] (auto& t) { return doc.stageSortOrApply ({ SortKey::title, false }, t, fresh); }));
    // The titles are now One, Two and Aaa for entries 1 to 3, which gives 3, 1, 2.
    EXPECT_EQ (p.display(), (Ids { 3, 1, 2 }));
    EXPECT_EQ (doc.entryForRow (0)->title, "Aaa");

    // No rows: sorted by the tags already held.
    ASSERT_TRUE (p.sort ({ SortKey::title, true }, false));
    // Entry 3 comes last in descending order, which shows that "Aaa" was stored by the sort
    // before.
    EXPECT_EQ (p.display(), (Ids { 2, 1, 3 }));
}

TEST (PlaylistDocument, RowsAndTokens)
{
    TestPlaylist p;
    auto& doc = p.doc;
    ASSERT_TRUE (p.replace (playlistFiles ({ "a", "b", "c" })));

    // Includes the smallest and largest int, where careless arithmetic on the row would overflow.
    for (int row : { -1, 3, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        EXPECT_EQ (doc.entryForRow (row), nullptr) << row;
        // A row out of range still gives a token with the present stamp, but with id 0.
        EXPECT_EQ (doc.tokenForRow (row), (RowToken { 2, 1, 0 })) << row;
        EXPECT_FALSE (doc.tokenMatchesRow (row, { 2, 1, 1 })) << row;
    }

    const auto token = doc.tokenForRow (1);
    EXPECT_EQ (token, (RowToken { 2, 1, 2 }));
    EXPECT_TRUE (doc.tokenMatchesRow (1, token));
    EXPECT_FALSE (doc.tokenMatchesRow (0, token));
    // One counter is wrong at a time, first the revision and then the generation, so each is shown
    // to be checked.
    EXPECT_FALSE (doc.tokenMatchesRow (1, { 2, 0, 2 }));
    EXPECT_FALSE (doc.tokenMatchesRow (1, { 1, 1, 2 }));

    ASSERT_TRUE (p.select (2));
    // Id 0 matches no row, even with the right stamp.
    EXPECT_FALSE (doc.tokenMatchesRow (1, { 2, 1, 0 }));
    EXPECT_TRUE (doc.tokenMatchesRow (1, token));   // selecting leaves the revision

    // A token with the present stamp and id 0 is the way to clear the selection.
    EXPECT_TRUE (doc.selectByToken ({ 2, 1, 0 }));
    EXPECT_EQ (doc.getSelectedEntryId(), 0u);

    ASSERT_TRUE (p.remove (0));
    // Row 0 now holds entry 2, the very entry the token names. It still doesn't match, because the
    // removal raised the revision.
    EXPECT_FALSE (doc.tokenMatchesRow (0, token));
}

TEST (PlaylistDocument, Refusals)
{
    // Each attempt returns true when the refused thing happened anyway. "moves" marks attempts that
    // commit something else on purpose, so only the refused part is checked for them.
    struct Case { const char* what; bool moves; std::function<bool (TestPlaylist&)> attempt; };

    // Joins at once, so the two threads never touch the document at the same time. The cases test
    // which thread makes the call, not what happens in a race, and the captured locals stay alive
    // throughout.
    const auto onOtherThread = [] (const std::function<void()>& f) { std::thread (f).join(); };

    const Case cases[] = {
        { "edit from another thread", false, [&] (auto& t) {
            // A refused beginEdit returns a ticket whose gate is null, which is how the cases tell
            // whether an edit was opened.
            Document::EditTicket ticket;
            onOtherThread ([&] { ticket = t.doc.beginEdit(); });
            return ticket.gate != nullptr; } },
        { "stage from another thread", false, [&] (auto& t) {
            // The ticket is taken on the right thread, so only the thread of the staging calls can
            // be the cause of the refusal.
            ScopedEdit edit (t.doc);
            bool staged = false;
            onOtherThread ([&] { staged = ! t.doc.stageClear (edit.ticket).isEmpty()
                                      || ! t.doc.stageRemove (0, edit.ticket).isEmpty()
                                      || ! t.doc.stageSortOrApply ({ SortKey::title, false }, edit.ticket, {}).isEmpty(); });
            return staged; } },
        { "commit from another thread", false, [&] (auto& t) {
            ScopedEdit edit (t.doc);
            // Staged on the right thread. An empty change is reported as a failure below, so the
            // case can't pass merely because there was nothing to commit.
            auto change = t.doc.stageClear (edit.ticket);
            bool committed = false;
            onOtherThread ([&] { committed = t.doc.commit (change, edit.ticket); });
            return change.isEmpty() || committed; } },
        { "ticket not active on another thread", false, [&] (auto& t) {
            ScopedEdit edit (t.doc);
            bool active = false;
            onOtherThread ([&] { active = t.doc.isEditTicketActive (edit.ticket); });
            // Looks from both sides: the ticket must be active here and not on the other thread.
            return ! t.doc.isEditTicketActive (edit.ticket) || active; } },
        { "release from another thread leaves the edit open", false, [&] (auto& t) {
            ScopedEdit edit (t.doc);
            // Releasing clears the gate of the ticket it is given, so a copy is handed over and
            // the original is left for the check.
            auto copy = edit.ticket;
            onOtherThread ([&] { t.doc.releaseEditTicket (copy); });
            return ! t.doc.isEditTicketActive (edit.ticket); } },
        { "set current from another thread", false, [&] (auto& t) {
            ScopedEdit edit (t.doc);
            bool set = false;
            onOtherThread ([&] { set = t.doc.setCurrentByToken (t.doc.tokenForRow (0), edit.ticket); });
            return set; } },
        { "select from another thread", false, [&] (auto& t) {
            bool selected = false;
            onOtherThread ([&] { selected = t.doc.selectByToken (t.doc.tokenForRow (0)); });
            return selected; } },
        { "edit counter used up", false, [&] (auto& t) {
            auto ticket = t.doc.beginEdit();
            // The gate is kept before the release, which empties the ticket. With the counter at
            // its largest value, one more step would wrap round to 0, so no further edit may open.
            auto gate = ticket.gate;
            t.doc.releaseEditTicket (ticket);
            gate->editCounter = std::numeric_limits<juce::uint64>::max();
            const bool opened = t.doc.beginEdit().gate != nullptr;
            gate->editCounter = 1;   // so the check below can open an edit again
            return opened; } },
        { "second ticket", false, [&] (auto& t) {
            ScopedEdit first (t.doc);
            ScopedEdit second (t.doc);
            return second.ticket.gate != nullptr; } },
        { "released ticket", false, [&] (auto& t) {
            auto ticket = t.doc.beginEdit();
            // The copy still holds its gate after the release, so the document has to know by
            // other means that this edit is over.
            auto copy = ticket;
            t.doc.releaseEditTicket (ticket);
            return ticket.gate != nullptr || t.doc.isEditTicketActive (copy) || ! t.doc.stageClear (copy).isEmpty(); } },
        { "ticket of a destroyed document", false, [&] (auto& t) {
            auto other = std::make_unique<Document>();
            auto ticket = other->beginEdit();
            // The document goes away while its edit is open. Asking about the ticket, staging with
            // it and releasing it must then have no effect on t.doc.
            other.reset();
            const bool active = t.doc.isEditTicketActive (ticket);
            const bool staged = ! t.doc.stageClear (ticket).isEmpty();
            t.doc.releaseEditTicket (ticket);
            return active || staged; } },
        { "ticket of another document", false, [&] (auto& t) {
            Document other;
            ScopedEdit edit (other);
            return ! t.doc.stageClear (edit.ticket).isEmpty(); } },
        { "change of another document", false, [&] (auto& t) {
            Document other;
            Document::StagedChange change;
            {
                ScopedEdit edit (other);
                // The change leaves the block but its edit doesn't: the other document's edit is
                // closed before one is opened on t.doc.
                change = other.stageClear (edit.ticket);
            }
            ScopedEdit edit (t.doc);
            return change.isEmpty() || t.doc.commit (change, edit.ticket); } },
        { "change of a destroyed document", false, [&] (auto& t) {
            Document::StagedChange change;
            {
                // Locals are destroyed in reverse order, so the edit closes before its document
                // goes. Only the staged change outlives both.
                Document other;
                ScopedEdit edit (other);
                change = other.stageClear (edit.ticket);
            }
            ScopedEdit edit (t.doc);
            return change.isEmpty() || t.doc.commit (change, edit.ticket); } },
        { "stale commit", true, [&] (auto& t) {
            ScopedEdit edit (t.doc);
            auto first = t.doc.stageRemove (0, edit.ticket);
            // Both changes are staged from the same revision. Committing the first raises it, so
            // the second no longer fits, and only a is gone from the list.
            auto second = t.doc.stageRemove (1, edit.ticket);
            return ! t.doc.commit (first, edit.ticket) || t.doc.commit (second, edit.ticket)
                || t.doc.getFiles() != playlistFiles ({ "b", "c", "d" }); } },
        { "commit twice", true, [&] (auto& t) {
            ScopedEdit edit (t.doc);
            auto change = t.doc.stageRemove (0, edit.ticket);
            // The first commit must succeed and the second fail; three files left of four show
            // that one removal took place.
            return ! t.doc.commit (change, edit.ticket) || t.doc.commit (change, edit.ticket)
                || t.doc.getFiles().size() != 3; } },
        { "commit under a later ticket", false, [&] (auto& t) {
            Document::StagedChange change;
            {
                ScopedEdit edit (t.doc);
                // A change belongs to the edit it was staged in. The document is unaltered in
                // between, so the different edit alone must cause the refusal.
                change = t.doc.stageClear (edit.ticket);
            }
            ScopedEdit edit (t.doc);
            return change.isEmpty() || t.doc.commit (change, edit.ticket); } },
        { "commit an empty change", false, [&] (auto& t) {
            ScopedEdit edit (t.doc);
            Document::StagedChange change;
            return t.doc.commit (change, edit.ticket); } },
        { "select between stage and commit", true, [&] (auto& t) {
            Document::StagedChange change;
            {
                ScopedEdit edit (t.doc);
                change = t.doc.stageClear (edit.ticket);
            }
            // The edit had to be closed first, since selecting is refused while one is open.
            // Returning true here reports that the selection this case needs was not made.
            if (! t.doc.selectByToken (t.doc.tokenForRow (3)))
                return true;
            ScopedEdit edit (t.doc);
            // With the edit numbers made equal, the changed selection is what is left to stop the
            // commit.
            change.editNumber = edit.ticket.editNumber;   // even a change relabelled for this edit
            return t.doc.commit (change, edit.ticket); } },
        { "set current between stage and commit", true, [&] (auto& t) {
            ScopedEdit edit (t.doc);
            auto change = t.doc.stageRemove (3, edit.ticket);
            // Setting the current entry is allowed inside the edit and leaves the revision alone,
            // yet it must outdate a change staged before it.
            return ! t.doc.setCurrentByToken (t.doc.tokenForRow (1), edit.ticket) || t.doc.commit (change, edit.ticket); } },
        { "select while an edit is open", false, [&] (auto& t) {
            ScopedEdit edit (t.doc);
            return t.doc.selectByToken (t.doc.tokenForRow (1)); } },
        { "select with a stale token", false, [&] (auto& t) { return t.doc.selectByToken ({ 2, 0, 1 }); } },
        { "select an unknown entry", false, [&] (auto& t) { return t.doc.selectByToken ({ 2, 1, 99 }); } },
        { "set current without a ticket", false, [&] (auto& t) { return t.doc.setCurrentByToken (t.doc.tokenForRow (0), {}); } },
        { "set current to no entry", false, [&] (auto& t) { return t.setCurrent (4); } },
        { "set current with a stale token", false, [&] (auto& t) {
            ScopedEdit edit (t.doc);
            // The stamp 1, 0 is that of a new document, before the replace-all that filled this
            // one.
            return t.doc.setCurrentByToken ({ 1, 0, 1 }, edit.ticket); } },
        { "move while sorted", true, [&] (auto& t) {
            // The sort must succeed, which is why this case is marked as one that moves; the move
            // after it must not.
            return ! t.sort ({ SortKey::artist, false }) || t.move (0, 1); } },
        { "move to the same row", false, [&] (auto& t) { return t.move (1, 1); } },
        { "move past the end", false, [&] (auto& t) { return t.move (0, 4); } },
        { "move from past the end", false, [&] (auto& t) { return t.move (4, 0); } },
        { "move from a negative row", false, [&] (auto& t) { return t.move (-1, 0); } },
        { "move to a negative row", false, [&] (auto& t) { return t.move (0, -1); } },
        { "remove past the end", false, [&] (auto& t) { return t.remove (4); } },
        { "remove a negative row", false, [&] (auto& t) { return t.remove (-1); } },
        { "snapshots of the wrong length", false, [&] (auto& t) {
            // Two files with a single snapshot. The lengths must agree, unless no snapshots are
            // given at all.
            return applyEdit (t.doc, [&] (auto& ticket) {
                return t.doc.stageInsert (playlistFiles ({ "x", "y" }), false, ticket, { MetadataSnapshot() }); }); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new playlist for each case, with entries 1 to 4 and stamp 2, 1. The tokens written out
        // in the table rely on these numbers.
        TestPlaylist p;
        ASSERT_TRUE (p.replace (playlistFiles ({ "a", "b", "c", "d" })));
        const auto stamp = p.doc.getStamp();

        EXPECT_FALSE (c.attempt (p));

        // Every refusal leaves the document as it was, and usable.
        ScopedEdit edit (p.doc);
        // A new edit can be opened only if the attempt left none open behind it.
        EXPECT_NE (edit.ticket.gate, nullptr);

        // Nothing is selected or current at the start, so 0 for both means the refused attempt
        // didn't change them.
        if (! c.moves)
        {
            EXPECT_EQ (p.doc.getStamp(), stamp);
            EXPECT_EQ (p.doc.getFiles(), playlistFiles ({ "a", "b", "c", "d" }));
            EXPECT_EQ (p.doc.getSelectedEntryId(), 0u);
            EXPECT_EQ (p.doc.getCurrentEntryId(), 0u);
        }
    }
}
