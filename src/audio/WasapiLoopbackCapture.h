#pragma once

#include "audio/LoopbackCaptureControl.h"
#include "audio/StereoFifo.h"
#include "platform/SystemLoopbackStream.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>

/** Captures what the system plays on its default output ("Loopback") and queues it as stereo float
    frames for the source router, which meters them without playing them again.

    The thread "LUMBRIX Audio Capture" opens the default output through the sound server, polls it
    every 5 ms and writes what fits into a FIFO of 262144 frames; frames that find no room are dropped.
    Start, stop and the device checks belong to the message thread; the reading side of the FIFO
    belongs to the one reader on the audio thread.
*/
class WasapiLoopbackCapture : public juce::Thread,
                              public LoopbackCaptureControl
{
public:
    using MixFormat = lumbrix::platform::SystemLoopbackStream::MixFormat;

    static constexpr int fifoFrames = 262144;

    /** serverName empty: the sound server the environment names. */
    explicit WasapiLoopbackCapture (juce::String serverName = {});
    ~WasapiLoopbackCapture() override;

    /** Starts the thread unless it runs; false (with the reason in getLastError) when it cannot. */
    bool start() override;

    /** Makes sure the current default output is being captured, waiting up to max (milliseconds, 100)
        for the capture to run; true once it does. */
    bool startAndWait (int milliseconds) override;

    /** Ends the capture, waiting up to 2000 ms for the thread. */
    void stop() override;

    /** True while capturing when the system's default output is no longer the one being captured. */
    bool hasDefaultDeviceChanged() const override;

    bool isCapturing() const override;
    double getSampleRate() const override;
    int getNumChannels() const override;

    juce::String getLastError() const override;
    juce::String getDeviceId() const;

    int getNumReady() const override;
    int read (float* left, float* right, int n) override;
    int skip (int n) override;

    /** Any thread: captured frames the FIFO had no room for, since construction. */
    juce::uint64 getFramesDropped() const noexcept   { return fifo.getNumDropped(); }

    /** True for the formats the capture can convert: float 32/64 and integer PCM 8/16/24/32. */
    static bool isSupportedFormat (const MixFormat& format);

    /** Turns numFrames frames of a packet, from frame firstFrame on, into left and right; a silent
        packet or one without data gives zeros, a mono one gives its channel on both sides. */
    static void convertPacket (const MixFormat& format, const void* data, bool silent,
                               int firstFrame, int numFrames, float* left, float* right);

private:
    void run() override;
    void capture (lumbrix::platform::SystemLoopbackStream& stream);
    void writePacket (const MixFormat& format, const lumbrix::platform::SystemLoopbackStream::Packet& packet);
    void resetState();
    void setLastError (const juce::String& text);
    void setDeviceId (const juce::String& id);

    // Emptied by its reader only: a reset marks everything written so far as stale, and the reader passes
    // over it at its next read or skip. Frames of a restarted capture are kept.
    StereoFifo fifo { fifoFrames };
    std::atomic<bool> capturing { false };
    std::atomic<double> sampleRate { 0.0 };
    std::atomic<int> numChannels { 0 };
    juce::CriticalSection errorLock;
    juce::String lastError;
    juce::CriticalSection deviceIdLock;
    juce::String deviceId;

    // The default output as the server last named it, kept current by the capture thread.
    juce::CriticalSection defaultOutputLock;
    juce::String defaultOutputId;

    const juce::String serverName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WasapiLoopbackCapture)
};
