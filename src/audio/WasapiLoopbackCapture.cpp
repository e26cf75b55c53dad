/*
 * Runs a background thread that opens the loopback source of the default output through
 * SystemLoopbackStream, converts its packets to stereo floats and queues them in a StereoFifo for
 * the audio thread. capture goes through the opening steps in order and leaves at the first that
 * fails, with a text for getLastError; run then clears the capturing state. Other threads follow
 * its progress through atomics and through strings that each have a lock, which is why
 * startAndWait polls.
 */
#include "audio/WasapiLoopbackCapture.h"

#include <cmath>
#include <cstring>

using lumbrix::platform::SystemLoopbackStream;

namespace
{
    constexpr int pollMilliseconds = 5;
    constexpr int stopTimeoutMilliseconds = 2000;
    constexpr int serverBufferMilliseconds = 100;

    // Copies the bytes because a sample need not be aligned for its type in the packet, and
    // reading it through a cast pointer would be undefined.
    template <typename Type>
    Type load (const juce::uint8* bytes)
    {
        Type value;
        std::memcpy (&value, bytes, sizeof (Type));
        return value;
    }

    // A NaN or an infinity in a float stream becomes silence before it enters the FIFO.
    float finiteOrZero (float value)
    {
        return std::isfinite (value) ? value : 0.0f;
    }

    float pcm24 (const juce::uint8* bytes)
    {
        // The lowest byte comes first. Bytes 00 00 80 give 8388608, whose sign bit is set; taking
        // off 16777216 leaves -8388608, which scales to -1.0.
        auto value = (juce::int32) ((juce::uint32) bytes[0] | ((juce::uint32) bytes[1] << 8) | ((juce::uint32) bytes[2] << 16));

        if ((value & 0x800000) != 0)
            value -= 0x1000000;

        return (float) value / 8388608.0f;
    }

    template <typename SampleReader>
    void convertFrames (const juce::uint8* bytes, int blockAlign, int rightOffset,
                        int firstFrame, int numFrames, float* left, float* right, SampleReader sample)
    {
        for (int i = 0; i < numFrames; ++i)
        {
            // blockAlign is the step between frames, so extra channels and padding are passed
            // over. In 16-bit stereo with a blockAlign of 4, frame 10 starts at byte 40 and its
            // right sample at byte 42.
            const auto* frame = bytes + (size_t) (firstFrame + i) * (size_t) blockAlign;
            left[i] = sample (frame);
            right[i] = sample (frame + rightOffset);
        }
    }
}

WasapiLoopbackCapture::WasapiLoopbackCapture (juce::String server)
    : juce::Thread ("LUMBRIX Audio Capture"),
      serverName (std::move (server))
{
}

WasapiLoopbackCapture::~WasapiLoopbackCapture()
{
    // The thread works on this object's members, so it has to end before they are destroyed.
    stop();
}

bool WasapiLoopbackCapture::start()
{
    // True here means only that the thread runs; it may still be opening the output.
    if (isThreadRunning())
        return true;

    // Has to come before startThread, or it would wipe what the new thread has already published.
    resetState();

    if (! startThread())
    {
        setLastError ("Loopback capture could not be started.");
        return false;
    }

    return true;
}

bool WasapiLoopbackCapture::startAndWait (int milliseconds)
{
    // A capture of the right device goes on undisturbed. Anything else, including a thread still
    // opening its output, is stopped and started afresh.
    if (capturing.load() && ! hasDefaultDeviceChanged())
        return true;

    stop();

    if (! start())
        return false;

    // The wait is at least 100 ms, so a request of 20 still waits 100.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + juce::jmax (milliseconds, 100);

    while (juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        if (capturing.load())
            return true;

        // The thread has ended and left a reason, so waiting for the deadline would gain nothing.
        if (! isThreadRunning() && getLastError().isNotEmpty())
            return false;

        juce::Thread::sleep (10);
    }

    // The thread is not stopped on a timeout. If it gets through later, capture clears this text
    // and capturing turns true.
    if (! capturing.load())
        setLastError ("Timed out while opening the system default output for Loopback capture.");

    return capturing.load();
}

void WasapiLoopbackCapture::stop()
{
    if (isThreadRunning())
    {
        // The same flag answers the predicate that run hands to the stream, and it ends the loops
        // in capture.
        signalThreadShouldExit();
        stopThread (stopTimeoutMilliseconds);
    }

    capturing = false;
    setDeviceId ({});
}

bool WasapiLoopbackCapture::hasDefaultDeviceChanged() const
{
    if (! capturing.load())
        return false;

    // Compares the id that capture stored when it opened the output with the one last reported
    // through onDefaultOutput. If either is empty there is nothing to compare, and that counts as
    // no change.
    const auto captured = getDeviceId();

    if (captured.isEmpty())
        return false;

    // Copied out so that the lock is held only for the copy; getDeviceId has released its own lock
    // by now, so the two are never nested.
    juce::String current;
    {
        const juce::ScopedLock sl (defaultOutputLock);
        current = defaultOutputId;
    }

    return current.isNotEmpty() && current != captured;
}

bool WasapiLoopbackCapture::isCapturing() const      { return capturing.load(); }
double WasapiLoopbackCapture::getSampleRate() const  { return sampleRate.load(); }
int WasapiLoopbackCapture::getNumChannels() const    { return numChannels.load(); }

juce::String WasapiLoopbackCapture::getLastError() const
{
    const juce::ScopedLock sl (errorLock);
    return lastError;
}

juce::String WasapiLoopbackCapture::getDeviceId() const
{
    const juce::ScopedLock sl (deviceIdLock);
    return deviceId;
}

void WasapiLoopbackCapture::setLastError (const juce::String& text)
{
    const juce::ScopedLock sl (errorLock);
    lastError = text;
}

void WasapiLoopbackCapture::setDeviceId (const juce::String& id)
{
    const juce::ScopedLock sl (deviceIdLock);
    deviceId = id;
}

//==============================================================================
int WasapiLoopbackCapture::getNumReady() const
{
    return fifo.getNumReady();
}

int WasapiLoopbackCapture::read (float* left, float* right, int n)
{
    return fifo.read (left, right, n);
}

int WasapiLoopbackCapture::skip (int n)
{
    return fifo.skip (n);
}

void WasapiLoopbackCapture::resetState()
{
    // A running capture thread would write the same fields and could undo the reset halfway.
    jassert (! isThreadRunning());

    capturing = false;
    sampleRate = 0.0;
    numChannels = 0;

    // The audio thread may be reading right now: it passes over the old frames itself.
    fifo.markStale();

    setDeviceId ({});
    setLastError ({});

    const juce::ScopedLock sl (defaultOutputLock);
    defaultOutputId.clear();
}

//==============================================================================
bool WasapiLoopbackCapture::isSupportedFormat (const MixFormat& format)
{
    const auto bits = format.bitsPerSample;
    const auto isFloat = format.formatTag == SystemLoopbackStream::floatFormat && (bits == 32 || bits == 64);
    const auto isPcm = format.formatTag == SystemLoopbackStream::pcmFormat && (bits == 8 || bits == 16 || bits == 24 || bits == 32);

    // The blockAlign test keeps the samples read by convertFrames inside their frame: 24-bit
    // stereo needs at least 6 bytes, and 8 passes too, since the padding is stepped over.
    return (isFloat || isPcm)
        && bits >= 8
        && format.numChannels >= 1
        && format.blockAlign >= (bits / 8) * format.numChannels;
}

void WasapiLoopbackCapture::convertPacket (const MixFormat& format, const void* data, bool silent,
                                           int firstFrame, int numFrames, float* left, float* right)
{
    if (numFrames <= 0)
        return;

    // Zeros have to be written here: the FIFO room is already taken, and leaving it untouched
    // would let the reader hear old samples.
    if (silent || data == nullptr || ! isSupportedFormat (format))
    {
        juce::FloatVectorOperations::clear (left, numFrames);
        juce::FloatVectorOperations::clear (right, numFrames);
        return;
    }

    const auto* bytes = static_cast<const juce::uint8*> (data);
    const auto bytesPerSample = format.bitsPerSample / 8;
    // An offset of 0 makes both sides read the single channel of a mono frame. With more than two
    // channels only the first two are used.
    const auto rightOffset = format.numChannels > 1 ? bytesPerSample : 0;
    const auto align = format.blockAlign;

    if (format.formatTag == SystemLoopbackStream::floatFormat)
    {
        if (format.bitsPerSample == 32)
            convertFrames (bytes, align, rightOffset, firstFrame, numFrames, left, right,
                           [] (const juce::uint8* b) { return finiteOrZero (load<float> (b)); });
        else
            convertFrames (bytes, align, rightOffset, firstFrame, numFrames, left, right,
                           [] (const juce::uint8* b) { return finiteOrZero ((float) load<double> (b)); });
        return;
    }

    switch (format.bitsPerSample)
    {
        case 8:
            // 8-bit PCM is unsigned with its middle at 128: 0 gives -1.0, 128 gives 0.0 and 255
            // gives 0.9921875.
            convertFrames (bytes, align, rightOffset, firstFrame, numFrames, left, right,
                           [] (const juce::uint8* b) { return ((float) *b - 128.0f) / 128.0f; });
            break;
        case 16:
            convertFrames (bytes, align, rightOffset, firstFrame, numFrames, left, right,
                           [] (const juce::uint8* b) { return (float) load<juce::int16> (b) / 32768.0f; });
            break;
        case 24:
            convertFrames (bytes, align, rightOffset, firstFrame, numFrames, left, right, pcm24);
            break;
        default:
            // Only 32 bits can arrive here, as isSupportedFormat has turned away the other depths.
            convertFrames (bytes, align, rightOffset, firstFrame, numFrames, left, right,
                           [] (const juce::uint8* b) { return (float) ((double) load<juce::int32> (b) / 2147483648.0); });
            break;
    }
}

// Converts straight into the ring, with no buffer in between. If a packet of 480 frames meets the
// wrap after 100, convertPacket is called for frames 0 to 99 and again for 100 to 479.
void WasapiLoopbackCapture::writePacket (const MixFormat& format, const SystemLoopbackStream::Packet& packet)
{
    // What does not fit is dropped; the reader is never moved.
    fifo.write (packet.numFrames, [&] (float* left, float* right, int firstFrame, int count)
    {
        convertPacket (format, packet.data, packet.silent, firstFrame, count, left, right);
    });
}

//==============================================================================
void WasapiLoopbackCapture::run()
{
    {
        // The inner scope destroys the stream on this thread before the state below is cleared.
        SystemLoopbackStream stream (serverName, [this] { return threadShouldExit(); });

        stream.onDefaultOutput = [this] (const juce::String& id)
        {
            const juce::ScopedLock sl (defaultOutputLock);
            defaultOutputId = id;
        };

        capture (stream);
    }

    // Reached after a failure as well as after a stop, so an interrupted capture does not go on
    // reporting itself as running.
    capturing = false;
    setDeviceId ({});
}

void WasapiLoopbackCapture::capture (SystemLoopbackStream& stream)
{
    // A step cut short by stop() is no failure to report.
    auto fail = [this] (const char* text)
    {
        if (! threadShouldExit())
            setLastError (text);
    };

    if (! stream.connect())
        return fail ("System audio initialization failed.");

    if (! stream.queryServer())
        return fail ("System default output could not be opened.");

    if (! stream.findDefaultOutput())
        return fail ("System default output could not be found.");

    const auto id = stream.getOutputId();

    if (id.isEmpty())
        return fail ("System default output information could not be read.");

    setDeviceId (id);

    if (! stream.hasLoopbackSource())
        return fail ("System default output could not be activated for Loopback metering.");

    MixFormat format;

    if (! stream.getMixFormat (format))
        return fail ("System default output format could not be read.");

    if (! isSupportedFormat (format))
        return fail ("The system default output uses an unsupported audio format.");

    // Stored before capturing turns true, so a thread that sees capturing set also finds the rate
    // and channel count of this run.
    sampleRate = format.framesPerSecond;
    numChannels = format.numChannels;

    if (! stream.initialiseStream (serverBufferMilliseconds))
        return fail ("Loopback capture could not be initialized.");

    if (! stream.waitForStream())
        return fail ("Loopback capture could not access the system audio stream.");

    if (! stream.startStream())
        return fail ("Loopback capture could not be started.");

    capturing = true;
    // Removes a timeout text that startAndWait may have left while the stream was still opening.
    setLastError ({});

    SystemLoopbackStream::Packet packet;

    while (! threadShouldExit())
    {
        // A positive result means a packet to write, 0 means none is waiting, and a negative one
        // ends the capture.
        auto result = stream.nextPacket (packet);

        if (result == 0)
        {
            // The 5 ms sleep, spent listening to the server: a packet that arrives meanwhile ends it early.
            stream.waitForServer (pollMilliseconds);
            continue;
        }

        // Takes packets until none is left, so a backlog is not held up by a wait after each. A
        // packet is released only once writePacket has read its data.
        while (result > 0 && ! threadShouldExit())
        {
            writePacket (format, packet);
            stream.releasePacket();
            result = stream.nextPacket (packet);
        }

        if (result < 0)
            return fail ("Loopback capture was interrupted.");
    }
}
