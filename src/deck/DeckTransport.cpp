/*
 * Loads one file at a time into the audio chain and moves the deck between playing, paused and
 * stopped, keeping the shared DeckPlayState, the metering and the play button in step. Audio runs
 * from the guarded reader source through the clip source to the transport; releaseSource() undoes
 * those links before loadFile() joins a new file on. playFromIndex() walks the playlist until
 * loadFile() accepts an entry, and advanceToNextTrack() uses the same walk when a track ends.
 * Playing a file and Loopback exclude each other, so play(), togglePlayPause() and stopPlayback()
 * switch an active Loopback off.
 */
#include "deck/DeckTransport.h"

#include "audio/AudioFormatting.h"
#include "audio/GuardedReaderSource.h"
#include "deck/MainComponent.h"

namespace
{
    constexpr double endTolerance = 0.002;   // play within 2 ms of the end rewinds first

    const char* const fixedZeroDbText =
        "FUNCTION\nFIXED 0 dB disables LUMBRIX's software volume control and sends playback at unity gain (0 dB). "
        "Use this mode when listening level is controlled by your DAC, audio interface, monitor controller, "
        "amplifier, or powered speakers.\n\nWARNING\nOutput may become much louder than the current LUMBRIX "
        "volume setting.\nLower the hardware listening level BEFORE enabling this mode.";
}

DeckTransport::DeckTransport (MainComponent& d, DeckPlayState& s) : deck (d), state (s) {}

DeckTransport::~DeckTransport() = default;

// True from the moment loadFile() has a decoded source until releaseSource() drops it, whether or
// not the transport is playing.
bool DeckTransport::hasReaderSource() const noexcept
{
    return guardedSource != nullptr;
}

// Wipes what was measured on earlier audio. With resetNeedles false, as when play() rewinds a
// finished track, the VU needles are left where they stand and move on from there.
void DeckTransport::clearMeasurements (bool resetNeedles)
{
    auto& audio = deck.getAudioChain();
    auto& c = deck.getControls();

    audio.getClipSource().clearClips();
    audio.getMetering().resetLevels();
    deck.clearLoudnessReadouts();

    if (resetNeedles)
    {
        c.vuLeft.resetNeedle();
        c.vuRight.resetNeedle();
    }

    c.levelMeter.reset();
    c.rta.reset();
    deck.getAnalyser().discardPendingFrames();
    deck.getAnalyser().clearPeakHistory();
}

void DeckTransport::releaseSource()
{
    // Out of the chain first: the clip source is re-pointed only while the transport has no source.
    auto& audio = deck.getAudioChain();
    auto& transport = audio.getTransport();
    transport.stop();
    transport.setSource (nullptr);
    audio.getClipSource().setInput (nullptr);
    // This is a plain pointer to the object the slot owns, so it is cleared before the slot
    // destroys that object; hasReaderSource() then answers false.
    guardedSource = nullptr;
    audio.getReaderSourceSlot().reset();

    // Held until play() or stopPlayback() releases them, so a file loaded without playing shows
    // resting meters.
    state.metersHeld = true;
    state.playbackPaused = false;
    // A latch left from the previous track's end would keep the next file from advancing when it
    // finishes.
    state.advanceLatched = false;
    audio.getMetering().setMeteringOff (true);
    clearMeasurements (true);

    state.transportIcon = StereoLevelMeter::TransportIcon::stop;
    state.trackIndicatorCountdown = 0.0;
    updateMeterModeBadge();
}

// Decoding is tried before anything is touched: a file without a reader returns false and leaves
// the previous one loaded, with its state intact. After that the order matters: describe the file,
// release the old source, link the new one, match the device rate, and only then give the chain to
// the transport.
bool DeckTransport::loadFile (const juce::File& file, bool startPlaying)
{
    auto& audio = deck.getAudioChain();
    auto* reader = audio.getFormatManager().createReaderFor (file);

    if (reader == nullptr)
    {
        // In a longer list the walk goes on to the next entry without a word.
        if (deck.getPlaylist().getFiles().size() <= 1)
            deck.getNotifier().showMessage (DeckNotifier::Icon::warning, "Unsupported file",
                                            "This audio file could not be decoded.", &deck);
        return false;
    }

    auto source = std::make_unique<GuardedReaderSource> (reader);

    state.currentFile = file;
    state.file = { reader->sampleRate, (int) reader->bitsPerSample, (int) reader->numChannels,
                   reader->usesFloatingPointData };
    // The size at load time is what watchLoadedFile() compares against later.
    loadedFileSize = file.getSize();
    fileWatchCount = 0;

    releaseSource();

    guardedSource = source.get();
    audio.getReaderSourceSlot() = std::move (source);
    // The title needs the new source in place (it shows only while one is loaded).
    deck.updateTrackTitle();

    auto& clip = audio.getClipSource();
    clip.setSourceFormat ((unsigned int) state.file.bitsPerSample, state.file.usesFloatingPointData);
    // The 0 dBFS segment lights where the clip lamp's full scale is, for this format.
    audio.getMetering().setFullScaleThreshold (clip.getClipThreshold());
    clip.setInput (guardedSource);
    audio.getMetering().setLoudnessChannelMode (state.file.numChannels);

    // Needs state.file filled in, and runs while the transport has no source, so a device restart
    // here meets an empty transport.
    matchOutputSampleRate();

    // No read-ahead thread: the transport decodes and resamples on the audio thread.
    auto& transport = audio.getTransport();
    // Zero samples of read-ahead and no thread; the file's rate lets the transport resample when
    // the device runs at another one, and 2 is the most channels it handles.
    transport.setSource (&clip, 0, nullptr, state.file.sampleRate, 2);
    transport.setGain (1.0f);
    transport.setPosition (0.0);

    deck.updateDeviceLabel();
    updatePlayPauseButton();

    if (startPlaying)
        play();

    return true;
}

// Tries the entries from start to the end of the list and stops at the first that loads, without
// wrapping round. With five entries, start 2 and entry 2 missing, it reports that one and goes on
// to 3 and 4. An inactive ticket or a start outside the list changes nothing.
bool DeckTransport::playFromIndex (int start, bool startPlaying, const lumbrix::playlist::Document::EditTicket& ticket)
{
    auto& playlist = deck.getPlaylist();
    // A copy, so the walk and the reference handed to loadFile() stay valid if the playlist
    // changes meanwhile.
    const auto files = playlist.getFiles();

    if (! playlist.isEditTicketActive (ticket) || start < 0 || start >= files.size())
        return false;

    juce::Component::SafePointer<MainComponent> safeDeck (&deck);

    for (int i = start; i < files.size(); ++i)
    {
        const auto& file = files.getReference (i);
        // Taken before loading, so that the row is marked afterwards by its token and not by an
        // index that may have shifted.
        const auto token = playlist.tokenForRow (i);

        if (! file.existsAsFile())
        {
            // Said once per walk, for the entry asked for; the ones after it are passed over.
            if (i == start)
                deck.getNotifier().showMessage (DeckNotifier::Icon::warning, "File not found",
                                                "This file could not be found. It may have been moved or deleted.", &deck);
            continue;
        }

        if (loadFile (file, startPlaying))
        {
            // The deck is tested first, as the playlist reference belongs to it. False here can
            // also mean that the file did load but its row could not be marked as current.
            if (safeDeck == nullptr || ! playlist.setCurrentByToken (token, ticket))
                return false;

            safeDeck->refreshPlaylistPanel();
            return true;
        }
    }

    return false;
}

void DeckTransport::unloadFile()
{
    state.currentFile = juce::File();
    state.file = {};
    releaseSource();
    deck.updateTrackTitle();
    deck.updateDeviceLabel();
    updatePlayPauseButton();
}

void DeckTransport::play()
{
    if (! hasReaderSource())
        return;

    if (deck.isLoopbackActive())
        deck.setLoopbackEnabled (false);

    // The gain is brought up to date before the transport starts, so the first samples already
    // play at the right level.
    deck.updateOutputGain();

    auto& audio = deck.getAudioChain();
    auto& transport = audio.getTransport();
    const auto length = transport.getLengthInSeconds();

    // For a 180 s track any position from 179.998 s on counts as the end. A zero length never
    // rewinds.
    if (length > 0.0 && transport.getCurrentPosition() >= length - endTolerance)
    {
        transport.setPosition (0.0);
        // The track is about to run again, so its end must be able to trigger the advance once
        // more.
        state.advanceLatched = false;
        clearMeasurements (false);
    }

    state.metersHeld = false;
    state.playbackPaused = false;
    audio.getMetering().setMeteringOff (false);

    // Happens on the first play only; this class never turns the readouts off again.
    if (! state.readoutsLive)
    {
        state.readoutsLive = true;
        deck.showTime (formatHMS (transport.getCurrentPosition()));
        deck.repaintReadoutGrid();   // the cells' still picture differs once they are live
    }

    transport.start();
    state.transportIcon = StereoLevelMeter::TransportIcon::play;
    state.trackIndicatorCountdown = 0.0;
    updateMeterModeBadge();
    updatePlayPauseButton();
}

void DeckTransport::pause()
{
    if (! hasReaderSource())
        return;

    auto& audio = deck.getAudioChain();
    audio.getTransport().stop();
    state.metersHeld = true;
    state.playbackPaused = true;
    audio.getMetering().setMeteringOff (true);
    state.transportIcon = StereoLevelMeter::TransportIcon::pause;
    state.trackIndicatorCountdown = 0.0;
    updateMeterModeBadge();
    updatePlayPauseButton();
}

// With Loopback on, a press only ends Loopback; it takes another press to start the file.
void DeckTransport::togglePlayPause()
{
    if (deck.isLoopbackActive())
    {
        deck.setLoopbackEnabled (false);
        return;
    }

    if (! hasReaderSource())
        return;

    if (deck.getAudioChain().getTransport().isPlaying())
        pause();
    else
        play();
}

// Also works with no file loaded. Unlike clearMeasurements(), it leaves the loudness readouts, the
// clip marks and the needles alone.
void DeckTransport::stopPlayback()
{
    if (deck.isLoopbackActive())
        deck.setLoopbackEnabled (false);

    auto& audio = deck.getAudioChain();
    auto& transport = audio.getTransport();
    transport.stop();
    transport.setPosition (0.0);

    // The meters stay live after a stop and fall with the silence the stopped chain delivers.
    state.metersHeld = false;
    state.playbackPaused = false;
    audio.getMetering().setMeteringOff (false);

    audio.getMetering().resetLevels();
    deck.getControls().rta.reset();
    deck.getAnalyser().discardPendingFrames();
    deck.getAnalyser().clearPeakHistory();

    state.transportIcon = StereoLevelMeter::TransportIcon::stop;
    state.trackIndicatorCountdown = 0.0;
    updateMeterModeBadge();
    updatePlayPauseButton();
}

void DeckTransport::stopWithoutOutput()
{
    if (! hasReaderSource())
        return;

    auto& audio = deck.getAudioChain();
    auto& transport = audio.getTransport();

    if (transport.isPlaying())
    {
        // stop() on a playing transport waits for the audio callback to confirm, which cannot
        // happen once the output is dead. Setting the same source again clears the playing flag
        // without that wait, and stopPlayback() then finds nothing to wait for.
        transport.setSource (&audio.getClipSource(), 0, nullptr, state.file.sampleRate, 2);
        jassert (! transport.isPlaying());
    }

    stopPlayback();
}

// Called on every tick, so the latch makes one track end count once. On the last of three entries,
// current is 2 and 2 + 1 < 3 fails: nothing loads, and the latch ends further attempts. A
// successful load clears it through releaseSource().
void DeckTransport::advanceToNextTrack()
{
    if (! hasReaderSource() || state.playbackPaused || state.advanceLatched
        || ! deck.getAudioChain().getTransport().hasStreamFinished())
        return;

    auto& playlist = deck.getPlaylist();
    auto ticket = playlist.beginEdit();

    if (playlist.isEditTicketActive (ticket))
    {
        // Set only under an active ticket; without one the latch stays clear and a later tick
        // tries again.
        state.advanceLatched = true;
        const int current = playlist.getCurrentIndex();

        if (current >= 0 && current + 1 < playlist.getFiles().size())
            playFromIndex (current + 1, true, ticket);
    }

    playlist.releaseEditTicket (ticket);
}

// Looks at the file on disk once per fileWatchTicks ticks of playback, to spare the file system a
// query on each tick. Pausing or an early end restarts the count.
void DeckTransport::watchLoadedFile()
{
    if (! hasReaderSource() || guardedSource->hasEndedEarly() || ! deck.getAudioChain().getTransport().isPlaying())
    {
        fileWatchCount = 0;
        return;
    }

    if (++fileWatchCount < fileWatchTicks)
        return;

    fileWatchCount = 0;

    // A deleted file goes on playing from the open handle; only a shorter file is cut short.
    if (state.currentFile.existsAsFile() && state.currentFile.getSize() < loadedFileSize)
        guardedSource->endAtCurrentPosition();
}

void DeckTransport::updatePlayPauseButton()
{
    const bool playing = deck.getAudioChain().getTransport().isPlaying();

    // Called on every tick, so an unchanged look returns at once. playButtonLookSet forces the
    // first call through, when there is no earlier look to compare with.
    if (playButtonLookSet && playButtonShowsPlaying == playing)
        return;

    playButtonLookSet = true;
    playButtonShowsPlaying = playing;

    auto& button = deck.getControls().playPauseButton;
    const int symbol = playing ? HardwareSymbolButton::pause : HardwareSymbolButton::play;
    const float scale = juce::jmin (2.0f, playing ? 1.2f : 1.08f);

    if (button.getSymbol() != symbol)
        button.setSymbol (symbol);

    if (std::abs (button.getSymbolScale() - scale) > 0.0001f)
        button.setSymbolScale (scale);

    button.setColour (juce::TextButton::buttonColourId, juce::Colour (playing ? 0xff76501du : 0xff1f4b36u));
}

void DeckTransport::updateMeterModeBadge()
{
    // A track indicator covers the transport's icon only while its countdown runs; icon 0 means
    // there is none. DeckTick calls this again at expiry, which brings the transport's icon back.
    const auto icon = state.trackIndicatorCountdown > 0.0 && state.trackIndicatorIcon != 0
                          ? (StereoLevelMeter::TransportIcon) state.trackIndicatorIcon
                          : state.transportIcon;

    auto& meter = deck.getControls().levelMeter;

    // The meter repaints its own badge area.
    if (meter.getTransportIcon() != icon)
        meter.setTransportIcon (icon);
}

void DeckTransport::showTrackIndicator (StereoLevelMeter::TransportIcon icon, double seconds)
{
    state.trackIndicatorIcon = (int) icon;
    // Zero or negative seconds show no indicator.
    state.trackIndicatorCountdown = juce::jmax (0.0, seconds);
    updateMeterModeBadge();
}

// Moves the device to the file's rate when MATCH RATE is on, the rate is known and a device is
// open. Otherwise, or when the change fails, loading carries on and the transport resamples.
void DeckTransport::matchOutputSampleRate()
{
    auto& devices = deck.getAudioChain().getDeviceManager();
    auto* device = devices.getCurrentAudioDevice();
    const double fileRate = state.file.sampleRate;

    if (! deck.getControls().matchRateButton.getToggleState() || fileRate <= 0.0 || device == nullptr)
        return;

    std::optional<double> offered;

    for (auto rate : device->getAvailableSampleRates())
    {
        if (ratesMatch (rate, fileRate))
        {
            offered = rate;
            break;
        }
    }

    // No matching rate: the transport resamples.
    if (! offered.has_value())
        return;

    auto setup = devices.getAudioDeviceSetup();

    // Already at that rate: applying the setup again could interrupt the output for nothing.
    if (ratesMatch (setup.sampleRate, fileRate))
        return;

    // The rate the device offers, not the file's own: 44100.3 Hz would ask for a rate it has not.
    setup.sampleRate = *offered;
    const auto error = devices.setAudioDeviceSetup (setup, true);

    if (error.isNotEmpty())
        deck.getNotifier().showMessage (DeckNotifier::Icon::warning, "Sample rate change failed", error, &deck);
}

// The key has already toggled when this runs. Switching off takes effect at once, while switching
// on is undone until the user confirms it.
void DeckTransport::onFixedZeroDbClicked()
{
    auto& key = deck.getControls().fixedZeroDbButton;

    if (! key.getToggleState())
    {
        deck.updateOutputGain();
        deck.saveSettings();
        deck.updateDeviceLabel();
        return;
    }

    // On only once confirmed.
    key.setToggleState (false, juce::dontSendNotification);
    // Computed with the key off again, so unity gain is not applied while the question is open.
    deck.updateOutputGain();
    deck.updateDeviceLabel();

    juce::Component::SafePointer<MainComponent> safeDeck (&deck);
    deck.getNotifier().showOkCancel (DeckNotifier::Icon::warning, "FIXED 0 dB (Unity Gain)", fixedZeroDbText,
                                     "ENABLE FIXED 0 dB", "CANCEL", &deck,
                                     [safeDeck] (bool enable)
                                     {
                                         // The answer may come after the deck has gone or begun to
                                         // shut down, hence both tests.
                                         if (safeDeck == nullptr || ! safeDeck->isAlive())
                                             return;

                                         // CANCEL takes this path too and simply leaves the key
                                         // off.
                                         safeDeck->getControls().fixedZeroDbButton.setToggleState (enable, juce::dontSendNotification);
                                         safeDeck->updateOutputGain();
                                         safeDeck->saveSettings();
                                         safeDeck->updateDeviceLabel();
                                     });
}
