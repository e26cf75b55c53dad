#pragma once

#include "deck/DeckChoosers.h"
#include "playlist/Document.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MainComponent;

/** What changes the list the deck plays from: the three choosers, replacing and extending the list,
    removing, clearing, moving, sorting, previous and next, and the keyboard's seek, volume and VU CAL
    steps. Every change runs inside one edit of the playlist, released on every path. Message thread only.
*/
class DeckPlaylistOperations
{
public:
    /** What a chooser's result is checked against when it comes back. */
    struct AsyncRequest
    {
        lumbrix::playlist::Stamp stamp;
        juce::uint64 number = 0;
        juce::Component::SafePointer<MainComponent> deck;
        bool valid = false;
    };

    explicit DeckPlaylistOperations (MainComponent& deck);

    void openFileChooser();
    void chooseFilesToAdd();
    void chooseFolderToAdd();

    /** Numbers a new chooser request; invalid (and requests closed for good) once the deck is going
        or the counter is used up. */
    AsyncRequest beginAsyncRequest();

    /** Alive, requests open, no later request, and the playlist unchanged since the request. */
    bool isAsyncRequestCurrent (const AsyncRequest& request) const;

    /** From now on every chooser result is dropped. */
    void closeAsyncRequests() noexcept                      { asyncRequestsClosed = true; }
    bool areAsyncRequestsClosed() const noexcept            { return asyncRequestsClosed; }
    juce::uint64 getRequestCounter() const noexcept         { return openRequestCounter; }

    /** What a chooser of this slot does with the files it returns, if its request is still current. */
    void applyChooserResult (DeckChoosers::Slot slot, const AsyncRequest& request, const juce::Array<juce::File>& results);

    void replacePlaylist (const juce::Array<juce::File>& files, bool startPlaying);
    void insertFilesIntoPlaylist (const juce::Array<juce::File>& files, bool skipPresent);
    void removePlaylistRow (int row);
    void clearPlaylist();
    void movePlaylistRow (int fromRow, int toRow);
    void setPlaylistSortSpec (lumbrix::playlist::SortSpec spec);
    bool playPlaylistIndex (int row, bool startPlaying);
    void previousTrack();
    void nextTrack();
    void notifyPlaylistChanged();

    /** Collects the paths of a drop; the deck's own drop replaces the list and plays. */
    static juce::Array<juce::File> collectPaths (const juce::StringArray& paths);
    static bool isInterestedInPaths (const juce::StringArray& paths);

    void seekBy (double seconds);
    void nudgeVolume (double delta);
    void stepVuCalibration (int direction);

    /** Title, artist and album of each file, through the deck's tag cache and its format list. */
    std::vector<lumbrix::playlist::MetadataSnapshot> readSnapshots (const juce::Array<juce::File>& files);

    static constexpr double trackIndicatorSeconds = 0.5;

private:
    /** After a replace or a removal whose walk found nothing to play: nothing stays loaded. */
    void unloadAndNotify();
    void launch (DeckChoosers::Slot slot, const juce::String& title, const juce::String& patterns, int flags);

    MainComponent& deck;
    juce::uint64 openRequestCounter = 0;
    bool asyncRequestsClosed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeckPlaylistOperations)
};
