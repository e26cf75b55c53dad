#include "AudioTestHelpers.h"
#include "audio/AudioFormatRegistration.h"
#include "audio/LUMBRIXSourceRouter.h"
#include "audio/MeteringAudioSource.h"
#include "audio/RawSampleClipSource.h"
#include "common/MessagePump.h"
#include "common/RequiredServices.h"
#include "deck/DeckAudioChain.h"
#include "meters/StereoLevelMeter.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    /** Codes of a sine at the given dBFS peak for an integer file of that width. */
    std::vector<int> sineCodes (int bits, double dbfs, double frequency, double rate, int frames)
    {
        const double fullScale = std::ldexp (1.0, bits - 1);
        const double amplitude = std::pow (10.0, dbfs / 20.0);
        std::vector<int> codes ((size_t) frames);
        for (int i = 0; i < frames; ++i)
            codes[(size_t) i] = (int) std::lround (fullScale * amplitude * std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate));
        return codes;
    }

    /** The deck's own chain (reader -> clip source -> transport -> router -> metering), with a
        capture the test fills by hand, and the deck's way of loading a file. */
    struct DeckChain
    {
        explicit DeckChain (std::unique_ptr<lumbrix::test::FakeCapture> fake = std::make_unique<lumbrix::test::FakeCapture>())
            : capture (fake.get()), audio (std::make_unique<DeckAudioChain> (std::move (fake)))
        {
        }

        bool load (const juce::File& file)
        {
            // The deck's order: detach, clear the flags, new reader source, format, input, attach.
            transport.setSource (nullptr);
            clip.clearClips();
            auto* reader = audio->getFormatManager().createReaderFor (file);
            if (reader == nullptr)
                return false;

            const auto rate = reader->sampleRate;
            clip.setSourceFormat (reader->bitsPerSample, reader->usesFloatingPointData);
            metering->setFullScaleThreshold (clip.getClipThreshold());
            metering->setLoudnessChannelMode ((int) reader->numChannels);
            auto& readerSource = audio->getReaderSourceSlot();
            readerSource = std::make_unique<juce::AudioFormatReaderSource> (reader, true);
            clip.setInput (readerSource.get());
            transport.setSource (&clip, 0, nullptr, rate, 2);
            return true;
        }

        lumbrix::test::FakeCapture* capture;
        std::unique_ptr<DeckAudioChain> audio;
        juce::AudioTransportSource& transport = audio->getTransport();
        RawSampleClipSource& clip = audio->getClipSource();
        MeteringAudioSource* metering = &audio->getMetering();
    };
}

TEST (AudioChain, AFileComesOutMeasuredBeforeTheGain)
{
    // 4 s of a -23 dBFS 1 kHz tone, 24-bit at 44.1 kHz, with one full-scale code on the right.
    constexpr double fileRate = 44100.0;
    const int frames = (int) fileRate * 4;
    auto left = sineCodes (24, -23.0, 1000.0, fileRate, frames);
    auto right = left;
    right[(size_t) frames / 2] = 8388607;

    juce::TemporaryFile temp (".wav");
    ASSERT_TRUE (lumbrix::test::writeIntegerWav (temp.getFile(), 24, fileRate, { left, right }));

    DeckChain chain;
    ASSERT_TRUE (chain.load (temp.getFile()));
    chain.metering->prepareToPlay (512, 48000.0);   // the device runs at 48 kHz: the transport resamples
    chain.metering->setGain (0.8f);
    chain.metering->setMeteringOff (false);
    chain.transport.start();

    juce::AudioBuffer<float> block (2, 512);
    std::vector<float> fifoLeft (8192), fifoRight (8192);
    float fifoPeak = 0.0f, outputPeak = 0.0f;

    for (int b = 0; b < 48000 * 4 / 512 - 8; ++b)
    {
        for (int i = 0; i < 3; ++i)
            chain.capture->push (0.5f, 0.5f);   // the capture runs meanwhile: file mode discards it

        chain.metering->getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, 512));
        outputPeak = juce::jmax (outputPeak, block.getMagnitude (0, 0, 512));

        const int n = chain.metering->readAnalysisFifo (fifoLeft.data(), fifoRight.data(), 8192);
        for (int i = 0; i < n; ++i)
            fifoPeak = juce::jmax (fifoPeak, std::abs (fifoLeft[(size_t) i]));
    }

    const float toneAmplitude = std::pow (10.0f, -23.0f / 20.0f);
    EXPECT_NEAR (fifoPeak, toneAmplitude, 0.002f);            // analysed before the gain
    EXPECT_NEAR (outputPeak, 0.8f * toneAmplitude, 0.002f);   // the device gets the gain
    EXPECT_EQ (chain.capture->getNumReady(), 0);

    EXPECT_FALSE (chain.clip.isClipped (0));
    EXPECT_TRUE (chain.clip.isClipped (1));   // found in the file's own samples, before resampling

    EXPECT_NEAR (chain.metering->getPeakDb (0), -23.0f, 0.1f);
    EXPECT_NEAR (chain.metering->getRmsDb (0), -26.0f, 0.1f);
    EXPECT_NEAR (chain.metering->getVuDb (0), -23.0f + 18.0f, 0.1f);
    EXPECT_NEAR (chain.metering->getMomentaryLoudness(), -23.0f, 0.1f);
    EXPECT_NEAR (chain.metering->getShortTermLoudness(), -23.0f, 0.1f);
    EXPECT_NEAR (chain.metering->getIntegratedLoudness(), -23.0f, 0.1f);

    chain.metering->releaseResources();
}

TEST (AudioChain, FullScaleLightsTheTopSegmentWhereTheClipLampLights)
{
    // Left holds the format's largest positive code, right one code less. The left channel reaches the
    // clip lamp's full scale and so lights the 0 dBFS segment; the right lights neither, and both
    // readouts keep the level measured.
    struct Case { int bits; bool isFloat; };
    const Case cases[] = { { 8, false }, { 16, false }, { 24, false }, { 32, true } };
    constexpr double rate = 48000.0;
    constexpr int frames = 48000, tick = 800;   // one second; the deck's timer runs at 60 Hz

    for (const auto& c : cases)
    {
        juce::TemporaryFile temp (".wav");
        float leftValue, rightValue;

        if (c.isFloat)
        {
            leftValue = 1.0f;
            rightValue = std::nextafter (1.0f, 0.0f);
            juce::AudioBuffer<float> samples (2, frames);
            juce::FloatVectorOperations::fill (samples.getWritePointer (0), leftValue, frames);
            juce::FloatVectorOperations::fill (samples.getWritePointer (1), rightValue, frames);
            juce::WavAudioFormat wav;
            ASSERT_TRUE (lumbrix::test::writeFloatFile (wav, temp.getFile(), rate, 32, samples, 0));
        }
        else
        {
            const int largest = (1 << (c.bits - 1)) - 1;
            leftValue = (float) largest / (float) (1 << (c.bits - 1));
            rightValue = (float) (largest - 1) / (float) (1 << (c.bits - 1));
            const std::vector<int> left ((size_t) frames, largest), right ((size_t) frames, largest - 1);
            ASSERT_TRUE (lumbrix::test::writeIntegerWav (temp.getFile(), c.bits, rate, { left, right }));
        }

        DeckChain chain;
        ASSERT_TRUE (chain.load (temp.getFile()));
        chain.metering->prepareToPlay (tick, rate);
        chain.metering->setMeteringOff (false);
        chain.transport.start();

        StereoLevelMeter meter;
        juce::AudioBuffer<float> block (2, tick);

        for (int t = 0; t < frames / tick - 5; ++t)
        {
            chain.metering->getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, tick));
            meter.setLevels (chain.metering->getPeakDb (0), chain.metering->getPeakDb (1),
                             chain.metering->isAtFullScale (0), chain.metering->isAtFullScale (1));
            meter.advanceLevels (1.0 / 60.0, false);
        }

        constexpr int top = StereoLevelMeter::numSegments - 1;
        const auto what = juce::String (c.bits) + (c.isFloat ? "-bit float" : "-bit");
        EXPECT_TRUE (chain.clip.isClipped (0)) << what;
        EXPECT_FALSE (chain.clip.isClipped (1)) << what;
        EXPECT_TRUE (meter.isSegmentLit (0, top)) << what;
        EXPECT_FALSE (meter.isSegmentLit (1, top)) << what;
        EXPECT_TRUE (meter.isSegmentLit (0, top - 1)) << what;
        EXPECT_TRUE (meter.isSegmentLit (1, top - 1)) << what;
        EXPECT_EQ (meter.getLevel (0), juce::Decibels::gainToDecibels (leftValue)) << what;
        EXPECT_EQ (meter.getLevel (1), juce::Decibels::gainToDecibels (rightValue)) << what;

        chain.metering->releaseResources();
    }
}

TEST (AudioChain, PlaysThroughTheSoundServerAndMeasures)
{
    // The real device thread pulls the chain: JUCE's ALSA device into the PulseAudio null sink.
    const bool sinkExpected = std::getenv ("LUMBRIX_TEST_SINK") != nullptr;

    DeckChain chain;
    auto& devices = chain.audio->getDeviceManager();
    const auto error = chain.audio->openDevice (nullptr);
    if (! sinkExpected && (error.isNotEmpty() || devices.getCurrentAudioDevice() == nullptr))
        LUMBRIX_SKIP_WITHOUT_SERVICE ("no sound server: " << error);
    ASSERT_TRUE (error.isEmpty()) << error;
    auto* device = devices.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    const double deviceRate = device->getCurrentSampleRate();

    juce::TemporaryFile temp (".wav");
    const auto tone = sineCodes (16, -6.0, 1000.0, 48000.0, 48000 * 3);
    ASSERT_TRUE (lumbrix::test::writeIntegerWav (temp.getFile(), 16, 48000.0, { tone, tone }));

    ASSERT_TRUE (chain.load (temp.getFile()));
    chain.capture->capturing = false;
    chain.metering->setGain (0.0f);   // measured, not heard
    chain.metering->setMeteringOff (false);

    chain.audio->attach();   // the device thread now pulls the chain
    chain.transport.start();

    std::vector<float> fifoLeft (8192), fifoRight (8192);
    int analysed = 0;
    float fifoPeak = 0.0f;
    const bool measured = lumbrix::test::pumpUntil ([&]
    {
        const int n = chain.metering->readAnalysisFifo (fifoLeft.data(), fifoRight.data(), 8192);
        for (int i = 0; i < n; ++i)
            fifoPeak = juce::jmax (fifoPeak, std::abs (fifoLeft[(size_t) i]));
        analysed += n;
        return analysed >= (int) (0.5 * deviceRate) && chain.metering->getMomentaryLoudness() > -100.0f;
    }, 15000);

    const float peakDb = chain.metering->getPeakDb (0);
    const float momentary = chain.metering->getMomentaryLoudness();

    chain.transport.stop();   // waits for the device to render the fade-out
    chain.audio->detach();   // releases the chain: the readings reset

    ASSERT_TRUE (measured) << "device " << device->getName() << " analysed " << analysed;
    EXPECT_NEAR (fifoPeak, 0.5f, 0.01f);
    EXPECT_NEAR (peakDb, -6.0f, 0.2f);
    EXPECT_NEAR (momentary, -6.0f, 0.3f);   // a stereo sine reads its peak level
    EXPECT_EQ (chain.metering->getPeakDb (0), -100.0f);
}
