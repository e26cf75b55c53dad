/*
 * Pulls a block from the input, measures it, copies it to the analysis FIFO and then applies the
 * gain, so the meters and the analysis see the signal before the volume control. The audio thread
 * updates peak, RMS and VU values as atomics, which the getters load without a lock; peak and RMS
 * are stored linear and turned into decibels on reading, VU is stored in decibels. Loudness goes
 * through LoudnessMeter, which has its own suspend flag that setMeteringOff keeps in step.
 */
#include "audio/MeteringAudioSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
    // Totals of one channel over one block. They are not yet divided by the frame count, which the
    // caller does.
    struct BlockStats
    {
        float peak = 0.0f;
        double sumOfSquares = 0.0;
        double sumOfMagnitudes = 0.0;
    };

    inline float finiteMagnitude (float x) noexcept
    {
        const float a = std::abs (x);
        return a <= std::numeric_limits<float>::max() ? a : 0.0f;   // false for NaN and inf
    }

    // One pass over a channel. A NaN or infinite sample counts as 0, so one bad sample in a float
    // file cannot poison the readings for good. The sums are kept in double, in several partial sums
    // so the adds need not wait for each other.
    BlockStats measure (const float* samples, int n) noexcept
    {
        BlockStats s;
        int i = 0;

       #if defined (__SSE2__)
        // Clearing the sign bit gives the magnitude of four floats at once.
        const __m128 absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        const __m128 largest = _mm_set1_ps (std::numeric_limits<float>::max());
        __m128 peak = _mm_setzero_ps();
        __m128d squaresLow = _mm_setzero_pd(), squaresHigh = _mm_setzero_pd();
        __m128d magnitudesLow = _mm_setzero_pd(), magnitudesHigh = _mm_setzero_pd();

        for (; i + 4 <= n; i += 4)
        {
            const __m128 a = _mm_and_ps (_mm_loadu_ps (samples + i), absMask);
            // The comparison gives all ones for a finite lane and all zeros for NaN or infinity,
            // so the AND keeps the first and turns the others into 0.
            const __m128 m = _mm_and_ps (a, _mm_cmple_ps (a, largest));
            peak = _mm_max_ps (peak, m);

            // Four floats do not fit one double vector: low takes lanes 0 and 1, and movehl brings
            // lanes 2 and 3 down for high.
            const __m128d low = _mm_cvtps_pd (m);
            const __m128d high = _mm_cvtps_pd (_mm_movehl_ps (m, m));
            squaresLow = _mm_add_pd (squaresLow, _mm_mul_pd (low, low));
            squaresHigh = _mm_add_pd (squaresHigh, _mm_mul_pd (high, high));
            magnitudesLow = _mm_add_pd (magnitudesLow, low);
            magnitudesHigh = _mm_add_pd (magnitudesHigh, high);
        }

        // The aligned stores below need 16-byte alignment.
        alignas (16) float peaks[4];
        alignas (16) double squares[2], magnitudes[2];
        _mm_store_ps (peaks, peak);
        _mm_store_pd (squares, _mm_add_pd (squaresLow, squaresHigh));
        _mm_store_pd (magnitudes, _mm_add_pd (magnitudesLow, magnitudesHigh));

        s.peak = std::max (std::max (peaks[0], peaks[1]), std::max (peaks[2], peaks[3]));
        s.sumOfSquares = squares[0] + squares[1];
        s.sumOfMagnitudes = magnitudes[0] + magnitudes[1];
       #endif

        // Finishes what the vector loop left: for n = 10 that loop takes samples 0 to 7 and this
        // one 8 and 9. Without SSE2, i is still 0 and this loop measures the whole block.
        for (; i < n; ++i)
        {
            const float m = finiteMagnitude (samples[i]);
            s.peak = std::max (s.peak, m);
            s.sumOfSquares += (double) m * (double) m;
            s.sumOfMagnitudes += (double) m;
        }

        return s;
    }

    void copyFinite (float* dest, const float* source, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
        {
            const float x = source[i];
            dest[i] = std::abs (x) <= std::numeric_limits<float>::max() ? x : 0.0f;
        }
    }

    float toDb (float linear)
    {
        // Written as a negation so that NaN is caught along with zero and negative values, before
        // log10 sees them. For 0.5 the result is about -6.02 dB.
        if (! (linear > 0.0f))
            return MeteringAudioSource::silentDb;

        return std::max (20.0f * std::log10 (linear), MeteringAudioSource::silentDb);
    }
}

MeteringAudioSource::MeteringAudioSource (juce::AudioSource* inputSource)
    : input (inputSource)
{
}

void MeteringAudioSource::prepareToPlay (int samplesPerBlockExpected, double newSampleRate)
{
    // The fallback rate is for the meters, which divide by it; the input still receives the rate
    // as it was given.
    const double rate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    sampleRate.store (rate, std::memory_order_relaxed);

    if (input != nullptr)
        input->prepareToPlay (samplesPerBlockExpected, newSampleRate);

    loudness.prepare (rate);   // a fresh measurement already
    clearReadings();
    analysisFifo.reset();      // no block is being rendered here
}

void MeteringAudioSource::releaseResources()
{
    if (input != nullptr)
        input->releaseResources();

    resetLevels();
    analysisFifo.reset();
}

void MeteringAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const int n = info.numSamples;

    // With no input the region is cleared, as the buffer may hold old samples that would otherwise
    // be played.
    if (input != nullptr)
        input->getNextAudioBlock (info);
    else if (info.buffer != nullptr && n > 0)
        info.clearActiveBufferRegion();

    if (info.buffer == nullptr || n <= 0)
        return;

    auto& buffer = *info.buffer;
    const int numChannels = buffer.getNumChannels();
    const float g = gain.load (std::memory_order_relaxed);

    // While metering is off the readings keep their last values and nothing enters the FIFO, but
    // the gain below still applies.
    if (! meteringOff.load (std::memory_order_relaxed))
    {
        const float* left = numChannels > 0 ? buffer.getReadPointer (0, info.startSample) : nullptr;
        // A one-channel buffer serves as both sides. The equal pointers let its statistics be
        // reused for the right, and if there is no channel both are null and both sides measure as
        // zero.
        const float* right = numChannels > 1 ? buffer.getReadPointer (1, info.startSample) : left;

        const BlockStats l = left != nullptr ? measure (left, n) : BlockStats {};
        const BlockStats r = right == left ? l : measure (right, n);

        // The ballistics follow the block's duration, so they do not depend on the block size. For
        // 480 frames at 48 kHz, 0.01 s, peakFactor is about 0.979 (0.18 dB down) and rmsWeight
        // about 0.967.
        const double seconds = (double) n / sampleRate.load (std::memory_order_relaxed);
        const auto peakFactor = (float) std::pow (10.0, seconds * -18.0 / 20.0);   // 18 dB per second
        const auto rmsWeight = (float) std::exp (-seconds / 0.3);                  // 300 ms time constant
        const float reference = vuReferenceDbfs.load (std::memory_order_relaxed);

        auto update = [&] (const BlockStats& s, std::atomic<float>& peak, std::atomic<float>& rms,
                           std::atomic<float>& vu)
        {
            // A louder block raises the peak at once; otherwise the old peak decays.
            peak.store (std::max (peak.load (std::memory_order_relaxed) * peakFactor, s.peak),
                        std::memory_order_relaxed);

            const auto blockRms = (float) std::sqrt (s.sumOfSquares / n);
            const float oldRms = rms.load (std::memory_order_relaxed);
            // The smoothing works on squares, that is on power, and the root is taken last. From
            // rest, a block RMS of 0.5 with a weight of 0.967 gives about 0.09.
            rms.store (std::sqrt (std::max (0.0f, (1.0f - rmsWeight) * blockRms * blockRms
                                                      + rmsWeight * oldRms * oldRms)),
                       std::memory_order_relaxed);

            // The mean-rectified level read as the peak of a sine with that mean: +20 log10 (pi / 2).
            const auto mean = (float) (s.sumOfMagnitudes / n);
            // The reference is the sine level that reads 0: with a reference of -14, a sine
            // peaking at -14 dBFS shows 0 and one at full scale shows +14.
            vu.store (toDb (mean) + 3.9223976f - reference, std::memory_order_relaxed);
        };

        update (l, peakLeft, rmsLeft, vuLeft);
        update (r, peakRight, rmsRight, vuRight);

        // Both pointers are the same for a one-channel buffer, so the loudness meter treats it as
        // mono only if setLoudnessChannelMode was given less than 2.
        loudness.addSamples (left, right, n);
        writeAnalysisFifo (left, right, n);
    }

    // Must come after the metering, because left and right point into this same buffer.
    for (int ch = 0; ch < numChannels; ++ch)
        buffer.applyGain (ch, info.startSample, n, g);
}

void MeteringAudioSource::writeAnalysisFifo (const float* left, const float* right, int numFrames)
{
    // Frames that find no room are dropped: the writer never waits and never moves the reader.
    analysisFifo.write (numFrames, [left, right] (float* destLeft, float* destRight, int first, int count)
    {
        // first is an offset into the block, so the sources move on by it while the destinations
        // are used as given. Only left is tested: the caller passes a right pointer whenever there
        // is a left one.
        if (left != nullptr)
        {
            copyFinite (destLeft, left + first, count);
            copyFinite (destRight, right + first, count);
        }
        else
        {
            std::fill_n (destLeft, count, 0.0f);
            std::fill_n (destRight, count, 0.0f);
        }
    });
}

int MeteringAudioSource::readAnalysisFifo (float* left, float* right, int maxFrames)
{
    return analysisFifo.read (left, right, maxFrames);
}

void MeteringAudioSource::setGain (float newGain)
{
    // NaN and infinity are ignored and the previous gain stays; finite values are clamped to 0 to
    // 1, so the gain can attenuate but not boost.
    if (std::isfinite (newGain))
        gain.store (juce::jlimit (0.0f, 1.0f, newGain), std::memory_order_relaxed);
}

void MeteringAudioSource::setMeteringOff (bool shouldBeOff)
{
    meteringOff.store (shouldBeOff, std::memory_order_relaxed);
    loudness.setSuspended (shouldBeOff);
}

void MeteringAudioSource::clearReadings()
{
    peakLeft.store (0.0f, std::memory_order_relaxed);
    peakRight.store (0.0f, std::memory_order_relaxed);
    rmsLeft.store (0.0f, std::memory_order_relaxed);
    rmsRight.store (0.0f, std::memory_order_relaxed);
    vuLeft.store (vuRestDb, std::memory_order_relaxed);
    vuRight.store (vuRestDb, std::memory_order_relaxed);
}

// Unlike prepareToPlay, this may run during playback; loudness.reset can then wait for a block
// being measured.
void MeteringAudioSource::resetLevels()
{
    clearReadings();
    loudness.reset();

    // Empty from the reader's side only: the audio thread may be writing right now.
    analysisFifo.skip (analysisFifo.getNumReady());
}

// Channel 0 is the left; every other number reads the right.
float MeteringAudioSource::getPeakDb (int channel) const
{
    return toDb ((channel == 0 ? peakLeft : peakRight).load (std::memory_order_relaxed));
}

float MeteringAudioSource::getRmsDb (int channel) const
{
    return toDb ((channel == 0 ? rmsLeft : rmsRight).load (std::memory_order_relaxed));
}

float MeteringAudioSource::getVuDb (int channel) const
{
    return (channel == 0 ? vuLeft : vuRight).load (std::memory_order_relaxed);
}

void MeteringAudioSource::setVuReferenceDb (float newReferenceDbfs)
{
    if (std::isfinite (newReferenceDbfs))
        vuReferenceDbfs.store (juce::jlimit (-18.0f, -4.0f, newReferenceDbfs), std::memory_order_relaxed);
}

void MeteringAudioSource::setLoudnessChannelMode (int numChannels)
{
    // A negative count becomes 0 before the cast, which would otherwise turn -1 into a huge number
    // and select two channels. 0 and 1 both select mono.
    loudness.setChannelMode ((unsigned int) std::max (0, numChannels));
}
