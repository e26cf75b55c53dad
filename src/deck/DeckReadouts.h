#pragma once

#include "deck/DeckPlayState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class MainComponent;

/** The deck's texts: the device label and its tooltip, the M, S, I and TIME readouts, and the track
    title. The text rules are pure functions, so they can be checked as tables; the rest puts them on
    the controls, each only when it changed. Message thread only.
*/
class DeckReadouts
{
public:
    /** What the device label describes; no device when typeName and deviceName are empty. */
    struct DeviceFacts
    {
        bool hasDevice = false;
        juce::String typeName, deviceName;
        double sampleRate = 0.0;
        int bufferSize = 0;
        /** The loaded file's rate; 0 while nothing was loaded. */
        double fileSampleRate = 0.0;
    };

    explicit DeckReadouts (MainComponent& deck);

    /** "--.-" for -90 LUFS or less and for values that are not finite; else one decimal. */
    static juce::String formatLoudness (float value);

    /** A rate as the label writes it: no fixed number of decimals, so 48 kHz reads 48000. */
    static juce::String formatRate (double sampleRate);

    static juce::String makeDeviceLabelText (const DeviceFacts& facts);
    static juce::String makeDeviceTooltip (const DeviceFacts& facts);

    /** The name, or its start, "..." and its end, narrowed until measure says it fits the width;
        the whole name when nothing fits. */
    static juce::String ellipsiseTitle (const juce::String& name, float availableWidth,
                                        const std::function<float (const juce::String&)>& measure);

    DeviceFacts readDeviceFacts() const;

    void updateDeviceLabel();
    void updateLoudnessReadouts();
    void clearLoudnessReadouts();
    void updateTrackTitle();

    /** TIME shows this text (no notification) and the readout area is repainted when it changed. */
    void showTime (const juce::String& text);

private:
    MainComponent& deck;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeckReadouts)
};
