/*
 * Feeds float audio to libebur128 and publishes three loudness readings as atomics. On the audio
 * thread addSamples cleans and interleaves a block in chunks, counts its frames and, about every
 * 100 ms of audio, calls refreshReadings. prepare, reset and release replace or destroy the
 * library state under the same mutex, so the state cannot change in the middle of a block. A new
 * meter is suspended and measures nothing until setSuspended (false).
 */
#include "audio/LoudnessMeter.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The library's flags are nested bit sets (S and I include M), so they combine with OR, not +.
    constexpr int libraryMode = EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_HISTOGRAM;

    // The library reports silence as minus infinity; that, NaN and whatever lies at or below -100
    // become noReading.
    float sanitiseLufs (double value)
    {
        if (! std::isfinite (value) || value <= (double) LoudnessMeter::noReading)
            return LoudnessMeter::noReading;

        return (float) value;
    }

    inline float finiteOrZero (float x) noexcept
    {
        return std::isfinite (x) ? x : 0.0f;
    }
}

LoudnessMeter::LoudnessMeter()
{
    const std::lock_guard<std::mutex> lock (mutex);
    sampleRate = 48000.0;
    updateInterval = 4800;
    recreateState();
}

LoudnessMeter::~LoudnessMeter()
{
    release();
}

void LoudnessMeter::prepare (double newSampleRate)
{
    const std::lock_guard<std::mutex> lock (mutex);
    sampleRate = newSampleRate > 1.0 ? newSampleRate : 48000.0;
    // The frames in 100 ms: 4410 at 44100 Hz. The minimum of 1 keeps the modulo in addSamples from
    // dividing by zero at very low rates.
    updateInterval = std::max<std::int64_t> (1, (std::int64_t) std::llround (sampleRate * 0.1));
    recreateState();
}

void LoudnessMeter::reset()
{
    const std::lock_guard<std::mutex> lock (mutex);
    recreateState();
}

void LoudnessMeter::release()
{
    const std::lock_guard<std::mutex> lock (mutex);
    if (state != nullptr)
        ebur128_destroy (&state);

    state = nullptr;
}

void LoudnessMeter::setChannelMode (unsigned int numChannels)
{
    channelMode.store (numChannels < 2 ? 1 : 2, std::memory_order_relaxed);
}

void LoudnessMeter::setSuspended (bool shouldBeSuspended)
{
    suspended.store (shouldBeSuspended, std::memory_order_relaxed);
}

void LoudnessMeter::recreateState()
{
    if (state != nullptr)
        ebur128_destroy (&state);

    // Null when the library cannot allocate; addSamples then skips its blocks.
    state = ebur128_init (2, (unsigned long) std::lround (sampleRate), libraryMode);
    framesSinceReset = 0;
    framesSinceUpdate = 0;
    clearReadings();
}

void LoudnessMeter::clearReadings()
{
    momentaryLufs.store (noReading, std::memory_order_relaxed);
    shortTermLufs.store (noReading, std::memory_order_relaxed);
    integratedLufs.store (noReading, std::memory_order_relaxed);
}

void LoudnessMeter::addSamples (const float* left, const float* right, int numFrames)
{
    if (left == nullptr || numFrames < 1 || suspended.load (std::memory_order_relaxed))
        return;

    std::unique_lock<std::mutex> lock (mutex, std::try_to_lock);

    if (! lock.owns_lock() || state == nullptr)
        return;

    const bool mono = channelMode.load (std::memory_order_relaxed) == 1 || right == nullptr;

    // The interleaving buffer holds 8192 frames, so a block of 20000 goes in as 8192, 8192 and
    // 3616.
    for (int done = 0; done < numFrames;)
    {
        const int n = std::min (chunkFrames, numFrames - done);
        const float* l = left + done;

        if (mono)
        {
            // R128 adds the power of the channels, so the same signal in both would read about 3
            // dB louder than in one.
            for (int i = 0; i < n; ++i)
            {
                interleaved[2 * i] = finiteOrZero (l[i]);
                interleaved[2 * i + 1] = 0.0f;
            }
        }
        else
        {
            const float* r = right + done;

            for (int i = 0; i < n; ++i)
            {
                interleaved[2 * i] = finiteOrZero (l[i]);
                interleaved[2 * i + 1] = finiteOrZero (r[i]);
            }
        }

        if (ebur128_add_frames_float (state, interleaved, (size_t) n) != EBUR128_SUCCESS)
            return;

        framesSinceReset += (std::uint64_t) n;
        framesSinceUpdate += (std::uint64_t) n;
        done += n;
    }

    if (framesSinceUpdate < (std::uint64_t) updateInterval)
        return;

    // Carries the surplus over so that refreshes keep their average pace: with an interval of 4800
    // and blocks of 1024, the fifth block reaches 5120 and leaves 320.
    framesSinceUpdate %= (std::uint64_t) updateInterval;
    refreshReadings();
}

void LoudnessMeter::refreshReadings()
{
    double value = 0.0;

    // The momentary window and the gating blocks of the integrated value last 400 ms, 19200 frames
    // at 48 kHz; until then both stay at noReading. A failed query keeps the previous reading.
    if (framesSinceReset >= (std::uint64_t) (0.4 * sampleRate))
    {
        if (ebur128_loudness_momentary (state, &value) == EBUR128_SUCCESS)
            momentaryLufs.store (sanitiseLufs (value), std::memory_order_relaxed);

        if (ebur128_loudness_global (state, &value) == EBUR128_SUCCESS)
            integratedLufs.store (sanitiseLufs (value), std::memory_order_relaxed);
    }

    if (framesSinceReset >= (std::uint64_t) (3.0 * sampleRate))
        if (ebur128_loudness_shortterm (state, &value) == EBUR128_SUCCESS)
            shortTermLufs.store (sanitiseLufs (value), std::memory_order_relaxed);
}
