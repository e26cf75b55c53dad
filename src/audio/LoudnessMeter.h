#pragma once

#include <ebur128.h>

#include <atomic>
#include <cstdint>
#include <mutex>

/** EBU R128 loudness (momentary, short-term, integrated) of the programme, measured by libebur128.

    The audio thread feeds it through addSamples, which only ever tries the mutex: a block that
    finds it busy is not measured. The message thread prepares, resets and releases it; the
    readings are atomics that the getters read without the lock. -100 means "no reading".
*/
class LoudnessMeter
{
public:
    LoudnessMeter();
    ~LoudnessMeter();

    /** Starts a new measurement at this rate (0 or 1 count as 48000). Waits for the mutex. */
    void prepare (double newSampleRate);

    /** Starts a new measurement. Waits for the mutex, which the audio thread holds for one block at
        most, so that a new track's integrated reading never includes the previous one. */
    void reset();

    /** Destroys the library state; the meter stays silent until prepared again. */
    void release();

    /** 1 for a mono programme (the second channel is fed as silence), 2 otherwise. */
    void setChannelMode (unsigned int numChannels);

    /** While suspended, incoming audio is ignored. */
    void setSuspended (bool shouldBeSuspended);

    /** Audio thread. right may be null. Non-finite samples are measured as 0. Never waits. */
    void addSamples (const float* left, const float* right, int numFrames);

    float getMomentaryLoudness() const   { return momentaryLufs.load (std::memory_order_relaxed); }
    float getShortTermLoudness() const   { return shortTermLufs.load (std::memory_order_relaxed); }
    float getIntegratedLoudness() const  { return integratedLufs.load (std::memory_order_relaxed); }

    static constexpr float noReading = -100.0f;
    static constexpr int chunkFrames = 8192;

private:
    void recreateState();   // mutex held
    void clearReadings();
    void refreshReadings(); // mutex held

    ebur128_state* state = nullptr;
    std::mutex mutex;
    float interleaved[2 * chunkFrames] = {};
    std::atomic<int> channelMode { 2 };
    std::atomic<bool> suspended { true };
    std::atomic<float> momentaryLufs { noReading };
    std::atomic<float> shortTermLufs { noReading };
    std::atomic<float> integratedLufs { noReading };
    double sampleRate = 48000.0;
    std::uint64_t framesSinceReset = 0;
    std::uint64_t framesSinceUpdate = 0;
    std::int64_t updateInterval = 4800;

    LoudnessMeter (const LoudnessMeter&) = delete;
    LoudnessMeter& operator= (const LoudnessMeter&) = delete;
};
