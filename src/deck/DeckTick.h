#pragma once

#include <juce_core/juce_core.h>

class MainComponent;

/** The deck's 60 Hz tick: the output watchdog, the advance at a track's end, the Loopback watchdog
    and pulse, the track indicator, the seek slider, the track information, TIME and the device
    label, and, unless the meters are held, the needles, the level meter, the spectrum views and
    the loudness readouts. Every repaint in it is guarded, so an idle deck repaints almost nothing.
    Message thread only.
*/
class DeckTick
{
public:
    explicit DeckTick (MainComponent& deck);

    void run();

    /** Both VU targets from the metering source, the clip lamps, one needle step. */
    void updateVuMeters (bool repaintNow);

    static constexpr double tickSeconds = 1.0 / 60.0;

private:
    void updateTrackInformation();
    void updateLevelMeter();

    MainComponent& deck;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeckTick)
};
