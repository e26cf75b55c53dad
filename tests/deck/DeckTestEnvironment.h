#pragma once

#include "common/ScratchFolder.h"
#include "deck/DeckEnvironment.h"
#include "deck/TestAudioDeviceType.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

namespace lumbrix::test
{
    /** Every box the deck asked for, in order, with its answer still pending. */
    class RecordingNotifier final : public DeckNotifier
    {
    public:
        struct Box
        {
            enum class Kind { message, okCancel, textPrompt } kind;
            Icon icon;
            juce::String title, text;
            juce::StringArray buttons;
            TextPrompt prompt;
            std::function<void (bool)> onOkCancel;
            std::function<void (std::optional<juce::String>)> onText;
        };

        void showMessage (Icon, const juce::String& title, const juce::String& text, juce::Component*) override;
        void showOkCancel (Icon, const juce::String& title, const juce::String& text, const juce::String& first,
                           const juce::String& second, juce::Component*, std::function<void (bool)>) override;
        void showTextPrompt (const TextPrompt&, juce::Component*, std::function<void (std::optional<juce::String>)>) override;
        void setBoxesAbove (bool above) override { boxesAbove = above; }
        void closeAll() override  { ++closeAllCalls; }

        std::vector<Box> boxes;
        int closeAllCalls = 0;
        bool boxesAbove = false;
    };

    /** A capture with no thread: it runs from start() to stop() and never has a frame. */
    class IdleCapture final : public LoopbackCaptureControl
    {
    public:
        bool start() override                              { ++starts; running = true; return true; }
        bool startAndWait (int) override                   { return start(); }
        void stop() override                               { ++stops; running = false; }
        bool hasDefaultDeviceChanged() const override      { return false; }
        juce::String getLastError() const override         { return {}; }
        bool isCapturing() const override                  { return running; }
        double getSampleRate() const override              { return running ? 48000.0 : 0.0; }
        int getNumChannels() const override                { return running ? 2 : 0; }
        int getNumReady() const override                   { return 0; }
        int read (float*, float*, int) override            { return 0; }
        int skip (int) override                            { return 0; }

        int starts = 0, stops = 0;
        bool running = false;
    };

    /** A deck environment of test seams: a private settings folder, the test device type with the
        given devices, a recording notifier and an idle capture. */
    struct DeckTestEnvironment
    {
        explicit DeckTestEnvironment (std::vector<TestDeviceSpec> devices = { { "Test Out" } });

        DeckEnvironment make() const;

        /** Writes keys into the settings file before the deck reads it. */
        void writeSettings (const juce::StringPairArray& values) const;

        /** The settings file as it is on disk now. */
        std::unique_ptr<juce::PropertiesFile> readSettings() const;

        ScratchFolder folder { "lumbrix-deck" };
        std::vector<TestDeviceSpec> devices;
        std::shared_ptr<RecordingNotifier> notifier = std::make_shared<RecordingNotifier>();
    };

    /** A device state as the device manager stores it, naming a device of the test type. */
    juce::String makeDeviceState (const juce::String& deviceName, double rate = 48000.0);
}
