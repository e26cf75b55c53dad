#pragma once

#include <juce_core/juce_core.h>

/** The deck's two layouts; stored in a style as "default" / "pro". */
enum class ViewMode
{
    defaultView = 0,
    proView = 1
};

inline juce::String viewModeToName (ViewMode mode)         { return mode == ViewMode::proView ? "pro" : "default"; }
inline ViewMode viewModeFromName (const juce::String& name) { return name == "pro" ? ViewMode::proView : ViewMode::defaultView; }
