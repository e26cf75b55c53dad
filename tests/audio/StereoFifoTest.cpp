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
        int first;        // read: the first frame's index
        int readyAfter;   // getNumReady afterwards
    };

    struct Case
    {
        const char* name;
        int bufferFrames;
        std::vector<Step> steps;
    };

    void runCase (const Case& c)
    {
        StereoFifo fifo (c.bufferFrames);
        int nextIndex = 0;

        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const auto& s = c.steps[i];
            SCOPED_TRACE (juce::String (c.name) + ", step " + juce::String ((int) i) + " '" + juce::String::charToString (s.op) + "'");
            const auto size = (size_t) juce::jmax (0, s.n) + 1;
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
                    nextIndex += s.n;   // what did not fit is lost for good
                    break;

                case 'r':
                    got = fifo.read (left.data(), right.data(), s.n);

                    for (int k = 0; k < got; ++k)
                    {
                        EXPECT_EQ (left[(size_t) k], (float) (s.first + k)) << "frame " << k;
                        EXPECT_EQ (right[(size_t) k], -left[(size_t) k]) << "frame " << k;
                    }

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
            EXPECT_EQ (fifo.getNumReady(), s.readyAfter);
        }
    }
}

TEST (StereoFifo, DropsAtTheWriterWrapsSkipsAndReadsInOrder)
{
    const Case cases[] = {
        { "full at one less than the buffer; the newest are dropped", 8,
          { { 'w', 10, 7, 0, 7 }, { 'w', 1, 0, 0, 7 }, { 'r', 20, 7, 0, 0 } } },
        { "room again once the reader takes frames", 8,
          { { 'w', 7, 7, 0, 7 }, { 'r', 2, 2, 0, 5 }, { 'w', 5, 2, 0, 7 }, { 'r', 7, 7, 2, 0 } } },
        { "a write across the end of the buffer reads back whole", 8,
          { { 'w', 5, 5, 0, 5 }, { 'r', 5, 5, 0, 0 }, { 'w', 6, 6, 0, 6 }, { 'r', 6, 6, 5, 0 } } },
        { "a read across the end in two calls", 8,
          { { 'w', 6, 6, 0, 6 }, { 'r', 6, 6, 0, 0 }, { 'w', 5, 5, 0, 5 }, { 'r', 1, 1, 6, 4 }, { 'r', 9, 4, 7, 0 } } },
        { "a read of less than is ready leaves the rest in order", 16,
          { { 'w', 6, 6, 0, 6 }, { 'r', 3, 3, 0, 3 }, { 'r', 3, 3, 3, 0 }, { 'r', 3, 0, 0, 0 } } },
        { "skip passes over the oldest and stops at what is ready", 8,
          { { 'w', 6, 6, 0, 6 }, { 's', 2, 2, 0, 4 }, { 'r', 1, 1, 2, 3 }, { 's', 9, 3, 0, 0 }, { 's', 1, 0, 0, 0 } } },
        { "zero and negative counts do nothing", 8,
          { { 'w', 3, 3, 0, 3 }, { 'r', 0, 0, 0, 3 }, { 's', -4, 0, 0, 3 }, { 'w', 0, 0, 0, 3 }, { 'r', 3, 3, 0, 0 } } },
        { "marked stale: only what came after is read", 8,
          { { 'w', 4, 4, 0, 4 }, { 'x', 0, 0, 0, 0 }, { 'w', 2, 2, 0, 2 }, { 'r', 8, 2, 4, 0 } } },
        { "marked stale after a partial read; a skip passes over the stale first", 8,
          { { 'w', 5, 5, 0, 5 }, { 'r', 2, 2, 0, 3 }, { 'x', 0, 0, 0, 0 }, { 'w', 3, 3, 0, 3 },
            { 's', 1, 1, 0, 2 }, { 'r', 8, 2, 6, 0 } } },
        { "marked stale while full: room comes back at the next read", 8,
          { { 'w', 7, 7, 0, 7 }, { 'x', 0, 0, 0, 0 }, { 'w', 2, 0, 0, 0 }, { 'r', 4, 0, 0, 0 },
            { 'w', 3, 3, 0, 3 }, { 'r', 4, 3, 9, 0 } } },
    };

    for (const auto& c : cases)
        runCase (c);
}
