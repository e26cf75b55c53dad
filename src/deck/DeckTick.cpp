/*
 * Runs the deck's periodic work in a fixed order: first the steps that can change what is loaded
 * or playing, then the texts and buttons that show it, then the meters. It holds nothing but the
 * reference to the deck, so every value is read afresh from the play state, the transport and the
 * metering source. DeckTransport sets metersHeld when it pauses or releases a source, and run()
 * then returns before the meters. Countdown and needle steps use the nominal tickSeconds, not
 * measured time.
 */
#include "deck/DeckTick.h"

#include "audio/AudioFormatting.h"
#include "deck/MainComponent.h"

DeckTick::DeckTick (MainComponent& d) : deck (d) {}

void DeckTick::run()
{
    auto& state = deck.getPlayState();
    auto& transport = deck.getTransportControl();
    auto& loopback = deck.getLoopback();
    auto& c = deck.getControls();
    auto& audioTransport = deck.getAudioChain().getTransport();

    // An output that stopped calling back is closed first, so nothing below shows it as running.
    deck.getOutputWatchdog().run();
    transport.advanceToNextTrack();
    transport.watchLoadedFile();
    loopback.runWatchdog();

    if (state.trackIndicatorCountdown > 0.0)
    {
        // Clamped at 0, so the expiry below runs once and the outer test skips it from then on; a
        // 1 s indicator lasts about 60 ticks.
        state.trackIndicatorCountdown = juce::jmax (0.0, state.trackIndicatorCountdown - tickSeconds);

        if (state.trackIndicatorCountdown <= 0.0)
        {
            state.trackIndicatorIcon = 0;
            transport.updateMeterModeBadge();
        }
    }

    deck.syncFullscreenKey();
    loopback.updateLoopbackKeyAvailability (false);
    loopback.runPulse();

    const auto length = audioTransport.getLengthInSeconds();

    // The slider takes the position as a fraction: 45 s of a 180 s track gives 0.25. Without the
    // length test an empty transport would divide by zero, and without the drag test the tick
    // would pull the thumb from the user's hand.
    if (! state.seekDragging && length > 0.0)
        c.seekSlider.setValue (audioTransport.getCurrentPosition() / length, juce::dontSendNotification);

    updateTrackInformation();

    const bool loopbackOn = deck.isLoopbackActive();

    // Loopback's own clock wins over the file position. While neither runs, TIME keeps its last
    // text.
    if (state.readoutsLive && (loopbackOn || audioTransport.isPlaying()))
        deck.showTime (formatHMS (loopbackOn ? loopback.getLoopbackSeconds() : audioTransport.getCurrentPosition()));

    deck.updateDeviceLabel();
    transport.updatePlayPauseButton();
    transport.updateMeterModeBadge();

    // Held meters keep their picture.
    if (state.metersHeld)
        return;

    updateVuMeters (true);
    updateLevelMeter();
    deck.repaintLufsBars();
    deck.getAnalyser().pumpAnalysis (deck.getViewMode() == ViewMode::proView);
    deck.updateLoudnessReadouts();
}

void DeckTick::updateTrackInformation()
{
    const auto& state = deck.getPlayState();
    auto& meter = deck.getControls().levelMeter;

    // Loopback hides the file's details even while a file stays loaded.
    if (! deck.isLoopbackActive() && deck.hasReaderSource() && state.currentFile != juce::File())
    {
        auto& t = deck.getAudioChain().getTransport();
        meter.setSourceInfo (state.currentFile.getFileNameWithoutExtension(),
                             state.currentFile.getFileExtension().trimCharactersAtStart (".").toUpperCase(),
                             state.file.sampleRate, state.file.bitsPerSample, state.file.numChannels,
                             formatHMS (t.getCurrentPosition()), formatHMS (t.getLengthInSeconds()));
        meter.setVolume ((float) deck.getControls().mainVolumeKnob.getValue());
    }
    else
    {
        meter.clearSourceInfo();   // repaints only when it held something
    }
}

// The targets are set before the needles advance, so this step already moves towards the newest
// levels.
void DeckTick::updateVuMeters (bool repaintNow)
{
    auto& c = deck.getControls();
    auto& metering = deck.getAudioChain().getMetering();

    c.vuLeft.setTargetDb (metering.getVuDb (0));
    c.vuRight.setTargetDb (metering.getVuDb (1));
    // Each setter repaints only on a change.
    c.vuLeft.setClipLatched (deck.isSourceClipShown (0));
    c.vuRight.setClipLatched (deck.isSourceClipShown (1));
    c.vuLeft.advanceNeedle (tickSeconds, repaintNow);
    c.vuRight.advanceNeedle (tickSeconds, repaintNow);
}

void DeckTick::updateLevelMeter()
{
    auto& meter = deck.getControls().levelMeter;
    auto& metering = deck.getAudioChain().getMetering();

    // The meter clamps to -60..0 and smooths (35 ms up, 450 ms down) itself.
    meter.setLevels (metering.getPeakDb (0), metering.getPeakDb (1), metering.isAtFullScale (0), metering.isAtFullScale (1));
    meter.setClipLeds (deck.isSourceClipShown (0), deck.isSourceClipShown (1));
    meter.advanceLevels (tickSeconds, true);
}
