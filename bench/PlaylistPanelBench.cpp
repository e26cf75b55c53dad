#include "playlist/PanelOverDocument.h"

#include "BenchGoal.h"

#include <benchmark/benchmark.h>

using namespace lumbrix::playlist;

namespace
{
    constexpr double frameSeconds = 1.0 / 60.0;

    /** A document of n tagged entries and a panel reading it as the deck does: the rows are rebuilt from
        the document on every refresh. The selection sits in the middle, so re-selecting searches half. */
    struct PanelOverDocument
    {
        explicit PanelOverDocument (int n)
        {
            juce::Array<juce::File> files;
            std::vector<MetadataSnapshot> snapshots;
            files.ensureStorageAllocated (n);
            snapshots.reserve ((size_t) n);

            for (int i = 0; i < n; ++i)
            {
                files.add (juce::File ("/nonexistent-lumbrix-bench/Artist " + juce::String (i % 997) + "/"
                                       + juce::String (i).paddedLeft ('0', 6) + " Track.flac"));
                snapshots.push_back ({ "Track " + juce::String (i) + " of Something", "Artist " + juce::String (i % 997),
                                       "Album " + juce::String (i % 89), 1 });
            }

            auto ticket = document.beginEdit();
            auto change = document.stageReplaceAll (files, ticket, snapshots);
            document.commit (change, ticket);
            document.setCurrentByToken (document.tokenForRow (n / 2 + 3), ticket);
            document.releaseEditTicket (ticket);
            document.selectByToken (document.tokenForRow (n / 2));

            panel = lumbrix::test::makePanelOverDocument (document);
        }

        Document document;
        std::unique_ptr<LUMBRIXPlaylistComponent> panel;
    };

    void reportFrames (benchmark::State& state)
    {
        state.counters["frames"] = benchmark::Counter ((double) state.iterations() * frameSeconds,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    // The deck's refresh after a change: rows rebuilt from the document, the list updated, the
    // selection found again.
    void BM_PlaylistPanelRefresh (benchmark::State& state)
    {
        PanelOverDocument fixture ((int) state.range (0));

        for (auto _ : state)
        {
            fixture.panel->refreshFromModel (true);
            benchmark::DoNotOptimize (fixture.panel->getFetchedRows().data());
        }

        reportFrames (state);
    }

    // One repaint of the whole panel with the list scrolled to the selection in the middle: the
    // background, header and buttons, and the dozen rows on show.
    void BM_PlaylistPanelRepaint (benchmark::State& state)
    {
        PanelOverDocument fixture ((int) state.range (0));
        auto& panel = *fixture.panel;
        juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            panel.paintEntireComponent (g, true);
        }

        benchmark::DoNotOptimize (image.getPixelAt (100, 200));
        reportFrames (state);
    }
}

// "frames" is the time of one call in 1/60 s frames: below 1 fits in one frame.
const lumbrix::bench::BenchGoal refreshGoal { "BM_PlaylistPanelRefresh/100000", "frames", lumbrix::bench::BenchGoal::atMost, 1.0,
                                              "panel refresh over 100 000 entries, frames" };
const lumbrix::bench::BenchGoal repaintGoal { "BM_PlaylistPanelRepaint/100000", "frames", lumbrix::bench::BenchGoal::atMost, 1.0,
                                              "panel repaint over 100 000 entries, frames" };
BENCHMARK (BM_PlaylistPanelRefresh)->Arg (100000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PlaylistPanelRepaint)->Arg (100000)->Unit (benchmark::kMillisecond);
