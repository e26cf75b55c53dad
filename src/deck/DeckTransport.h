#pragma once

#include "deck/DeckPlayState.h"
#include "playlist/Document.h"

#include <juce_gui_basics/juce_gui_basics.h>

class GuardedReaderSource;
class MainComponent;

/** Loading a file into the deck's chain, the walk along the play order to the first file that
    plays, the transport (play, pause, stop, the advance at a track's end), MATCH RATE and the
    FIXED 0 dB confirmation, and the looks that follow them (the Play / Pause key, the level
    meter's badge). Message thread only; the audio thread sees only the chain's sources.
*/
class DeckTransport
{
public:
    DeckTransport (MainComponent& deck, DeckPlayState& state);
    ~DeckTransport();

    /** True when a reader was made; a file no format reads says "Unsupported file" only when the
        playlist holds at most one entry. */
    bool loadFile (const juce::File& file, bool startPlaying);

    /** Loads the first playable entry of the play order from start on, inside the caller's edit. */
    bool playFromIndex (int start, bool startPlaying, const lumbrix::playlist::Document::EditTicket& ticket);

    /** Stops and takes the file out of the chain: the deck is as after start, nothing loaded. */
    void unloadFile();

    void play();
    void pause();
    void togglePlayPause();
    void stopPlayback();

    /** stopPlayback for a deck whose output is gone. JUCE's transport waits up to a second in its
        stop() for the block that acknowledges it, which no device will ask for now; the source is
        selected again instead, which stops it at once. Nothing to do with no file loaded. */
    void stopWithoutOutput();

    /** The tick's end-of-track check: the next entry once, never while paused. */
    void advanceToNextTrack();

    /** The tick's check that the loaded file is still whole: a file cut short while it plays ends
        where the playback is, instead of playing silence up to its old length. */
    void watchLoadedFile();

    void updatePlayPauseButton();
    void updateMeterModeBadge();
    void showTrackIndicator (StereoLevelMeter::TransportIcon icon, double seconds);

    /** With MATCH RATE on, the device takes the rate it offers that matches the file's. */
    void matchOutputSampleRate();

    /** The FIXED 0 dB key was clicked: off at once, on only after the confirmation. */
    void onFixedZeroDbClicked();

    bool hasReaderSource() const noexcept;

    static constexpr int fileWatchTicks = 30;

private:
    /** Meter readings, loudness, analysis and their pictures back to nothing. */
    void clearMeasurements (bool resetNeedles);

    /** The source out of the chain and the meters held at stop, with nothing playing. */
    void releaseSource();

    MainComponent& deck;
    DeckPlayState& state;
    GuardedReaderSource* guardedSource = nullptr;
    juce::int64 loadedFileSize = 0;
    int fileWatchCount = 0;
    bool playButtonLookSet = false;
    bool playButtonShowsPlaying = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeckTransport)
};
