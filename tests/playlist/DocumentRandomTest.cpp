/*
 * Makes long runs of random edits on a Document and on a deliberately simple model of it, and
 * compares the two after each step. RandomEdits picks an edit, applies it to the document through
 * a ticket and a staged change, and applies the same edit to ReferencePlaylist by plain list
 * operations. Rows out of range and outdated tokens are generated on purpose, so the two must also
 * agree on what is refused. The seeds are fixed, so a failing step can be reached again by running
 * the same seed.
 */
#include "DocumentTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lumbrix::playlist;
using namespace lumbrix::test;

namespace
{
    /** The playlist rules written the plain way: a list in its own order, sorted afresh when shown. */
    struct ReferencePlaylist
    {
        // The member order matters: add() fills this by position.
        struct Item
        {
            juce::uint64 id;
            juce::File file;
            MetadataSnapshot tags;
        };

        // Insertion order. Sorting leaves it alone and is worked out afresh in shown(); only
        // move() rearranges it.
        std::vector<Item> own;
        SortSpec spec;
        // The starting values are those of a new document: generation 1, revision 0, and 1 as the
        // first id. An id of 0 stands for no entry. Replace-all raises the generation, while each
        // accepted edit of the list raises the revision; selecting and setting the current entry
        // raise neither.
        juce::uint64 current = 0, selected = 0, nextId = 1, generation = 1, revision = 0;

        juce::String sortText (const Item& item) const
        {
            auto text = spec.key == SortKey::title ? item.tags.title : spec.key == SortKey::artist ? item.tags.artist : item.tags.album;

            // The file name steps in only for a title that is empty before trimming. A title of
            // one space is kept, trims to nothing and so sorts with the empties at the end.
            if (spec.key == SortKey::title && text.isEmpty())
                text = item.file.getFileNameWithoutExtension();

            return text.trim();
        }

        std::vector<Item> shown() const
        {
            auto items = own;

            if (spec.key != SortKey::original)
            {
                // A stable sort keeps equal texts in their own order. Descending swaps the
                // comparison instead of reversing the result, so ties keep that order in both
                // directions.
                std::stable_sort (items.begin(), items.end(), [this] (const Item& a, const Item& b)
                {
                    const auto ta = sortText (a), tb = sortText (b);

                    // Handled before the direction is looked at, so that empties come last when
                    // descending too. Two empties compare as equal, as the strict ordering needed
                    // by the sort demands.
                    if (ta.isEmpty() || tb.isEmpty())
                        return tb.isEmpty() && ! ta.isEmpty();

                    // Natural order without regard to case: "Track 2" comes before "track 10", and
                    // "Alpha" equals "alpha".
                    const auto c = ta.compareNatural (tb, false);
                    return spec.descending ? c > 0 : c < 0;
                });
            }

            return items;
        }

        std::vector<juce::uint64> ids (const std::vector<Item>& items) const
        {
            std::vector<juce::uint64> result;

            for (auto& item : items)
                result.push_back (item.id);

            return result;
        }

        bool has (juce::uint64 id) const
        {
            return std::any_of (own.begin(), own.end(), [id] (auto& item) { return item.id == id; });
        }

        // Row in the displayed order, or -1 for id 0 and for an id that is not in the list.
        int rowOf (juce::uint64 id) const
        {
            const auto order = ids (shown());
            const auto found = std::find (order.begin(), order.end(), id);
            return id == 0 || found == order.end() ? -1 : (int) (found - order.begin());
        }

        // Outside a sort the selection keeps its row; under one, inserting and removing keep its entry.
        void settleSelection (int selectedRowBefore, bool keepById)
        {
            // Under a sort, nothing selected stays that way, and an entry that survived stays
            // selected wherever it now stands. Only a removed entry falls through to the row rule
            // below.
            if (keepById && (selected == 0 || has (selected)))
                return;

            const auto order = ids (shown());
            // Clamped to the last row: with row 4 of five selected and then removed, four rows are
            // left and row 3 is selected. An emptied list selects nothing.
            selected = selectedRowBefore < 0 || order.empty() ? 0
                                                             : order[(size_t) std::min (selectedRowBefore, (int) order.size() - 1)];
        }

        void add (const juce::Array<juce::File>& files, bool skipPresent, const std::vector<MetadataSnapshot>& snapshots)
        {
            for (int k = 0; k < files.size(); ++k)
            {
                // The search runs over the list as it grows, so a file repeated within one call is
                // skipped as well. A skipped file uses up no id, and its snapshot is passed over
                // because snapshots are indexed by the file's place in the call.
                if (skipPresent && std::any_of (own.begin(), own.end(), [&] (auto& item) { return item.file == files[k]; }))
                    continue;

                own.push_back ({ nextId++, files[k], snapshots.empty() ? MetadataSnapshot { {}, {}, {}, 0 } : snapshots[(size_t) k] });
            }
        }

        void replaceAll (const juce::Array<juce::File>& files, const std::vector<MetadataSnapshot>& snapshots)
        {
            // Read while the old entries and the old sort still stand; both are gone a few lines
            // further on. nextId is not reset, so the new entries get ids that were never used
            // before.
            const auto row = rowOf (selected);
            own.clear();
            add (files, false, snapshots);
            spec = {};
            current = 0;
            ++generation;
            ++revision;
            settleSelection (row, false);
        }

        void insert (const juce::Array<juce::File>& files, bool skipPresent, const std::vector<MetadataSnapshot>& snapshots)
        {
            const auto row = rowOf (selected);
            add (files, skipPresent, snapshots);
            // Raised even when no file was added, since an insert that finds everything present
            // still counts as a change.
            ++revision;
            settleSelection (row, spec.key != SortKey::original);
        }

        bool remove (int row)
        {
            const auto order = ids (shown());

            if (row < 0 || row >= (int) order.size())
                return false;

            const auto selectedRow = rowOf (selected);
            // The row counts in displayed order, so under a sort it has to be turned into an id
            // before the entry can be found in the insertion order.
            const auto id = order[(size_t) row];
            own.erase (std::find_if (own.begin(), own.end(), [id] (auto& item) { return item.id == id; }));

            if (id == current)
                current = 0;

            ++revision;
            settleSelection (selectedRow, spec.key != SortKey::original);
            return true;
        }

        bool move (int from, int to)
        {
            auto items = shown();

            // A move would have no visible meaning under a sort, so it is refused there, as it is
            // for rows out of range and for a move onto itself.
            if (spec.key != SortKey::original || from < 0 || to < 0 || from >= (int) items.size() || to >= (int) items.size() || from == to)
                return false;

            const auto selectedRow = rowOf (selected);
            const auto item = items[(size_t) from];
            // The target is the row after the entry has been taken out. Moving 0 to 2 in a, b, c,
            // d leaves b, c, d and then gives b, c, a, d.
            items.erase (items.begin() + from);
            items.insert (items.begin() + to, item);
            own = items;
            ++revision;
            // Keeps the row, so a different entry may be selected after the move.
            settleSelection (selectedRow, false);
            return true;
        }

        void clear()
        {
            own.clear();
            spec = {};
            current = 0;
            selected = 0;
            // The generation stays as it was; only a replace-all raises it.
            ++revision;
        }

        void sort (SortSpec newSpec, const std::vector<Document::SortRow>& rows)
        {
            // Fresh tags are stored by id and stay with the entries for later sorts. Without rows
            // the tags already held are used. The selection needs no settling because it is held
            // by id.
            for (auto& row : rows)
                for (auto& item : own)
                    if (item.id == row.entryId)
                        item.tags = { row.title, row.artist, row.album, row.status };

            spec = newSpec;
            ++revision;
        }
    };

    // A short list, so files often repeat and skipping present ones has work to do.
    const char* const names[] = { "a.wav", "b.flac", "Track 2.mp3", "track 10.ogg", "c.aiff", "d.wav", "e.wav", "f.mp3" };
    // Empty, blank, padded, numbered and case-only variants, to reach the ties and special cases
    // of the sort.
    const char* const texts[] = { "", " ", "Alpha", "alpha", "Track 2", "track 10", " Beta ", "Same", "Zulu", "b" };

    struct RandomEdits
    {
        explicit RandomEdits (juce::int64 seed) : random (seed) {}

        juce::Random random;
        Document doc;
        ReferencePlaylist ref;
        // Kept across steps, so it is often out of date when it is used.
        RowToken keptToken;

        juce::String someText()   { return texts[random.nextInt ((int) std::size (texts))]; }

        juce::Array<juce::File> someFiles()
        {
            juce::Array<juce::File> files;

            // Gives 0 to 4 files, so edits with an empty list occur too.
            for (int n = random.nextInt (5); --n >= 0;)
                files.add (playlistFile (names[random.nextInt ((int) std::size (names))]));

            return files;
        }

        std::vector<MetadataSnapshot> snapshotsFor (const juce::Array<juce::File>& files)
        {
            std::vector<MetadataSnapshot> snapshots;

            // Either no snapshots at all or exactly one per file. The braces evaluate their calls
            // from left to right, which keeps the texts the same for a given seed.
            if (random.nextBool())
                for (int i = 0; i < files.size(); ++i)
                    snapshots.push_back ({ someText(), someText(), someText(), 1 + random.nextInt (2) });

            return snapshots;
        }

        int someRow()
        {
            // With three entries this gives -1 to 3; with none it gives -1 or 0, both out of
            // range.
            return random.nextInt ((int) doc.getDisplayOrder().size() + 2) - 1;   // one out of range at each end
        }

        /** One random edit on both; returns a name for the trace. */
        juce::String step()
        {
            // Taken before the edit, so an accepted edit in this same step already outdates it.
            if (random.nextInt (4) == 0)
                keptToken = doc.tokenForRow (someRow());

            switch (random.nextInt (9))
            {
                case 0:
                {
                    const auto files = someFiles();
                    const auto snapshots = snapshotsFor (files);
                    EXPECT_TRUE (applyEdit (doc, [&] (auto& t) { return doc.stageReplaceAll (files, t, snapshots); }));
                    ref.replaceAll (files, snapshots);
                    return "replace-all " + juce::String (files.size());
                }
                case 1:
                case 2:
                {
                    const auto files = someFiles();
                    const auto snapshots = snapshotsFor (files);
                    const bool skip = random.nextBool();
                    EXPECT_TRUE (applyEdit (doc, [&] (auto& t) { return doc.stageInsert (files, skip, t, snapshots); }));
                    ref.insert (files, skip, snapshots);
                    return "insert " + juce::String (files.size()) + (skip ? " skipping present" : "");
                }
                case 3:
                {
                    const auto row = someRow();
                    EXPECT_EQ (applyEdit (doc, [&] (auto& t) { return doc.stageRemove (row, t); }), ref.remove (row));
                    return "remove " + juce::String (row);
                }
                case 4:
                {
                    const auto from = someRow(), to = someRow();
                    EXPECT_EQ (applyEdit (doc, [&] (auto& t) { return doc.stageMove (from, to, t); }), ref.move (from, to));
                    return "move " + juce::String (from) + " " + juce::String (to);
                }
                case 5:
                {
                    // Clears in about one step of 27 (one in nine, then one in three), so that the
                    // list has time to grow.
                    if (random.nextInt (3) != 0)
                        return "no clear";

                    EXPECT_TRUE (applyEdit (doc, [&] (auto& t) { return doc.stageClear (t); }));
                    ref.clear();
                    return "clear";
                }
                case 6:
                {
                    const SortSpec spec { (SortKey) random.nextInt (4), random.nextBool() };
                    std::vector<Document::SortRow> rows;

                    // A real sort key is sent with rows, while the original order gets them only
                    // half the time. About half the rows carry new tags; their stamp, id and file
                    // are kept because the document refuses rows that don't match its entries.
                    if (spec.key != SortKey::original || random.nextBool())
                        rows = sortRowsFor (doc, [this] (auto& row)
                        {
                            if (random.nextBool())
                                row = { row.generation, row.revision, row.entryId, row.file, someText(), someText(), someText(), 1 };
                        });

                    EXPECT_TRUE (applyEdit (doc, [&] (auto& t) { return doc.stageSortOrApply (spec, t, rows); }));
                    ref.sort (spec, rows);
                    return "sort " + juce::String ((int) spec.key) + (spec.descending ? " descending" : "");
                }
                case 7:
                {
                    const auto token = random.nextBool() ? keptToken : doc.tokenForRow (someRow());
                    const bool fresh = token.generation == ref.generation && token.revision == ref.revision;
                    // A fresh token with id 0, as an out-of-range row gives, is accepted here and
                    // clears the selection.
                    const bool expected = fresh && (token.entryId == 0 || ref.has (token.entryId));
                    EXPECT_EQ (doc.selectByToken (token), expected);

                    if (expected)
                        ref.selected = token.entryId;

                    return "select " + juce::String (token.entryId);
                }
                default:
                {
                    const auto token = random.nextBool() ? keptToken : doc.tokenForRow (someRow());
                    // Unlike selecting, this needs a real entry: id 0 is refused.
                    const bool expected = token.generation == ref.generation && token.revision == ref.revision
                                       && token.entryId != 0 && ref.has (token.entryId);
                    // Setting the current entry needs an open edit, whereas selecting is refused
                    // during one.
                    ScopedEdit edit (doc);
                    EXPECT_EQ (doc.setCurrentByToken (token, edit.ticket), expected);

                    if (expected)
                        ref.current = token.entryId;

                    return "set current " + juce::String (token.entryId);
                }
            }
        }

        void expectAgreement()
        {
            const auto shown = ref.shown();

            EXPECT_EQ (doc.getDisplayOrder(), ref.ids (shown));
            EXPECT_EQ (doc.getInsertionOrder(), ref.ids (ref.own));
            EXPECT_EQ (doc.getStamp(), (Stamp { ref.generation, ref.revision }));
            EXPECT_EQ (doc.getSortSpec(), ref.spec);
            EXPECT_EQ (doc.getCurrentEntryId(), ref.current);
            EXPECT_EQ (doc.getCurrentIndex(), ref.rowOf (ref.current));
            EXPECT_EQ (doc.getSelectedEntryId(), ref.selected);
            // Stops here on a mismatch, so the loop below doesn't read past the shorter list.
            ASSERT_EQ (doc.getFiles().size(), (int) shown.size());

            for (int i = 0; i < (int) shown.size(); ++i)
            {
                const auto* entry = doc.entryForRow (i);
                ASSERT_NE (entry, nullptr);
                EXPECT_EQ (doc.getFiles()[i], shown[(size_t) i].file);
                EXPECT_EQ (entry->file, shown[(size_t) i].file);
                EXPECT_EQ ((MetadataSnapshot { entry->title, entry->artist, entry->album, entry->status }), shown[(size_t) i].tags);
            }
        }
    };
}

TEST (PlaylistDocument, RandomEditsAgreeWithAPlainModel)
{
    for (juce::int64 seed : { 1, 2, 3, 20261231 })
    {
        // A new document and model for each seed, so no run depends on the one before.
        RandomEdits run (seed);

        for (int i = 0; i < 400; ++i)
        {
            const auto what = run.step();
            SCOPED_TRACE ("seed " + juce::String (seed) + ", step " + juce::String (i) + ": " + what);
            run.expectAgreement();

            // Once the two disagree, later steps would only repeat the failure. This ends the
            // whole test, including the remaining seeds.
            if (::testing::Test::HasFailure())
                return;
        }
    }
}
