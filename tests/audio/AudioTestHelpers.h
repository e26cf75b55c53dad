/*
 * Gives audio tests inputs whose samples are known in advance: a source computed from a function,
 * a capture queue filled by push, and a WAV writer that takes plain codes. The source and the
 * queue each keep a running position, so successive blocks continue where the last one ended.
 * Neither locks, so a test has to fill and read them from one thread.
 */
#pragma once

#include "AudioTestFiles.h"
#include "audio/LoopbackCaptureControl.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <vector>

namespace lumbrix::test
{
    /** A source whose every sample is given by a function of (channel, frame index since start). */
    class FunctionSource : public juce::AudioSource
    {
    public:
        using Generator = std::function<float (int channel, juce::int64 frame)>;

        // The function must not be empty, as calling an empty std::function throws.
        explicit FunctionSource (Generator g) : generator (std::move (g)) {}

        // Leaves position alone, so preparing again does not restart the signal; a test that wants
        // frame 0 has to set it.
        void prepareToPlay (int, double) override {}
        void releaseResources() override {}

        void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
        {
            for (int ch = 0; ch < info.buffer->getNumChannels(); ++ch)
            {
                auto* out = info.buffer->getWritePointer (ch, info.startSample);
                for (int i = 0; i < info.numSamples; ++i)
                    out[i] = generator (ch, position + i);
            }
            // Advanced once, after the channel loop, so that the channels of a block get the same
            // frame numbers.
            position += info.numSamples;
        }

        // The frame count carries on, so the new function starts at the current position and not
        // at 0.
        void setGenerator (Generator g) { generator = std::move (g); }

        juce::int64 position = 0;

    private:
        Generator generator;
    };

    /** A capture FIFO the test fills by hand. Single-threaded: the router is its only reader.
        Starting and stopping only set the capturing flag. */
    class FakeCapture : public LoopbackCaptureControl
    {
    public:
        bool start() override                          { capturing = true; return true; }
        bool startAndWait (int) override               { return start(); }
        void stop() override                           { capturing = false; }
        bool hasDefaultDeviceChanged() const override  { return false; }
        juce::String getLastError() const override     { return {}; }

        bool isCapturing() const override   { return capturing; }
        double getSampleRate() const override { return sampleRate; }
        int getNumChannels() const override { return 2; }
        // The subtraction cannot wrap as long as readPosition stays within the queue, which is why
        // read and skip limit their count to this value.
        int getNumReady() const override    { return (int) (left.size() - readPosition); }

        int read (float* l, float* r, int n) override
        {
            const int count = juce::jmin (n, getNumReady());
            for (int i = 0; i < count; ++i)
            {
                l[i] = left[readPosition + (size_t) i];
                r[i] = right[readPosition + (size_t) i];
            }
            readPosition += (size_t) count;
            return juce::jmax (0, count);
        }

        int skip (int n) override
        {
            const int count = juce::jmax (0, juce::jmin (n, getNumReady()));
            readPosition += (size_t) count;
            return count;
        }

        // Both sides grow together, so one position serves them. Consumed frames stay in memory
        // and a push may allocate, so push outside any stretch where allocations are counted.
        void push (float l, float r)
        {
            left.push_back (l);
            right.push_back (r);
        }

        bool capturing = true;
        double sampleRate = 48000.0;

    private:
        std::vector<float> left, right;
        size_t readPosition = 0;
    };

    /** Writes an integer WAV file from codes of the file's own width (e.g. -32768..32767 for 16 bits). */
    inline bool writeIntegerWav (const juce::File& file, int bitsPerSample, double sampleRate,
                                 const std::vector<std::vector<int>>& channelCodes)
    {
        // The writer takes 32-bit left-justified integers whatever the file's width.
        auto justified = channelCodes;

        // The shift goes through unsigned because the codes may be negative: -1 at 16 bits becomes
        // -65536. bitsPerSample must lie between 1 and 32.
        for (auto& channel : justified)
            for (auto& code : channel)
                code = (int) ((unsigned int) code << (32 - bitsPerSample));

        juce::WavAudioFormat wav;
        return writeIntegerFile (wav, file, sampleRate, bitsPerSample, justified);
    }

    // The phase comes from the absolute frame number instead of a running sum, so blocks join
    // without a jump and rounding errors do not build up.
    inline float sine (double amplitude, double frequency, double sampleRate, juce::int64 frame)
    {
        return (float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * frequency * (double) frame / sampleRate));
    }
}
