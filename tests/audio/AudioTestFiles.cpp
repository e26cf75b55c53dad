/*
 * Builds repeatable test audio, writes it with JUCE writers or libmp3lame, reads it back with the
 * registered formats or LAME's hip decoder, and measures how close the result is. The functions
 * share no state: each creates its own codec or writer and closes it before returning. A round
 * trip runs from a generated signal to a file or memory block, through a reader or decoder, then
 * to bestLag, whose result is the lag that snrDb expects. A failed write returns false, and a
 * failed encode or decode gives an empty result, so callers have to test for these.
 */
#include "AudioTestFiles.h"

#include "audio/AudioFormatRegistration.h"

#include <lame/lame.h>

namespace lumbrix::test
{
    std::unique_ptr<juce::AudioFormatReader> openWithRegisteredFormats (const juce::File& file)
    {
        // The manager is destroyed on return while the reader lives on, so a reader must not refer
        // back to its manager or format object.
        juce::AudioFormatManager manager;
        registerAudioFormats (manager);
        return std::unique_ptr<juce::AudioFormatReader> (manager.createReaderFor (file));
    }

    juce::AudioBuffer<float> makeTestSignal (int numChannels, double sampleRate, int numSamples)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        const double seconds = numSamples / sampleRate;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            // Chirp from f0 to f1 plus a steady tone, different per channel.
            const double f0 = 150.0 + 60.0 * ch, f1 = 2600.0 - 300.0 * ch, tone = 440.0 * (1.0 + 0.5 * ch);
            auto* out = buffer.getWritePointer (ch);

            for (int i = 0; i < numSamples; ++i)
            {
                const double t = i / sampleRate;
                // The phase is the integral of a frequency rising or falling linearly, hence the
                // 0.5. Channel 0 sweeps from 150 to 2600 Hz; without the factor it would end at
                // 5050 Hz, above the 4 kHz limit.
                const double chirpPhase = juce::MathConstants<double>::twoPi * (f0 * t + 0.5 * (f1 - f0) * t * t / seconds);
                // Linear ramps of 20 ms at both ends (t * 50 reaches 1 at 0.02 s) avoid clicks. A
                // signal shorter than 40 ms never reaches full level.
                const double fade = juce::jmin (1.0, t * 50.0, (seconds - t) * 50.0);
                out[i] = (float) (fade * (0.3 * std::sin (chirpPhase) + 0.2 * std::sin (juce::MathConstants<double>::twoPi * tone * t)));
            }
        }

        return buffer;
    }

    std::vector<std::vector<int>> makeIntegerSignal (int numChannels, int numSamples, int bits, juce::uint32 seed)
    {
        // One generator runs through the channels in turn, so the same seed with another
        // numSamples gives different noise from the second channel on.
        juce::Random random ((juce::int64) seed);
        const int shift = 32 - bits;
        // For 16 bits the codes run from -32768 to 32767. The 64-bit type keeps the shift in range
        // for 32-bit codes too.
        const juce::int64 maxCode = (juce::int64 (1) << (bits - 1)) - 1, minCode = -(juce::int64 (1) << (bits - 1));
        std::vector<std::vector<int>> samples ((size_t) numChannels, std::vector<int> ((size_t) numSamples));

        for (int ch = 0; ch < numChannels; ++ch)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                juce::int64 code = 0;

                // The channels start at opposite extremes, so their difference at 16 bits is
                // 65535, which needs a 17th bit. This exercises codecs that store channel
                // differences.
                if (i == 0)       code = ch == 0 ? maxCode : minCode;
                else if (i == 1)  code = ch == 0 ? minCode : maxCode;
                else              code = (juce::int64) (std::sin (i * 0.031 * (ch + 1)) * 0.5 * (double) maxCode)
                                           + random.nextInt (257) - 128;

                // Clamping matters at small widths: with 8 bits the sine reaches about 63 and the
                // noise adds up to 128, past the limit of 127. Multiplying instead of shifting
                // keeps negative codes well defined.
                samples[(size_t) ch][(size_t) i] = (int) (juce::jlimit (minCode, maxCode, code) * (juce::int64 (1) << shift));
            }
        }

        return samples;
    }

    // Needs at least one channel, and the others no shorter than the first, whose length sets how
    // many samples are written.
    bool writeIntegerFile (juce::AudioFormat& format, const juce::File& file, double sampleRate, int bits,
                           const std::vector<std::vector<int>>& samples)
    {
        // A JUCE file stream opens an existing file at its end, so an old file has to go first or
        // the new data would follow it.
        file.deleteFile();
        auto stream = file.createOutputStream();

        if (stream == nullptr)
            return false;

        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), sampleRate, (unsigned int) samples.size(), bits, {}, 0));

        if (writer == nullptr)
            return false;

        // The writer owns the stream only once it has been created. Releasing earlier would leak
        // the stream when createWriterFor returns null; not releasing would delete it twice.
        stream.release();
        std::vector<const int*> channels;

        for (auto& channel : samples)
            channels.push_back (channel.data());

        // JUCE expects the list of channel pointers to end with a null.
        channels.push_back (nullptr);
        return writer->write (channels.data(), (int) samples[0].size());
    }

    bool writeFloatFile (juce::AudioFormat& format, const juce::File& file, double sampleRate, int bits,
                         const juce::AudioBuffer<float>& samples, int qualityIndex, const juce::StringPairArray& metadata)
    {
        file.deleteFile();
        auto stream = file.createOutputStream();

        if (stream == nullptr)
            return false;

        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), sampleRate, (unsigned int) samples.getNumChannels(),
                                                                                 bits, metadata, qualityIndex));

        if (writer == nullptr)
            return false;

        stream.release();
        // The result covers the write call only. The writer's destructor then finishes and closes
        // the file, so read it only after this function has returned.
        return writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());
    }

    juce::MemoryBlock encodeMp3 (const juce::AudioBuffer<float>& samples, const Mp3Encoding& encoding)
    {
        const int numChannels = samples.getNumChannels(), numSamples = samples.getNumSamples();
        juce::MemoryBlock result;
        lame_t lame = lame_init();

        if (lame == nullptr)
            return result;

        lame_set_in_samplerate (lame, encoding.sampleRate);
        // Left to itself, LAME may choose a lower output rate for a low bit rate and resample,
        // which would spoil comparisons by sample position.
        lame_set_out_samplerate (lame, encoding.sampleRate);
        lame_set_num_channels (lame, numChannels);
        lame_set_mode (lame, numChannels == 1 ? MONO : JOINT_STEREO);
        lame_set_quality (lame, 5);
        lame_set_bWriteVbrTag (lame, encoding.infoTag ? 1 : 0);

        if (encoding.vbrQuality >= 0)
        {
            lame_set_VBR (lame, vbr_default);
            lame_set_VBR_q (lame, encoding.vbrQuality);
        }
        else
        {
            lame_set_VBR (lame, vbr_off);
            lame_set_brate (lame, encoding.bitrateKbps);
        }

        // This call fixes the settings, so the setters have to come before it.
        if (lame_init_params (lame) < 0)
        {
            lame_close (lame);
            return result;
        }

        // LAME's worst case is 1.25 bytes per sample plus 7200. A block of 4608 samples needs
        // 12960, which the constant 28800 covers alone, so even an empty signal leaves room for
        // the flush.
        std::vector<unsigned char> out ((size_t) (numSamples + numSamples / 4 + 7200 * 4));
        juce::MemoryOutputStream stream (result, false);
        const int block = 1152 * 4;

        for (int start = 0; start < numSamples; start += block)
        {
            const int n = juce::jmin (block, numSamples - start);
            const float* left = samples.getReadPointer (0, start);
            // For mono both pointers name channel 0, so no channel is read that the buffer lacks.
            const float* right = samples.getReadPointer (numChannels > 1 ? 1 : 0, start);
            const int bytes = lame_encode_buffer_ieee_float (lame, left, right, n, out.data(), (int) out.size());

            if (bytes < 0)
            {
                lame_close (lame);
                // Earlier blocks may already be in result, so an empty block is returned instead
                // of a partial stream. Zero bytes is no error: the encoder is still collecting
                // samples.
                return {};
            }

            stream.write (out.data(), (size_t) bytes);
        }

        const int flushed = lame_encode_flush (lame, out.data(), (int) out.size());

        if (flushed > 0)
            stream.write (out.data(), (size_t) flushed);

        // Trims result to the bytes written. Until then the block may include spare capacity, and
        // its size would be wrong for the tag check and the caller.
        stream.flush();

        // The tag is complete only after the encoder flush, and has to be fetched before
        // lame_close.
        if (encoding.infoTag)
        {
            // The LAME tag replaces the placeholder frame that starts the stream.
            const size_t tagBytes = lame_get_lametag_frame (lame, out.data(), out.size());

            if (tagBytes > 0 && tagBytes <= result.getSize())
                result.copyFrom (out.data(), 0, tagBytes);
        }

        lame_close (lame);
        return result;
    }

    juce::AudioBuffer<float> decodeMp3WithLame (const juce::MemoryBlock& mp3)
    {
        hip_t hip = hip_decode_init();

        if (hip == nullptr)
            return {};

        mp3data_struct info {};
        // The -1 values survive when no tag supplies them, and the test after decoding then
        // returns an empty buffer.
        int delay = -1, padding = -1;
        std::vector<short> left (1152 * 4), right (1152 * 4);
        std::vector<float> decodedLeft, decodedRight;
        auto* data = static_cast<unsigned char*> (const_cast<void*> (mp3.getData()));
        bool failed = false;

        auto take = [&] (int n)
        {
            for (int i = 0; i < n; ++i)
            {
                decodedLeft.push_back (left[(size_t) i] / 32768.0f);
                decodedRight.push_back (right[(size_t) i] / 32768.0f);
            }
        };

        // One frame per call; a call that gives nothing asks for more input.
        for (size_t pos = 0; ! failed;)
        {
            // At the end of the data the chunk becomes 0, and further calls drain frames that hip
            // still holds. This is needed because 1024 bytes can complete two 128 kbps frames
            // while a call returns one.
            const size_t chunk = juce::jmin ((size_t) 1024, mp3.getSize() - pos);
            const int n = hip_decode1_headersB (hip, data + pos, chunk, left.data(), right.data(), &info, &delay, &padding);
            pos += chunk;
            failed = n < 0;
            take (juce::jmax (0, n));

            if (n == 0 && chunk == 0)
                break;
        }

        hip_decode_exit (hip);

        // LAME's front end: skip the encoder delay plus the decoder's 529, drop the padding less 529.
        const int decoderDelay = 529;
        // With delay 576 and padding 1404, 40 frames give 46080 samples: 1105 are skipped at the
        // start and 875 at the end, leaving 44100.
        const int skipStart = delay + decoderDelay, skipEnd = padding - decoderDelay;
        const int length = (int) decodedLeft.size() - skipStart - skipEnd;

        // Padding below 529 would make skipEnd negative and the copy run past the decoded samples.
        if (failed || delay < 0 || padding < decoderDelay || length <= 0 || info.stereo < 1)
            return {};

        juce::AudioBuffer<float> result (info.stereo, length);
        result.copyFrom (0, 0, decodedLeft.data() + skipStart, length);

        if (info.stereo > 1)
            result.copyFrom (1, 0, decodedRight.data() + skipStart, length);

        return result;
    }

    // blockSize must be positive and the length must fit an int. A length of 10000 is read as
    // 4096, 4096 and 1808 samples.
    juce::AudioBuffer<float> readAll (juce::AudioFormatReader& reader, int blockSize)
    {
        const int length = (int) reader.lengthInSamples;
        juce::AudioBuffer<float> buffer ((int) reader.numChannels, length);

        for (int start = 0; start < length; start += blockSize)
            reader.read (&buffer, start, juce::jmin (blockSize, length - start), start, true, true);

        return buffer;
    }

    double snrDb (const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& decoded, int lag)
    {
        double signal = 0.0, noise = 0.0;
        const int channels = juce::jmin (reference.getNumChannels(), decoded.getNumChannels());

        for (int ch = 0; ch < channels; ++ch)
        {
            const auto* ref = reference.getReadPointer (ch);
            const auto* dec = decoded.getReadPointer (ch);

            for (int i = 0; i < reference.getNumSamples(); ++i)
            {
                const int j = i + lag;
                // Reference samples with no decoded partner are compared with silence, so a lost
                // start or tail lowers the ratio.
                const double d = (j >= 0 && j < decoded.getNumSamples()) ? dec[j] : 0.0;
                signal += (double) ref[i] * ref[i];
                noise += (d - ref[i]) * (d - ref[i]);
            }
        }

        // The floor keeps identical signals finite: a signal energy of 1000 gives 330 dB. A silent
        // reference gives minus infinity.
        return 10.0 * std::log10 (signal / juce::jmax (noise, 1.0e-30));
    }

    int bestLag (const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& decoded, int maxLag)
    {
        // The middle of the reference avoids the fades and leaves room for shifts: 44100 samples
        // give the range 17954 to 26146.
        const int segment = juce::jmin (8192, reference.getNumSamples() / 2);
        const int start = reference.getNumSamples() / 2 - segment / 2;
        double best = -1.0e300;
        int bestAt = 0;

        for (int lag = -maxLag; lag <= maxLag; ++lag)
        {
            double sum = 0.0;

            for (int ch = 0; ch < juce::jmin (reference.getNumChannels(), decoded.getNumChannels()); ++ch)
            {
                const auto* ref = reference.getReadPointer (ch);
                const auto* dec = decoded.getReadPointer (ch);

                for (int i = start; i < start + segment; ++i)
                {
                    const int j = i + lag;

                    if (j >= 0 && j < decoded.getNumSamples())
                        sum += (double) ref[i] * dec[j];
                }
            }

            // The strict comparison keeps the lowest lag on a tie, so silence returns -maxLag. A
            // periodic signal would give rival peaks one period apart.
            if (sum > best)
            {
                best = sum;
                bestAt = lag;
            }
        }

        return bestAt;
    }
}
