/*
 * Answers false for every device type name, without looking at it.
 */
#include "platform/AudioDeviceTypes.h"

namespace AudioDeviceTypes
{
    bool isExclusiveModeDevice (const juce::String&)
    {
        return false;
    }
}
