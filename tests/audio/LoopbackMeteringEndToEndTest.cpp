#include "audio/LUMBRIXSourceRouter.h"
#include "audio/MeteringAudioSource.h"
#include "audio/WasapiLoopbackCapture.h"
#include "common/PulseTestServer.h"
#include "deck/DeckAudioChain.h"

#include <gtest/gtest.h>

#include <cmath>

using lumbrix::test::PulseTestServer;

namespace
{
    /** The deck's chain on a capture of a private server, rendered by the test as the device would. */
    struct LoopbackChain
    {
        explicit LoopbackChain (const juce::String& server)
            : audio (std::make_unique<DeckAudioChain> (std::make_unique<WasapiLoopbackCapture> (server)))
        {
        }

        void prepare (double deviceRate)
        {
            metering.prepareToPlay (blockSize, deviceRate);
            audio->getRouter().setMode (LUMBRIXSourceRouter::loopback);
            metering.setGain (0.0f);
            metering.setMeteringOff (false);
            metering.setLoudnessChannelMode (2);
        }

        /** Renders blocks as the device thread would, for as long as the capture has a block's worth. */
        float renderReadyBlocks()
        {
            float outputPeak = 0.0f;

            while (capture.getNumReady() >= blockSize)
            {
                juce::AudioSourceChannelInfo info (&output, 0, blockSize);
                metering.getNextAudioBlock (info);
                outputPeak = juce::jmax (outputPeak, output.getMagnitude (0, blockSize));
            }

            return outputPeak;
        }

        /** Renders what the capture brings until done() holds or 10 s pass; keeps the output's peak. */
        template <typename Condition>
        bool renderUntil (Condition done)
        {
            const auto end = juce::Time::getMillisecondCounterHiRes() + 10000.0;

            for (;;)
            {
                outputPeak = juce::jmax (outputPeak, renderReadyBlocks());

                if (done())
                    return true;

                if (juce::Time::getMillisecondCounterHiRes() > end)
                    return false;

                juce::Thread::sleep (5);
            }
        }

        static constexpr int blockSize = 480;

        std::unique_ptr<DeckAudioChain> audio;   // its transport has nothing loaded: never heard here
        LoopbackCaptureControl& capture = audio->getCapture();
        MeteringAudioSource& metering = audio->getMetering();
        juce::AudioBuffer<float> output { 2, blockSize };
        float outputPeak = 0.0f;
    };
}

// What the system plays is measured at its own level and never reaches the device again.
TEST (LoopbackMetering, TheSystemOutputIsMeteredAtItsLevelAndNotReplayed)
{
    PulseTestServer server ({ "loopback_e2e", "float32le", 48000, 2 });
    ASSERT_TRUE (server.isRunning()) << server.getStartError();

    LoopbackChain chain (server.getAddress());
    ASSERT_TRUE (chain.capture.startAndWait (1000)) << chain.capture.getLastError();
    chain.prepare (chain.capture.getSampleRate());

    juce::TemporaryFile toneFile (".raw");
    lumbrix::test::writeRawTone (toneFile.getFile(), 48000, { 0.5f, 0.25f }, 1000.0, 1.5);
    auto player = server.play (toneFile.getFile(), 48000, 2, "loopback_e2e");
    ASSERT_NE (player, nullptr);
    server.wakeSink ("loopback_e2e");

    // Until the meters read the steady tone, and on to the tone's end, so that all of it passes.
    EXPECT_TRUE (chain.renderUntil ([&]
    {
        return std::abs (chain.metering.getPeakDb (0) + 6.02f) < 0.1f && std::abs (chain.metering.getPeakDb (1) + 12.04f) < 0.1f;
    })) << "peaks " << chain.metering.getPeakDb (0) << " and " << chain.metering.getPeakDb (1) << " dB";
    EXPECT_TRUE (chain.renderUntil ([&] { return ! player->isRunning(); }));

    EXPECT_EQ (chain.outputPeak, 0.0f);

    float left[64], right[64];
    EXPECT_GT (chain.metering.readAnalysisFifo (left, right, 64), 0);
}

TEST (LoopbackMetering, ADeviceAtAnotherRateGetsSilenceAndTheCaptureIsDrained)
{
    PulseTestServer server ({ "loopback_rate", "float32le", 48000, 2 });
    ASSERT_TRUE (server.isRunning()) << server.getStartError();

    LoopbackChain chain (server.getAddress());
    ASSERT_TRUE (chain.capture.startAndWait (1000)) << chain.capture.getLastError();
    chain.prepare (44100.0);

    juce::TemporaryFile toneFile (".raw");
    lumbrix::test::writeRawTone (toneFile.getFile(), 48000, { 0.5f, 0.5f }, 1000.0, 1.0);
    auto player = server.play (toneFile.getFile(), 48000, 2, "loopback_rate");
    ASSERT_NE (player, nullptr);
    server.wakeSink ("loopback_rate");

    // Blocks as the device asks for them, until the whole tone has been played and then captured.
    int blocks = 0, mostLeftAfterABlock = 0;
    const auto end = juce::Time::getMillisecondCounterHiRes() + 10000.0;
    juce::int64 framesAfterTheTone = 0;

    while (juce::Time::getMillisecondCounterHiRes() < end && framesAfterTheTone < 48000 / 2)
    {
        const auto played = ! player->isRunning();
        const auto ready = chain.capture.getNumReady();

        if (ready > 0)
        {
            juce::AudioSourceChannelInfo info (&chain.output, 0, LoopbackChain::blockSize);
            chain.metering.getNextAudioBlock (info);
            // The capture keeps writing meanwhile, so at most a packet or two may have come in since.
            mostLeftAfterABlock = juce::jmax (mostLeftAfterABlock, chain.capture.getNumReady());
            ++blocks;

            if (played)
                framesAfterTheTone += ready;
        }

        juce::Thread::sleep (5);
    }

    EXPECT_GE (framesAfterTheTone, 48000 / 2) << "the capture stopped before the tone had passed";
    EXPECT_GT (blocks, 0);
    EXPECT_LT (mostLeftAfterABlock, 4800);
    EXPECT_EQ (chain.metering.getPeakDb (0), MeteringAudioSource::silentDb);
}
