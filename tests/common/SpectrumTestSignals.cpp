/*
 * Builds repeatable stereo signals in memory and hands frames out in order through a queue. Noise
 * is filtered, scaled to its RMS and only then given the tones, so rmsDb describes the noise
 * alone. The queue only moves a read position and keeps what was read, so its memory grows with
 * each push.
 */
#include "common/SpectrumTestSignals.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace lumbrix::test
{
    StereoSignal makeSine (double frequency, double sampleRate, int numFrames, float amplitude)
    {
        StereoSignal s;
        s.left.resize ((size_t) numFrames);

        for (int i = 0; i < numFrames; ++i)
            s.left[(size_t) i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / sampleRate);

        s.right = s.left;
        return s;
    }

    // Paul Kellet's economy pink filter over white noise: -3 dB per octave within 0.5 dB.
    static void fillPink (std::vector<float>& out, juce::Random& random)
    {
        double b0 = 0, b1 = 0, b2 = 0;

        for (auto& x : out)
        {
            const auto white = random.nextDouble() * 2.0 - 1.0;
            b0 = 0.99765 * b0 + white * 0.0990460;
            b1 = 0.96300 * b1 + white * 0.2965164;
            b2 = 0.57000 * b2 + white * 1.0526913;
            x = (float) (b0 + b1 + b2 + white * 0.1848);
        }
    }

    StereoSignal makePinkNoiseWithTones (double sampleRate, int numFrames, float rmsDb, const std::vector<Tone>& tones,
                                         unsigned seed)
    {
        StereoSignal s;
        s.left.resize ((size_t) numFrames);
        s.right.resize ((size_t) numFrames);

        // One generator fills both channels in turn: the same seed repeats the signal, yet right
        // differs from left.
        juce::Random random ((juce::int64) seed);
        fillPink (s.left, random);
        fillPink (s.right, random);

        const auto target = std::pow (10.0f, rmsDb / 20.0f);

        for (auto* channel : { &s.left, &s.right })
        {
            double sum = 0;

            for (auto x : *channel)
                sum += (double) x * x;

            // The jmax guards against zero frames, and a silent channel gets gain 0 instead of a
            // division by zero.
            const auto rms = (float) std::sqrt (sum / juce::jmax (1, numFrames));
            const auto gain = rms > 0.0f ? target / rms : 0.0f;

            for (auto& x : *channel)
                x *= gain;
        }

        for (const auto& tone : tones)
        {
            // A peak of -20 dB gives 0.1. Both channels get the same samples, and nothing limits
            // the sum to 1.
            const auto amplitude = std::pow (10.0f, tone.peakDb / 20.0f);

            for (int i = 0; i < numFrames; ++i)
            {
                const auto v = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * tone.frequency * i / sampleRate);
                s.left[(size_t) i] += v;
                s.right[(size_t) i] += v;
            }
        }

        return s;
    }

    void FrameQueue::push (const StereoSignal& signal)
    {
        push (signal.left.data(), signal.right.data(), signal.size());
    }

    void FrameQueue::push (const float* l, const float* r, int numFrames)
    {
        left.insert (left.end(), l, l + numFrames);
        right.insert (right.end(), r, r + numFrames);
    }

    int FrameQueue::read (float* l, float* r, int maxFrames)
    {
        // Counts calls, including those that return nothing.
        ++reads;

        if (l == nullptr || r == nullptr || maxFrames <= 0)
            return 0;

        // With 100 frames queued, requests for 64 return 64, then 36, then 0.
        const auto n = std::min (maxFrames, getNumReady());
        std::copy_n (left.begin() + (std::ptrdiff_t) readPosition, n, l);
        std::copy_n (right.begin() + (std::ptrdiff_t) readPosition, n, r);
        readPosition += (size_t) n;
        return n;
    }
}
