#pragma once

#include "meters/StereoLevelMeter.h"

#include <juce_core/juce_core.h>

/** What the loaded file is, as its reader reported it; rate 0 while nothing was loaded. */
struct LoadedFileInfo
{
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    int numChannels = 0;
    bool usesFloatingPointData = false;
};

/** The deck's play flags, shared by the transport, the tick and the Loopback switch.
    Message thread only.
*/
struct DeckPlayState
{
    /** Every meter keeps its picture while set (after a load, a pause, at start, after Loopback). */
    bool metersHeld = true;
    /** Written together with metersHeld: pause sets both, play and stop clear both. */
    bool playbackPaused = false;
    /** The end of the track was acted on once; cleared by a load, a rewind and Loopback. */
    bool advanceLatched = false;
    /** The M, S, I and TIME readouts show values (from the first play or Loopback on). */
    bool readoutsLive = false;
    bool seekDragging = false;

    juce::File currentFile;
    LoadedFileInfo file;

    StereoLevelMeter::TransportIcon transportIcon = StereoLevelMeter::TransportIcon::stop;
    /** 0: none; else a transport icon shown for the countdown's seconds. */
    int trackIndicatorIcon = 0;
    double trackIndicatorCountdown = 0.0;
};
