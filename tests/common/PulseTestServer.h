#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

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

    /** The sound servers the tests run on. Both speak the PulseAudio protocol to our clients. */
    enum class SoundServer
    {
        pulseAudio,
        pipeWire   // pipewire + WirePlumber + pipewire-pulse
    };

    /** The server this run's private servers are: LUMBRIX_TEST_SOUND_SERVER=pulseaudio (also when
        unset or empty) or pipewire. Any other value is a mistake of the run and ends the process. */
    SoundServer soundServerOfThisRun();

    juce::String getName (SoundServer);

    /** True when the server's programs are on the PATH. */
    bool isInstalled (SoundServer);

    /** A sound server of the test's own, with one null sink as its default: tests that change the
        default output, add sinks or kill the server use one of these and leave the shared server alone.
        Its processes are stopped (SIGKILL) and its folder removed when the object goes.
    */
    class PulseTestServer
    {
    public:
        using Sink = PulseTestSink;

        explicit PulseTestServer (const Sink& defaultSink = {}, SoundServer kind = soundServerOfThisRun());
        ~PulseTestServer();

        /** True once the server answered and its default sink was set. */
        bool isRunning() const;

        /** Why it is not running: the program that did not start or the step that did not answer. */
        juce::String getStartError() const;

        SoundServer getSoundServer() const;

        /** The address for libpulse and the command-line clients ("unix:/tmp/.../native"). */
        juce::String getAddress() const;

        /** Runs pactl against this server; true when it exits with 0. */
        bool pactl (const juce::StringArray& arguments, juce::String* output = nullptr) const;

        bool addSink (const Sink& sink) const;

        /** The sample format the server reports for a sink ("s16le"), empty when it is not listed.
            PulseAudio gives a null sink the format it was asked for; PipeWire's are always float32le. */
        juce::String getSinkFormat (const juce::String& sinkName) const;

        /** Gets an idle PulseAudio null sink rendering in short blocks (otherwise up to 2 s), by
            suspending and resuming it. Nothing on PipeWire: its monitors stream all the time, and
            suspending a sink there while it is recorded can leave that recording's right channel silent. */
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

        /** After kill(): starts the same kind of server again on the same address, with the same
            default sink, as a person restarting their sound server would; true once it answers. */
        bool restart();

    private:
        bool startPulseAudio (const Sink& defaultSink);
        bool startPipeWire (const Sink& defaultSink);
        bool startProcess (const juce::StringArray& command);
        bool waitForServer();
        juce::File getSocket() const;

        void removeSockets() const;

        SoundServer kind;
        Sink startSink;
        juce::File folder;
        std::vector<std::unique_ptr<juce::ChildProcess>> processes;
        bool running = false;
        juce::String startError;

        JUCE_DECLARE_NON_COPYABLE (PulseTestServer)
    };

    /** Writes a raw float32le file of interleaved frames: channel c is a sine of amplitude amplitudes[c]. */
    juce::File writeRawTone (const juce::File& file, int rate, const juce::Array<float>& amplitudes,
                             double frequency, double seconds);
}
