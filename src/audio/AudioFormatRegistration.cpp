#include "audio/AudioFormatRegistration.h"

#include "audio/Mpg123AudioFormat.h"

namespace lumbrix
{
    void registerAudioFormats (juce::AudioFormatManager& manager)
    {
        manager.registerFormat (new juce::WavAudioFormat(), true);
        manager.registerFormat (new juce::AiffAudioFormat(), false);
        manager.registerFormat (new juce::FlacAudioFormat(), false);
        manager.registerFormat (new juce::OggVorbisAudioFormat(), false);

        // JUCE's MP3 reader keeps the encoder delay and padding and gets MPEG-2/2.5 lengths
        // wrong, so MP3 goes through libmpg123.
        manager.registerFormat (new Mpg123AudioFormat(), false);
    }
}
