#pragma once

#include "audio/CaptureFifoReader.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

/** Between the transport and the metering source. In file mode it renders the transport and throws
    away what the capture has queued, so the capture FIFO never holds stale audio; in Loopback mode it
    renders the capture FIFO instead, but only while the capture runs at the device's rate (the FIFO
    is never resampled), and silence otherwise.
*/
class LUMBRIXSourceRouter : public juce::AudioSource
{
public:
    enum Mode : int
    {
        filePlayback = 0,
        loopback = 1
    };

    LUMBRIXSourceRouter (juce::AudioSource* transport, CaptureFifoReader* capture);
    ~LUMBRIXSourceRouter() override = default;

    /** Any mode other than filePlayback renders Loopback. */
    void setMode (Mode newMode) noexcept { mode.store (newMode, std::memory_order_relaxed); }
    Mode getMode() const noexcept        { return mode.load (std::memory_order_relaxed); }

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

private:
    void drainCapture();
    void renderLoopback (const juce::AudioSourceChannelInfo& info);

    juce::AudioSource* input;
    CaptureFifoReader* capture;
    std::atomic<Mode> mode { filePlayback };
    std::atomic<double> deviceRate { 0.0 };
    juce::AudioBuffer<float> scratch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LUMBRIXSourceRouter)
};
