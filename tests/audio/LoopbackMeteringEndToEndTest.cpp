#include "audio/LUMBRIXSourceRouter.h"
#include "audio/MeteringAudioSource.h"
#include "audio/WasapiLoopbackCapture.h"
#include "common/PulseTestServer.h"

#include <gtest/gtest.h>

#include <cmath>

using lumbrix::test::PulseTestServer;

namespace
{
    struct LoopbackChain
    {
        explicit LoopbackChain (const juce::String& server) : capture (server) {}

        void prepare (double deviceRate)
        {
            metering.prepareToPlay (blockSize, deviceRate);
            router.setMode (1);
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

        static constexpr int blockSize = 480;

        WasapiLoopbackCapture capture;
        juce::ToneGeneratorAudioSource filePlayback;   // what the transport would be; never heard here
        LUMBRIXSourceRouter router { &filePlayback, &capture };
        MeteringAudioSource metering { &router };
        juce::AudioBuffer<float> output { 2, blockSize };
    };
}

// What the system plays is measured at its own level and never reaches the device again.
TEST (LoopbackMetering, TheSystemOutputIsMeteredAtItsLevelAndNotReplayed)
{
    PulseTestServer server ({ "loopback_e2e", "float32le", 48000, 2 });
    ASSERT_TRUE (server.isRunning());

    LoopbackChain chain (server.getAddress());
    ASSERT_TRUE (chain.capture.startAndWait (1000)) << chain.capture.getLastError();
    chain.prepare (chain.capture.getSampleRate());

    juce::TemporaryFile toneFile (".raw");
    lumbrix::test::writeRawTone (toneFile.getFile(), 48000, { 0.5f, 0.25f }, 1000.0, 1.5);
    auto player = server.play (toneFile.getFile(), 48000, 2, "loopback_e2e");
    ASSERT_NE (player, nullptr);
    server.wakeSink ("loopback_e2e");

    float outputPeak = 0.0f, peakLeft = -100.0f;
    const auto end = juce::Time::getMillisecondCounterHiRes() + 4000.0;

    while (juce::Time::getMillisecondCounterHiRes() < end && peakLeft < -6.5f)
    {
        outputPeak = juce::jmax (outputPeak, chain.renderReadyBlocks());
        peakLeft = chain.metering.getPeakDb (0);
        juce::Thread::sleep (5);
    }

    // Half a second more, so the meters see the steady tone.
    for (int i = 0; i < 100; ++i)
    {
        outputPeak = juce::jmax (outputPeak, chain.renderReadyBlocks());
        juce::Thread::sleep (5);
    }

    player->waitForProcessToFinish (3000);

    EXPECT_NEAR (chain.metering.getPeakDb (0), -6.02f, 0.1f);
    EXPECT_NEAR (chain.metering.getPeakDb (1), -12.04f, 0.1f);
    EXPECT_EQ (outputPeak, 0.0f);

    float left[64], right[64];
    EXPECT_GT (chain.metering.readAnalysisFifo (left, right, 64), 0);
}

TEST (LoopbackMetering, ADeviceAtAnotherRateGetsSilenceAndTheCaptureIsDrained)
{
    PulseTestServer server ({ "loopback_rate", "float32le", 48000, 2 });
    ASSERT_TRUE (server.isRunning());

    LoopbackChain chain (server.getAddress());
    ASSERT_TRUE (chain.capture.startAndWait (1000)) << chain.capture.getLastError();
    chain.prepare (44100.0);

    juce::TemporaryFile toneFile (".raw");
    lumbrix::test::writeRawTone (toneFile.getFile(), 48000, { 0.5f, 0.5f }, 1000.0, 1.0);
    auto player = server.play (toneFile.getFile(), 48000, 2, "loopback_rate");
    ASSERT_NE (player, nullptr);
    server.wakeSink ("loopback_rate");

    int blocks = 0, mostLeftAfterABlock = 0;
    const auto end = juce::Time::getMillisecondCounterHiRes() + 1500.0;

    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        if (chain.capture.getNumReady() > 0)
        {
            juce::AudioSourceChannelInfo info (&chain.output, 0, LoopbackChain::blockSize);
            chain.metering.getNextAudioBlock (info);
            // The capture keeps writing meanwhile, so at most a packet or two may have come in since.
            mostLeftAfterABlock = juce::jmax (mostLeftAfterABlock, chain.capture.getNumReady());
            ++blocks;
        }

        juce::Thread::sleep (5);
    }

    player->waitForProcessToFinish (3000);

    EXPECT_GT (blocks, 0);
    EXPECT_LT (mostLeftAfterABlock, 4800);
    EXPECT_EQ (chain.metering.getPeakDb (0), MeteringAudioSource::silentDb);
}
