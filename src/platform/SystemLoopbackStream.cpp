/*
 * Records what the default sink plays, over PulseAudio's plain main loop. That loop has no thread
 * of its own: it turns only while waitUntil or waitForServer polls it, so the server's answers
 * arrive as callbacks on the calling thread and are left in Impl's fields without a lock. The
 * calls build on each other: connect, queryServer, findDefaultOutput, initialiseStream,
 * waitForStream, startStream. After that the owner takes fragments with nextPacket, gives each
 * back with releasePacket, and calls waitForServer when none is waiting.
 */
#include "platform/SystemLoopbackStream.h"

#include <pulse/pulseaudio.h>

namespace lumbrix::platform
{
    namespace
    {
        // The server sends what the monitor recorded in pieces of about this length.
        constexpr int fragmentMilliseconds = 10;

        // One poll of the main loop waits at most this long, so stop requests and deadlines are seen.
        constexpr int pollMicroseconds = 5000;
    }

    // Holds the PulseAudio objects and the answers of the callbacks. The callbacks get a plain
    // pointer to this object, so it must outlive each request still running.
    struct SystemLoopbackStream::Impl
    {
        Impl (SystemLoopbackStream& ownerIn, juce::String server, std::function<bool()> stop, int timeout)
            : owner (ownerIn), serverName (std::move (server)), shouldStop (std::move (stop)), timeoutMs (timeout)
        {
        }

        ~Impl()
        {
            // Taken down from the inside out: the stream uses the context and the context uses the
            // main loop's API, so the loop goes last. Each part may be null when an earlier call
            // failed half way.
            if (stream != nullptr)
            {
                if (peeked)
                    pa_stream_drop (stream);

                pa_stream_set_state_callback (stream, nullptr, nullptr);
                pa_stream_disconnect (stream);
                pa_stream_unref (stream);
            }

            if (context != nullptr)
            {
                // Disconnecting can still run callbacks, and this one would reach into an object
                // that is being destroyed.
                pa_context_set_subscribe_callback (context, nullptr, nullptr);
                pa_context_disconnect (context);
                pa_context_unref (context);
            }

            if (mainloop != nullptr)
                pa_mainloop_free (mainloop);
        }

        // Needs a context, so nothing that waits may run before connect has made one.
        bool contextBroken() const
        {
            const auto state = pa_context_get_state (context);
            return state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED;
        }

        bool streamBroken() const
        {
            const auto state = pa_stream_get_state (stream);
            return state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED;
        }

        /** Runs the main loop until done() holds; false on a time-out, a stop request or a broken connection. */
        template <typename Condition>
        bool waitUntil (Condition done)
        {
            // A negative time-out counts as 0, which still tests the condition once but never
            // polls.
            const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

            for (;;)
            {
                // Tested before the deadline, so an answer dispatched by the last poll still
                // counts as success.
                if (done())
                    return true;

                if (contextBroken() || (shouldStop && shouldStop())
                    || juce::Time::getMillisecondCounter() >= deadline)
                    return false;

                // Split into its three steps because the prepare step is where the wait can be
                // limited. The callbacks run inside the dispatch step, so done() can change only
                // there.
                if (pa_mainloop_prepare (mainloop, pollMicroseconds) < 0
                    || pa_mainloop_poll (mainloop) < 0
                    || pa_mainloop_dispatch (mainloop) < 0)
                    return false;
            }
        }

        /** Waits for an operation to finish; false when it could not be sent or did not finish in time. */
        bool waitFor (pa_operation* operation)
        {
            // The library returns no operation when the request could not be queued.
            if (operation == nullptr)
                return false;

            // "Not running" covers cancelled as well as done, for example when the connection
            // drops. A true result therefore does not prove success, and callers also test a flag
            // that their callback sets.
            const auto finished = waitUntil ([operation] { return pa_operation_get_state (operation) != PA_OPERATION_RUNNING; });

            // Without the cancel, a late answer could still call back and overwrite the fields of
            // a newer request.
            if (! finished)
                pa_operation_cancel (operation);

            // The reference handed in is given up here on both outcomes, so callers must not touch
            // the operation afterwards.
            pa_operation_unref (operation);
            return finished;
        }

        // Sends the question and returns at once; the caller owns the returned reference.
        // queryServer waits for the answer, while subscriptionEvent lets it arrive in a later turn
        // of the loop.
        pa_operation* requestServerInfo()
        {
            return pa_context_get_server_info (context, [] (pa_context*, const pa_server_info* info, void* user)
            {
                auto& self = *static_cast<Impl*> (user);
                self.serverAnswered = (info != nullptr);

                if (info == nullptr)
                    return;

                // The info belongs to the library and is gone after the callback, so the name is
                // copied. A missing name becomes an empty one, which findDefaultOutput refuses.
                self.defaultSinkName = juce::String::fromUTF8 (info->default_sink_name != nullptr ? info->default_sink_name : "");

                // Runs for each answer, even when the name is the same as before, and from inside
                // the main loop's dispatch. A handler must not call anything here that polls the
                // loop again.
                if (self.owner.onDefaultOutput)
                    self.owner.onDefaultOutput (self.defaultSinkName);
            }, this);
        }

        static void subscriptionEvent (pa_context*, pa_subscription_event_type_t type, uint32_t, void* user)
        {
            // The server announces a new default sink as a change of the server itself.
            if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SERVER)
                return;

            auto& self = *static_cast<Impl*> (user);

            // Already inside a dispatch, so waiting here would re-enter the loop. Dropping the
            // reference does not cancel the request.
            if (auto* operation = self.requestServerInfo())
                pa_operation_unref (operation);
        }

        SystemLoopbackStream& owner;
        const juce::String serverName;
        const std::function<bool()> shouldStop;
        const int timeoutMs;

        pa_mainloop* mainloop = nullptr;
        pa_context* context = nullptr;
        pa_stream* stream = nullptr;
        // True from a nextPacket that returned 1 until releasePacket; at most one fragment is held
        // at a time.
        bool peeked = false;
        // Set by waitForServer and never cleared: from then on nextPacket answers -1.
        bool loopFailed = false;
        bool corkSucceeded = false;

        bool serverAnswered = false;
        juce::String defaultSinkName;

        bool sinkFound = false;
        // These describe the sink last looked up. After a change of default, defaultSinkName is
        // already the new one while these keep the old sink until findDefaultOutput runs again.
        juce::String sinkName, monitorName;
        pa_sample_spec sampleSpec {};
        pa_channel_map channelMap {};
    };

    SystemLoopbackStream::SystemLoopbackStream (juce::String serverName, std::function<bool()> shouldStop, int timeoutMilliseconds)
        : impl (std::make_unique<Impl> (*this, std::move (serverName), std::move (shouldStop), timeoutMilliseconds))
    {
    }

    SystemLoopbackStream::~SystemLoopbackStream() = default;

    // On failure the objects made so far stay in Impl and the destructor frees them.
    bool SystemLoopbackStream::connect()
    {
        auto& d = *impl;
        d.mainloop = pa_mainloop_new();

        if (d.mainloop == nullptr)
            return false;

        d.context = pa_context_new (pa_mainloop_get_api (d.mainloop), "LUMBRIX");

        if (d.context == nullptr)
            return false;

        // Never start a server of our own: no server is an error to report, not something to fix behind the user's back.
        const auto server = d.serverName.toStdString();

        if (pa_context_connect (d.context, server.empty() ? nullptr : server.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return false;

        // A refused connection ends the wait early, because waitUntil tests for a broken context
        // on each round.
        return d.waitUntil ([&d] { return pa_context_get_state (d.context) == PA_CONTEXT_READY; });
    }

    bool SystemLoopbackStream::queryServer()
    {
        auto& d = *impl;

        // Watch first, then ask, so that no change between the answer and the subscription is missed.
        pa_context_set_subscribe_callback (d.context, Impl::subscriptionEvent, &d);

        if (! d.waitFor (pa_context_subscribe (d.context, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr)))
            return false;

        // Cleared after the subscription wait, in which a change event may already have fetched an
        // answer.
        d.serverAnswered = false;
        return d.waitFor (d.requestServerInfo()) && d.serverAnswered;
    }

    bool SystemLoopbackStream::findDefaultOutput()
    {
        auto& d = *impl;

        if (d.defaultSinkName.isEmpty())
            return false;

        // Cleared first, so that a failed lookup cannot pass off the previous sink as found.
        d.sinkFound = false;
        auto* operation = pa_context_get_sink_info_by_name (d.context, d.defaultSinkName.toRawUTF8(),
            [] (pa_context*, const pa_sink_info* info, int endOfList, void* user)
            {
                // A lookup answers like a list: one call with the sink, then one with a positive
                // end mark, or a negative one on error. Only the first kind carries data.
                if (endOfList != 0 || info == nullptr)
                    return;

                auto& self = *static_cast<Impl*> (user);
                self.sinkFound = true;
                self.sinkName = juce::String::fromUTF8 (info->name != nullptr ? info->name : "");
                self.monitorName = juce::String::fromUTF8 (info->monitor_source_name != nullptr ? info->monitor_source_name : "");
                self.sampleSpec = info->sample_spec;
                self.channelMap = info->channel_map;
            }, &d);

        return d.waitFor (operation) && d.sinkFound;
    }

    juce::String SystemLoopbackStream::getOutputId() const
    {
        return impl->sinkName;
    }

    bool SystemLoopbackStream::hasLoopbackSource() const
    {
        return impl->monitorName.isNotEmpty();
    }

    bool SystemLoopbackStream::getMixFormat (MixFormat& format) const
    {
        const auto& spec = impl->sampleSpec;

        if (! impl->sinkFound || pa_sample_spec_valid (&spec) == 0)
            return false;

        format = {};
        format.numChannels = (int) spec.channels;
        format.framesPerSecond = (double) spec.rate;
        // 16-bit stereo gives 2 bytes per sample, so 16 bits and a blockAlign of 4; packed 24-bit
        // stereo gives 24 bits and 6.
        format.bitsPerSample = (int) pa_sample_size (&spec) * 8;
        format.blockAlign = (int) pa_frame_size (&spec);

        switch (spec.format)
        {
            case PA_SAMPLE_FLOAT32LE:   format.formatTag = floatFormat; break;
            case PA_SAMPLE_U8:
            case PA_SAMPLE_S16LE:
            case PA_SAMPLE_S24LE:
            case PA_SAMPLE_S32LE:       format.formatTag = pcmFormat; break;
            default:                    format.formatTag = otherFormat; break;   // big-endian, a-law, mu-law, 24 in 32
        }

        return true;
    }

    bool SystemLoopbackStream::initialiseStream (int bufferMilliseconds)
    {
        auto& d = *impl;

        if (d.monitorName.isEmpty())
            return false;

        // With an invalid map the library picks its default layout for the channel count.
        d.stream = pa_stream_new (d.context, "LUMBRIX Loopback", &d.sampleSpec,
                                  pa_channel_map_valid (&d.channelMap) != 0 ? &d.channelMap : nullptr);

        if (d.stream == nullptr)
            return false;

        pa_buffer_attr attributes;
        // Both lengths are in bytes of the sink's own format. For 48000 Hz stereo float, 8 bytes a
        // frame, a buffer of 200 ms is 76800 bytes and a fragment of 10 ms is 3840.
        attributes.maxlength = (uint32_t) pa_usec_to_bytes ((pa_usec_t) bufferMilliseconds * 1000, &d.sampleSpec);
        attributes.fragsize = (uint32_t) pa_usec_to_bytes ((pa_usec_t) fragmentMilliseconds * 1000, &d.sampleSpec);
        // These three matter to playback only; all bits set means the server's default.
        attributes.tlength = (uint32_t) -1;
        attributes.prebuf = (uint32_t) -1;
        attributes.minreq = (uint32_t) -1;

        // Stay on this output's monitor: a moved stream would record some other device (a microphone, say).
        const auto flags = (pa_stream_flags_t) (PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);

        // Success only means the request was sent; waitForStream learns whether the server
        // accepted it.
        return pa_stream_connect_record (d.stream, d.monitorName.toRawUTF8(), &attributes, flags) >= 0;
    }

    bool SystemLoopbackStream::waitForStream()
    {
        auto& d = *impl;

        if (d.stream == nullptr)
            return false;

        // A broken stream ends the wait too, instead of using up the time-out; the second test
        // then tells ready from broken.
        return d.waitUntil ([&d] { return pa_stream_get_state (d.stream) == PA_STREAM_READY || d.streamBroken(); })
            && pa_stream_get_state (d.stream) == PA_STREAM_READY;
    }

    bool SystemLoopbackStream::startStream()
    {
        auto& d = *impl;

        if (d.stream == nullptr)
            return false;

        // The operation can finish with the server refusing, which only this flag shows.
        d.corkSucceeded = false;
        auto* operation = pa_stream_cork (d.stream, 0, [] (pa_stream*, int success, void* user)
        {
            static_cast<Impl*> (user)->corkSucceeded = (success != 0);
        }, &d);

        return d.waitFor (operation) && d.corkSucceeded;
    }

    int SystemLoopbackStream::nextPacket (Packet& packet)
    {
        auto& d = *impl;
        packet = {};

        // A second peek would return the same fragment again, so the held one must be released
        // first.
        if (d.stream == nullptr || d.peeked)
            return -1;

        if (d.loopFailed || d.contextBroken() || pa_stream_get_state (d.stream) != PA_STREAM_READY)
            return -1;

        const void* data = nullptr;
        size_t numBytes = 0;

        if (pa_stream_peek (d.stream, &data, &numBytes) < 0)
            return -1;

        // No bytes means an empty buffer. A null pointer with a length is a hole, which is still
        // handed out, as silence, so that its frames are counted.
        if (numBytes == 0)
            return 0;

        d.peeked = true;
        // Points into the stream's own buffer and is valid only until releasePacket.
        packet.data = data;
        packet.silent = (data == nullptr);
        packet.numFrames = (int) (numBytes / pa_frame_size (&d.sampleSpec));
        return 1;
    }

    void SystemLoopbackStream::waitForServer (int milliseconds)
    {
        auto& d = *impl;

        if (d.loopFailed || d.peeked)
            return;

        // Milliseconds become microseconds, 5 to 5000. Any event ends the sleep, so a return does
        // not mean that audio has arrived.
        d.loopFailed = pa_mainloop_prepare (d.mainloop, juce::jmax (0, milliseconds) * 1000) < 0
                    || pa_mainloop_poll (d.mainloop) < 0
                    || pa_mainloop_dispatch (d.mainloop) < 0;
    }

    void SystemLoopbackStream::releasePacket()
    {
        auto& d = *impl;

        // Harmless without a held packet: dropping with nothing peeked would be an error in the
        // library.
        if (d.peeked)
        {
            pa_stream_drop (d.stream);
            d.peeked = false;
        }
    }
}
