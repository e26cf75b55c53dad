#pragma once

#include <juce_core/juce_core.h>

/** Which spectrum view the deck shows; stored in the settings as "rta" / "fft". */
enum class SpectrumMode
{
    rta = 0,
    fft = 1
};

inline juce::String spectrumModeToName (SpectrumMode mode)         { return mode == SpectrumMode::fft ? "fft" : "rta"; }
inline SpectrumMode spectrumModeFromName (const juce::String& name) { return name == "fft" ? SpectrumMode::fft : SpectrumMode::rta; }
