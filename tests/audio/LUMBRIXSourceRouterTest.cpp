/*
 * Runs a LUMBRIXSourceRouter between a constant transport and a fake capture, and checks what it
 * renders and how many captured frames it leaves behind. Captured frames carry their own running
 * number, so a rendered value shows both its source and its place in the stream. Blocks start out
 * filled with 7, which tells samples the router left alone from samples it set to zero. Calls run
 * in device order: prepare, choose a mode, queue frames, render.
 */
#include "AudioTestHelpers.h"
#include "audio/LUMBRIXSourceRouter.h"

#include <gtest/gtest.h>

using lumbrix::test::FakeCapture;
using lumbrix::test::FunctionSource;

namespace
{
    // The router gets pointers to the transport and the capture, so both are declared before it:
    // members are built in this order and destroyed in reverse.
    struct RouterRig
    {
        RouterRig() : transport ([] (int ch, juce::int64) { return ch == 0 ? 0.25f : -0.25f; }),
                      router (&transport, &capture)
        {
        }

        // Frame n holds n on the left and 1000 + n on the right. The count runs on over calls, so
        // after queue (300) the next call starts at frame 300.
        void queue (int frames)
        {
            for (int i = 0; i < frames; ++i, ++queued)
                capture.push ((float) queued, 1000.0f + (float) queued);
        }

        juce::AudioBuffer<float> render (int numChannels, int numSamples, int startSample = 0)
        {
            // The block is longer than the region by startSample, which leaves samples in front
            // where a write outside the region would show.
            juce::AudioBuffer<float> block (numChannels, startSample + numSamples);
            for (int ch = 0; ch < numChannels; ++ch)
                juce::FloatVectorOperations::fill (block.getWritePointer (ch), 7.0f, block.getNumSamples());
            router.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, startSample, numSamples));
            return block;
        }

        FunctionSource transport;
        FakeCapture capture;
        LUMBRIXSourceRouter router;
        int queued = 0;
    };
}

TEST (LUMBRIXSourceRouter, FileModeRendersTheTransportAndDrainsTheCapture)
{
    RouterRig rig;
    rig.router.prepareToPlay (256, 48000.0);
    EXPECT_EQ (rig.router.getMode(), LUMBRIXSourceRouter::filePlayback);

    for (int block = 0; block < 3; ++block)
    {
        // Queues 300, 1300 and 2300 frames against a block of 256, so an empty capture afterwards
        // means the whole backlog went, not just a block's worth.
        rig.queue (300 + 1000 * block);   // the capture keeps running meanwhile
        const auto out = rig.render (2, 256);
        EXPECT_EQ (out.getSample (0, 0), 0.25f);
        EXPECT_EQ (out.getSample (1, 255), -0.25f);
        EXPECT_EQ (rig.capture.getNumReady(), 0) << block;
    }
}

TEST (LUMBRIXSourceRouter, LoopbackPassesTheCaptureAtTheDeviceRate)
{
    RouterRig rig;
    rig.router.prepareToPlay (256, 48000.0);
    rig.router.setMode (LUMBRIXSourceRouter::loopback);
    rig.capture.sampleRate = 48000.3;   // within half a hertz counts as the same rate

    rig.queue (300);
    auto out = rig.render (3, 256, 16);
    EXPECT_EQ (out.getSample (0, 15), 7.0f);   // outside the region: untouched
    for (int i = 0; i < 256; ++i)
    {
        ASSERT_EQ (out.getSample (0, 16 + i), (float) i);
        ASSERT_EQ (out.getSample (1, 16 + i), 1000.0f + (float) i);
        ASSERT_EQ (out.getSample (2, 16 + i), 0.0f);   // no third channel in the capture
    }

    // Fewer frames than the block: what there is, then silence.
    out = rig.render (2, 256);
    // The first block took frames 0 to 255 of 300, so 44 remain: index 43 is frame 256 + 43 = 299,
    // and the other 256 - 44 = 212 samples must be zero.
    EXPECT_EQ (out.getSample (0, 43), 299.0f);
    EXPECT_EQ (out.getMagnitude (0, 44, 212), 0.0f);
    EXPECT_EQ (out.getMagnitude (1, 44, 212), 0.0f);
    EXPECT_EQ (rig.capture.getNumReady(), 0);

    rig.router.setMode ((LUMBRIXSourceRouter::Mode) 2);   // any mode but file playback is Loopback
    rig.queue (10);
    // Frames 0 to 299 are used up, so the first of the ten new ones is 300.
    EXPECT_EQ (rig.render (2, 16).getSample (0, 0), 300.0f);
}

TEST (LUMBRIXSourceRouter, LoopbackWithoutAMatchingRateIsSilentAndDrains)
{
    struct Case { double captureRate; bool prepared; double deviceRate; };
    // A difference of exactly 0.5 Hz already counts as another rate, whereas the 0.3 Hz of the
    // test above still passes.
    const Case cases[] = { { 48000.0, true, 44100.0 }, { 48000.0, true, 48000.5 }, { 0.0, true, 48000.0 },
                           { 48000.0, false, 48000.0 } };   // released: the device rate is unknown

    for (const auto& c : cases)
    {
        RouterRig rig;
        rig.router.prepareToPlay (128, c.deviceRate);
        if (! c.prepared)
            rig.router.releaseResources();
        rig.router.setMode (LUMBRIXSourceRouter::loopback);
        rig.capture.sampleRate = c.captureRate;

        for (int channels : { 2, 1 })
        {
            // Taking only one block's worth would leave 500 - 128 = 372 frames, so the zero below
            // needs a full drain.
            rig.queue (500);
            const auto out = rig.render (channels, 128);
            EXPECT_EQ (out.getMagnitude (0, 128), 0.0f) << c.captureRate << " vs " << c.deviceRate;
            EXPECT_EQ (rig.capture.getNumReady(), 0) << c.captureRate << " vs " << c.deviceRate;
        }
    }
}

TEST (LUMBRIXSourceRouter, LoopbackWhileNotCapturingIsSilentAndLeavesTheFifo)
{
    RouterRig rig;
    rig.router.prepareToPlay (128, 48000.0);
    rig.router.setMode (LUMBRIXSourceRouter::loopback);
    rig.capture.capturing = false;
    rig.queue (50);

    EXPECT_EQ (rig.render (2, 128).getMagnitude (0, 128), 0.0f);
    EXPECT_EQ (rig.capture.getNumReady(), 50);
}

TEST (LUMBRIXSourceRouter, MonoDeviceGetsTheAverageOfBothChannels)
{
    RouterRig rig;
    rig.router.prepareToPlay (64, 48000.0);   // the scratch holds 64: a 200-sample block takes 4 reads
    rig.router.setMode (LUMBRIXSourceRouter::loopback);

    // The first render uses 200 of the 350 frames. Averaging n and 1000 + n gives n + 500, so a
    // frame skipped or repeated where two reads meet breaks the sequence.
    rig.queue (350);
    auto out = rig.render (1, 200, 5);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ (out.getSample (0, 5 + i), ((float) i + 1000.0f + (float) i) * 0.5f) << i;

    out = rig.render (1, 200);   // 150 left: the rest stays silent
    // Index 149 is frame 200 + 149 = 349, the last one queued.
    EXPECT_EQ (out.getSample (0, 149), (349.0f + 1349.0f) * 0.5f);
    EXPECT_EQ (out.getMagnitude (0, 150, 50), 0.0f);
}
