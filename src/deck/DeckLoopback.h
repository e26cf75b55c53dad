#pragma once

#include "deck/DeckPlayState.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MainComponent;

/** Switching the deck's meters between its own playback and the system output (Loopback), the
    watchdog that restarts a capture that stopped or lost its output, the key's pulse, and the
    Loopback clock that TIME shows. Message thread only.
*/
class DeckLoopback
{
public:
    DeckLoopback (MainComponent& deck, DeckPlayState& state);

    /** Refusals (exclusive device, a capture that does not start, rates apart) show a box and
        leave the deck in file mode. */
    void setLoopbackEnabled (bool on);

    /** Tick step: every 30 ticks in Loopback, a capture that stopped or whose default output
        changed is switched off and on again, once the output has called back a few times since
        (a dead sound server takes both; the output watchdog then speaks for the two). */
    void runWatchdog();

    /** Tick step: the key's pulse and the glow on the meters, each repainted only on a visible change. */
    void runPulse();

    /** The Loopback key enabled, with its tooltip, unless the device takes the output for itself;
        only when that changes, unless forced. */
    void updateLoopbackKeyAvailability (bool force);

    /** Seconds since Loopback was switched on, from a monotonic clock (timer ticks can be skipped). */
    double getLoopbackSeconds() const;

    bool isLoopBadgeShown() const noexcept          { return loopBadgeShown; }
    float getLoopBadgeBrightness() const noexcept   { return loopBadgeBrightness; }
    int getWatchdogTicks() const noexcept           { return watchdogTicks; }

    static constexpr int watchdogPeriodTicks = 30;
    /** Callbacks of the output, after the capture was seen in trouble, that show the output alive. */
    static constexpr juce::uint32 restartProofCallbacks = 3;
    static constexpr const char* availableTooltip = "Loopback metering\nSystem default output";
    static constexpr const char* exclusiveTooltip = "Loopback unavailable\nSystem audio exclusive mode";

private:
    void switchOn();
    void switchOff();
    void restMeters();

    MainComponent& deck;
    DeckPlayState& state;
    int watchdogTicks = 0;
    juce::uint32 callbacksAtTrouble = 0;
    bool captureTroubleSeen = false;
    double pulsePhase = 0.0;
    double startedAtMs = 0.0;
    bool loopBadgeShown = false;
    float loopBadgeBrightness = 1.0f;   // full until the first pulse step

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeckLoopback)
};
