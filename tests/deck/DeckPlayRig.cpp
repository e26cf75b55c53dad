/*
 * Puts a real deck on a test audio device and lets a test drive it by hand. The deck's own timer
 * is stopped at construction, so time passes only through tick and tickWithAudio, and sound is
 * produced only when render asks the device for blocks. One capture script is shared by the rig
 * and the captures the deck creates, so a test can change their answers while the deck runs. The
 * playlist helpers open an edit ticket, work under it and release it before returning.
 */
#include "deck/DeckPlayRig.h"

namespace lumbrix::test
{
    juce::File writeToneWav (const juce::File& file, double seconds, double rate, double dbfs)
    {
        const int frames = (int) std::lround (seconds * rate);
        juce::AudioBuffer<float> tone (2, frames);
        // Decibels to a linear peak: -6 dBFS gives 10^(-0.3), about 0.501.
        const auto amplitude = (float) std::pow (10.0, dbfs / 20.0);

        for (int i = 0; i < frames; ++i)
        {
            const auto v = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / rate);
            tone.setSample (0, i, v);
            tone.setSample (1, i, v);
        }

        // FileOutputStream appends to a file that exists, so an old one has to go first.
        file.deleteFile();
        juce::WavAudioFormat wav;
        // The writer owns the stream; its destruction at the return completes the WAV header and
        // closes the file.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (tone, 0, frames);
        return file;
    }

    juce::File writeCorruptFile (const juce::File& file)
    {
        juce::MemoryBlock junk (4096);
        // A fixed seed gives the same junk on every run.
        juce::Random random (42);
        random.fillBitsRandomly (junk.getData(), junk.getSize());
        file.replaceWithData (junk.getData(), junk.getSize());
        return file;
    }

    bool ScriptedCapture::start()
    {
        // Counted before the refusal, so starts includes the attempts that were refused.
        ++script->starts;

        if (script->refuseStart)
            return false;

        script->capturing = true;
        script->defaultChanged = false;
        return true;
    }

    DeckPlayRig::DeckPlayRig (std::vector<TestDeviceSpec> devices, std::function<void (DeckEnvironment&)> adjust,
                              const juce::StringPairArray& storedSettings)
        : env (std::move (devices))
    {
        if (storedSettings.size() > 0)
            env.writeSettings (storedSettings);

        auto environment = env.make();
        environment.makeCapture = [s = capture] { return std::make_unique<ScriptedCapture> (s); };

        // Runs last, so a test can replace anything set above, the scripted capture included.
        if (adjust != nullptr)
            adjust (environment);

        deck = std::make_unique<MainComponent> (environment);
        deck->stopTimer();
        deck->setSize (800, 450);
    }

    TestAudioIODevice* DeckPlayRig::device() const
    {
        // Null when no device is open, which is how tests see that the output was closed.
        return dynamic_cast<TestAudioIODevice*> (deck->getAudioChain().getDeviceManager().getCurrentAudioDevice());
    }

    juce::AudioBuffer<float> DeckPlayRig::render (int blocks)
    {
        auto* d = device();
        return d != nullptr ? d->render (blocks) : juce::AudioBuffer<float>();
    }

    void DeckPlayRig::tickWithAudio (int ticks)
    {
        // The 2, 2, 1 pattern begins anew with each call, so a call for a single tick renders two
        // blocks.
        for (int i = 0; i < ticks; ++i)
        {
            // 480-frame blocks: 5 blocks per 3 ticks is 800 frames a tick.
            render (i % 3 == 2 ? 1 : 2);
            deck->timerCallback();
        }
    }

    void DeckPlayRig::tick (int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            deck->timerCallback();
    }

    void DeckPlayRig::setPlaylist (const juce::Array<juce::File>& files)
    {
        auto& playlist = deck->getPlaylist();
        auto ticket = playlist.beginEdit();
        auto change = playlist.stageReplaceAll (files, ticket, {});
        playlist.commit (change, ticket);
        playlist.releaseEditTicket (ticket);
    }

    bool DeckPlayRig::walk (int start, bool startPlaying)
    {
        auto& playlist = deck->getPlaylist();
        auto ticket = playlist.beginEdit();
        // The walk runs under the ticket opened here, so no other edit may be open when a test
        // calls this.
        const bool played = deck->playFromIndex (start, startPlaying, ticket);
        playlist.releaseEditTicket (ticket);
        return played;
    }

    int DeckPlayRig::countBoxes (const juce::String& title) const
    {
        int n = 0;

        for (auto& box : env.notifier->boxes)
            n += box.title == title ? 1 : 0;

        return n;
    }

    void DeckPlayRig::showOnDesktop (juce::Rectangle<int> bounds)
    {
        deck->setBounds (bounds);
        deck->addToDesktop (0);
        deck->setVisible (true);
    }
}
