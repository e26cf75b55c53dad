/*
 * Stands in for audio hardware so a test can drive an audio callback by hand. The device type
 * builds a device from the spec whose name matches. After a successful open(), start() attaches a
 * callback, and render() then calls it synchronously on the caller's thread, so no audio flows
 * between render() calls.
 */
#include "deck/TestAudioDeviceType.h"

namespace lumbrix::test
{
    TestAudioIODevice::TestAudioIODevice (const TestDeviceSpec& s, const juce::String& typeName)
        : juce::AudioIODevice (s.name, typeName), spec (s)
    {
    }

    TestAudioIODevice::~TestAudioIODevice()
    {
        close();
    }

    juce::String TestAudioIODevice::open (const juce::BigInteger&, const juce::BigInteger& outputs,
                                          double sampleRate, int bufferSizeSamples)
    {
        lastError = spec.openError;

        if (lastError.isNotEmpty())
            return lastError;

        opened = true;
        // Zero or negative requests fall back to the spec: with its default lists, open (..., 0.0,
        // 0) gives 48000 Hz and 480 samples.
        rate = sampleRate > 0.0 ? sampleRate : spec.sampleRates.getFirst();
        bufferSize = bufferSizeSamples > 0 ? bufferSizeSamples : getDefaultBufferSize();
        outputChannels = outputs;
        return {};
    }

    void TestAudioIODevice::close()
    {
        stop();
        opened = false;
    }

    void TestAudioIODevice::start (juce::AudioIODeviceCallback* newCallback)
    {
        if (! opened || newCallback == nullptr || newCallback == callback)
            return;

        // The old callback hears that it stopped before the new one prepares; restarting with the
        // same callback returned above, without a second prepare.
        stop();
        newCallback->audioDeviceAboutToStart (this);
        callback = newCallback;
    }

    void TestAudioIODevice::stop()
    {
        // The pointer is cleared before the notification, so a nested or repeated stop() notifies
        // nobody twice.
        if (auto* old = std::exchange (callback, nullptr))
            old->audioDeviceStopped();
    }

    juce::AudioBuffer<float> TestAudioIODevice::render (int numBlocks)
    {
        // Sized for the full request: if the callback goes away after 1 of 3 blocks of 480, the
        // result still has 1440 samples, the last 960 silent.
        juce::AudioBuffer<float> out (2, juce::jmax (0, numBlocks) * bufferSize);
        out.clear();
        juce::AudioBuffer<float> block (2, bufferSize);

        for (int b = 0; b < numBlocks && callback != nullptr; ++b)
        {
            // Without this, a callback that writes nothing would repeat the previous block.
            block.clear();
            callback->audioDeviceIOCallbackWithContext (nullptr, 0, block.getArrayOfWritePointers(), 2,
                                                        bufferSize, {});
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom (ch, b * bufferSize, block, ch, 0, bufferSize);
        }

        return out;
    }

    TestAudioDeviceType::TestAudioDeviceType (std::vector<TestDeviceSpec> d, const juce::String& typeName)
        : juce::AudioIODeviceType (typeName), devices (std::move (d))
    {
    }

    juce::StringArray TestAudioDeviceType::getDeviceNames (bool) const
    {
        juce::StringArray names;

        for (auto& d : devices)
            names.add (d.name);

        return names;
    }

    int TestAudioDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool) const
    {
        // Matches by name, so specs sharing a name all resolve to the first one's index.
        return device != nullptr ? getDeviceNames (false).indexOf (device->getName()) : -1;
    }

    juce::AudioIODevice* TestAudioDeviceType::createDevice (const juce::String& outputName, const juce::String& inputName)
    {
        // The input name counts only when the output name is empty.
        const auto& name = outputName.isNotEmpty() ? outputName : inputName;

        for (auto& d : devices)
            if (d.name == name)
                return new TestAudioIODevice (d, getTypeName());

        return nullptr;
    }
}
