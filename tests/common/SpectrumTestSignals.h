#pragma once

#include <cstddef>
#include <vector>

namespace lumbrix::test
{
    /** A stereo programme held in memory. */
    struct StereoSignal
    {
        std::vector<float> left, right;
        int size() const noexcept { return (int) left.size(); }
    };

    /** A sine of the given peak amplitude on both channels. */
    StereoSignal makeSine (double frequency, double sampleRate, int numFrames, float amplitude = 1.0f);

    /** Pink noise at about rmsDb dBFS with sine tones on top (frequency, peak dBFS pairs); the right
        channel's noise is independent of the left's. */
    struct Tone { double frequency; float peakDb; };
    StereoSignal makePinkNoiseWithTones (double sampleRate, int numFrames, float rmsDb, const std::vector<Tone>& tones,
                                         unsigned seed = 1);

    /** Stands in for the analysis FIFO: frames pushed are read in order, at most as many as asked. */
    class FrameQueue
    {
    public:
        void push (const StereoSignal& signal);
        void push (const float* left, const float* right, int numFrames);

        /** The reader the spectrum front end calls. */
        int read (float* left, float* right, int maxFrames);

        int getNumReady() const noexcept { return (int) (left.size() - readPosition); }
        int getNumReads() const noexcept { return reads; }

    private:
        std::vector<float> left, right;
        std::size_t readPosition = 0;
        int reads = 0;
    };
}
