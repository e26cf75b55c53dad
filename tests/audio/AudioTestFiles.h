#pragma once

#include "common/ScratchFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace lumbrix::test
{
    /** A deterministic, non-periodic test programme: a chirp plus a tone per channel at about
        -6 dBFS peak, band-limited well below the lowest Nyquist used (4 kHz). */
    juce::AudioBuffer<float> makeTestSignal (int numChannels, double sampleRate, int numSamples);

    /** Integer test data for lossless formats: left-justified 32-bit samples holding
        `bits`-bit codes, starting with the largest positive and most negative codes. */
    std::vector<std::vector<int>> makeIntegerSignal (int numChannels, int numSamples, int bits, juce::uint32 seed);

    /** Writes left-justified integer samples with a JUCE writer of the given format. */
    bool writeIntegerFile (juce::AudioFormat& format, const juce::File& file, double sampleRate, int bits,
                           const std::vector<std::vector<int>>& samples);

    /** Writes float samples with a JUCE writer (used for Ogg Vorbis). */
    bool writeFloatFile (juce::AudioFormat& format, const juce::File& file, double sampleRate, int bits,
                         const juce::AudioBuffer<float>& samples, int qualityIndex,
                         const juce::StringPairArray& metadata = {});

    struct Mp3Encoding
    {
        int sampleRate = 44100;
        int bitrateKbps = 128;     // constant bit rate when vbrQuality < 0
        int vbrQuality = -1;       // 0 (best) .. 9 for variable bit rate
        bool infoTag = true;       // the LAME/Xing frame that carries delay and padding
    };

    /** Encodes with libmp3lame into a complete MP3 stream, LAME tag frame in place. */
    juce::MemoryBlock encodeMp3 (const juce::AudioBuffer<float>& samples, const Mp3Encoding& encoding);

    /** Decodes with LAME's own decoder (hip), trimmed by the delay and padding of the LAME tag
        as LAME's front end does: an independent peer for the MP3 reader. Empty on failure. */
    juce::AudioBuffer<float> decodeMp3WithLame (const juce::MemoryBlock& mp3);

    /** Opens a file by its name with the player's registered formats, as the deck does; null when none can read it. */
    std::unique_ptr<juce::AudioFormatReader> openWithRegisteredFormats (const juce::File& file);

    /** Reads the whole of a reader in blocks of blockSize samples, as a player does. */
    juce::AudioBuffer<float> readAll (juce::AudioFormatReader& reader, int blockSize = 4096);

    /** Signal-to-noise ratio in dB of `decoded` against `reference`, with decoded delayed by lag. */
    double snrDb (const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& decoded, int lag = 0);

    /** The lag (decoded behind reference, in samples, within +-maxLag) of the highest correlation. */
    int bestLag (const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& decoded, int maxLag);
}
