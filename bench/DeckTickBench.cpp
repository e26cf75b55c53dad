// The deck's 60 Hz tick on the message thread while a programme plays and everything is live: the
// needles, the level meter, both spectrum views' analysis, the loudness readouts, TIME, the seek
// slider and the device label, in PRO VIEW (the deck is not on screen, so nothing is painted). The audio is
// rendered between ticks on the test device and is not counted. Goal: under 3 % of a 1/60 s frame.
#include "deck/MainComponent.h"
#include "deck/TestAudioDeviceType.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
    constexpr double tickGoalFramePercent = 3.0;
    constexpr double frameSeconds = 1.0 / 60.0;

    /** Two minutes of a programme that keeps every view busy: a slow chirp, a tone and noise. */
    juce::File writeProgramme (const juce::File& file)
    {
        constexpr double rate = 48000.0;
        const int frames = (int) rate * 120;
        juce::AudioBuffer<float> audio (2, frames);
        juce::Random random (7);
        double phase = 0.0;

        for (int i = 0; i < frames; ++i)
        {
            const double t = i / rate;
            phase += juce::MathConstants<double>::twoPi * (50.0 + 150.0 * t) / rate;
            const auto chirp = 0.25f * (float) std::sin (phase);
            const auto tone = 0.15f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t);
            audio.setSample (0, i, chirp + tone + 0.05f * (random.nextFloat() - 0.5f));
            audio.setSample (1, i, chirp - tone + 0.05f * (random.nextFloat() - 0.5f));
        }

        file.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 24, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, frames);
        return file;
    }

    void DeckTickWhilePlaying (benchmark::State& state)
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("lumbrix-tick-bench-" + juce::String::toHexString (juce::Random().nextInt64()));
        folder.createDirectory();
        const auto programme = writeProgramme (folder.getChildFile ("programme.wav"));

        double seconds = 0.0;
        {
            DeckEnvironment env;
            env.settingsFolder = folder;
            env.makeAudioDeviceType = []
            {
                return std::make_unique<lumbrix::test::TestAudioDeviceType> (std::vector<lumbrix::test::TestDeviceSpec> { { "Bench Out" } });
            };

            MainComponent deck (env);
            deck.stopTimer();
            deck.setSize (1600, 900);
            deck.setViewMode (ViewMode::proView);   // the view with the most to keep up: LUFS panel and scope
            auto* device = dynamic_cast<lumbrix::test::TestAudioIODevice*> (deck.getAudioChain().getDeviceManager().getCurrentAudioDevice());

            auto& playlist = deck.getPlaylist();
            auto ticket = playlist.beginEdit();
            auto change = playlist.stageReplaceAll ({ programme }, ticket, {});
            playlist.commit (change, ticket);
            const bool playing = deck.playFromIndex (0, true, ticket);
            playlist.releaseEditTicket (ticket);

            if (device == nullptr || ! playing)
            {
                state.SkipWithError ("the deck could not play on the test device");
                return;
            }

            int tick = 0;

            for (auto _ : state)
            {
                // 480-frame blocks: 5 blocks per 3 ticks is a tick's 800 frames.
                device->render (tick++ % 3 == 2 ? 1 : 2);

                const auto start = std::chrono::steady_clock::now();
                deck.timerCallback();
                const auto elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
                seconds += elapsed;
                state.SetIterationTime (elapsed);
            }

            state.counters["frame_%"] = 100.0 * (seconds / (double) state.iterations()) / frameSeconds;
            state.counters["goal_frame_%"] = tickGoalFramePercent;
            state.counters["loudness_live"] = deck.getControls().momentaryReadout.getText().isNotEmpty() ? 1.0 : 0.0;
        }

        folder.deleteRecursively();
    }
}

// 3600 ticks: a minute of playback.
BENCHMARK (DeckTickWhilePlaying)->Name ("DeckTickWhilePlaying")->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (3600);
