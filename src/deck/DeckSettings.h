#pragma once

#include <juce_core/juce_core.h>

#include "controls/ChassisTheme.h"
#include "meters/SpectrumMode.h"

/** Every value the deck keeps in its settings file, each with the value it takes when the file lacks it
    (or holds something unusable). Members are in the order the file's keys are written. */
struct DeckSettings
{
    /** "matchSourceRate": the MATCH RATE toggle. */
    bool matchSourceRate = true;

    /** "volume": the main volume knob, always finite and within 0..1 after a load. */
    float volume = 0.8f;

    /** "vuReferenceDbfs": written from the VU CAL knob. A load never takes it from the file: the knob
        starts at -9 dBFS on every launch, so this is -9 after every load. */
    float vuReferenceDbfs = -9.0f;

    /** "tooltipsEnabled". */
    bool tooltipsEnabled = true;

    /** "alwaysOnTop". */
    bool alwaysOnTop = false;

    /** "randomThemeOnLaunch". */
    bool randomThemeOnLaunch = false;

    /** "vuSkin": the skin's stored name, exactly as found. Convert with AnalogVUMeter::skinFromName
        (anything unknown is ivory) and write AnalogVUMeter::skinToName of the left meter's skin. */
    juce::String vuSkin { "ivory" };

    /** "myStylesXml": the My Styles document as text, kept exactly as read so that a document this
        build cannot parse is written back unchanged. */
    juce::String myStylesXml;

    /** "chassisTheme": read through chassisThemeFromName ("burgundy" is dustyWine, unknown flatBlack),
        written through chassisThemeToName. */
    ChassisTheme chassisTheme = ChassisTheme::flatBlack;

    /** "lowerPanelsSwapped"; when that key is missing, the first present of the older keys
        "swapVuLowerPanels", "swapSpectrumLowerPanels", "swapLevelLowerPanels". */
    bool lowerPanelsSwapped = false;

    /** "defaultSpectrumMode": "fft" or anything else (rta). */
    SpectrumMode defaultSpectrumMode = SpectrumMode::rta;

    /** "analysisPrimary": PRO VIEW's primary analyser, read like defaultSpectrumMode. */
    SpectrumMode analysisPrimary = SpectrumMode::rta;

    /** "audioDeviceState": the device manager's state XML as stored (empty when missing). Filled by a
        load only; a save writes the state passed to it, never this member. */
    juce::String audioDeviceState;
};
