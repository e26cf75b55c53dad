#pragma once

#include <juce_core/juce_core.h>

namespace AudioDeviceTypes
{
    /** True when a device type takes the output for itself, so that nothing can be metered
        beside it. No device type of this platform does: ALSA, JACK and the sound server share. */
    bool isExclusiveModeDevice (const juce::String& deviceTypeName);
}
