/*
 * Carries stereo frames from one writing thread to one reading thread through a
 * juce::AbstractFifo, which hands out index ranges over two parallel float vectors. Beside it run
 * totals of the frames written and read. markStale copies the written total, and its lead over the
 * read total tells the reader how many waiting frames to pass over, so whatever takes frames out
 * has to advance both the fifo and framesRead.
 */
#include "audio/StereoFifo.h"

#include <algorithm>

// fifo is declared before the vectors, so its size is known when they are allocated.
StereoFifo::StereoFifo (int bufferFrames)
    : fifo (juce::jmax (2, bufferFrames)),
      left ((size_t) fifo.getTotalSize(), 0.0f),
      right ((size_t) fifo.getTotalSize(), 0.0f)
{
}

int StereoFifo::write (const float* l, const float* r, int numFrames)
{
    if (l == nullptr || r == nullptr)
        return 0;

    return write (numFrames, [l, r] (float* destLeft, float* destRight, int first, int count)
    {
        std::copy_n (l + first, count, destLeft);
        std::copy_n (r + first, count, destRight);
    });
}

int StereoFifo::getNumStale (int numReady) const
{
    const auto stale = staleUpTo.load (std::memory_order_acquire);
    const auto done = framesRead.load (std::memory_order_relaxed);
    // With stale 500 and done 300, 200 of 1000 waiting frames go; with done 600 none do, and the
    // unsigned difference never wraps. The minimum covers a mark that counted frames the writer
    // has not yet shown.
    return stale > done ? (int) juce::jmin ((juce::uint64) numReady, stale - done) : 0;
}

void StereoFifo::dropStale()
{
    if (const auto stale = getNumStale (fifo.getNumReady()); stale > 0)
    {
        fifo.finishedRead (stale);
        framesRead.fetch_add ((juce::uint64) stale, std::memory_order_relaxed);
    }
}

int StereoFifo::getNumReady() const
{
    const auto ready = fifo.getNumReady();
    return ready - getNumStale (ready);
}

int StereoFifo::read (float* l, float* r, int maxFrames)
{
    if (l == nullptr || r == nullptr || maxFrames <= 0)
        return 0;

    dropStale();

    int start1, size1, start2, size2;
    fifo.prepareToRead (maxFrames, start1, size1, start2, size2);

    if (size1 > 0)
    {
        std::copy_n (left.data() + start1, size1, l);
        std::copy_n (right.data() + start1, size1, r);
    }

    if (size2 > 0)
    {
        // The part after the wrap follows the size1 frames already copied.
        std::copy_n (left.data() + start2, size2, l + size1);
        std::copy_n (right.data() + start2, size2, r + size1);
    }

    fifo.finishedRead (size1 + size2);
    framesRead.fetch_add ((juce::uint64) (size1 + size2), std::memory_order_relaxed);
    return size1 + size2;
}

int StereoFifo::skip (int maxFrames)
{
    if (maxFrames <= 0)
        return 0;

    dropStale();

    const auto count = juce::jmin (maxFrames, fifo.getNumReady());
    fifo.finishedRead (count);
    framesRead.fetch_add ((juce::uint64) count, std::memory_order_relaxed);
    return count;
}

void StereoFifo::markStale()
{
    // Only ever raised: two marks racing must not leave the older one standing.
    const auto written = framesWritten.load (std::memory_order_acquire);
    auto stale = staleUpTo.load (std::memory_order_relaxed);

    // A failed exchange reloads stale, so the loop also ends once another thread has set a mark as
    // high.
    while (stale < written && ! staleUpTo.compare_exchange_weak (stale, written, std::memory_order_release,
                                                                 std::memory_order_relaxed))
    {
    }
}

void StereoFifo::reset()
{
    fifo.reset();
    framesWritten.store (0);
    framesRead.store (0);
    staleUpTo.store (0);
}
