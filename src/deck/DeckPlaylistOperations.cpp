/*
 * Changes the deck's playlist and where it plays from. A user's edit opens an EditScope, reads
 * tags where it needs them, stages a change on the Document and commits it, then starts another
 * row, unloads the file or refreshes the panel. Choosers answer later, so each request carries a
 * number and the playlist's stamp, and a result that no longer matches them is dropped. Reading
 * tags, stopping and playing may outlive the deck, which is why a SafePointer is looked at again
 * after such calls. The seek, volume and VU CAL steps at the end work on the transport and the
 * knobs without an edit.
 */
#include "deck/DeckPlaylistOperations.h"

#include "deck/AudioFileCollector.h"
#include "deck/MainComponent.h"
#include "playlist/MetadataReading.h"

#include <limits>

using lumbrix::playlist::Document;

namespace
{
    constexpr int fileChooserFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                                     | juce::FileBrowserComponent::canSelectMultipleItems;
    constexpr int folderChooserFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;

    /** One edit of the deck's playlist, released when the scope ends, whatever path it ends by.
        It holds the deck by SafePointer, so a deck gone in between is not touched. */
    class EditScope
    {
    public:
        // The ticket comes from the playlist's beginEdit() and has to accompany every stage and
        // commit of this edit. One that was not granted shows as isValid() being false, so callers
        // test that before they do anything else.
        explicit EditScope (MainComponent& d) : deck (&d), ticket (d.getPlaylist().beginEdit()) {}

        ~EditScope()
        {
            if (auto* d = deck.getComponent())
                d->getPlaylist().releaseEditTicket (ticket);
        }

        // Asks the playlist each time instead of remembering the first answer, and checks the deck
        // first because the ticket means nothing without its playlist.
        bool isValid() const     { return deck != nullptr && deck->getPlaylist().isEditTicketActive (ticket); }
        bool deckExists() const  { return deck != nullptr; }
        const Document::EditTicket& get() const noexcept   { return ticket; }

    private:
        juce::Component::SafePointer<MainComponent> deck;
        Document::EditTicket ticket;

        JUCE_DECLARE_NON_COPYABLE (EditScope)
    };

    // Keeps the order of the files. The snapshots are read from this filtered array and staged
    // with it, so both must come from the same call to stay in step.
    juce::Array<juce::File> supportedOnly (const juce::Array<juce::File>& files)
    {
        juce::Array<juce::File> kept;
        kept.ensureStorageAllocated (files.size());

        for (const auto& file : files)
            if (AudioFileCollector::isSupportedAudioFile (file))
                kept.add (file);

        return kept;
    }
}

DeckPlaylistOperations::DeckPlaylistOperations (MainComponent& d) : deck (d) {}

//==============================================================================
DeckPlaylistOperations::AsyncRequest DeckPlaylistOperations::beginAsyncRequest()
{
    // Closing at the counter's maximum keeps numbers unique: one more increment would wrap to 0
    // and later requests could repeat a number that an old chooser still holds.
    if (! deck.isAlive() || asyncRequestsClosed || openRequestCounter == std::numeric_limits<juce::uint64>::max())
    {
        asyncRequestsClosed = true;
        return {};
    }

    AsyncRequest request;
    request.stamp = deck.getPlaylist().getStamp();
    // Taking a new number also outdates every earlier request. With request 4 waiting and 5 begun,
    // openRequestCounter is 5, so the result of 4 is dropped when it arrives.
    request.number = ++openRequestCounter;
    request.deck = &deck;
    request.valid = true;
    return request;
}

bool DeckPlaylistOperations::isAsyncRequestCurrent (const AsyncRequest& request) const
{
    // The request's deck is compared first: a default request, or one whose deck has gone, holds a
    // null pointer and fails here. The stamp catches a list that was edited while the chooser was
    // open.
    return request.valid && request.deck == &deck && deck.isAlive() && ! asyncRequestsClosed
           && request.number == openRequestCounter && request.stamp == deck.getPlaylist().getStamp();
}

void DeckPlaylistOperations::launch (DeckChoosers::Slot slot, const juce::String& title, const juce::String& patterns, int flags)
{
    const auto request = beginAsyncRequest();

    if (! request.valid)
        return;

    // The lambda captures the request by value and not this object, so it can be called after the
    // deck has gone; the SafePointer inside the request then gives null and nothing happens.
    deck.launchChooser (slot, title, juce::File(), patterns, flags, [request, slot] (const juce::Array<juce::File>& results)
    {
        if (auto* d = request.deck.getComponent())
            d->getPlaylistOperations().applyChooserResult (slot, request, results);
    });
}

void DeckPlaylistOperations::openFileChooser()
{
    launch (DeckChoosers::Slot::open, "Choose audio file(s)", AudioFileCollector::chooserPatterns, fileChooserFlags);
}

void DeckPlaylistOperations::chooseFilesToAdd()
{
    launch (DeckChoosers::Slot::addFiles, "Add audio file(s) to Playlist", AudioFileCollector::chooserPatterns, fileChooserFlags);
}

void DeckPlaylistOperations::chooseFolderToAdd()
{
    launch (DeckChoosers::Slot::addFolder, "Add audio folder", {}, folderChooserFlags);
}

void DeckPlaylistOperations::applyChooserResult (DeckChoosers::Slot slot, const AsyncRequest& request,
                                                 const juce::Array<juce::File>& results)
{
    // Checked before the scan so that an outdated result costs no disk access, and again after it.
    if (! isAsyncRequestCurrent (request))
        return;

    AudioFileCollector collector;

    if (slot == DeckChoosers::Slot::addFolder)
    {
        // A cancelled folder chooser gives no results and ends here. A cancelled file chooser
        // passes through the loop below with nothing and ends at the collector.isEmpty() test.
        if (results.isEmpty() || ! results.getFirst().isDirectory())
            return;

        collector.collect (results.getFirst());
    }
    else
    {
        for (const auto& file : results)
            collector.collect (file);
    }

    // The scan may have taken long: the list may have changed, or another chooser come, meanwhile.
    if (collector.isEmpty() || ! isAsyncRequestCurrent (request))
        return;

    // Only the open chooser replaces the list and starts to play. Both add choosers extend it,
    // with skipPresent set.
    if (slot == DeckChoosers::Slot::open)
        replacePlaylist (collector.getFiles(), true);
    else
        insertFilesIntoPlaylist (collector.getFiles(), true);
}

//==============================================================================
std::vector<lumbrix::playlist::MetadataSnapshot> DeckPlaylistOperations::readSnapshots (const juce::Array<juce::File>& files)
{
    // Held for the call, so the cache outlives the reads even if the deck lets it go.
    const auto cache = deck.getMetadataCache();
    auto& formats = deck.getAudioChain().getFormatManager();

    // The reader captures the format manager by reference, which holds because it is only meant to
    // be used during this call. Results are matched to files by index by the callers, so the order
    // of the array passed in matters.
    return cache->snapshotsFor (files, [&formats] (const juce::File& file)
    {
        return lumbrix::playlist::readMetadataSnapshot (formats, file);
    });
}

void DeckPlaylistOperations::notifyPlaylistChanged()
{
    deck.refreshPlaylistPanel();
}

void DeckPlaylistOperations::unloadAndNotify()
{
    // The file is unloaded before the panel is refreshed, so the panel is rebuilt from the state
    // without it.
    deck.unloadFile();
    notifyPlaylistChanged();
    deck.repaint();
}

void DeckPlaylistOperations::replacePlaylist (const juce::Array<juce::File>& files, bool startPlaying)
{
    juce::Component::SafePointer<MainComponent> safeDeck (&deck);
    EditScope edit (deck);

    if (! edit.isValid())
        return;

    // Filtering and tag reading come before the change is staged, so the list stays as it was
    // while files are read. The deck is looked up again afterwards, before its playlist is
    // touched.
    const auto kept = supportedOnly (files);
    const auto snapshots = readSnapshots (kept);

    if (safeDeck == nullptr)
        return;

    auto& playlist = deck.getPlaylist();
    // Staging alone does not put the new list in place; a commit that is refused returns with the
    // old list, and whatever was playing goes on.
    auto change = playlist.stageReplaceAll (kept, edit.get(), snapshots);

    if (! playlist.commit (change, edit.get()))
        return;

    // The latch may still be set from the end of the previous track. Left set, it would mark the
    // end of the new track as already acted on.
    deck.getPlayState().advanceLatched = false;

    // The old file is not listed any more: when nothing new plays, nothing stays loaded.
    if (playlist.getFiles().isEmpty() || ! deck.playFromIndex (0, startPlaying, edit.get()))
        if (safeDeck != nullptr)
            unloadAndNotify();
}

void DeckPlaylistOperations::insertFilesIntoPlaylist (const juce::Array<juce::File>& files, bool skipPresent)
{
    auto& playlist = deck.getPlaylist();

    // An empty list is handed on before an EditScope is opened here, so the one in replacePlaylist
    // is the only edit. That path loads the first playable file without starting it, whereas an
    // insert into a filled list leaves playback alone.
    if (playlist.getFiles().isEmpty())
    {
        replacePlaylist (files, false);
        return;
    }

    juce::Component::SafePointer<MainComponent> safeDeck (&deck);
    EditScope edit (deck);

    if (! edit.isValid())
        return;

    const auto kept = supportedOnly (files);
    const auto snapshots = readSnapshots (kept);

    if (safeDeck == nullptr)
        return;

    auto change = playlist.stageInsert (kept, skipPresent, edit.get(), snapshots);

    if (playlist.commit (change, edit.get()))
        notifyPlaylistChanged();
}

void DeckPlaylistOperations::removePlaylistRow (int row)
{
    juce::Component::SafePointer<MainComponent> safeDeck (&deck);
    EditScope edit (deck);
    auto& playlist = deck.getPlaylist();

    if (! edit.isValid() || row < 0 || row >= playlist.getFiles().size())
        return;

    // Both are read before the commit: afterwards the current index may have moved, and row could
    // no longer be compared with it.
    const int current = playlist.getCurrentIndex();
    const bool wasPlaying = deck.getAudioChain().getTransport().isPlaying();
    auto change = playlist.stageRemove (row, edit.get());

    if (! playlist.commit (change, edit.get()))
        return;

    // Removing a row that is not the current one leaves the loaded file and the transport as they
    // are.
    if (row != current)
    {
        notifyPlaylistChanged();
        return;
    }

    const int remaining = playlist.getFiles().size();

    // The row that moved up into the gap plays next, or the new last row when the last was
    // removed. Removing row 4 of 5 leaves 4 rows and min(4, 3) gives 3; removing row 1 gives row 1
    // again. A deck that was not playing only loads it.
    if (remaining > 0 && deck.playFromIndex (juce::jmin (row, remaining - 1), wasPlaying, edit.get()))
        return;

    if (safeDeck == nullptr)
        return;

    deck.stopPlayback();
    unloadAndNotify();
}

void DeckPlaylistOperations::clearPlaylist()
{
    juce::Component::SafePointer<MainComponent> safeDeck (&deck);
    EditScope edit (deck);
    auto& playlist = deck.getPlaylist();

    if (! edit.isValid() || playlist.getFiles().isEmpty())
        return;

    // Staged before the stop, so a clear that comes to nothing does not interrupt playback.
    auto change = playlist.stageClear (edit.get());

    if (change.isEmpty())
        return;

    deck.stopPlayback();

    // Stopping may end the deck's life, so the pointer is tested before the commit. The file is
    // unloaded only once the list has really been cleared.
    if (safeDeck != nullptr && playlist.commit (change, edit.get()))
        unloadAndNotify();
}

void DeckPlaylistOperations::movePlaylistRow (int fromRow, int toRow)
{
    EditScope edit (deck);

    if (! edit.isValid())
        return;

    auto& playlist = deck.getPlaylist();
    // The rows are passed on unchecked; the stage and the commit decide whether the move counts,
    // and the panel is refreshed only if it does.
    auto change = playlist.stageMove (fromRow, toRow, edit.get());

    if (playlist.commit (change, edit.get()))
        notifyPlaylistChanged();
}

void DeckPlaylistOperations::setPlaylistSortSpec (lumbrix::playlist::SortSpec spec)
{
    juce::Component::SafePointer<MainComponent> safeDeck (&deck);
    EditScope edit (deck);

    if (! edit.isValid())
        return;

    auto& playlist = deck.getPlaylist();
    std::vector<Document::SortRow> rows;

    // Going back to the original order needs no tags, so rows stays empty and no file is read.
    if (spec.key != lumbrix::playlist::SortKey::original)
    {
        const auto& files = playlist.getFiles();
        rows.reserve ((size_t) files.size());

        for (int i = 0; i < files.size(); ++i)
        {
            // The token ties the sort row to the entry as it was before the tags were read, so the
            // stage can tell which entry and which state of the list the row describes.
            const auto token = playlist.tokenForRow (i);
            Document::SortRow sortRow;
            sortRow.generation = token.generation;
            sortRow.revision = token.revision;
            sortRow.entryId = token.entryId;
            sortRow.file = files.getReference (i);
            rows.push_back (std::move (sortRow));
        }

        // Choosing the sort again reads every file's tags afresh (through the cache's stamps).
        const auto snapshots = readSnapshots (files);

        // Snapshots are paired with rows by index alone, so a count that differs would index past
        // the end or give a file another's tags.
        if (safeDeck == nullptr || snapshots.size() != rows.size())
            return;

        for (size_t i = 0; i < rows.size(); ++i)
        {
            rows[i].title = snapshots[i].title;
            rows[i].artist = snapshots[i].artist;
            rows[i].album = snapshots[i].album;
            rows[i].status = snapshots[i].status;
        }
    }

    auto change = playlist.stageSortOrApply (spec, edit.get(), rows);

    if (playlist.commit (change, edit.get()))
        notifyPlaylistChanged();
}

bool DeckPlaylistOperations::playPlaylistIndex (int row, bool startPlaying)
{
    EditScope edit (deck);
    // Gives false both for an edit that was refused and for a walk that found nothing to play.
    return edit.isValid() && deck.playFromIndex (row, startPlaying, edit.get());
}

void DeckPlaylistOperations::previousTrack()
{
    auto& playlist = deck.getPlaylist();
    const int current = playlist.getCurrentIndex();

    // Row 0 and no current row (below 0) both stay where they are. The new track plays only if the
    // old one was playing, so stepping through a stopped deck stays silent.
    if (current > 0 && ! playlist.getFiles().isEmpty())
        playPlaylistIndex (current - 1, deck.getAudioChain().getTransport().isPlaying());

    // The key is answered at either end too, so a press on the first row is seen to have landed.
    deck.showTrackIndicator (StereoLevelMeter::TransportIcon::previous, trackIndicatorSeconds);
}

void DeckPlaylistOperations::nextTrack()
{
    auto& playlist = deck.getPlaylist();
    const int current = playlist.getCurrentIndex();

    // There is no wrap at the end: with 3 rows and row 2 current, 2 + 1 is not below 3 and nothing
    // is loaded.
    if (current >= 0 && current + 1 < playlist.getFiles().size())
        playPlaylistIndex (current + 1, deck.getAudioChain().getTransport().isPlaying());

    deck.showTrackIndicator (StereoLevelMeter::TransportIcon::next, trackIndicatorSeconds);
}

//==============================================================================
juce::Array<juce::File> DeckPlaylistOperations::collectPaths (const juce::StringArray& paths)
{
    AudioFileCollector collector;

    // Relative paths are skipped because juce::File expects an absolute one.
    for (const auto& path : paths)
        if (juce::File::isAbsolutePath (path))
            collector.collect (juce::File (path));

    return collector.getFiles();
}

bool DeckPlaylistOperations::isInterestedInPaths (const juce::StringArray& paths)
{
    for (const auto& path : paths)
    {
        if (! juce::File::isAbsolutePath (path))
            continue;

        const juce::File file (path);

        // A folder counts without being looked into, which keeps the answer quick during a drag. A
        // drop that was accepted can therefore still collect no files.
        if (file.isDirectory() || AudioFileCollector::isSupportedAudioFile (file))
            return true;
    }

    return false;
}

//==============================================================================
void DeckPlaylistOperations::seekBy (double seconds)
{
    auto& transport = deck.getAudioChain().getTransport();
    const auto length = transport.getLengthInSeconds();

    // Written as a negated comparison so that a length that is not a number is refused along with
    // zero; the division by length below depends on it.
    if (! deck.hasReaderSource() || ! (length > 0.0) || ! std::isfinite (seconds))
        return;

    // Clamped to the track: at 195 s of 200 s, a step of 10 s lands on 200 and the slider on 1.0;
    // at 3 s, a step of -10 s lands on 0.
    const auto position = juce::jlimit (0.0, length, transport.getCurrentPosition() + seconds);
    transport.setPosition (position);

    // The slider is left alone while the user drags it, or it would jump away from the mouse.
    // Otherwise it is set without notification, so that this move is not reported as a seek of its
    // own.
    if (! deck.getPlayState().seekDragging)
        deck.getControls().seekSlider.setValue (position / length, juce::dontSendNotification);
}

void DeckPlaylistOperations::nudgeVolume (double delta)
{
    auto& knob = deck.getControls().mainVolumeKnob;

    if (! knob.isEnabled() || ! std::isfinite (delta))
        return;

    // Notifies at once, so the knob's listeners apply the new volume before this returns, as they
    // do for a turn by hand. The range is 0 to 1: 0.95 plus 0.1 stops at 1.
    knob.setValue (juce::jlimit (0.0, 1.0, knob.getValue() + delta), juce::sendNotificationSync);
}

void DeckPlaylistOperations::stepVuCalibration (int direction)
{
    auto& knob = deck.getControls().vuCalKnob;
    const auto& levels = VUCalibrationKnob::kVuReferencePresets;
    const auto now = knob.getReferenceDb();

    // The knob may stand between two presets, so the step starts from the nearest one. The strict
    // comparison keeps the lower index when two are equally near. The list must hold at least one
    // preset.
    int nearest = 0;

    for (int i = 1; i < (int) levels.size(); ++i)
        if (std::abs (levels[(size_t) i] - now) < std::abs (levels[(size_t) nearest] - now))
            nearest = i;

    // Any direction that is not negative counts as up. From index 2, -1 leads to index 1 and 1 to
    // index 3; at either end the index stays and that preset is set again.
    const int next = juce::jlimit (0, (int) levels.size() - 1, nearest + (direction < 0 ? -1 : 1));
    knob.setReferenceDb (levels[(size_t) next], true);
}
