/*
 * Creates small audio files on disk for tests, replacing whatever stood at the given path. Tones
 * go through a JUCE writer picked by extension, while MP3 frames are put together byte by byte in
 * memory. Both functions report failure by returning false, so callers have to check the result
 * before using the file.
 */
#include "PlaylistTestFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

namespace lumbrix::test
{
    bool writeToneFile (const juce::File& file, double seconds)
    {
        std::unique_ptr<juce::AudioFormat> format;
        const auto extension = file.getFileExtension().toLowerCase();

        if (extension == ".wav")                              format = std::make_unique<juce::WavAudioFormat>();
        else if (extension == ".aiff" || extension == ".aif") format = std::make_unique<juce::AiffAudioFormat>();
        else if (extension == ".flac")                        format = std::make_unique<juce::FlacAudioFormat>();
        else if (extension == ".ogg")                         format = std::make_unique<juce::OggVorbisAudioFormat>();
        else                                                  return false;

        // JUCE's file stream appends to an existing file, so old content has to go first.
        file.deleteFile();
        auto stream = std::make_unique<juce::FileOutputStream> (file);

        if (! stream->openedOk())
            return false;

        const double rate = 44100.0;
        const int quality = extension == ".ogg" ? 4 : 0;
        std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream.get(), rate, 2, 16, {}, quality));

        if (writer == nullptr)
            return false;

        // The writer now owns the stream and will delete it, so the unique_ptr must let go. Had
        // creation failed, the unique_ptr would still free it.
        stream.release();

        // The default 0.2 s gives 0.2 * 44100 = 8820 samples per channel.
        const int samples = (int) (seconds * rate);
        juce::AudioBuffer<float> buffer (2, samples);

        for (int i = 0; i < samples; ++i)
        {
            const auto v = 0.25f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * i / rate);
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, v);
        }

        return writer->writeFromAudioSampleBuffer (buffer, 0, samples);
    }

    bool writeSilentMp3 (const juce::File& file, int frames)
    {
        // MPEG-1 Layer III, no CRC, 128 kbit/s, 44.1 kHz, stereo: 417 bytes a frame. Zero side information
        // means no coded data, which decodes as silence.
        juce::MemoryBlock data;

        for (int i = 0; i < frames; ++i)
        {
            // The block starts zeroed, so just the four header bytes are written. Their padding
            // bit is clear, which keeps the frame length constant: 40 frames make 16680 bytes.
            juce::MemoryBlock frame (417, true);
            const juce::uint8 header[] = { 0xff, 0xfb, 0x90, 0x00 };
            frame.copyFrom (header, 0, sizeof (header));
            data.append (frame.getData(), frame.getSize());
        }

        file.deleteFile();
        return file.replaceWithData (data.getData(), data.getSize());
    }
}
