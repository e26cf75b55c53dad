#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace lumbrix
{
    /** JUCE's FLAC format, with files read by our own libFLAC reader.

        JUCE 7's FLAC reader trusts the stream header's channel count in every frame: a damaged
        file whose frame holds fewer channels makes it read through a wild pointer (libFLAC
        leaves the other channels' pointers unset while seeking). Writing stays JUCE's. */
    class LibFlacAudioFormat : public juce::FlacAudioFormat
    {
    public:
        LibFlacAudioFormat();
        ~LibFlacAudioFormat() override;

        /** A reader for a stream whose header libFLAC accepts, or nullptr. */
        juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream,
                                                  bool deleteStreamIfOpeningFails) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibFlacAudioFormat)
    };
}
