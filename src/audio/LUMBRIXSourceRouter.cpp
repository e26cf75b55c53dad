/*
 * Chooses per block between the file input and the captured audio. In file mode the input is
 * rendered and the capture queue emptied afterwards; in the other mode the input is not pulled at
 * all. Neither pointer is deleted here, and either may be null, which gives silence. The mode and
 * device rate are relaxed atomics, so a mode change takes effect at a following block.
 */
#include "audio/LUMBRIXSourceRouter.h"

#include "audio/AudioFormatting.h"

LUMBRIXSourceRouter::LUMBRIXSourceRouter (juce::AudioSource* transport, CaptureFifoReader* captureToRead)
    : input (transport), capture (captureToRead)
{
}

void LUMBRIXSourceRouter::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    deviceRate.store (sampleRate, std::memory_order_relaxed);

    // Sized here so the mono mix never allocates on the audio thread.
    const int length = juce::jmax (1, samplesPerBlockExpected);
    if (scratch.getNumChannels() != 2 || scratch.getNumSamples() != length)
    {
        scratch.setSize (2, length);
        scratch.clear();
    }

    if (input != nullptr)
        input->prepareToPlay (samplesPerBlockExpected, sampleRate);
}

void LUMBRIXSourceRouter::releaseResources()
{
    if (input != nullptr)
        input->releaseResources();

    scratch = juce::AudioBuffer<float>();
    // A rate of 0 fails the rate check in renderLoopback, so it stays silent until the next
    // prepareToPlay.
    deviceRate.store (0.0, std::memory_order_relaxed);
}

void LUMBRIXSourceRouter::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    if (mode.load (std::memory_order_relaxed) != filePlayback)
    {
        renderLoopback (info);
        return;
    }

    if (input != nullptr)
        input->getNextAudioBlock (info);
    else if (info.buffer != nullptr)
        info.clearActiveBufferRegion();

    drainCapture();
}

void LUMBRIXSourceRouter::drainCapture()
{
    if (capture != nullptr)
        capture->skip (capture->getNumReady());
}

void LUMBRIXSourceRouter::renderLoopback (const juce::AudioSourceChannelInfo& info)
{
    const int n = info.numSamples;

    if (info.buffer == nullptr || n <= 0)
        return;

    // Clearing first lets every early return below leave silence, and also covers output channels
    // beyond the first two.
    info.clearActiveBufferRegion();

    if (capture == nullptr || ! capture->isCapturing())
        return;

    const double captureRate = capture->getSampleRate();
    const double rate = deviceRate.load (std::memory_order_relaxed);
    auto& buffer = *info.buffer;
    const int numChannels = buffer.getNumChannels();

    if (! (captureRate > 0.0 && rate > 0.0 && ratesMatch (captureRate, rate)) || numChannels == 0)
    {
        // Audio at an unusable rate is thrown away, so it cannot build up and play late once the
        // rates match.
        drainCapture();
        return;
    }

    if (numChannels >= 2)
    {
        // Frames that have not arrived yet stay silent.
        capture->read (buffer.getWritePointer (0, info.startSample),
                       buffer.getWritePointer (1, info.startSample), n);
        return;
    }

    if (scratch.getNumChannels() < 2 || scratch.getNumSamples() == 0)
        return;

    float* out = buffer.getWritePointer (0, info.startSample);
    float* l = scratch.getWritePointer (0);
    float* r = scratch.getWritePointer (1);
    const int chunk = scratch.getNumSamples();

    // The block may be longer than scratch: with 1000 frames wanted and a chunk of 512, the passes
    // take 512 and 488. A short read means the queue has run dry, so the rest stays silent.
    for (int done = 0; done < n;)
    {
        const int wanted = juce::jmin (n - done, chunk);
        const int got = capture->read (l, r, wanted);

        for (int i = 0; i < got; ++i)
            out[done + i] = (l[i] + r[i]) * 0.5f;

        done += got;

        if (got < wanted)
            break;
    }
}
