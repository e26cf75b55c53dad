#include "audio/AudioFormatRegistration.h"

#include "audio/CheckedAudioFormat.h"
#include "audio/LibFlacAudioFormat.h"
#include "audio/Mpg123AudioFormat.h"

namespace lumbrix
{
    void registerAudioFormats (juce::AudioFormatManager& manager)
    {
        manager.registerFormat (new CheckedAudioFormat (std::make_unique<juce::WavAudioFormat>()), true);
        manager.registerFormat (new CheckedAudioFormat (std::make_unique<juce::AiffAudioFormat>()), false);
        // JUCE's FLAC reader follows wild pointers on damaged frames: FLAC is read by our own.
        manager.registerFormat (new CheckedAudioFormat (std::make_unique<LibFlacAudioFormat>()), false);
        manager.registerFormat (new CheckedAudioFormat (std::make_unique<juce::OggVorbisAudioFormat>()), false);

        // JUCE's MP3 reader keeps the encoder delay and padding and gets MPEG-2/2.5 lengths
        // wrong, so MP3 goes through libmpg123.
        manager.registerFormat (new Mpg123AudioFormat(), false);
    }
}
