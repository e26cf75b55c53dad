#include "deck/DeckOutputWatchdog.h"

#include "deck/MainComponent.h"

DeckOutputWatchdog::DeckOutputWatchdog (MainComponent& d) : deck (d) {}

int DeckOutputWatchdog::getStallTicks()
{
    return juce::roundToInt (stallSeconds / DeckTick::tickSeconds);
}

void DeckOutputWatchdog::run()
{
    auto& audio = deck.getAudioChain();
    auto* device = audio.getDeviceManager().getCurrentAudioDevice();
    // Open is enough: what every device has in common is its callbacks.
    const bool running = device != nullptr && device->isOpen();
    const auto count = audio.getCallbackCount();

    // A callback, another device or none: whatever was watched is answered.
    if (! running || device != watchedDevice || count != lastCount)
    {
        watchedDevice = running ? device : nullptr;
        lastCount = count;
        watching = false;
        stalledTicks = 0;
    }

    if (! running)
        return;

    // A deck that expects sound watches, and so does an idle one whose device says it has stopped
    // playing (JUCE's ALSA device does once its thread failed; it also says so after a mere xrun
    // it recovers from, so only the stall decides). Otherwise an idle deck is not watched: a device
    // at rest may be one that calls back only when asked (the tests' own).
    if (! watching)
    {
        watching = deck.areMetersLive() || ! device->isPlaying();
        return;
    }

    if (++stalledTicks >= getStallTicks())
        declareLost();
}

void DeckOutputWatchdog::declareLost()
{
    const bool wasLoopback = deck.isLoopbackActive();
    watching = false;
    stalledTicks = 0;
    watchedDevice = nullptr;
    ++lossCount;

    if (wasLoopback)
        deck.setLoopbackEnabled (false);

    // JUCE's ALSA device closes at once when its thread has already ended (measured: under 1 ms);
    // one still stuck in the server is cut loose by the device itself after 400 ms. The stop sends
    // the change message through which the settings panel's selector and the deck's own listener
    // learn that there is no device.
    deck.getAudioChain().getDeviceManager().closeAudioDevice();

    // Stopped, the meters fall to rest: the readings are cleared, and no block comes to refill them.
    deck.getTransportControl().stopWithoutOutput();

    deck.updateDeviceLabel();
    deck.updatePlayPauseButton();

    deck.getNotifier().showMessage (DeckNotifier::Icon::warning, lostTitle,
                                    wasLoopback ? lostInLoopbackText : lostText, &deck);
}
