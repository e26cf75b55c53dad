#include "audio/AudioFormatRegistration.h"

namespace lumbrix
{
    void registerAudioFormats (juce::AudioFormatManager& manager)
    {
        manager.registerBasicFormats();
    }
}
