#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

/** A single-writer, single-reader ring of stereo float frames.

    All memory is taken in the constructor; nothing after it allocates, locks or waits. A buffer of
    N frames holds at most N - 1. Frames that find no room are dropped at the writer, which never
    moves the reader: only the reader takes frames out (read or skip). markStale lets a third party
    empty the ring all the same: the reader passes over what was written before it at its next call.
    The writer counts the frames it dropped, so a reader that falls behind can be seen from outside.
*/
class StereoFifo
{
public:
    explicit StereoFifo (int bufferFrames);

    /** The most frames the ring holds at once (one less than the buffer). */
    int getCapacity() const noexcept         { return fifo.getTotalSize() - 1; }

    //==============================================================================
    /** Writer: room for this many frames now (stale frames still take room until the reader drops them). */
    int getFreeSpace() const noexcept        { return fifo.getFreeSpace(); }

    /** Writer: copies up to numFrames frames; returns how many fitted. */
    int write (const float* left, const float* right, int numFrames);

    /** Writer: takes room for up to numFrames frames and has fill (left, right, firstFrame, count) put
        frames firstFrame .. firstFrame + count - 1 of the block there, once or twice (at the wrap);
        returns how many fitted. */
    template <typename Fill>
    int write (int numFrames, Fill&& fill)
    {
        int start1, size1, start2, size2;
        fifo.prepareToWrite (numFrames, start1, size1, start2, size2);

        if (size1 > 0)
            fill (left.data() + start1, right.data() + start1, 0, size1);

        if (size2 > 0)
            fill (left.data() + start2, right.data() + start2, size1, size2);

        // Counted before they show, so a stale mark never misses frames the reader can already see.
        framesWritten.fetch_add ((juce::uint64) (size1 + size2), std::memory_order_release);
        fifo.finishedWrite (size1 + size2);

        if (const auto lost = numFrames - (size1 + size2); lost > 0)
            framesDropped.fetch_add ((juce::uint64) lost, std::memory_order_relaxed);

        return size1 + size2;
    }

    /** Any thread: the frames writes found no room for since construction (a reset keeps the count). */
    juce::uint64 getNumDropped() const noexcept   { return framesDropped.load (std::memory_order_relaxed); }

    //==============================================================================
    /** Reader: frames waiting, stale ones left out. */
    int getNumReady() const;

    /** Reader: copies up to maxFrames of the oldest frames into left and right; returns how many. */
    int read (float* left, float* right, int maxFrames);

    /** Reader: passes over up to maxFrames of the oldest frames; returns how many. */
    int skip (int maxFrames);

    //==============================================================================
    /** Any thread: everything written so far counts as gone; the reader drops it at its next call. */
    void markStale();

    /** Empties the ring; only while neither the writer nor the reader runs. */
    void reset();

private:
    int getNumStale (int numReady) const;
    void dropStale();

    juce::AbstractFifo fifo;
    std::vector<float> left, right;

    std::atomic<juce::uint64> framesWritten { 0 };   // the writer's count
    std::atomic<juce::uint64> framesRead { 0 };      // the reader's count
    std::atomic<juce::uint64> staleUpTo { 0 };       // what markStale saw written
    std::atomic<juce::uint64> framesDropped { 0 };   // the writer's count of frames with no room

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoFifo)
};
