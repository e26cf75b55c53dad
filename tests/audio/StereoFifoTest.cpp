/*
 * Runs a StereoFifo through scripted writes, reads, skips and stale marks on a single thread, and
 * checks the result, the ready count and the drop total after each step. The table in the test
 * feeds runCase, which gives each case a fresh ring and carries one write index through its steps.
 * Every step therefore depends on those before it: changing one write shifts the frame indices and
 * totals expected later in that case.
 */
#include "audio/StereoFifo.h"

#include <gtest/gtest.h>

#include <vector>

// Each frame carries its write index on the left and its negative on the right, so a lost, repeated,
// reordered or torn frame shows in what the reader gets.
namespace
{
    struct Step
    {
        char op;          // 'w' write n, 'r' read n, 's' skip n, 'x' mark stale
        int n;
        int count;        // what the call returns
        // Compared only when the read returns frames; other steps leave it 0.
        int first;        // read: the first frame's index
        int readyAfter;   // getNumReady afterwards
        int droppedAfter; // getNumDropped afterwards: every frame a write offered and found no room for
    };

    struct Case
    {
        const char* name;
        // The ring holds one frame less than this: with 8, a write of 10 into an empty ring stores
        // 7 and drops 3.
        int bufferFrames;
        std::vector<Step> steps;
    };

    // Failed expectations do not stop the run, so one wrong step can make later steps of the same
    // case fail too.
    void runCase (const Case& c)
    {
        StereoFifo fifo (c.bufferFrames);
        int nextIndex = 0;

        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const auto& s = c.steps[i];
            SCOPED_TRACE (juce::String (c.name) + ", step " + juce::String ((int) i) + " '" + juce::String::charToString (s.op) + "'");
            // The extra element leaves a guard behind a full read, and the clamp keeps a negative
            // n from becoming a huge unsigned size.
            const auto size = (size_t) juce::jmax (0, s.n) + 1;
            // The fill value must stay above every frame index a case can reach, or a real frame
            // could pass for untouched memory.
            std::vector<float> left (size, 999.0f), right (size, 999.0f);
            int got = 0;

            switch (s.op)
            {
                case 'w':
                    for (int k = 0; k < s.n; ++k)
                    {
                        left[(size_t) k] = (float) (nextIndex + k);
                        right[(size_t) k] = (float) -(nextIndex + k);
                    }

                    got = fifo.write (left.data(), right.data(), s.n);
                    // Advances by the frames offered, not by those stored: after a write of 10
                    // that stores 7, the next write starts at index 10.
                    nextIndex += juce::jmax (0, s.n);   // what did not fit is lost for good
                    break;

                case 'r':
                    got = fifo.read (left.data(), right.data(), s.n);

                    for (int k = 0; k < got; ++k)
                    {
                        EXPECT_EQ (left[(size_t) k], (float) (s.first + k)) << "frame " << k;
                        EXPECT_EQ (right[(size_t) k], -left[(size_t) k]) << "frame " << k;
                    }

                    // For a read of 20 that returns 7, element 7 must still hold the fill value;
                    // for a read that returns nothing, element 0 must.
                    EXPECT_EQ (left[(size_t) got], 999.0f) << "wrote past what it returned";
                    break;

                case 's':
                    got = fifo.skip (s.n);
                    break;

                default:
                    fifo.markStale();
                    got = 0;
                    break;
            }

            EXPECT_EQ (got, s.count);
            // Stale frames are not counted here even while they still occupy the ring.
            EXPECT_EQ (fifo.getNumReady(), s.readyAfter);
            EXPECT_EQ (fifo.getNumDropped(), (juce::uint64) s.droppedAfter);
        }

        // Emptying the ring does not clear the history of what it lost.
        const auto dropped = fifo.getNumDropped();
        fifo.reset();
        EXPECT_EQ (fifo.getNumDropped(), dropped) << c.name;
    }
}

TEST (StereoFifo, DropsAtTheWriterWrapsSkipsAndReadsInOrder)
{
    // In the case marked stale while full, 7 frames fill the ring, so the write of 2 (indices 7
    // and 8) is dropped. The read then returns 0 but frees the stale space, so the next write of 3
    // fits and reads back from index 9.
    const Case cases[] = {
        { "full at one less than the buffer; the newest are dropped", 8,
          { { 'w', 10, 7, 0, 7, 3 }, { 'w', 1, 0, 0, 7, 4 }, { 'r', 20, 7, 0, 0, 4 } } },
        { "room again once the reader takes frames", 8,
          { { 'w', 7, 7, 0, 7, 0 }, { 'r', 2, 2, 0, 5, 0 }, { 'w', 5, 2, 0, 7, 3 }, { 'r', 7, 7, 2, 0, 3 } } },
        { "a write across the end of the buffer reads back whole", 8,
          { { 'w', 5, 5, 0, 5, 0 }, { 'r', 5, 5, 0, 0, 0 }, { 'w', 6, 6, 0, 6, 0 }, { 'r', 6, 6, 5, 0, 0 } } },
        { "a read across the end in two calls", 8,
          { { 'w', 6, 6, 0, 6, 0 }, { 'r', 6, 6, 0, 0, 0 }, { 'w', 5, 5, 0, 5, 0 }, { 'r', 1, 1, 6, 4, 0 },
            { 'r', 9, 4, 7, 0, 0 } } },
        { "a read of less than is ready leaves the rest in order", 16,
          { { 'w', 6, 6, 0, 6, 0 }, { 'r', 3, 3, 0, 3, 0 }, { 'r', 3, 3, 3, 0, 0 }, { 'r', 3, 0, 0, 0, 0 } } },
        { "skip passes over the oldest and stops at what is ready", 8,
          { { 'w', 6, 6, 0, 6, 0 }, { 's', 2, 2, 0, 4, 0 }, { 'r', 1, 1, 2, 3, 0 }, { 's', 9, 3, 0, 0, 0 },
            { 's', 1, 0, 0, 0, 0 } } },
        { "zero and negative counts do nothing", 8,
          { { 'w', 3, 3, 0, 3, 0 }, { 'r', 0, 0, 0, 3, 0 }, { 's', -4, 0, 0, 3, 0 }, { 'w', 0, 0, 0, 3, 0 },
            { 'w', -5, 0, 0, 3, 0 }, { 'r', 3, 3, 0, 0, 0 } } },
        { "marked stale: only what came after is read", 8,
          { { 'w', 4, 4, 0, 4, 0 }, { 'x', 0, 0, 0, 0, 0 }, { 'w', 2, 2, 0, 2, 0 }, { 'r', 8, 2, 4, 0, 0 } } },
        { "marked stale after a partial read; a skip passes over the stale first", 8,
          { { 'w', 5, 5, 0, 5, 0 }, { 'r', 2, 2, 0, 3, 0 }, { 'x', 0, 0, 0, 0, 0 }, { 'w', 3, 3, 0, 3, 0 },
            { 's', 1, 1, 0, 2, 0 }, { 'r', 8, 2, 6, 0, 0 } } },
        { "marked stale while full: stale frames still take room, and what finds none counts as dropped", 8,
          { { 'w', 7, 7, 0, 7, 0 }, { 'x', 0, 0, 0, 0, 0 }, { 'w', 2, 0, 0, 0, 2 }, { 'r', 4, 0, 0, 0, 2 },
            { 'w', 3, 3, 0, 3, 2 }, { 'r', 4, 3, 9, 0, 2 } } },
        { "drops add up over many writes, however the ring wraps", 4,
          { { 'w', 5, 3, 0, 3, 2 }, { 'r', 2, 2, 0, 1, 2 }, { 'w', 4, 2, 0, 3, 4 }, { 's', 3, 3, 0, 0, 4 },
            { 'w', 1, 1, 0, 1, 4 }, { 'w', 9, 2, 0, 3, 11 } } },
    };

    for (const auto& c : cases)
        runCase (c);
}
