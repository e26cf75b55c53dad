#include "deck/DeckAudioChain.h"

#include "audio/AudioFormatRegistration.h"
#include "audio/WasapiLoopbackCapture.h"

DeckAudioChain::DeckAudioChain (std::unique_ptr<LoopbackCaptureControl> captureToUse)
    : capture (captureToUse != nullptr ? std::move (captureToUse) : std::make_unique<WasapiLoopbackCapture>()),
      router (&transport, capture.get()),
      metering (&router)
{
    lumbrix::registerAudioFormats (formatManager);
}

DeckAudioChain::~DeckAudioChain()
{
    detach();
}

juce::String DeckAudioChain::openDevice (const juce::XmlElement* savedState,
                                         std::unique_ptr<juce::AudioIODeviceType> extraType)
{
    if (extraType != nullptr)
        deviceManager.addAudioDeviceType (std::move (extraType));

    return deviceManager.initialise (0, 2, savedState, true);
}

void DeckAudioChain::attach()
{
    router.setMode (LUMBRIXSourceRouter::filePlayback);
    transport.setGain (1.0f);
    player.setSource (&metering);
    deviceManager.addAudioCallback (&player);
    attached = true;
}

void DeckAudioChain::detach()
{
    // The order of JUCE's own playback demo: nothing is pulled once the callback is gone, and
    // nothing refers to a source once the player and the transport are let go.
    deviceManager.removeAudioCallback (&player);
    player.setSource (nullptr);
    transport.setSource (nullptr);
    attached = false;
}

double DeckAudioChain::getDeviceSampleRate() const
{
    if (auto* device = deviceManager.getCurrentAudioDevice())
        return device->getCurrentSampleRate();

    return 0.0;
}
