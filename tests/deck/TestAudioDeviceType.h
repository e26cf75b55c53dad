#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <vector>

namespace lumbrix::test
{
    /** One device the test type offers. */
    struct TestDeviceSpec
    {
        TestDeviceSpec (juce::String deviceName = {}, juce::Array<double> rates = { 48000.0 },
                        juce::Array<int> sizes = { 480 }, juce::String errorOnOpen = {})
            : name (std::move (deviceName)), sampleRates (std::move (rates)), bufferSizes (std::move (sizes)),
              openError (std::move (errorOnOpen))
        {
        }

        juce::String name;
        juce::Array<double> sampleRates { 48000.0 };
        juce::Array<int> bufferSizes { 480 };
        /** Not empty: open() fails with this text. */
        juce::String openError;
    };

    /** A device that never runs a thread of its own: the test pulls its callback with render(). */
    class TestAudioIODevice final : public juce::AudioIODevice
    {
    public:
        TestAudioIODevice (const TestDeviceSpec& spec, const juce::String& typeName);
        ~TestAudioIODevice() override;

        /** Renders blocks on the calling thread and returns the output (2 channels). */
        juce::AudioBuffer<float> render (int numBlocks);

        /** From now on the device says it is not playing, as JUCE's ALSA device does once its
            thread failed; render still calls back. */
        void reportFailure()                                 { failed = true; }

        juce::StringArray getOutputChannelNames() override   { return { "Left", "Right" }; }
        juce::StringArray getInputChannelNames() override    { return {}; }
        juce::Array<double> getAvailableSampleRates() override { return spec.sampleRates; }
        juce::Array<int> getAvailableBufferSizes() override  { return spec.bufferSizes; }
        int getDefaultBufferSize() override                  { return spec.bufferSizes.getFirst(); }

        juce::String open (const juce::BigInteger& inputs, const juce::BigInteger& outputs,
                           double sampleRate, int bufferSizeSamples) override;
        void close() override;
        bool isOpen() override                               { return opened; }
        void start (juce::AudioIODeviceCallback* callback) override;
        void stop() override;
        bool isPlaying() override                            { return callback != nullptr && ! failed; }
        juce::String getLastError() override                 { return lastError; }

        int getCurrentBufferSizeSamples() override           { return bufferSize; }
        double getCurrentSampleRate() override               { return rate; }
        int getCurrentBitDepth() override                    { return 32; }
        juce::BigInteger getActiveOutputChannels() const override { return outputChannels; }
        juce::BigInteger getActiveInputChannels() const override  { return {}; }
        int getOutputLatencyInSamples() override             { return 0; }
        int getInputLatencyInSamples() override              { return 0; }

    private:
        TestDeviceSpec spec;
        bool opened = false;
        bool failed = false;
        double rate = 0.0;
        int bufferSize = 0;
        juce::BigInteger outputChannels;
        juce::String lastError;
        juce::AudioIODeviceCallback* callback = nullptr;
    };

    /** A device type with a chosen list of devices (possibly none); the first is the default. */
    class TestAudioDeviceType final : public juce::AudioIODeviceType
    {
    public:
        explicit TestAudioDeviceType (std::vector<TestDeviceSpec> devices, const juce::String& typeName = "Test Audio");

        void scanForDevices() override {}
        juce::StringArray getDeviceNames (bool wantInputNames) const override;
        int getDefaultDeviceIndex (bool) const override      { return devices.empty() ? -1 : 0; }
        int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
        bool hasSeparateInputsAndOutputs() const override    { return false; }
        juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override;

    private:
        std::vector<TestDeviceSpec> devices;
    };
}
