#include "audio/GuardedReaderSource.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    /** A stereo reader of a steady half-scale square wave that fails every read reaching failFrom. */
    class SquareReader final : public juce::AudioFormatReader
    {
    public:
        SquareReader (juce::int64 length, juce::int64 failAt) : juce::AudioFormatReader (nullptr, "Square"), failFrom (failAt)
        {
            sampleRate = 48000.0;
            bitsPerSample = 32;
            usesFloatingPointData = true;
            lengthInSamples = length;
            numChannels = 2;
        }

        bool readSamples (int* const* dest, int numDest, int offset, juce::int64 start, int n) override
        {
            if (start + n > failFrom)
                return false;

            for (int c = 0; c < numDest; ++c)
                if (auto* out = reinterpret_cast<float*> (dest[c]))
                    for (int i = 0; i < n; ++i)
                        out[offset + i] = ((start + i) / 24) % 2 == 0 ? 0.5f : -0.5f;
            return true;
        }

    private:
        juce::int64 failFrom;
    };

    constexpr juce::int64 never = std::numeric_limits<juce::int64>::max();
}

// A failed read gives silence, and the stream is as long as the point where it failed.
TEST (GuardedReaderSource, TheStreamEndsWhereTheReaderFails)
{
    struct Case
    {
        const char* name;
        juce::int64 failAt;
        juce::int64 expectedLength;
        int soundBlocks;   // blocks of 512 with sound before the silence
    };

    const Case cases[] {
        { "a reader that never fails", never, 48000, 10 },
        { "fails inside block 3", 3 * 512 + 100, 3 * 512, 3 },
        { "fails at the very start", 0, 0, 0 },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        GuardedReaderSource source (new SquareReader (48000, k.failAt));
        source.prepareToPlay (512, 48000.0);
        juce::AudioBuffer<float> block (2, 512);

        for (int b = 0; b < 10; ++b)
        {
            block.applyGain (0.0f);
            block.setSample (0, 0, 9.0f);   // a failed read must not leave this in place
            source.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
            EXPECT_NEAR (block.getMagnitude (0, 512), b < k.soundBlocks ? 0.5f : 0.0f, 1e-6f) << "block " << b;
        }

        EXPECT_EQ (source.getTotalLength(), k.expectedLength);
        EXPECT_EQ (source.hasEndedEarly(), k.failAt != never);
    }
}

// The message thread ends the stream while the audio thread pulls it through a transport, as the
// deck does with a file cut short: the transport finishes soon after, without a data race.
TEST (GuardedReaderSource, EndingFromAnotherThreadFinishesTheTransport)
{
    GuardedReaderSource source (new SquareReader (48000 * 600, never));
    juce::AudioTransportSource transport;
    transport.setSource (&source, 0, nullptr, 48000.0, 2);
    transport.prepareToPlay (480, 48000.0);
    transport.start();

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, 480);
        while (running.load())
        {
            transport.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
            blocks.fetch_add (1);
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    while (blocks.load() < 50)
        std::this_thread::yield();

    const auto before = source.getNextReadPosition();
    source.endAtCurrentPosition();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (5);

    while (! transport.hasStreamFinished() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    running = false;
    audio.join();

    EXPECT_TRUE (transport.hasStreamFinished());
    // Where it was ended (a few blocks on at most, as the audio thread goes on meanwhile), not ten minutes in.
    EXPECT_GE (source.getTotalLength(), before);
    EXPECT_LE (source.getTotalLength(), before + 10 * 480);
    transport.setSource (nullptr);
}
