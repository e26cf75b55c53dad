#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace lumbrix::platform
{
    /** The sound server's side of Loopback capture: opens the system's default output, reads its id
        and mix format, records what it plays and hands the audio over packet by packet.

        On Linux this talks to PulseAudio (or PipeWire through pipewire-pulse): the default sink is the
        default output, its name is the id, its monitor source is the loopback stream and the sink's
        sample spec is the mix format.

        Every call belongs to the one thread that owns the object. Each wait on the server is bounded
        by the time-out and ends early when shouldStop answers true, so a missing or stuck server
        never hangs the caller.
    */
    class SystemLoopbackStream
    {
    public:
        /** Formats described as a wave header would. */
        enum FormatTag
        {
            otherFormat = 0,
            pcmFormat = 1,
            floatFormat = 3
        };

        struct MixFormat
        {
            int formatTag = otherFormat;
            int bitsPerSample = 0;
            int numChannels = 0;
            int blockAlign = 0;     // bytes per frame
            double framesPerSecond = 0.0;
        };

        struct Packet
        {
            const void* data = nullptr;   // null for a hole in the stream
            int numFrames = 0;
            bool silent = false;
        };

        /** serverName empty: the server the environment names (PULSE_SERVER, client.conf, the user's own). */
        SystemLoopbackStream (juce::String serverName,
                              std::function<bool()> shouldStop,
                              int timeoutMilliseconds = 2000);
        ~SystemLoopbackStream();

        /** Connects to the sound server. */
        bool connect();

        /** Asks the server which output is the default one and starts watching for changes of it. */
        bool queryServer();

        /** Looks the default output up; false when the server names none or it does not exist. */
        bool findDefaultOutput();

        /** The default output's id (its sink name), empty when unknown. */
        juce::String getOutputId() const;

        /** True when the default output can be recorded (it has a monitor). */
        bool hasLoopbackSource() const;

        /** The default output's own format; false when it is not a valid one. */
        bool getMixFormat (MixFormat& format) const;

        /** Creates the recording stream on the output's monitor, paused, in the output's own format. */
        bool initialiseStream (int bufferMilliseconds);

        /** Waits until the server has set the stream up. */
        bool waitForStream();

        /** Lets the stream run. */
        bool startStream();

        /** Looks at the next packet the server sent: 1 with a packet (give it back with releasePacket),
            0 when none is waiting, -1 when the stream or the connection broke. */
        int nextPacket (Packet& packet);
        void releasePacket();

        /** Sleeps until the server sends something or the time is up, and handles what it sent. */
        void waitForServer (int milliseconds);

        /** Called on the owning thread whenever the server names a default output (first answer and changes). */
        std::function<void (const juce::String&)> onDefaultOutput;

    private:
        struct Impl;
        std::unique_ptr<Impl> impl;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemLoopbackStream)
    };
}
