/*
 * Edits a playlist by building a changed copy of its whole state and swapping that in. A caller
 * opens an edit with beginEdit, passes the ticket to a stage method and then to commit, and ends
 * it with releaseEditTicket; one edit can be open at a time, on the owner thread. Each staged
 * state has its index, display order and file list rebuilt and its invariants checked before it is
 * handed out, so a refused change leaves the live state as it was. Selecting an entry or setting
 * the current one writes the live state directly and leaves the revision alone.
 */
#include "playlist/Document.h"
#include "playlist/NaturalTextOrder.h"
#include "playlist/StringHash.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace lumbrix::playlist
{
    namespace
    {
        // Counters that reach this value refuse further work instead of wrapping round to 0, which
        // among entry ids stands for no entry.
        constexpr auto largestUInt64 = std::numeric_limits<juce::uint64>::max();

        // Searches the order from the start, so the cost grows with the list. The result is -1
        // both for id 0 and for an id that is not there.
        int displayIndexOf (const std::vector<juce::uint64>& order, juce::uint64 entryId)
        {
            if (entryId == 0)
                return -1;

            const auto found = std::find (order.begin(), order.end(), entryId);
            return found == order.end() ? -1 : (int) (found - order.begin());
        }

        // What juce::File's equality compares, as a hashable key.
        juce::String fileKey (const juce::File& file)
        {
            const auto& path = file.getFullPathName();
            return juce::File::areFileNamesCaseSensitive() ? path : path.toLowerCase();
        }

        void assignIfDifferent (juce::String& target, const juce::String& value)
        {
            if (target != value)
                target = value;
        }

        // Everything but the file list, which every stage rebuilds from the display order anyway.
        void copyForStaging (const Document::State& from, Document::State& to)
        {
            // A field added to State has to be copied here too; otherwise a staged state starts
            // with its default, and the commit makes that the live value.
            to.entries = from.entries;
            to.insertionOrder = from.insertionOrder;
            to.displayOrder = from.displayOrder;
            to.index = from.index;
            to.generation = from.generation;
            to.revision = from.revision;
            to.sortSpec = from.sortSpec;
            to.nextEntryId = from.nextEntryId;
            to.currentEntryId = from.currentEntryId;
            to.selectedEntryId = from.selectedEntryId;
            to.currentIndex = from.currentIndex;
        }

        const juce::String& sortFieldOf (const Document::Entry& entry, SortKey key)
        {
            // Any key other than title and artist ends up at the album, so callers deal with
            // original and unknown keys first.
            return key == SortKey::title ? entry.title : key == SortKey::artist ? entry.artist : entry.album;
        }

        bool isKnownSortKey (SortKey key)
        {
            // An enum can hold a number outside its named values. The test relies on original
            // being the first key and album the last, so a new key belongs between them.
            return (int) key >= (int) SortKey::original && (int) key <= (int) SortKey::album;
        }
    }

    Document::Document()
        : gate (std::make_shared<Gate>()),
          state (std::make_unique<State>())
    {
        // The thread that constructs the document becomes its owner; edits are refused on any
        // other.
        gate->ownerThread = std::this_thread::get_id();
        state->index.max_load_factor (1.0f);
    }

    Document::~Document()
    {
        // Tickets and staged changes share the gate and can outlive the document. Clearing alive
        // before letting go of the gate makes the tickets that remain inactive.
        gate->alive = false;
        gate.reset();
        state.reset();
    }

    //==============================================================================
    bool Document::isOwnerThread() const
    {
        return std::this_thread::get_id() == gate->ownerThread;
    }

    Document::EditTicket Document::beginEdit()
    {
        // A refusal is an empty ticket with a null gate, which callers must test for. Edits do not
        // nest: a second beginEdit is refused until the first is released.
        if (! isOwnerThread() || ! gate->alive || gate->editOpen || gate->editCounter == largestUInt64)
            return {};

        // A new number for each edit keeps old tickets out: once ticket 5 is released, the next
        // edit gets 6, and a leftover 5 no longer matches.
        ++gate->editCounter;
        gate->editOpen = true;
        return { gate, gate->editCounter };
    }

    bool Document::isEditTicketActive (const EditTicket& ticket) const
    {
        // The gate's fields belong to its owner thread; a ticket is never active anywhere else.
        return ticket.gate != nullptr
            && std::this_thread::get_id() == ticket.gate->ownerThread
            && ticket.gate->alive
            && ticket.gate->editOpen
            && ticket.editNumber == ticket.gate->editCounter;
    }

    void Document::releaseEditTicket (EditTicket& ticket)
    {
        // The number test stops a stale ticket from closing a newer edit. Release on the owner
        // thread: elsewhere the ticket gives up its gate but the edit stays open.
        if (ticket.gate != nullptr
            && std::this_thread::get_id() == ticket.gate->ownerThread
            && ticket.editNumber == ticket.gate->editCounter)
            ticket.gate->editOpen = false;

        ticket.gate.reset();
    }

    bool Document::isTicketValid (const EditTicket& ticket) const
    {
        // An active ticket may still belong to another document, so its gate must also be this
        // one's.
        return isOwnerThread() && isEditTicketActive (ticket) && ticket.gate == gate;
    }

    bool Document::isRowInRange (int row) const noexcept
    {
        // Rows are positions in the live display order, not in a staged one.
        return row >= 0 && (size_t) row < state->displayOrder.size();
    }

    bool Document::matchesVersion (const RowToken& token) const noexcept
    {
        // Committing a staged change raises the revision, so row tokens taken before it stop
        // matching. Selecting an entry does not, so they stay usable across selections.
        return token.generation == state->generation && token.revision == state->revision;
    }

    //==============================================================================
    Document::StagedChange Document::stageReplaceAll (const juce::Array<juce::File>& files, const EditTicket& ticket,
                                                      const std::vector<MetadataSnapshot>& snapshots)
    {
        StageArguments arguments { Operation::replaceAll };
        // Only pointers to the caller's lists are kept; stage reads them before it returns, so the
        // lists need to live no longer than this call.
        arguments.files = &files;
        arguments.snapshots = &snapshots;
        return stage (arguments, ticket);
    }

    Document::StagedChange Document::stageInsert (const juce::Array<juce::File>& files, bool skipPresent,
                                                  const EditTicket& ticket, const std::vector<MetadataSnapshot>& snapshots)
    {
        StageArguments arguments { Operation::insert };
        arguments.files = &files;
        arguments.snapshots = &snapshots;
        arguments.skipPresent = skipPresent;
        return stage (arguments, ticket);
    }

    Document::StagedChange Document::stageRemove (int row, const EditTicket& ticket)
    {
        StageArguments arguments { Operation::remove };
        arguments.fromRow = row;
        return stage (arguments, ticket);
    }

    Document::StagedChange Document::stageMove (int fromRow, int toRow, const EditTicket& ticket)
    {
        StageArguments arguments { Operation::move };
        arguments.fromRow = fromRow;
        arguments.toRow = toRow;
        return stage (arguments, ticket);
    }

    Document::StagedChange Document::stageClear (const EditTicket& ticket)
    {
        return stage ({ Operation::clear }, ticket);
    }

    // Carries out all five list operations on a copy, in a fixed order: checks, copy, the change
    // itself, index and display order, selection, revision, file list. Every refusal returns an
    // empty change, whose null state commit turns down.
    Document::StagedChange Document::stage (const StageArguments& arguments, const EditTicket& ticket)
    {
        const auto& current = *state;
        const auto operation = arguments.operation;
        const bool addsFiles = operation == Operation::replaceAll || operation == Operation::insert;
        const bool startsEmpty = operation == Operation::replaceAll || operation == Operation::clear;

        if (! isTicketValid (ticket) || current.revision == largestUInt64)
            return {};

        if (operation == Operation::replaceAll && current.generation == largestUInt64)
            return {};

        // Snapshots are either absent or one per file, matched by position. The pointers are set
        // only for operations that add files, so addsFiles has to be tested first.
        if (addsFiles && ! arguments.snapshots->empty()
            && arguments.snapshots->size() != (size_t) arguments.files->size())
            return {};

        // Under a sort the display order is worked out from the tags, so a row moved by hand would
        // go straight back at the rebuild.
        if (operation == Operation::move && current.sortSpec.key != SortKey::original)
            return {};

        // In a sorted list an insert or a removal can shift the selected entry to another row, so
        // the selection follows the id there. In the other cases it stays on its row number.
        const bool keepSelectionById = current.sortSpec.key != SortKey::original
                                    && (operation == Operation::insert || operation == Operation::remove);
        // Taken from the live order, before the change can move or remove the selected entry.
        const int selectedRow = displayIndexOf (current.displayOrder, current.selectedEntryId);

        auto copy = std::make_unique<State>();

        if (startsEmpty)
        {
            // Everything but the scalars would be emptied at once, so only those are copied.
            copy->generation = current.generation;
            copy->revision = current.revision;
            // Ids go on counting across a replaced or cleared list, so a new entry never gets the
            // id of an old one. The sort and the current entry are not carried over and start at
            // State's defaults.
            copy->nextEntryId = current.nextEntryId;
            copy->selectedEntryId = current.selectedEntryId;
            copy->index.max_load_factor (1.0f);

            // Clearing keeps the generation and raises only the revision.
            if (operation == Operation::replaceAll)
                ++copy->generation;
        }
        else
        {
            copyForStaging (current, *copy);
        }

        auto& s = *copy;

        if (addsFiles)
        {
            const auto& files = *arguments.files;
            const auto& snapshots = *arguments.snapshots;
            std::unordered_set<juce::String, StringHash> present;

            // The set starts with the files already listed and grows with each one added, so
            // repeats within the new files are skipped too. Inserting a, b, b into a list that
            // holds a adds b once.
            if (arguments.skipPresent)
                for (const auto& entry : s.entries)
                    present.insert (fileKey (entry.file));

            s.entries.reserve (s.entries.size() + (size_t) files.size());
            s.insertionOrder.reserve (s.insertionOrder.size() + (size_t) files.size());
            s.displayOrder.reserve (s.displayOrder.size() + (size_t) files.size());

            for (int k = 0; k < files.size(); ++k)
            {
                const auto& file = files.getReference (k);

                if (arguments.skipPresent && ! present.insert (fileKey (file)).second)
                    continue;

                // Running out of ids or room refuses the whole change; the entries added so far go
                // away with the copy.
                if (s.nextEntryId == largestUInt64 || s.entries.size() >= maxEntries)
                    return {};

                Entry entry;
                // The id is taken before the counter moves on, which keeps every id below
                // nextEntryId, as checkInvariants demands.
                entry.entryId = s.nextEntryId++;
                entry.file = file;

                if (! snapshots.empty())
                {
                    // Indexed by the file's place in the input, not by the number of entries
                    // added, so skipped files do not shift the tags of later ones.
                    const auto& snapshot = snapshots[(size_t) k];
                    entry.title = snapshot.title;
                    entry.artist = snapshot.artist;
                    entry.album = snapshot.album;
                    entry.status = snapshot.status;
                }

                // The disk is asked once per file, here. A file that does not exist is still
                // added, marked as missing.
                entry.missing = ! file.existsAsFile();

                // New entries go to the end of both orders; when a sort is active, the rebuild
                // below gives them their sorted rows.
                s.insertionOrder.push_back (entry.entryId);
                s.displayOrder.push_back (entry.entryId);
                s.entries.push_back (std::move (entry));
            }
        }
        else if (operation == Operation::remove)
        {
            // The row is checked against the live order, which the copy still equals at this
            // point.
            if (! isRowInRange (arguments.fromRow))
                return {};

            const auto id = s.displayOrder[(size_t) arguments.fromRow];
            const auto position = s.index.find (id);
            const auto inOwnOrder = std::find (s.insertionOrder.begin(), s.insertionOrder.end(), id);

            if (position == s.index.end() || inOwnOrder == s.insertionOrder.end())
                return {};

            // Erasing shifts the later entries down by one, so the index is out of date from here
            // until the rebuild. The lookups above must therefore come first.
            s.entries.erase (s.entries.begin() + (std::ptrdiff_t) position->second);
            s.insertionOrder.erase (inOwnOrder);
            s.displayOrder.erase (s.displayOrder.begin() + arguments.fromRow);

            // checkInvariants refuses a current id that is not in the list, so removing the
            // current entry leaves none.
            if (id == s.currentEntryId)
                s.currentEntryId = 0;
        }
        else if (operation == Operation::move)
        {
            // A move onto the same row is refused, so it does not raise the revision.
            if (! isRowInRange (arguments.fromRow) || ! isRowInRange (arguments.toRow)
                || arguments.fromRow == arguments.toRow)
                return {};

            const auto id = s.displayOrder[(size_t) arguments.fromRow];
            s.displayOrder.erase (s.displayOrder.begin() + arguments.fromRow);
            // toRow is where the entry ends up, counted after it has been taken out. Moving row 0
            // to 2 in A, B, C, D leaves B, C, D and then gives B, C, A, D; moving row 3 to 1 gives
            // A, D, B, C.
            s.displayOrder.insert (s.displayOrder.begin() + arguments.toRow, id);
            // The rebuild starts from the insertion order, so the move would be lost if it changed
            // the display order alone.
            s.insertionOrder = s.displayOrder;
        }

        // Comes before the selection is settled, which needs both the new index and the final
        // display order.
        if (! rebuildIndexAndDisplayOrder (s))
            return {};

        // Id 0 counts as existing, so a sorted list with nothing selected stays that way.
        const bool selectedStillExists = s.selectedEntryId == 0 || s.index.count (s.selectedEntryId) != 0;

        // The selection stays on its row, or on the last one when the list got shorter: with row 2
        // of three selected, removing it gives min (2, 1), row 1. After moving row 0 of A, B, C to
        // the end with A selected, row 0 is still selected and now holds B.
        if (! (keepSelectionById && selectedStillExists))
        {
            const auto count = (int) s.displayOrder.size();
            s.selectedEntryId = (selectedRow < 0 || count == 0) ? 0
                                                                : s.displayOrder[(size_t) std::min (selectedRow, count - 1)];
        }

        ++s.revision;

        // Its final check also covers the selection, so the selected id has to be settled by now.
        if (! rebuildFilesAndCurrentIndex (s))
            return {};

        // Hands over the live ids rather than the staged ones, because commit compares them with
        // the live state.
        return completeChange (std::move (copy), ticket, current.currentEntryId, current.selectedEntryId);
    }

    Document::StagedChange Document::stageSortOrApply (SortSpec sortSpec, const EditTicket& ticket,
                                                       const std::vector<SortRow>& sortRows)
    {
        const auto& current = *state;

        if (! isTicketValid (ticket) || current.revision == largestUInt64)
            return {};

        // No rows means a change of sort only. Otherwise there must be one row per entry; with the
        // refusal of repeated ids below, that makes the rows name each entry exactly once.
        if (! sortRows.empty() && sortRows.size() != current.entries.size())
            return {};

        auto copy = std::make_unique<State>();
        copyForStaging (current, *copy);
        auto& s = *copy;
        // Marks entries by their position, to catch a row that names the same entry twice.
        std::vector<bool> named (s.entries.size(), false);

        for (const auto& row : sortRows)
        {
            // Rows made from an earlier version of the list are refused, since their tags may
            // belong to a list that has changed.
            if (row.generation != current.generation || row.revision != current.revision)
                return {};

            const auto position = s.index.find (row.entryId);

            if (position == s.index.end() || named[position->second])
                return {};

            auto& entry = s.entries[position->second];

            if (entry.file != row.file)
                return {};

            named[position->second] = true;

            // Tags that did not change are usually the very same strings; leaving them spares the
            // reference counting of a long list.
            assignIfDifferent (entry.title, row.title);
            assignIfDifferent (entry.artist, row.artist);
            assignIfDifferent (entry.album, row.album);
            entry.status = row.status;
        }

        // Set before the rebuild, which reads the sort from the state. The revision goes up even
        // when the order comes out the same.
        s.sortSpec = sortSpec;
        ++s.revision;

        if (! rebuildIndexAndDisplayOrder (s) || ! rebuildFilesAndCurrentIndex (s))
            return {};

        return completeChange (std::move (copy), ticket, current.currentEntryId, current.selectedEntryId);
    }

    Document::StagedChange Document::completeChange (std::unique_ptr<State> staged, const EditTicket& ticket,
                                                     juce::uint64 currentEntryId, juce::uint64 selectedEntryId) const
    {
        StagedChange change;
        // The version recorded is that of the live state the change was built on; the staged state
        // already carries the next revision.
        change.generation = state->generation;
        change.revision = state->revision;
        change.currentEntryId = currentEntryId;
        change.selectedEntryId = selectedEntryId;
        change.gate = gate;
        change.editNumber = ticket.editNumber;
        change.state = std::move (staged);
        return change;
    }

    bool Document::commit (StagedChange& change, const EditTicket& ticket)
    {
        if (! isTicketValid (ticket) || change.state == nullptr || change.gate != gate)
            return false;

        // The current id is compared apart from the revision because setCurrentByToken can change
        // it within the same edit without raising the revision. Committing that older change would
        // bring the former current entry back.
        if (state->generation != change.generation || state->revision != change.revision
            || ticket.editNumber != change.editNumber
            || state->currentEntryId != change.currentEntryId || state->selectedEntryId != change.selectedEntryId)
            return false;

        // Only pointers change hands. The change now holds the former state, which lives until the
        // caller drops it, and committing the same change again fails because the live revision
        // has moved on.
        std::swap (state, change.state);
        return true;
    }

    //==============================================================================
    const Document::Entry* Document::entryForRow (int row) const
    {
        if (! isRowInRange (row))
            return nullptr;

        // The pointer leads into the live state's entries, so do not keep it past a commit: the
        // state it belongs to then goes to the staged change.
        const auto position = state->index.find (state->displayOrder[(size_t) row]);
        return position == state->index.end() ? nullptr : &state->entries[position->second];
    }

    RowToken Document::tokenForRow (int row) const
    {
        // A row out of range gives entry id 0. selectByToken takes such a token as a wish to clear
        // the selection, while tokenMatchesRow and setCurrentByToken refuse it.
        return { state->generation, state->revision, isRowInRange (row) ? state->displayOrder[(size_t) row] : 0 };
    }

    bool Document::tokenMatchesRow (int row, const RowToken& token) const
    {
        return token.entryId != 0 && matchesVersion (token) && isRowInRange (row)
            && state->displayOrder[(size_t) row] == token.entryId;
    }

    bool Document::selectByToken (const RowToken& token)
    {
        // Opens an edit of its own, so selecting fails while another edit is open and can't slip
        // in between staging and commit.
        auto ticket = beginEdit();

        if (ticket.gate == nullptr)
            return false;

        const bool accepted = matchesVersion (token)
                           && (token.entryId == 0 || state->index.count (token.entryId) != 0);

        if (accepted)
            state->selectedEntryId = token.entryId;

        // Released whether the token was accepted or not; an edit left open would block every
        // later one.
        releaseEditTicket (ticket);
        return accepted;
    }

    bool Document::setCurrentByToken (const RowToken& token, const EditTicket& ticket)
    {
        if (! isTicketValid (ticket) || ! matchesVersion (token) || token.entryId == 0)
            return false;

        const auto row = displayIndexOf (state->displayOrder, token.entryId);

        if (row < 0)
            return false;

        // Id and row are set together, since checkInvariants requires the row to hold that id.
        state->currentEntryId = token.entryId;
        state->currentIndex = row;
        return true;
    }

    //==============================================================================
    bool Document::rebuildIndex (State& s)
    {
        // An index that already maps every entry to its own position is what the rebuild would make;
        // keeping it spares a long list a hundred thousand node allocations per change.
        const auto alreadyBuilt = [&s]
        {
            // Equal sizes and every entry found at its own position leave no room for stale keys.
            // A repeated id fails the test too, since one key can't map to two positions.
            if (s.index.size() != s.entries.size())
                return false;

            for (size_t i = 0; i < s.entries.size(); ++i)
            {
                const auto found = s.index.find (s.entries[i].entryId);

                if (found == s.index.end() || found->second != i)
                    return false;
            }

            return true;
        };

        if (alreadyBuilt())
            return true;

        s.index.clear();
        s.index.reserve (s.entries.size());

        // A failed emplace means two entries share an id, and the state is refused.
        for (size_t i = 0; i < s.entries.size(); ++i)
            if (! s.index.emplace (s.entries[i].entryId, i).second)
                return false;

        return true;
    }

    bool Document::rebuildIndexAndDisplayOrder (State& s)
    {
        if (! rebuildIndex (s))
            return false;

        // Each rebuild starts again from the insertion order, so going back to the original order
        // needs no undoing of the sort.
        s.displayOrder = s.insertionOrder;

        const auto key = s.sortSpec.key;

        if (key == SortKey::original)
            return true;

        if (! isKnownSortKey (key))
            return false;

        NaturalTextOrder order;
        order.reserve (s.entries.size(), s.entries.size() * 24);

        for (const auto& entry : s.entries)
        {
            const auto& field = sortFieldOf (entry, key);
            // An entry with an empty title is sorted by its file name; an empty artist or album
            // has no such substitute. Texts are added in the order of entries, so each rank can be
            // looked up by the entry's position.
            order.add (key == SortKey::title && field.isEmpty() ? entry.file.getFileNameWithoutExtension().trim() : field.trim());
        }

        // Texts are ranked once; the ids are then placed by rank in their own order, which keeps equal texts
        // in the list's own order in both directions. Rank 0 (no text) goes last either way.
        const auto rankOfEntry = order.ranks();
        // One more than the highest rank. It starts at 1 so that there is a slot for rank 0 even
        // when no entry has any text.
        size_t ranks = 1;

        for (auto rank : rankOfEntry)
            ranks = std::max (ranks, (size_t) rank + 1);

        const bool descending = s.sortSpec.descending;
        // With ranks 0 to 3, ascending order puts ranks 1, 2, 3, 0 into slots 0, 1, 2, 3, and
        // descending order puts 3, 2, 1, 0 there.
        const auto slotOf = [&] (size_t rank) { return rank == 0 ? ranks - 1 : descending ? ranks - 1 - rank : rank - 1; };

        std::vector<size_t> rankOfId (s.displayOrder.size());
        std::vector<size_t> firstInSlot (ranks + 1, 0);

        for (size_t i = 0; i < s.displayOrder.size(); ++i)
        {
            const auto position = s.index.find (s.displayOrder[i]);

            if (position == s.index.end())
                return false;

            rankOfId[i] = rankOfEntry[position->second];
            // Counts go one place above their slot, so that the running sum turns each place into
            // the first row of its slot. For A, B, C in slots 1, 0, 1 the counts 0, 1, 2 become 0,
            // 1, 3: slot 0 starts at row 0 and slot 1 at row 1.
            ++firstInSlot[slotOf (rankOfId[i]) + 1];
        }

        for (size_t slot = 1; slot < firstInSlot.size(); ++slot)
            firstInSlot[slot] += firstInSlot[slot - 1];

        // A copy to read from, because the loop overwrites the display order as it goes.
        const auto ownOrder = s.displayOrder;

        // Each id takes the next free row of its slot. In the example above A goes to row 1, B to
        // row 0 and C to row 2, which gives B, A, C with A still ahead of C.
        for (size_t i = 0; i < ownOrder.size(); ++i)
            s.displayOrder[firstInSlot[slotOf (rankOfId[i])]++] = ownOrder[i];

        return true;
    }

    bool Document::rebuildFilesAndCurrentIndex (State& s)
    {
        if (s.entries.size() > maxEntries || ! rebuildIndex (s))
            return false;

        s.files.clearQuick();
        s.files.ensureStorageAllocated ((int) s.displayOrder.size());
        // Stays -1 when there is no current entry or its id is not found below.
        s.currentIndex = -1;

        for (auto id : s.displayOrder)
        {
            const auto position = s.index.find (id);

            if (position == s.index.end())
                return false;

            // The number of files added so far is the row this entry is about to get, so the test
            // comes before the add.
            if (id == s.currentEntryId)
                s.currentIndex = s.files.size();

            s.files.add (s.entries[position->second].file);
        }

        return checkInvariants (s);
    }

    // The last check on every staged state. A failure here makes the stage method return an empty
    // change, so a broken state never reaches commit.
    bool Document::checkInvariants (const State& s)
    {
        const auto count = s.entries.size();

        if (count > maxEntries || s.generation == 0)
            return false;

        if (s.insertionOrder.size() != count || s.displayOrder.size() != count || s.index.size() != count
            || (size_t) s.files.size() != count)
            return false;

        if (! isKnownSortKey (s.sortSpec.key))
            return false;

        if (s.sortSpec.key == SortKey::original && s.displayOrder != s.insertionOrder)
            return false;

        // Both orders are as long as the entry list, so if no position turns up twice, each order
        // holds every entry exactly once.
        std::vector<bool> seenInInsertion (count, false), seenInDisplay (count, false);

        for (size_t i = 0; i < count; ++i)
        {
            const auto id = s.entries[i].entryId;

            // Ids must lie below the counter, or a later insert could hand out one that is already
            // in use.
            if (id == 0 || id >= s.nextEntryId)
                return false;

            const auto own = s.index.find (id);

            if (own == s.index.end() || own->second != i)
                return false;

            const auto inserted = s.index.find (s.insertionOrder[i]);
            const auto shown = s.index.find (s.displayOrder[i]);

            if (inserted == s.index.end() || shown == s.index.end()
                || seenInInsertion[inserted->second] || seenInDisplay[shown->second])
                return false;

            seenInInsertion[inserted->second] = true;
            seenInDisplay[shown->second] = true;

            // The file list has to follow the display order row by row, since it is built from it.
            if (s.files.getReference ((int) i) != s.entries[shown->second].file)
                return false;
        }

        if (s.selectedEntryId != 0 && s.index.count (s.selectedEntryId) == 0)
            return false;

        // Current id and row must agree: either the row holds that id, or there is no current
        // entry and the row is -1.
        if (s.currentEntryId != 0)
            return s.currentIndex >= 0 && (size_t) s.currentIndex < count
                && s.displayOrder[(size_t) s.currentIndex] == s.currentEntryId;

        return s.currentIndex == -1;
    }
}
