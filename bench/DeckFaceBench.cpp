// The deck's picture with a programme playing, drawn by the software renderer: one full repaint, and
// the repaint of one 60 Hz tick in which only the meters moved (what the window then asks for: the
// meters' areas, and in PRO VIEW the loudness panel's bars, scope and readouts). Reported as a share
// of a 1/60 s frame. Goal: a tick's repaint under 15 % of the frame at 800 x 450, under 30 % at 1920 x 1080.
#include "deck/DeckProgramme.h"
#include "deck/MainComponent.h"
#include "deck/TestAudioDeviceType.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
    constexpr double frameSeconds = 1.0 / 60.0;
    constexpr double tickGoalPercentSmall = 15.0;    // 800 x 450
    constexpr double tickGoalPercentLarge = 30.0;    // 1920 x 1080

    struct Size { int width, height; };
    constexpr Size sizes[] = { { 800, 450 }, { 1920, 1080 } };

    /** A deck on the test device in a scratch settings folder, playing, with its meters stepped. */
    struct PlayingDeck
    {
        PlayingDeck (Size size, ViewMode view)
        {
            folder.createDirectory();
            DeckEnvironment env;
            env.settingsFolder = folder;
            env.makeAudioDeviceType = []
            {
                return std::make_unique<lumbrix::test::TestAudioDeviceType> (std::vector<lumbrix::test::TestDeviceSpec> { { "Bench Out" } });
            };

            deck = std::make_unique<MainComponent> (env);
            deck->setSize (size.width, size.height);
            deck->setViewMode (view);
            programme.startOn (*deck);
            programme.tick (*deck, 60);
        }

        ~PlayingDeck()
        {
            deck = nullptr;
            folder.deleteRecursively();
        }

        /** What a tick repaints when only the meters moved. */
        juce::RectangleList<int> tickRegion() const
        {
            auto& c = deck->getControls();
            juce::RectangleList<int> region;

            for (juce::Component* meter : { (juce::Component*) &c.vuLeft, (juce::Component*) &c.vuRight,
                                            (juce::Component*) &c.levelMeter, (juce::Component*) &c.rta,
                                            (juce::Component*) &c.fft })
                if (meter->isVisible())
                    region.add (meter->getBounds());

            const auto& lufs = deck->getLayout().loudness;
            region.add (lufs.bars);
            region.add (lufs.scope);
            region.add (lufs.grid);
            region.consolidate();
            return region;
        }

        lumbrix::test::DeckProgramme programme = lumbrix::test::DeckProgramme::music();
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("lumbrix-face-bench-" + juce::String::toHexString (juce::Random().nextInt64()));
        std::unique_ptr<MainComponent> deck;
    };

    double paintSeconds (MainComponent& deck, juce::Image& image, const juce::RectangleList<int>* region)
    {
        const auto start = std::chrono::steady_clock::now();
        juce::Graphics g (image);

        if (region != nullptr)
            g.reduceClipRegion (*region);

        deck.paintEntireComponent (g, false);
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    void run (benchmark::State& state, bool tickOnly)
    {
        const auto size = sizes[state.range (0)];
        const auto view = state.range (1) == 0 ? ViewMode::defaultView : ViewMode::proView;
        PlayingDeck playing (size, view);
        juce::Image image (juce::Image::ARGB, size.width, size.height, true, juce::SoftwareImageType());
        const auto region = playing.tickRegion();
        paintSeconds (*playing.deck, image, nullptr);   // the still layers are drawn once, as on the first frame
        double seconds = 0.0;

        for (auto _ : state)
        {
            // The meters move between frames, as they do at 60 Hz.
            state.PauseTiming();
            playing.programme.tick (*playing.deck);
            state.ResumeTiming();

            const auto s = paintSeconds (*playing.deck, image, tickOnly ? &region : nullptr);
            state.SetIterationTime (s);
            seconds += s;
            benchmark::DoNotOptimize (image.getPixelAt (1, 1));
        }

        state.counters["frame_%"] = 100.0 * (seconds / (double) state.iterations()) / frameSeconds;

        if (tickOnly)
            state.counters["goal_%"] = size.width <= 800 ? tickGoalPercentSmall : tickGoalPercentLarge;
    }

    void DeckFullRepaint (benchmark::State& state)      { run (state, false); }
    void DeckMeterTickRepaint (benchmark::State& state) { run (state, true); }
}

// Args: size (0: 800 x 450, 1: 1920 x 1080), view (0 default, 1 PRO VIEW).
BENCHMARK (DeckFullRepaint)->ArgsProduct ({ { 0, 1 }, { 0, 1 } })->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (DeckMeterTickRepaint)->ArgsProduct ({ { 0, 1 }, { 0, 1 } })->UseManualTime()->Unit (benchmark::kMillisecond);
