#pragma once

#include "playlist/MetadataSnapshot.h"
#include "playlist/PlaylistTypes.h"

#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

namespace lumbrix::playlist
{
    /** The playlist: entries, their own order and display order, sort, current and selected entry.

        Every change is opened with beginEdit, staged on a private copy of the state and committed; the commit
        swaps the copy in only when nothing it was staged against has changed. Only the thread that built the
        document may edit it, and only one edit is open at a time. Rows are display rows throughout.
    */
    class Document
    {
    public:
        /** Shared between the document, its tickets and staged changes, so that those held elsewhere see
            when the document is gone. Used on the owner thread only. */
        struct Gate
        {
            std::thread::id ownerThread;
            juce::uint64 editCounter = 0;
            bool alive = true;
            bool editOpen = false;
        };

        struct Entry
        {
            juce::uint64 entryId = 0;
            juce::File file;
            juce::String title;
            juce::String artist;
            juce::String album;
            int status = 0;         // snapshot status; 0 when none was supplied
            bool missing = false;   // not a file when it was staged
        };

        struct State
        {
            std::vector<Entry> entries;                 // storage order: appended, gaps closed, never reordered
            std::vector<juce::uint64> insertionOrder;   // the list's own order
            std::vector<juce::uint64> displayOrder;     // insertionOrder, sorted by sortSpec unless its key is original
            std::unordered_map<juce::uint64, size_t> index;
            juce::Array<juce::File> files;              // in display order
            juce::uint64 generation = 1;
            juce::uint64 revision = 0;
            SortSpec sortSpec;
            juce::uint64 nextEntryId = 1;
            juce::uint64 currentEntryId = 0;
            juce::uint64 selectedEntryId = 0;
            int currentIndex = -1;
        };

        /** One open edit. The holder ends it with releaseEditTicket, also on early return. */
        struct EditTicket
        {
            std::shared_ptr<Gate> gate;
            juce::uint64 editNumber = 0;
        };

        /** A change staged on a copy of the state; empty (no state) when the stage was refused. After a
            commit it holds the replaced state, which goes with it. */
        struct StagedChange
        {
            std::unique_ptr<State> state;
            std::shared_ptr<Gate> gate;
            juce::uint64 generation = 0;
            juce::uint64 revision = 0;
            juce::uint64 currentEntryId = 0;
            juce::uint64 selectedEntryId = 0;
            juce::uint64 editNumber = 0;

            bool isEmpty() const noexcept   { return state == nullptr; }
        };

        /** Fresh tags for one entry, named by the row token it was read for. */
        struct SortRow
        {
            juce::uint64 generation = 0;
            juce::uint64 revision = 0;
            juce::uint64 entryId = 0;
            juce::File file;
            juce::String title;
            juce::String artist;
            juce::String album;
            int status = 0;
        };

        static constexpr size_t maxEntries = 2147483647;

        Document();
        ~Document();

        //==============================================================================
        /** An empty ticket when called off the owner thread, while another edit is open, or once the edit
            counter is used up. */
        EditTicket beginEdit();

        bool isEditTicketActive (const EditTicket& ticket) const;

        /** Ends the edit when the ticket is the current one; always drops the ticket's hold on the gate. */
        void releaseEditTicket (EditTicket& ticket);

        //==============================================================================
        // Each returns an empty change when refused; none changes the document. snapshots is empty or holds
        // one snapshot per file, in order.
        StagedChange stageReplaceAll (const juce::Array<juce::File>& files, const EditTicket& ticket,
                                      const std::vector<MetadataSnapshot>& snapshots);
        StagedChange stageInsert (const juce::Array<juce::File>& files, bool skipPresent, const EditTicket& ticket,
                                  const std::vector<MetadataSnapshot>& snapshots);
        StagedChange stageRemove (int row, const EditTicket& ticket);
        StagedChange stageMove (int fromRow, int toRow, const EditTicket& ticket);
        StagedChange stageClear (const EditTicket& ticket);

        /** Sets the sort; sortRows is empty or holds fresh tags for every entry, all read from this version. */
        StagedChange stageSortOrApply (SortSpec sortSpec, const EditTicket& ticket, const std::vector<SortRow>& sortRows);

        /** Applies the change when the ticket is current and the document is still the version, current entry
            and selection it was staged against. */
        bool commit (StagedChange& change, const EditTicket& ticket);

        //==============================================================================
        const juce::Array<juce::File>& getFiles() const noexcept                 { return state->files; }
        const std::vector<juce::uint64>& getInsertionOrder() const noexcept      { return state->insertionOrder; }
        const std::vector<juce::uint64>& getDisplayOrder() const noexcept        { return state->displayOrder; }

        /** The entry at a display row, or nullptr when there is none. */
        const Entry* entryForRow (int row) const;

        int getCurrentIndex() const noexcept                     { return state->currentIndex; }
        juce::uint64 getCurrentEntryId() const noexcept          { return state->currentEntryId; }
        juce::uint64 getSelectedEntryId() const noexcept         { return state->selectedEntryId; }
        Stamp getStamp() const noexcept                          { return { state->generation, state->revision }; }
        SortSpec getSortSpec() const noexcept                    { return state->sortSpec; }

        /** The row of this version; entryId 0 when the row is out of range. */
        RowToken tokenForRow (int row) const;

        bool tokenMatchesRow (int row, const RowToken& token) const;

        /** Selects the token's entry (0 clears the selection) as its own edit; the revision stays. */
        bool selectByToken (const RowToken& token);

        /** Makes the token's entry the current one within an open edit; the revision stays. */
        bool setCurrentByToken (const RowToken& token, const EditTicket& ticket);

    private:
        enum class Operation
        {
            replaceAll,
            insert,
            remove,
            move,
            clear
        };

        struct StageArguments
        {
            Operation operation;
            const juce::Array<juce::File>* files = nullptr;
            const std::vector<MetadataSnapshot>* snapshots = nullptr;
            bool skipPresent = false;
            int fromRow = 0;
            int toRow = 0;
        };

        bool isOwnerThread() const;
        bool isTicketValid (const EditTicket& ticket) const;
        bool isRowInRange (int row) const noexcept;
        bool matchesVersion (const RowToken& token) const noexcept;
        StagedChange stage (const StageArguments& arguments, const EditTicket& ticket);
        StagedChange completeChange (std::unique_ptr<State> staged, const EditTicket& ticket,
                                     juce::uint64 currentEntryId, juce::uint64 selectedEntryId) const;

        static bool rebuildIndexAndDisplayOrder (State& s);
        static bool rebuildIndex (State& s);
        static bool rebuildFilesAndCurrentIndex (State& s);
        static bool checkInvariants (const State& s);

        std::shared_ptr<Gate> gate;
        std::unique_ptr<State> state;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Document)
    };
}
