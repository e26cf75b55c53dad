/*
 * Moves the deck between playing files and metering the system output. A switch request first
 * passes the exclusive-mode, capture and sample-rate checks; switchOn or switchOff then changes
 * the router's mode together with the panel keys, the flags in the shared DeckPlayState, the
 * metering settings and the meters. Two steps run beside this on the deck's tick. The watchdog
 * restarts Loopback through the same switch, and the pulse brings the key, the glows and the badge
 * in line with the mode the deck reports.
 */
#include "deck/DeckLoopback.h"

#include "audio/AudioFormatting.h"
#include "deck/MainComponent.h"

#include <cmath>

namespace
{
    constexpr int startWaitMilliseconds = 1000;
    constexpr double pulseStep = 1.0 / 108.0;   // one cycle in 1.8 s at 60 Hz
}

DeckLoopback::DeckLoopback (MainComponent& d, DeckPlayState& s) : deck (d), state (s) {}

// The checks come before switchOn, so a refused request has not yet touched the transport, the
// router or the panel keys. The key is set without notification, so showing the outcome does not
// call its listeners.
void DeckLoopback::setLoopbackEnabled (bool on)
{
    auto& key = deck.getControls().loopbackButton;
    auto& notifier = deck.getNotifier();

    // Only switching on is refused: with on false, Loopback can still be left on an exclusive
    // device. updateLoopbackKeyAvailability enables the key again once the device is no longer
    // exclusive.
    if (on && deck.isExclusiveModeDevice())
    {
        key.setToggleState (false, juce::dontSendNotification);
        key.setEnabled (false);
        notifier.showMessage (DeckNotifier::Icon::info, "Loopback Metering",
                              "Loopback is unavailable while system audio exclusive mode is active.\n\n"
                              "Switch to a non-exclusive output mode to use Loopback metering.",
                              nullptr);
        return;
    }

    if (on == deck.isLoopbackActive())
    {
        key.setToggleState (on, juce::dontSendNotification);
        return;
    }

    if (on)
    {
        auto& capture = deck.getAudioChain().getCapture();

        if (! capture.startAndWait (startWaitMilliseconds))
        {
            key.setToggleState (false, juce::dontSendNotification);
            auto text = juce::String ("The current system default output could not be opened for Loopback metering.");
            const auto error = capture.getLastError();

            if (error.isNotEmpty())
                text << "\n\n" << error;

            notifier.showMessage (DeckNotifier::Icon::warning, "Loopback Metering", text, nullptr);
            return;
        }

        // A rate of 0 or less on either side counts as unknown, and the comparison below is
        // skipped. With 48000 Hz captured and 44100 Hz at the output both are known and differ, so
        // switchOn is not reached.
        const double captureRate = juce::jmax (0.0, capture.getSampleRate());
        const double deviceRate = deck.getAudioChain().getDeviceSampleRate();

        // The router never resamples the capture: the two rates must be the same.
        if (captureRate > 0.0 && deviceRate > 0.0 && ! ratesMatch (captureRate, deviceRate))
        {
            notifier.showMessage (DeckNotifier::Icon::warning, "Loopback Metering",
                                  "Loopback metering requires the LUMBRIX output sample rate to match the system "
                                  "default-output mix rate.\n\nCapture: " + juce::String (captureRate)
                                      + " Hz\nLUMBRIX output: " + juce::String (deviceRate) + " Hz",
                                  nullptr);
            return;
        }

        switchOn();
    }
    else
    {
        switchOff();
    }

    key.setToggleState (deck.isLoopbackActive(), juce::dontSendNotification);
    deck.updateDeviceLabel();
    deck.updatePlayPauseButton();
    deck.repaint();
}

// Used by both switches, so that readings from one source do not linger on the meters after the
// change to the other.
void DeckLoopback::restMeters()
{
    auto& c = deck.getControls();
    c.vuLeft.resetNeedle();
    c.vuRight.resetNeedle();
    c.levelMeter.reset();
    c.rta.reset();
    deck.getAnalyser().clearPeakHistory();
}

void DeckLoopback::switchOn()
{
    auto& audio = deck.getAudioChain();
    auto& c = deck.getControls();

    // The file is stopped before the router leaves it, and no pause or latched advance is carried
    // into Loopback.
    audio.getTransport().stop();
    state.playbackPaused = false;
    state.advanceLatched = false;

    audio.getRouter().setMode (LUMBRIXSourceRouter::loopback);

    // switchOff enables the same four keys, so the two lists must stay equal. Their toggle states
    // are kept for the return to file mode.
    for (auto* key : { &c.muteButton, &c.dimButton, &c.matchRateButton, &c.fixedZeroDbButton })
        key->setEnabled (false);

    if (c.vuLeft.isMuteBadgeShown() || c.vuLeft.isDimBadgeShown())
        c.vuLeft.setMuteDim (false, false);

    state.metersHeld = false;

    auto& metering = audio.getMetering();
    metering.setLoudnessChannelMode (2);
    // File mode takes this threshold from the clip source; switchOff puts that value back.
    metering.setFullScaleThreshold (1.0f);
    metering.setMeteringOff (false);
    audio.getClipSource().clearClips();
    metering.resetLevels();
    restMeters();

    state.readoutsLive = true;
    startedAtMs = juce::Time::getMillisecondCounterHiRes();
    deck.showTime ("00:00:00");

    // Measured, never heard.
    metering.setGain (0.0f);
}

// Returns routing, keys and threshold to file mode, but does not restart the transport that
// switchOn stopped.
void DeckLoopback::switchOff()
{
    auto& audio = deck.getAudioChain();
    auto& c = deck.getControls();

    audio.getRouter().setMode (LUMBRIXSourceRouter::filePlayback);

    for (auto* key : { &c.muteButton, &c.dimButton, &c.matchRateButton, &c.fixedZeroDbButton })
        key->setEnabled (true);

    state.metersHeld = true;
    state.playbackPaused = false;

    audio.getMetering().setFullScaleThreshold (audio.getClipSource().getClipThreshold());
    audio.getMetering().setMeteringOff (true);
    audio.getMetering().resetLevels();
    audio.getClipSource().clearClips();
    deck.clearLoudnessReadouts();
    startedAtMs = 0.0;
    restMeters();

    // Must follow the change of mode: the gain worked out here replaces the 0 that switchOn set.
    deck.updateOutputGain();
}

// A start time of 0 means the clock is not running. Started at 5000 ms and read at 12500 ms, it
// gives 7.5.
double DeckLoopback::getLoopbackSeconds() const
{
    if (! deck.isLoopbackActive() || startedAtMs <= 0.0)
        return 0.0;

    return juce::jmax (0.0, (juce::Time::getMillisecondCounterHiRes() - startedAtMs) / 1000.0);
}

void DeckLoopback::runWatchdog()
{
    if (! deck.isLoopbackActive())
    {
        watchdogTicks = 0;
        captureTroubleSeen = false;
        return;
    }

    const auto& capture = deck.getAudioChain().getCapture();
    const auto callbacks = deck.getAudioChain().getCallbackCount();
    // Trouble is looked for on every tick, though acted on only at every 30th. If it is first seen
    // at callback 500 and the count is 520 at the check, 20 callbacks have passed and the restart
    // goes ahead; at 501 it waits for the next check, with 500 still as the mark.
    const bool wantsRestart = ! capture.isCapturing() || capture.hasDefaultDeviceChanged();

    // The output's callbacks are counted from the tick the trouble was first seen.
    if (! wantsRestart)
        captureTroubleSeen = false;
    else if (! captureTroubleSeen)
    {
        captureTroubleSeen = true;
        callbacksAtTrouble = callbacks;
    }

    if (++watchdogTicks < watchdogPeriodTicks)
        return;

    watchdogTicks = 0;

    // A capture and an output that stop together are the sound server gone: the output watchdog
    // closes the device and says so once, and a restart would only knock at a dead server. The
    // capture is restarted only while the output still calls back.
    if (wantsRestart && callbacks - callbacksAtTrouble >= restartProofCallbacks)
    {
        // Switching off first is needed, because a request for the mode already in force returns
        // early. The restart also clears the meters and sets the Loopback clock back to zero.
        setLoopbackEnabled (false);
        setLoopbackEnabled (true);
    }
}

void DeckLoopback::runPulse()
{
    const bool on = deck.isLoopbackActive();
    float d = 0.0f;

    if (on)
    {
        pulsePhase = std::fmod (pulsePhase + pulseStep, 1.0);
        // The sine is brought to 0..1 and then to 0.35..1, so the glow dims but does not go out
        // while Loopback is on. Phase 0.25 gives 1.0 and phase 0.75 gives 0.35.
        d = (float) ((std::sin (juce::MathConstants<double>::twoPi * pulsePhase) * 0.5 + 0.5) * 0.65 + 0.35);
    }
    else
    {
        pulsePhase = 0.0;
    }

    auto& c = deck.getControls();
    c.loopbackButton.setToggleState (on, juce::dontSendNotification);

    // Each of these repaints only when its flag changes or its glow moves by 0.01.
    const float glow = juce::jlimit (0.0f, 1.0f, d);
    c.vuLeft.setLoopbackGlow (on, glow);
    c.levelMeter.setLoopbackGlow (on, glow);
    c.rta.setLoopbackGlow (on, glow);
    c.fft.setLoopbackGlow (on, glow);

    // Compared with the previous tick, not with the last repaint. The steepest step is about
    // 0.019, so the badge repaints on the slopes of the pulse and rests near its crests.
    const bool badgeChanged = on != loopBadgeShown || std::abs (d - loopBadgeBrightness) >= 0.01f;
    loopBadgeShown = on;
    loopBadgeBrightness = d;

    if (badgeChanged)
        deck.repaintLoopBadge();
}

void DeckLoopback::updateLoopbackKeyAvailability (bool force)
{
    auto& key = deck.getControls().loopbackButton;
    const bool available = ! deck.isExclusiveModeDevice();

    // Force is for the case where the key's enabled state is already right but its tooltip has yet
    // to be set.
    if (! force && key.isEnabled() == available)
        return;

    key.setEnabled (available);
    key.setTooltip (available ? availableTooltip : exclusiveTooltip);
}
