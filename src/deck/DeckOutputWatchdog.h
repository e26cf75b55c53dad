#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

class MainComponent;

/** Tells an output that stopped calling back. JUCE's ALSA device, for one, ends its thread without
    a word when its sound server goes, and then still counts as open and playing: the deck would
    show "playing" and stay silent for good.

    While the deck plays or meters Loopback, or while its open device says it is not playing, the
    watch starts; a device whose callbacks then stand still for stallSeconds is taken as lost: the transport stops, Loopback goes off, the device is
    closed (the device label then says there is none) and one box tells the person to choose a
    device again in the audio settings. Once begun, the watch goes on until the device calls back,
    even if the deck stops in the meantime. Message thread only.
*/
class DeckOutputWatchdog
{
public:
    explicit DeckOutputWatchdog (MainComponent& deck);

    /** Tick step, before anything reads the device. */
    void run();

    /** Ticks the current watch has gone without a callback (0 while nothing is watched). */
    int getStalledTicks() const noexcept            { return stalledTicks; }

    /** How many times the output was taken as lost. */
    int getLossCount() const noexcept               { return lossCount; }

    /** The stall that counts as lost, in ticks of the deck's tick. */
    static int getStallTicks();

    static constexpr double stallSeconds = 1.0;
    static constexpr const char* lostTitle = "Audio device";
    static constexpr const char* lostText =
        "The audio output stopped responding. Open the audio settings to choose a device again.";
    static constexpr const char* lostInLoopbackText =
        "The audio output stopped responding, and Loopback metering was switched off. "
        "Open the audio settings to choose a device again.";

private:
    void declareLost();

    MainComponent& deck;
    juce::AudioIODevice* watchedDevice = nullptr;
    juce::uint32 lastCount = 0;
    int stalledTicks = 0;
    int lossCount = 0;
    bool watching = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeckOutputWatchdog)
};
