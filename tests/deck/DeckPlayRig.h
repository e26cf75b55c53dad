#pragma once

#include "deck/DeckTestEnvironment.h"
#include "deck/MainComponent.h"

#include <memory>

namespace lumbrix::test
{
    /** Writes a 16-bit stereo WAV of a 1 kHz sine at the given peak (dBFS) and length. */
    juce::File writeToneWav (const juce::File& file, double seconds, double rate = 48000.0, double dbfs = -6.0);

    /** A file with an audio extension that no format reads. */
    juce::File writeCorruptFile (const juce::File& file);

    /** A capture whose every answer the test sets. start/startAndWait run it (and clear a changed
        default) unless refusing; it never has frames. */
    class ScriptedCapture final : public LoopbackCaptureControl
    {
    public:
        struct Script
        {
            bool refuseStart = false;
            juce::String error;
            double rate = 48000.0;
            bool capturing = false;
            bool defaultChanged = false;
            int starts = 0;
        };

        explicit ScriptedCapture (std::shared_ptr<Script> s) : script (std::move (s)) {}

        bool start() override;
        bool startAndWait (int) override                   { return start(); }
        void stop() override                               { script->capturing = false; }
        bool hasDefaultDeviceChanged() const override      { return script->capturing && script->defaultChanged; }
        juce::String getLastError() const override         { return script->error; }
        bool isCapturing() const override                  { return script->capturing; }
        double getSampleRate() const override              { return script->rate; }
        int getNumChannels() const override                { return 2; }
        int getNumReady() const override                   { return 0; }
        int read (float*, float*, int) override            { return 0; }
        int skip (int) override                            { return 0; }

    private:
        std::shared_ptr<Script> script;
    };

    /** A deck on the test device with its timer stopped, so the test runs every tick and every audio
        block itself, and a scripted capture. */
    struct DeckPlayRig
    {
        explicit DeckPlayRig (std::vector<TestDeviceSpec> devices = { { "Test Out" } },
                              std::function<void (DeckEnvironment&)> adjust = {},
                              const juce::StringPairArray& storedSettings = {});

        TestAudioIODevice* device() const;

        /** Renders blocks on the test thread; the output of the last call. */
        juce::AudioBuffer<float> render (int blocks);

        /** One tick after a tick's worth of audio (800 frames at 48 kHz, in whole blocks). */
        void tickWithAudio (int ticks = 1);
        void tick (int ticks = 1);

        /** Replaces the playlist with these files (as the list holds them; none needs to exist). */
        void setPlaylist (const juce::Array<juce::File>& files);

        /** playFromIndex inside an edit of its own. */
        bool walk (int start, bool startPlaying);

        int countBoxes (const juce::String& title) const;

        /** The deck on the desktop at these bounds, visible. */
        void showOnDesktop (juce::Rectangle<int> bounds);

        DeckTestEnvironment env;
        std::shared_ptr<ScriptedCapture::Script> capture = std::make_shared<ScriptedCapture::Script>();
        std::unique_ptr<MainComponent> deck;
    };
}
