// Our audio stages must never allocate: a malloc that stalls in the device callback is a dropout.
// The allocation counter counts what the rendering thread asks of the heap.

#include "AudioTestFiles.h"
#include "AudioTestHelpers.h"
#include "audio/AudioFormatRegistration.h"
#include "audio/LUMBRIXSourceRouter.h"
#include "audio/MeteringAudioSource.h"
#include "audio/RawSampleClipSource.h"
#include "audio/StereoFifo.h"

#include "common/allocation/AllocationCounter.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <limits>
#include <memory>

namespace
{
    /** A file stand-in that computes its samples in place. */
    class ToneSource : public juce::PositionableAudioSource
    {
    public:
        void prepareToPlay (int, double) override {}
        void releaseResources() override {}

        void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
        {
            for (int ch = 0; ch < info.buffer->getNumChannels(); ++ch)
            {
                auto* out = info.buffer->getWritePointer (ch, info.startSample);
                for (int i = 0; i < info.numSamples; ++i)
                    out[i] = lumbrix::test::sine (ch == 0 ? 0.3 : 1.0, 997.0, 48000.0, position + i);
            }
            position += info.numSamples;
        }

        void setNextReadPosition (juce::int64 p) override { position = p; }
        juce::int64 getNextReadPosition() const override { return position; }
        juce::int64 getTotalLength() const override { return std::numeric_limits<int>::max(); }
        bool isLooping() const override { return false; }
        void setLooping (bool) override {}

    private:
        juce::int64 position = 0;
    };
}

TEST (AudioThread, OurStagesNeverAllocate)
{
    namespace allocations = lumbrix::test::allocations;

    if (! allocations::canCount())
        GTEST_SKIP() << "the sanitizer's allocator cannot be counted";

    ToneSource file;
    RawSampleClipSource clip;
    clip.setSourceFormat (16, false);
    clip.setInput (&file);
    lumbrix::test::FakeCapture capture;

    LUMBRIXSourceRouter router (&clip, &capture);
    auto metering = std::make_unique<MeteringAudioSource> (&router);
    metering->prepareToPlay (512, 48000.0);
    metering->setMeteringOff (false);

    juce::AudioBuffer<float> stereo (2, 512), mono (1, 700);   // the mono block is larger than the scratch
    std::vector<float> fifoLeft (8192), fifoRight (8192);

    // 10 s in each mode: every loudness reading is live and refreshed many times; the FIFO fills,
    // drops and is read as the deck's timer does.
    for (auto mode : { LUMBRIXSourceRouter::filePlayback, LUMBRIXSourceRouter::loopback })
    {
        router.setMode (mode);
        for (int i = 0; i < 48000 * 12; ++i)   // file mode drains it; Loopback plays it
            capture.push (lumbrix::test::sine (0.1, 500.0, 48000.0, i), lumbrix::test::sine (0.2, 500.0, 48000.0, i));

        for (int block = 0; block < 1000; ++block)
        {
            allocations::setCountingOnThisThread (true);
            metering->getNextAudioBlock (juce::AudioSourceChannelInfo (&stereo, 0, 512));
            if (block % 5 == 0)
                metering->getNextAudioBlock (juce::AudioSourceChannelInfo (&mono, 0, 700));
            allocations::setCountingOnThisThread (false);

            if (block % 40 == 0)
                metering->readAnalysisFifo (fifoLeft.data(), fifoRight.data(), 8192);
        }
    }

    EXPECT_EQ (allocations::getCount(), 0);
    EXPECT_TRUE (clip.isClipped (1));
    EXPECT_GT (metering->getShortTermLoudness(), -40.0f);

    // The counter itself works.
    allocations::setCountingOnThisThread (true);
    void* volatile probe = malloc (64);
    free (probe);
    allocations::setCountingOnThisThread (false);
    EXPECT_EQ (allocations::getCount(), 2);
}

// The player reads its file on the transport's thread: our readers allocate only on opening.
TEST (AudioThread, OurReadersNeverAllocateAfterOpening)
{
    namespace allocations = lumbrix::test::allocations;

    if (! allocations::canCount())
        GTEST_SKIP() << "the sanitizer's allocator cannot be counted";

    using namespace lumbrix::test;
    ScratchFolder scratch;
    const int length = 100000;
    const auto signal = makeTestSignal (2, 44100.0, length);

    const auto mp3File = scratch.file ("signal.mp3");
    const auto mp3 = encodeMp3 (signal, { 44100, 128, -1, true });
    ASSERT_TRUE (mp3File.replaceWithData (mp3.getData(), mp3.getSize()));

    const auto flacFile = scratch.file ("signal.flac");
    juce::AudioFormatManager manager;
    lumbrix::registerAudioFormats (manager);
    ASSERT_TRUE (writeIntegerFile (*manager.findFormatForFileExtension ("flac"), flacFile, 44100.0, 16,
                                   makeIntegerSignal (2, length, 16, 3)));

    for (const auto& file : { mp3File, flacFile })
    {
        std::unique_ptr<juce::AudioFormatReader> reader (manager.createReaderFor (file));
        ASSERT_NE (reader, nullptr) << file.getFileName();
        juce::AudioBuffer<float> block (2, 512);
        allocations::resetCount();

        // Straight through, then seeks back, forward and past the end, as the transport reads.
        allocations::setCountingOnThisThread (true);
        for (juce::int64 pos = 0; pos < length; pos += 512)
            reader->read (&block, 0, 512, pos, true, true);
        for (juce::int64 pos : { 1000, 70001, 20000, 99999, 200000, 5 })
            reader->read (&block, 0, 512, pos, true, true);
        allocations::setCountingOnThisThread (false);

        EXPECT_EQ (allocations::getCount(), 0) << file.getFileName();
    }
}

// Both FIFOs of the audio path are this ring: once built, neither side allocates, full or wrapping.
TEST (AudioThread, TheStereoFifoNeverAllocatesAfterConstruction)
{
    namespace allocations = lumbrix::test::allocations;

    if (! allocations::canCount())
        GTEST_SKIP() << "the sanitizer's allocator cannot be counted";

    StereoFifo fifo (4096);
    std::vector<float> left (1000, 0.25f), right (1000, -0.25f);
    int moved = 0;

    allocations::setCountingOnThisThread (true);

    for (int round = 0; round < 200; ++round)
    {
        moved += fifo.write (left.data(), right.data(), 1000);   // fills, then drops
        moved += fifo.write (700, [] (float* l, float* r, int, int count)
        {
            std::fill_n (l, count, 0.5f);
            std::fill_n (r, count, -0.5f);
        });
        moved += fifo.read (left.data(), right.data(), 900);
        moved += fifo.skip (300);

        if (round % 7 == 0)
            fifo.markStale();

        moved += fifo.getNumReady();
    }

    allocations::setCountingOnThisThread (false);

    EXPECT_EQ (allocations::getCount(), 0);
    EXPECT_GT (moved, 0);
}
