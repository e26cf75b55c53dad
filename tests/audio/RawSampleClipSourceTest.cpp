/*
 * Checks that RawSampleClipSource passes audio through unchanged while it latches a clip flag per
 * side when a sample reaches the source format's full scale. Integer formats are tested with real
 * WAV files, played through a reader as far as their end; float data and the flags' life come from
 * a BufferSource whose samples are edited between pulls. The format has to be set before audio is
 * pulled, as it decides the threshold. A last case runs the clip source with no input.
 */
#include "AudioTestHelpers.h"
#include "audio/AudioFormatRegistration.h"
#include "audio/RawSampleClipSource.h"

#include <gtest/gtest.h>

#include <limits>

using lumbrix::test::writeIntegerWav;

namespace
{
    /** A positionable source that plays one fixed buffer. */
    class BufferSource : public juce::PositionableAudioSource
    {
    public:
        explicit BufferSource (juce::AudioBuffer<float> b) : audio (std::move (b)) {}

        void prepareToPlay (int, double) override {}
        void releaseResources() override {}

        // Clears the region first, so whatever the buffer cannot supply, samples past its end or
        // extra channels, comes out silent. At position 60 of 64 a request for 32 copies 4 samples
        // and leaves 28 silent.
        void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
        {
            info.clearActiveBufferRegion();
            const int n = (int) juce::jmin ((juce::int64) info.numSamples, audio.getNumSamples() - position);
            for (int ch = 0; ch < juce::jmin (audio.getNumChannels(), info.buffer->getNumChannels()); ++ch)
                if (n > 0)
                    info.buffer->copyFrom (ch, info.startSample, audio, ch, (int) position, n);
            // Past the end n is zero or negative. The position then stays where it is instead of
            // moving backwards.
            position += juce::jmax (0, n);
        }

        void setNextReadPosition (juce::int64 p) override { position = p; }
        juce::int64 getNextReadPosition() const override { return position; }
        juce::int64 getTotalLength() const override { return audio.getNumSamples(); }
        bool isLooping() const override { return false; }
        void setLooping (bool) override {}

        // Public so that a test can change the samples between two pulls.
        juce::AudioBuffer<float> audio;
        juce::int64 position = 0;
    };

    /** Pulls one block of the given channel count through the clip source. */
    juce::AudioBuffer<float> pull (RawSampleClipSource& source, int numChannels, int numSamples, int startSample = 0)
    {
        // The block is longer by startSample, so the region can begin inside it, as it may in a
        // device callback.
        juce::AudioBuffer<float> block (numChannels, startSample + numSamples);
        block.clear();
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, startSample, numSamples));
        return block;
    }

    struct FileResult
    {
        bool left = false, right = false;
    };

    /** Writes a file with the given codes, plays it through the clip source as the deck loads it. */
    FileResult playIntegerFile (int bits, const std::vector<std::vector<int>>& codes)
    {
        juce::TemporaryFile temp (".wav");
        EXPECT_TRUE (writeIntegerWav (temp.getFile(), bits, 48000.0, codes));

        juce::AudioFormatManager formats;
        lumbrix::registerAudioFormats (formats);
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (temp.getFile()));
        EXPECT_NE (reader, nullptr);
        // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value, so the null case leaves here with both flags false.
        if (reader == nullptr)
            return {};

        EXPECT_EQ (reader->bitsPerSample, (unsigned int) bits);
        RawSampleClipSource clip;
        // The format has to be read now: reader is empty once release() has handed it to the
        // reader source.
        clip.setSourceFormat (reader->bitsPerSample, reader->usesFloatingPointData);
        // Owns the reader from here on. Declared after temp, it is destroyed first, so the file is
        // closed before it is deleted.
        juce::AudioFormatReaderSource readerSource (reader.release(), true);
        clip.setInput (&readerSource);
        clip.prepareToPlay (256, 48000.0);

        const auto length = clip.getTotalLength();
        EXPECT_EQ (length, (juce::int64) codes.front().size());
        // 1000 samples take four pulls of 256. The blocks have two channels even when the file is
        // mono.
        while (clip.getNextReadPosition() < length)
            pull (clip, 2, 256);

        return { clip.isClipped (0), clip.isClipped (1) };
    }

    // 1000 samples at code 100, far below any threshold, with a single chosen code; where must be
    // below 1000.
    std::vector<int> quietWith (int code, int where)
    {
        std::vector<int> samples (1000, 100);
        samples[(size_t) where] = code;
        return samples;
    }
}

TEST (RawSampleClipSource, ThresholdFollowsTheFilesFullScale)
{
    struct Case { unsigned int bits; bool isFloat; double threshold; };
    // For 2 to 24 integer bits the threshold is the largest positive code over full scale: 8 bits
    // give 127 / 128, 2 bits give 1 / 2. One bit would give 0 and flag silence, so it falls back
    // to 1.0, as do 0 bits, wider integers and float data.
    const Case cases[] = { { 16, false, 32767.0 / 32768.0 }, { 24, false, 8388607.0 / 8388608.0 },
                           { 8, false, 127.0 / 128.0 },      { 2, false, 0.5 },
                           { 1, false, 1.0 },                { 25, false, 1.0 },
                           { 32, false, 1.0 },               { 0, false, 1.0 },
                           { 32, true, 1.0 },                { 16, true, 1.0 } };

    for (const auto& c : cases)
    {
        RawSampleClipSource clip;
        clip.setSourceFormat (c.bits, c.isFloat);
        EXPECT_EQ (clip.getClipThreshold(), (float) c.threshold) << c.bits << (c.isFloat ? " float" : " int");
    }
}

TEST (RawSampleClipSource, IntegerFilesFlagTheirFullScaleCodes)
{
    struct Case { int bits; int leftCode; int rightCode; bool left; bool right; };
    const Case cases[] = {
        { 16, 32767, 100, true, false },        // largest positive code
        { 16, 100, -32768, false, true },       // most negative code
        { 16, 100, -32767, false, true },       // as far from 0 as +32767
        { 16, 32766, -32766, false, false },    // one LSB below on either side
        { 24, 8388607, 100, true, false },
        { 24, 100, -8388608, false, true },
        { 24, 8388606, -8388606, false, false },
    };

    for (const auto& c : cases)
    {
        // Samples 300 and 700 fall in the second and third pull, so a flag must also survive the
        // quiet block after it.
        const auto result = playIntegerFile (c.bits, { quietWith (c.leftCode, 300), quietWith (c.rightCode, 700) });
        EXPECT_EQ (result.left, c.left) << c.bits << " bits, left " << c.leftCode;
        EXPECT_EQ (result.right, c.right) << c.bits << " bits, right " << c.rightCode;
    }
}

TEST (RawSampleClipSource, MonoFileSetsBothFlags)
{
    const auto result = playIntegerFile (16, { quietWith (-32768, 10) });
    EXPECT_TRUE (result.left);
    EXPECT_TRUE (result.right);
}

TEST (RawSampleClipSource, FloatDataAndTheStickyFlags)
{
    juce::AudioBuffer<float> audio (2, 64);
    audio.clear();
    audio.setSample (0, 5, std::nextafter (1.0f, 0.0f));                 // just below full scale
    audio.setSample (1, 6, std::numeric_limits<float>::quiet_NaN());     // never a clip
    // The source takes a copy, so later edits to source.audio leave the local buffer as the
    // reference.
    BufferSource source (audio);

    RawSampleClipSource clip;
    clip.setSourceFormat (32, true);
    clip.setInput (&source);

    const auto first = pull (clip, 2, 64);
    EXPECT_FALSE (clip.isClipped (0));
    EXPECT_FALSE (clip.isClipped (1));
    EXPECT_EQ (first.getSample (0, 5), audio.getSample (0, 5));   // passed through unchanged

    source.audio.setSample (0, 10, -1.0f);
    source.audio.setSample (1, 20, 1.5f);
    // The first pull has used up all 64 samples; without the rewind the next one would deliver
    // silence.
    source.setNextReadPosition (0);
    const auto second = pull (clip, 2, 32, 16);   // region starts at 16: the left hit lands at 26
    EXPECT_TRUE (clip.isClipped (0));
    EXPECT_TRUE (clip.isClipped (1));
    EXPECT_EQ (second.getSample (1, 36), 1.5f);

    // Silence afterwards leaves the flags set; only the deck clears them.
    source.audio.clear();
    source.setNextReadPosition (0);
    pull (clip, 2, 64);
    EXPECT_TRUE (clip.isClipped (0));
    EXPECT_TRUE (clip.isClipped (1));

    clip.clearClip (0);
    EXPECT_FALSE (clip.isClipped (0));
    EXPECT_TRUE (clip.isClipped (1));
    // With the left flag already clear, the right one is the flag this call must reset.
    clip.clearClip (7);   // any other channel means right
    EXPECT_FALSE (clip.isClipped (1));
}

TEST (RawSampleClipSource, WithoutInputTheBlockIsSilent)
{
    RawSampleClipSource clip;
    juce::AudioBuffer<float> block (2, 32);
    // Filled with 1.0, so silence inside the region shows that it was written, and the ones left
    // at 7 and 24 mark its borders.
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (block.getWritePointer (ch), 1.0f, 32);

    clip.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 8, 16));

    EXPECT_EQ (block.getMagnitude (8, 16), 0.0f);
    EXPECT_EQ (block.getSample (0, 7), 1.0f);    // outside the region: untouched
    EXPECT_EQ (block.getSample (1, 24), 1.0f);
    EXPECT_FALSE (clip.isClipped (0));
    EXPECT_EQ (clip.getNextReadPosition(), 0);
    EXPECT_EQ (clip.getTotalLength(), 0);
    EXPECT_FALSE (clip.isLooping());

    clip.setNextReadPosition (100);   // no input: nothing to forward, nothing crashes
    clip.setLooping (true);
    clip.prepareToPlay (512, 48000.0);
    clip.releaseResources();
    // The request to loop is not remembered without an input to receive it.
    EXPECT_FALSE (clip.isLooping());
}
