/*
 * Feeds a looping stereo buffer through the deck's own chain by way of its test device and steps
 * the meters by hand. One of the two factories builds the programme, startOn() wires its source
 * into the chain, and pull() and tick() then move the audio, tick() through pull() itself. Lengths
 * and times assume 48 kHz.
 */
#include "deck/DeckProgramme.h"

namespace lumbrix::test
{
    namespace
    {
        TestAudioIODevice& deviceOf (MainComponent& deck)
        {
            auto* device = dynamic_cast<TestAudioIODevice*> (deck.getAudioChain().getDeviceManager().getCurrentAudioDevice());
            jassert (device != nullptr);
            return *device;
        }

        int blockSize (MainComponent& deck)
        {
            // Kept at 1 or more because pull() divides by it.
            return juce::jmax (1, deviceOf (deck).getCurrentBufferSizeSamples());
        }
    }

    // The source reads the buffer's own samples (false: no copy) and loops (true), so buffer must
    // stay declared before source: members are built in that order.
    DeckProgramme::DeckProgramme (juce::AudioBuffer<float> samples)
        : buffer (std::move (samples)),
          source (std::make_unique<juce::MemoryAudioSource> (buffer, false, true))
    {
    }

    DeckProgramme DeckProgramme::constant (float value)
    {
        juce::AudioBuffer<float> b (2, 48000);

        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), value, b.getNumSamples());

        return DeckProgramme (std::move (b));
    }

    DeckProgramme DeckProgramme::music()
    {
        // Four seconds, so the loop point passes rarely; whole cycles of every partial keep it nearly seamless.
        const int n = 4 * 48000;
        juce::AudioBuffer<float> b (2, n);
        const struct { double hz; float left, right; } partials[] = {
            { 55.0, 0.30f, 0.22f }, { 110.0, 0.22f, 0.16f }, { 440.0, 0.12f, 0.09f },
            { 1250.0, 0.06f, 0.08f }, { 3500.0, 0.03f, 0.04f }, { 9000.0, 0.015f, 0.012f }
        };

        // Under the partials a soft noise floor, tilted down towards the highs like most music, so the
        // FFT view (which samples its curve at 192 points) has a continuous spectrum to show. Seeded: the
        // pictures repeat exactly.
        juce::Random random (1234);
        float tiltLeft = 0.0f, tiltRight = 0.0f;

        for (int i = 0; i < n; ++i)
        {
            const auto t = (double) i / 48000.0;
            // A one-pole low-pass over white noise; the weights 0.97 and 0.03 add up to 1, so the
            // value stays within -1 to 1. The four draws per sample share one generator, so
            // changing their order or number changes the pictures.
            tiltLeft = 0.97f * tiltLeft + 0.03f * (random.nextFloat() * 2.0f - 1.0f);
            tiltRight = 0.97f * tiltRight + 0.03f * (random.nextFloat() * 2.0f - 1.0f);
            // Runs between 0.6 and 1.0 with a period of two seconds, so two whole cycles fit the
            // loop.
            const auto swell = (float) (0.8 + 0.2 * std::sin (juce::MathConstants<double>::twoPi * 0.5 * t));
            float l = 0.0f, r = 0.0f;

            for (const auto& p : partials)
            {
                const auto s = (float) std::sin (juce::MathConstants<double>::twoPi * p.hz * t);
                l += p.left * s;
                r += p.right * s;
            }

            const auto noiseLeft = 0.5f * tiltLeft + 0.004f * (random.nextFloat() * 2.0f - 1.0f);
            const auto noiseRight = 0.5f * tiltRight + 0.004f * (random.nextFloat() * 2.0f - 1.0f);
            b.setSample (0, i, l * swell + noiseLeft);
            b.setSample (1, i, r * swell + noiseRight);
        }

        return DeckProgramme (std::move (b));
    }

    void DeckProgramme::startOn (MainComponent& deck)
    {
        auto& chain = deck.getAudioChain();
        // Wired from the source outwards, with start() last, when the whole path is in place.
        chain.getClipSource().setInput (source.get());
        chain.getTransport().setSource (&chain.getClipSource());
        chain.getMetering().setMeteringOff (false);
        chain.getTransport().start();
    }

    void DeckProgramme::pull (MainComponent& deck, double seconds)
    {
        // Rounds up to whole blocks, and to one at least: 1/60 s is 800 samples, which at 512 per
        // block gives 2 blocks, or 1024 samples.
        deviceOf (deck).render (juce::jmax (1, (int) std::ceil (seconds * 48000.0 / blockSize (deck))));
    }

    void DeckProgramme::tick (MainComponent& deck, int n)
    {
        auto& c = deck.getControls();
        auto& m = deck.getAudioChain().getMetering();

        for (int i = 0; i < n; ++i)
        {
            // Audio first, so the readings below include it; the targets are set before the
            // needles advance towards them.
            pull (deck, 1.0 / 60.0);
            c.vuLeft.setTargetDb (m.getVuDb (0));
            c.vuRight.setTargetDb (m.getVuDb (1));
            c.vuLeft.advanceNeedle (1.0 / 60.0, true);
            c.vuRight.advanceNeedle (1.0 / 60.0, true);
            c.levelMeter.setLevels (m.getPeakDb (0), m.getPeakDb (1));
            c.levelMeter.advanceLevels (1.0 / 60.0, true);
            deck.getAnalyser().pumpAnalysis (true);
        }
    }
}
