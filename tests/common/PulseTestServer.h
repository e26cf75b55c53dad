#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace lumbrix::test
{
    /** A null sink: its name, sample format (as pactl spells it), rate and channel count. */
    struct PulseTestSink
    {
        juce::String name = "lumbrix_private";
        juce::String format = "float32le";
        int rate = 48000;
        int channels = 2;
    };

    /** A PulseAudio server of the test's own, with one null sink as its default: tests that change the
        default output, add sinks or kill the server use one of these and leave the shared server alone.
        The process is stopped (SIGKILL) and its folder removed when the object goes.
    */
    class PulseTestServer
    {
    public:
        using Sink = PulseTestSink;

        explicit PulseTestServer (const Sink& defaultSink = {});
        ~PulseTestServer();

        /** True once the server answered. */
        bool isRunning() const;

        /** The address for libpulse and the command-line clients ("unix:/tmp/.../native"). */
        juce::String getAddress() const;

        /** Runs pactl against this server; true when it exits with 0. */
        bool pactl (const juce::StringArray& arguments, juce::String* output = nullptr) const;

        bool addSink (const Sink& sink) const;

        /** Wakes an idle null sink, which otherwise renders in blocks of up to 2 s. */
        void wakeSink (const juce::String& sinkName) const;

        /** Plays raw float32le frames of the given rate and channels into a sink (pacat). */
        std::unique_ptr<juce::ChildProcess> play (const juce::File& rawFloatFile, int rate, int channels,
                                                  const juce::String& sinkName, int latencyMilliseconds = 20) const;

        /** Records raw float32le frames from a source into a file (parec), for comparing a capture
            with the server's own recording client. */
        std::unique_ptr<juce::ChildProcess> record (const juce::File& rawFloatFile, int rate, int channels,
                                                    const juce::String& sourceName, int latencyMilliseconds) const;

        /** Ends the server as a crash would. */
        void kill();

    private:
        juce::File folder;
        juce::ChildProcess process;
        bool running = false;

        JUCE_DECLARE_NON_COPYABLE (PulseTestServer)
    };

    /** Writes a raw float32le file of interleaved frames: channel c is a sine of amplitude amplitudes[c]. */
    juce::File writeRawTone (const juce::File& file, int rate, const juce::Array<float>& amplitudes,
                             double frequency, double seconds);
}
