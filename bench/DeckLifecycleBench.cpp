// The deck's start-up to its first painted frame (construction, the settings read, the device opened
// on the test device type) and its shutdown (settings saved, the capture thread stopped, the chain
// detached). Goal: each under 200 ms.
#include "BenchGoal.h"
#include "deck/MainComponent.h"
#include "deck/TestAudioDeviceType.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
    const lumbrix::bench::BenchGoal startUpGoal { "DeckStartUpToFirstFrame", "real_ms", lumbrix::bench::BenchGoal::atMost, 200.0,
                                                  "deck start-up to its first frame, ms" };
    const lumbrix::bench::BenchGoal shutdownGoal { "DeckShutdown", "real_ms", lumbrix::bench::BenchGoal::atMost, 200.0,
                                                   "deck shutdown, ms" };

    /** A settings folder holding every key, as after a session, and the test device. */
    struct DeckBenchSetup
    {
        DeckBenchSetup()
        {
            folder.createDirectory();
            // One deck to write a full settings file, so each run reads a realistic one.
            MainComponent deck (makeEnvironment());
            deck.saveSettings();
        }

        ~DeckBenchSetup()
        {
            folder.deleteRecursively();
        }

        DeckEnvironment makeEnvironment() const
        {
            DeckEnvironment env;
            env.settingsFolder = folder;
            env.makeAudioDeviceType = []
            {
                return std::make_unique<lumbrix::test::TestAudioDeviceType> (std::vector<lumbrix::test::TestDeviceSpec> { { "Bench Out" } });
            };
            return env;
        }

        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("lumbrix-deck-bench-" + juce::String::toHexString (juce::Random().nextInt64()));
    };

    double millisecondsSince (std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    }

    void DeckStartUpToFirstFrame (benchmark::State& state)
    {
        DeckBenchSetup setup;

        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            auto deck = std::make_unique<MainComponent> (setup.makeEnvironment());
            deck->setSize (800, 450);
            auto frame = deck->createComponentSnapshot (deck->getLocalBounds());
            benchmark::DoNotOptimize (frame);
            state.SetIterationTime (millisecondsSince (start) / 1000.0);
            deck = nullptr;
        }

    }

    void DeckShutdown (benchmark::State& state)
    {
        DeckBenchSetup setup;

        for (auto _ : state)
        {
            auto deck = std::make_unique<MainComponent> (setup.makeEnvironment());
            deck->setSize (800, 450);
            deck->createComponentSnapshot (deck->getLocalBounds());
            // A changed value, so the shutdown really writes the file.
            deck->getControls().mainVolumeKnob.setValue (juce::Random().nextDouble(), juce::dontSendNotification);

            const auto start = std::chrono::steady_clock::now();
            deck = nullptr;
            state.SetIterationTime (millisecondsSince (start) / 1000.0);
        }

    }
}

BENCHMARK (DeckStartUpToFirstFrame)->Name ("DeckStartUpToFirstFrame")->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (DeckShutdown)->Name ("DeckShutdown")->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (20);
