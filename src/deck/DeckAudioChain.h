#pragma once

#include "audio/LUMBRIXSourceRouter.h"
#include "audio/LoopbackCaptureControl.h"
#include "audio/MeteringAudioSource.h"
#include "audio/RawSampleClipSource.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>

/** The deck's audio objects and their wiring, with no interface attached:
    reader source -> clip source -> transport -> router (or the Loopback capture) -> metering
    -> source player -> device manager.

    The members are declared in the order they depend on each other. The device thread starts
    pulling the chain only in attach(), after everything is built, and detach() (run by the
    destructor too) takes the player off the device and the sources out of the chain before any
    of them goes. Message thread only; the size (the metering source's FIFO) wants the heap.
*/
class DeckAudioChain
{
public:
    /** capture null: the system's Loopback capture. */
    explicit DeckAudioChain (std::unique_ptr<LoopbackCaptureControl> capture = {});
    ~DeckAudioChain();

    /** Opens the output: 0 inputs, 2 outputs, the saved state (may be null), the default device
        when that fails. An extra device type, when given, is added first, which keeps JUCE from
        adding its own. Returns JUCE's error text (empty when there is no device at all). */
    juce::String openDevice (const juce::XmlElement* savedState,
                             std::unique_ptr<juce::AudioIODeviceType> extraType = {});

    /** File mode, transport gain 1, the player on the metering source and on the device. */
    void attach();

    /** The reverse of attach(), plus the transport's source; safe to call twice. */
    void detach();

    /** The current device's rate, or 0 without a device. */
    double getDeviceSampleRate() const;

    /** How many blocks the device has asked the chain for; it wraps. The output watchdog reads it
        to tell a device that stopped calling back. */
    juce::uint32 getCallbackCount() const noexcept              { return player.getCallbackCount(); }

    LoopbackCaptureControl& getCapture() noexcept               { return *capture; }
    juce::AudioDeviceManager& getDeviceManager() noexcept       { return deviceManager; }
    const juce::AudioDeviceManager& getDeviceManager() const noexcept { return deviceManager; }
    juce::AudioFormatManager& getFormatManager() noexcept       { return formatManager; }
    juce::AudioTransportSource& getTransport() noexcept         { return transport; }
    LUMBRIXSourceRouter& getRouter() noexcept                   { return router; }
    MeteringAudioSource& getMetering() noexcept                 { return metering; }
    juce::AudioSourcePlayer& getPlayer() noexcept               { return player; }
    RawSampleClipSource& getClipSource() noexcept               { return clipSource; }

    /** The reader source of the loaded file, owned here; null while nothing is loaded. */
    std::unique_ptr<juce::AudioFormatReaderSource>& getReaderSourceSlot() noexcept { return readerSource; }

    bool isAttached() const noexcept                            { return attached; }

private:
    /** The source player, counting the device's callbacks: some devices (JUCE's ALSA one) stop
        calling back when their server goes, without a word to the device manager. */
    class CountingSourcePlayer final : public juce::AudioSourcePlayer
    {
    public:
        void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                               float* const* outputChannelData, int numOutputChannels,
                                               int numSamples, const juce::AudioIODeviceCallbackContext& context) override
        {
            juce::AudioSourcePlayer::audioDeviceIOCallbackWithContext (inputChannelData, numInputChannels,
                                                                       outputChannelData, numOutputChannels,
                                                                       numSamples, context);
            callbacks.fetch_add (1, std::memory_order_relaxed);
        }

        juce::uint32 getCallbackCount() const noexcept { return callbacks.load (std::memory_order_relaxed); }

    private:
        std::atomic<juce::uint32> callbacks { 0 };
    };

    std::unique_ptr<LoopbackCaptureControl> capture;
    juce::AudioDeviceManager deviceManager;
    juce::AudioFormatManager formatManager;
    juce::AudioTransportSource transport;
    LUMBRIXSourceRouter router;
    MeteringAudioSource metering;
    CountingSourcePlayer player;
    std::unique_ptr<juce::AudioFormatReaderSource> readerSource;
    RawSampleClipSource clipSource;
    bool attached = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeckAudioChain)
};
