// The deck's "Add audio folder" on folders of 10,000 and 100,000 small tagged WAV files, timed from
// the chooser's answer to the refreshed playlist window: the scan, the tag reads (the tag cache
// starts empty: a new deck each time), the insert after the one entry listed before, skipping
// listed files, and the refresh of the panel when a display is there. Then the title sort of 100,000 entries asked of the deck, which reads every file's tags
// again. Goals: 10,000 files under 2 s, 100,000 under 30 s, growth no worse than n log n (time for
// 100,000 over time for 10,000 at most 10 log(100000) / log(10000) = 12.5), and the sort under 30 s.
#include "BenchGoal.h"
#include "deck/MainComponent.h"
#include "deck/TestAudioDeviceType.h"
#include "playlist/LUMBRIXPlaylistWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

namespace
{
    const lumbrix::bench::BenchGoal add10kGoal { "DeckAddFolder/10000", "real_ms", lumbrix::bench::BenchGoal::atMost,
                                                 2000.0, "add a folder of 10,000 files from the deck, ms" };
    const lumbrix::bench::BenchGoal add100kGoal { "DeckAddFolder/100000", "real_ms", lumbrix::bench::BenchGoal::atMost,
                                                  30000.0, "add a folder of 100,000 files from the deck, ms" };
    const lumbrix::bench::BenchGoal growthGoal { "DeckAddFolderGrowth", "ratio_100k_10k", lumbrix::bench::BenchGoal::atMost,
                                                 12.5, "add time of 100,000 files over 10,000 (n log n: 12.5)" };
    const lumbrix::bench::BenchGoal sortGoal { "DeckSortByTitle/100000", "real_ms", lumbrix::bench::BenchGoal::atMost,
                                               30000.0, "title sort of 100,000 entries from the deck, ms" };

    constexpr int filesPerFolder = 500;

    /** A temporary folder deleted at exit. */
    struct TempFolder
    {
        explicit TempFolder (const juce::String& name)
            : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile (name + "-" + juce::String::toHexString (juce::Random().nextInt64())))
        {
            folder.createDirectory();
        }

        ~TempFolder()   { folder.deleteRecursively(); }

        juce::File folder;
    };

    /** n tiny tagged WAVs in sub-folders of 500; the title of each holds its number, so titles
        and paths sort differently. Written once per size and process. */
    const juce::File& folderOf (int n)
    {
        static std::map<int, std::unique_ptr<TempFolder>> folders;
        auto& slot = folders[n];

        if (slot != nullptr)
            return slot->folder;

        slot = std::make_unique<TempFolder> ("lumbrix-playlist-bench-" + juce::String (n));

        juce::MemoryOutputStream* stream = new juce::MemoryOutputStream();
        juce::StringPairArray tags;
        tags.set ("INAM", "Title 0000000");
        tags.set ("IART", "Artist");
        {
            juce::AudioBuffer<float> silence (1, 64);
            silence.clear();
            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream, 44100.0, 1, 16, tags, 0));
            writer->writeFromAudioSampleBuffer (silence, 0, 64);
            writer->flush();
            juce::MemoryBlock bytes (stream->getData(), stream->getDataSize());
            writer.reset();   // deletes the stream

            const auto* data = static_cast<const char*> (bytes.getData());
            const std::string all (data, bytes.getSize());
            const auto at = all.find ("Title 0000000");

            for (int i = 0; i < n; ++i)
            {
                auto sub = slot->folder.getChildFile ("part " + juce::String (i / filesPerFolder));

                if (i % filesPerFolder == 0)
                    sub.createDirectory();

                // Titles run backwards against the paths.
                const auto digits = juce::String (n - i).paddedLeft ('0', 7);
                std::string copy = all;

                if (at != std::string::npos)
                    copy.replace (at + 6, 7, digits.toStdString());

                sub.getChildFile ("track " + juce::String (i) + ".wav").replaceWithData (copy.data(), copy.size());
            }
        }

        return slot->folder;
    }

    /** A deck on the test device whose choosers the benchmark answers. */
    struct BenchDeck
    {
        BenchDeck()
        {
            DeckEnvironment env;
            env.settingsFolder = settings.folder;
            env.makeAudioDeviceType = []
            {
                return std::make_unique<lumbrix::test::TestAudioDeviceType> (std::vector<lumbrix::test::TestDeviceSpec> { { "Bench Out" } });
            };
            env.launchChooser = [this] (juce::FileChooser&, int, std::function<void (const juce::Array<juce::File>&)> onResult)
            {
                answer = std::move (onResult);
            };

            deck = std::make_unique<MainComponent> (env);
            deck->stopTimer();

            // One entry already listed, so the folder goes through the insert that skips listed files.
            seed = juce::File (settings.folder.getChildFile ("seed.wav"));
            {
                juce::AudioBuffer<float> silence (1, 64);
                silence.clear();
                juce::WavAudioFormat wav;
                std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (seed), 44100.0, 1, 16, {}, 0));
                writer->writeFromAudioSampleBuffer (silence, 0, 64);
            }
            deck->replacePlaylist ({ seed }, false);

            // The refresh of a real panel counts, when there is a screen to show it on.
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
                deck->showPlaylistWindow();
        }

        /** Adds the folder through the folder chooser; the seconds it took from the answer on. */
        double addFolder (const juce::File& folder)
        {
            deck->chooseFolderToAdd();

            if (answer == nullptr)
                return -1.0;

            const auto start = std::chrono::steady_clock::now();
            answer ({ folder });
            return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        }

        TempFolder settings { "lumbrix-playlist-bench-settings" };
        juce::File seed;
        std::function<void (const juce::Array<juce::File>&)> answer;
        std::unique_ptr<MainComponent> deck;
    };

    std::map<int, double> addSeconds;

    void DeckAddFolder (benchmark::State& state)
    {
        const int n = (int) state.range (0);
        const auto& folder = folderOf (n);
        double total = 0.0;

        for (auto _ : state)
        {
            BenchDeck bench;
            const auto seconds = bench.addFolder (folder);

            if (seconds < 0.0 || bench.deck->getPlaylist().getFiles().size() != n + 1)
            {
                state.SkipWithError ("the folder was not added whole");
                return;
            }

            total += seconds;
            state.SetIterationTime (seconds);
        }

        addSeconds[n] = total / (double) state.iterations();
        state.counters["files"] = n;
    }

    void DeckAddFolderGrowth (benchmark::State& state)
    {
        for (auto _ : state)
        {
        }

        if (addSeconds.count (10000) == 0 || addSeconds.count (100000) == 0)
        {
            state.SkipWithError ("needs both DeckAddFolder runs first");
            return;
        }

        state.counters["ratio_100k_10k"] = addSeconds[100000] / addSeconds[10000];
    }

    void DeckSortByTitle (benchmark::State& state)
    {
        const int n = (int) state.range (0);
        BenchDeck bench;

        if (bench.addFolder (folderOf (n)) < 0.0 || bench.deck->getPlaylist().getFiles().size() != n + 1)
        {
            state.SkipWithError ("the folder was not added whole");
            return;
        }

        bool descending = false;

        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            bench.deck->setPlaylistSortSpec ({ lumbrix::playlist::SortKey::title, descending });
            state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());

            if (bench.deck->getPlaylist().getSortSpec().descending != descending)
            {
                state.SkipWithError ("the sort was not applied");
                return;
            }

            descending = ! descending;
        }
    }
}

BENCHMARK (DeckAddFolder)->Arg (10000)->Arg (100000)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (2);
BENCHMARK (DeckAddFolderGrowth)->Iterations (1);
BENCHMARK (DeckSortByTitle)->Arg (100000)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (2);
