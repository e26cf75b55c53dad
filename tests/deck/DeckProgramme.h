#pragma once

#include "deck/MainComponent.h"
#include "deck/TestAudioDeviceType.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace lumbrix::test
{
    /** A looping programme played through the deck's own chain on its test device, for as long as
        the test pulls blocks. Loading files and the deck's tick are not what these tests are about:
        the programme goes straight into the clip source, and tick() feeds the meters the way the
        deck's 60 Hz tick does, through their public setters. Must outlive the deck it plays on. */
    class DeckProgramme
    {
    public:
        /** Every sample of both channels at this value (0.5 reads -6.02 dBFS peak and RMS). */
        static DeckProgramme constant (float value);

        /** A few partials per channel, the right one quieter, with a slow swell: something to look at. */
        static DeckProgramme music();

        /** Puts the programme into the deck's chain, turns metering on and starts the transport. */
        void startOn (MainComponent& deck);

        /** Pulls about 1/60 s of audio through the device and steps the meters once, n times. */
        void tick (MainComponent& deck, int n = 1);

        /** Pulls seconds of audio through the device without stepping the meters. */
        void pull (MainComponent& deck, double seconds);

    private:
        explicit DeckProgramme (juce::AudioBuffer<float> samples);

        juce::AudioBuffer<float> buffer;
        std::unique_ptr<juce::MemoryAudioSource> source;
    };
}
