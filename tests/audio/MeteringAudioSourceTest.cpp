/*
 * Feeds generated signals through a MeteringAudioSource and compares its readings with values
 * worked out by hand. MeterRig connects a FunctionSource, which computes samples from channel and
 * frame number, to a meter that pulls from it; a test renders blocks, then reads levels, loudness
 * or the analysis FIFO. Time passes only as rendered samples: 480 frames at 48 kHz count as 10 ms.
 * Levels, queued frames and the source position carry over between blocks, so the order of
 * setters, renders and reads matters.
 */
#include "AudioTestHelpers.h"
#include "audio/MeteringAudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using lumbrix::test::FunctionSource;

namespace
{
    // The meter is given the address of source, so source has to be declared first: members are
    // destroyed in reverse order and the meter goes before what it points to. For the same reason
    // a rig must stay where it was constructed.
    struct MeterRig
    {
        // Unity gain and metering on are set explicitly, so the tests do not depend on the meter's
        // defaults. blockSize goes to prepareToPlay alone; render() picks its own length, which
        // may differ.
        explicit MeterRig (FunctionSource::Generator g, double rate = 48000.0, int blockSize = 480)
            : source (std::move (g)), meter (std::make_unique<MeteringAudioSource> (&source))
        {
            meter->prepareToPlay (blockSize, rate);
            meter->setMeteringOff (false);
            meter->setGain (1.0f);
        }

        juce::AudioBuffer<float> render (int numSamples, int numChannels = 2)
        {
            juce::AudioBuffer<float> block (numChannels, numSamples);
            block.clear();
            meter->getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, numSamples));
            return block;
        }

        // Asks for 65536 frames, one more than the FIFO ever hands out, so a single call empties
        // it.
        int drainFifo()
        {
            std::vector<float> l (65536), r (65536);
            return meter->readAnalysisFifo (l.data(), r.data(), 65536);
        }

        FunctionSource source;
        std::unique_ptr<MeteringAudioSource> meter;   // 512 KiB of FIFO: not on the stack
    };
}

TEST (MeteringAudioSource, FullScaleSquareAndPeakFall)
{
    // 24 frames up and 24 down make a 1 kHz square. A 480-frame block holds ten whole periods, so
    // its rectified mean is exactly 1.0.
    MeterRig rig ([] (int, juce::int64 frame) { return (frame / 24) % 2 == 0 ? 1.0f : -1.0f; });

    rig.render (480);
    EXPECT_NEAR (rig.meter->getPeakDb (0), 0.0f, 1e-6f);
    // The 3.9224 dB is 20 * log10 (pi / 2), the ratio of a sine's peak to its rectified mean. It
    // makes a sine read its peak level, and a square, whose mean equals its peak, read that much
    // higher.
    EXPECT_NEAR (rig.meter->getVuDb (0), 21.9223976f, 1e-4f);   // 0 + 3.92 - (-18)
    EXPECT_NEAR (rig.meter->getVuDb (1), 21.9223976f, 1e-4f);

    for (int i = 0; i < 400; ++i)   // 4 s: the 300 ms RMS has settled
        rig.render (480);
    EXPECT_NEAR (rig.meter->getRmsDb (0), 0.0f, 1e-3f);

    // Raising the reference lowers the reading: 0 + 3.9224 - (-4) = 7.9224.
    rig.meter->setVuReferenceDb (-4.0f);
    rig.render (480);
    EXPECT_NEAR (rig.meter->getVuDb (0), 7.9223976f, 1e-4f);

    // 18 dB per second: 0.18 dB per 10 ms block at 48 kHz.
    rig.source.setGenerator ([] (int, juce::int64) { return 0.0f; });
    // The first silent block already counts as a fall: 18 * 480 / 48000 = 0.18 dB, so block 5 ends
    // at -0.90 dB.
    for (int block = 1; block <= 5; ++block)
    {
        rig.render (480);
        EXPECT_NEAR (rig.meter->getPeakDb (0), -0.18f * (float) block, 1e-4f) << block;
        EXPECT_NEAR (rig.meter->getPeakDb (1), -0.18f * (float) block, 1e-4f) << block;
    }
    // The silent mean is floored at -100 dB before the offsets are added, so the meter reads about
    // -92.08 here and not -100.
    EXPECT_EQ (rig.meter->getVuDb (0), -100.0f + 3.9223976f + 4.0f);
}

TEST (MeteringAudioSource, UnknownRateFallsAt44100)
{
    // A rate of 0 must not reach the decay calculation as it is. The tolerance tells the fallback
    // apart: at 48 kHz the same 441 samples would fall 0.165 dB instead of 0.18.
    MeterRig rig ([] (int, juce::int64 frame) { return frame == 0 ? 1.0f : 0.0f; }, 0.0);
    rig.render (441);   // the peak block itself; then 441 samples are 10 ms at 44.1 kHz
    rig.render (441);
    EXPECT_NEAR (rig.meter->getPeakDb (0), -0.18f, 1e-4f);
}

TEST (MeteringAudioSource, VuReferenceIsClamped)
{
    MeterRig rig ([] (int, juce::int64) { return 0.0f; });
    // Values outside -18 to -4 dB are pulled to the nearer end. One meter serves all the rows, so
    // their order counts: the NaN row expects the -9 that the row before it has set.
    const std::pair<float, float> cases[] = { { -30.0f, -18.0f }, { 0.0f, -4.0f }, { -9.0f, -9.0f },
                                              { std::numeric_limits<float>::quiet_NaN(), -9.0f } };
    for (const auto& [given, kept] : cases)
    {
        rig.meter->setVuReferenceDb (given);
        EXPECT_EQ (rig.meter->getVuReferenceDb(), kept) << given;
    }
}

TEST (MeteringAudioSource, MeteringOffOnlyAppliesTheGain)
{
    MeterRig rig ([] (int ch, juce::int64 frame) { return ch == 0 ? 0.5f : -0.25f * (float) (frame % 3); });
    // Half a second of signal, longer than the 400 ms window that momentary loudness needs before
    // it has a value.
    for (int i = 0; i < 50; ++i)
        rig.render (480);
    const float peak = rig.meter->getPeakDb (0), rms = rig.meter->getRmsDb (1), vu = rig.meter->getVuDb (0);
    const float momentary = rig.meter->getMomentaryLoudness();
    // -100 is the floor. Without this check the final comparison could pass with a loudness that
    // had never been measured.
    ASSERT_GT (momentary, -100.0f);
    const int ready = 50 * 480;

    rig.meter->setMeteringOff (true);
    rig.meter->setGain (0.5f);
    rig.source.setGenerator ([] (int, juce::int64) { return 0.8f; });
    for (int i = 0; i < 50; ++i)
    {
        const auto out = rig.render (480);
        // Halving a float is exact, so 0.8f * 0.5f equals 0.4f without a tolerance. Sample 17 of
        // the first block must already have the new gain, which rules out a fade spread over the
        // block.
        ASSERT_EQ (out.getSample (0, 17), 0.4f);
        ASSERT_EQ (out.getSample (1, 479), 0.4f);
    }

    // Not even a decay, no FIFO frames, no loudness.
    EXPECT_EQ (rig.meter->getPeakDb (0), peak);
    EXPECT_EQ (rig.meter->getRmsDb (1), rms);
    EXPECT_EQ (rig.meter->getVuDb (0), vu);
    // 50 * 480 = 24000 frames are below the FIFO's limit, so all the metered frames are still
    // queued and a larger number would mean that the unmetered blocks got in.
    EXPECT_EQ (rig.drainFifo(), ready);
    EXPECT_EQ (rig.meter->getMomentaryLoudness(), momentary);
}

TEST (MeteringAudioSource, GainZeroSilencesTheDeviceNotTheMeasurement)
{
    MeterRig rig ([] (int ch, juce::int64 frame) { return lumbrix::test::sine (ch == 0 ? 0.5 : 0.25, 1000.0, 48000.0, frame); });
    rig.meter->setGain (0.0f);

    juce::AudioBuffer<float> out;
    for (int i = 0; i < 400; ++i)   // 4 s: the RMS has settled
        out = rig.render (480);

    EXPECT_EQ (out.getMagnitude (0, 480), 0.0f);
    // Amplitude 0.5 is -6.02 dB and 0.25 is -12.04 dB; the RMS of a sine lies another 3.01 dB
    // lower. Readings taken after the gain would sit at the floor instead.
    EXPECT_NEAR (rig.meter->getPeakDb (0), -6.02f, 0.05f);
    EXPECT_NEAR (rig.meter->getPeakDb (1), -12.04f, 0.05f);
    EXPECT_NEAR (rig.meter->getRmsDb (0), -9.03f, 0.05f);
    EXPECT_NEAR (rig.meter->getVuDb (0), -6.02f + 18.0f, 0.05f);   // a sine peaking at x dBFS reads x - ref
    EXPECT_GT (rig.meter->getMomentaryLoudness(), -20.0f);

    std::vector<float> l (48000), r (48000);
    ASSERT_EQ (rig.meter->readAnalysisFifo (l.data(), r.data(), 48000), 48000);   // the oldest: from frame 0
    // The FIFO is filled ahead of the gain, so the samples match the generator exactly although
    // the device got zeros.
    for (int i : { 0, 1, 12345, 47999 })
    {
        EXPECT_EQ (l[(size_t) i], lumbrix::test::sine (0.5, 1000.0, 48000.0, i)) << i;
        EXPECT_EQ (r[(size_t) i], lumbrix::test::sine (0.25, 1000.0, 48000.0, i)) << i;
    }
}

TEST (MeteringAudioSource, FifoKeepsTheOldest65535FramesAndWrapsInOrder)
{
    // Each sample carries its own frame number, negated on the right, so a lost, repeated or
    // swapped frame shows up as a wrong value. Floats hold whole numbers exactly up to 16777216,
    // far above the frames used here.
    MeterRig rig ([] (int ch, juce::int64 frame) { return (float) (ch == 0 ? frame : -frame); }, 48000.0, 512);

    for (int i = 0; i < 200; ++i)   // 102400 frames, nobody reading
        rig.render (512);

    std::vector<float> l (70000), r (70000);
    // 512 KiB shared by two float channels is 65536 slots, and 65535 of them can be filled. That
    // is 127 blocks of 512 plus 511 frames of the next, so a block that does not fit entirely is
    // stored in part.
    ASSERT_EQ (rig.meter->readAnalysisFifo (l.data(), r.data(), 70000), 65535);
    EXPECT_EQ (l[0], 0.0f);
    EXPECT_EQ (l[65534], 65534.0f);   // the newer frames were dropped at the writer
    EXPECT_EQ (r[65534], -65534.0f);
    EXPECT_EQ (rig.meter->getAnalysisFramesDropped(), (juce::uint64) (102400 - 65535));

    // The next frames wrap round the end of the storage and still come out in order.
    const float first = (float) rig.source.position;
    // The source has advanced through the dropped frames too, so the next sample's value is its
    // position, 102400, and not the number of frames stored.
    for (int i = 0; i < 4; ++i)
        rig.render (512);
    ASSERT_EQ (rig.meter->readAnalysisFifo (l.data(), r.data(), 1000), 1000);
    // A request for more than is queued returns what there is: 2048 - 1000 = 1048.
    ASSERT_EQ (rig.meter->readAnalysisFifo (l.data() + 1000, r.data() + 1000, 5000), 1048);
    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ (l[(size_t) i], first + (float) i) << i;

    EXPECT_EQ (rig.meter->readAnalysisFifo (nullptr, r.data(), 10), 0);
    EXPECT_EQ (rig.meter->readAnalysisFifo (l.data(), r.data(), 0), 0);
    // Queues a block first, so the 0 for the negative count comes from the argument and not from
    // an empty FIFO. The read of 100 after it shows that the frames are still there.
    rig.render (512);
    EXPECT_EQ (rig.meter->readAnalysisFifo (l.data(), r.data(), -5), 0);
    EXPECT_EQ (rig.meter->readAnalysisFifo (l.data(), r.data(), 100), 100);

    // Blocks with metering off offer the FIFO nothing, so a full ring loses nothing more; a new
    // device (prepareToPlay empties the ring) keeps the count of what was lost before.
    rig.meter->setMeteringOff (true);
    // 102400 more frames would overflow the ring if they were offered, and the count would rise.
    for (int i = 0; i < 200; ++i)
        rig.render (512);
    EXPECT_EQ (rig.meter->getAnalysisFramesDropped(), (juce::uint64) (102400 - 65535));
    rig.meter->prepareToPlay (512, 48000.0);
    EXPECT_EQ (rig.meter->getAnalysisFramesDropped(), (juce::uint64) (102400 - 65535));
}

TEST (MeteringAudioSource, MonoBlockReadsTheSameOnBothSides)
{
    // With a single channel in the block, the meter uses it for the right side as well, in the
    // levels and in the FIFO.
    MeterRig rig ([] (int, juce::int64 frame) { return lumbrix::test::sine (0.3, 440.0, 48000.0, frame); });
    for (int i = 0; i < 20; ++i)
        rig.render (480, 1);

    EXPECT_EQ (rig.meter->getPeakDb (0), rig.meter->getPeakDb (1));
    EXPECT_EQ (rig.meter->getRmsDb (0), rig.meter->getRmsDb (1));
    EXPECT_EQ (rig.meter->getVuDb (0), rig.meter->getVuDb (1));
    // 0.3 is -10.46 dB. Two sides resting at the floor would also be equal, so this shows that a
    // signal was measured.
    EXPECT_GT (rig.meter->getPeakDb (1), -11.0f);

    std::vector<float> l (9600), r (9600);
    ASSERT_EQ (rig.meter->readAnalysisFifo (l.data(), r.data(), 9600), 9600);
    EXPECT_EQ (l, r);
}

TEST (MeteringAudioSource, NonFiniteSamplesAreMeasuredAsSilence)
{
    // A float file with a few broken samples in an otherwise steady -20 dBFS tone.
    MeterRig rig ([] (int ch, juce::int64 frame)
    {
        // One frame in 997 is broken, NaN on the left and infinity on the right. Counting it as
        // zero costs about 0.004 dB of energy, well inside the tolerances; letting one through
        // would spoil the running sums for good.
        if (frame % 997 == 0)
            return ch == 0 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
        return lumbrix::test::sine (0.1, 997.0, 48000.0, frame);
    });

    for (int i = 0; i < 500; ++i)   // 5 s
        rig.render (480);

    for (int ch : { 0, 1 })
    {
        EXPECT_NEAR (rig.meter->getPeakDb (ch), -20.0f, 0.05f) << ch;
        EXPECT_NEAR (rig.meter->getRmsDb (ch), -23.01f, 0.05f) << ch;
        EXPECT_NEAR (rig.meter->getVuDb (ch), -20.0f + 18.0f, 0.05f) << ch;
    }
    // Each channel has an RMS of -23.01 dB and the two add up to -20. Near 1 kHz the loudness
    // weighting and its fixed offset cancel out.
    EXPECT_NEAR (rig.meter->getMomentaryLoudness(), -20.0f, 0.1f);
    EXPECT_NEAR (rig.meter->getShortTermLoudness(), -20.0f, 0.1f);
    EXPECT_NEAR (rig.meter->getIntegratedLoudness(), -20.0f, 0.1f);

    std::vector<float> l (65536), r (65536);
    const int n = rig.meter->readAnalysisFifo (l.data(), r.data(), 65536);
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE (std::isfinite (l[(size_t) i]) && std::isfinite (r[(size_t) i])) << i;

    // The device still receives the programme as it is.
    const auto firstBroken = (int) ((997 - rig.source.position % 997) % 997);
    // Any 997 consecutive frames contain one broken frame. After 240000 frames the remainder is
    // 720, so it is at index 277, which is frame 240277 = 241 * 997. The block is also longer than
    // the 480 announced to prepareToPlay.
    const auto out = rig.render (997);
    EXPECT_TRUE (std::isinf (out.getSample (1, firstBroken)));
}

TEST (MeteringAudioSource, ResetLevelsStartsAFreshMeasurement)
{
    MeterRig rig ([] (int, juce::int64 frame) { return lumbrix::test::sine (0.5, 1000.0, 48000.0, frame); });
    for (int i = 0; i < 100; ++i)
        rig.render (480);
    ASSERT_GT (rig.meter->getIntegratedLoudness(), -100.0f);

    rig.meter->resetLevels();
    // VU rests at -40 after a reset, unlike the other readings, which return to -100.
    for (int ch : { 0, 1 })
    {
        EXPECT_EQ (rig.meter->getPeakDb (ch), -100.0f);
        EXPECT_EQ (rig.meter->getRmsDb (ch), -100.0f);
        EXPECT_EQ (rig.meter->getVuDb (ch), -40.0f);
    }
    EXPECT_EQ (rig.meter->getMomentaryLoudness(), -100.0f);
    EXPECT_EQ (rig.meter->getIntegratedLoudness(), -100.0f);
    EXPECT_EQ (rig.drainFifo(), 0);

    // Gain, reference and the metering switch keep their values.
    EXPECT_EQ (rig.meter->getGain(), 1.0f);
    EXPECT_FALSE (rig.meter->isMeteringOff());
    // 480 and not more: the new block is queued, and the 48000 frames from before the reset stay
    // gone.
    rig.render (480);
    EXPECT_EQ (rig.drainFifo(), 480);
}

TEST (MeteringAudioSource, FullScaleFollowsTheFormatsThreshold)
{
    // A channel is at full scale while its decaying peak is at or above the format's threshold; the
    // peak itself, and so every dB reading, stays as measured.
    struct Case { float threshold, left, right; bool leftFull, rightFull; };
    // The first four rows put the left channel on or above the threshold and the right one step
    // below it. The comparison includes equality and uses the magnitude, which is why -1.0 counts.
    // In the last two rows the rejected threshold leaves 1.0 in force, so 32767 / 32768 is not
    // full scale.
    const Case cases[] = {
        { 32767.0f / 32768.0f, 32767.0f / 32768.0f, 32766.0f / 32768.0f, true, false },
        { 8388607.0f / 8388608.0f, -1.0f, 8388606.0f / 8388608.0f, true, false },
        { 127.0f / 128.0f, 127.0f / 128.0f, 126.0f / 128.0f, true, false },
        { 1.0f, 1.0f, std::nextafter (1.0f, 0.0f), true, false },
        { 0.0f, 32767.0f / 32768.0f, 1.0f, false, true },                          // ignored: stays 1.0
        { std::numeric_limits<float>::quiet_NaN(), 32767.0f / 32768.0f, 1.0f, false, true },
    };

    for (const auto& c : cases)
    {
        MeterRig rig ([&c] (int channel, juce::int64) { return channel == 0 ? c.left : c.right; });
        rig.meter->setFullScaleThreshold (c.threshold);
        rig.render (480);

        EXPECT_EQ (rig.meter->isAtFullScale (0), c.leftFull) << c.threshold << " left " << c.left;
        EXPECT_EQ (rig.meter->isAtFullScale (1), c.rightFull) << c.threshold << " right " << c.right;
        EXPECT_FLOAT_EQ (rig.meter->getPeakDb (0), juce::Decibels::gainToDecibels (std::abs (c.left)));

        // One quiet block takes the decaying peak below any of these thresholds.
        rig.source.setGenerator ([] (int, juce::int64) { return 0.0f; });
        // 0.18 dB down is a factor of about 0.979, below even the lowest threshold here, 127 / 128
        // = 0.992.
        rig.render (480);
        EXPECT_FALSE (rig.meter->isAtFullScale (0));
        EXPECT_FALSE (rig.meter->isAtFullScale (1));
    }

    MeterRig reset ([] (int, juce::int64) { return 1.0f; });
    reset.render (480);
    ASSERT_TRUE (reset.meter->isAtFullScale (1));
    // The flag has to clear at once, with no further block rendered.
    reset.meter->resetLevels();
    EXPECT_FALSE (reset.meter->isAtFullScale (1));
}
