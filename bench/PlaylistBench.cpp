/*
 * Times the playlist's bulk operations at growing sizes: replacing all entries, sorting them, and
 * looking up tags through the cache. Document edits follow one path: a ScopedEdit supplies a
 * ticket, a change is staged with it, and commit applies the change under the same ticket. Inputs
 * are generated with fixed seeds or plain counters, so runs are comparable. Each benchmark
 * prepares its data first, then constructs PeakMemory, so that peak_MB covers the loop and not the
 * preparation.
 */
#include "playlist/DocumentTestHelpers.h"
#include "playlist/MetadataCache.h"

#include "BenchGoal.h"
#include "PeakMemory.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

using namespace lumbrix::playlist;

namespace
{
    // Paths only; nothing is created on disk. The padded index keeps each path unique while
    // folders repeat: i = 1000 gives "Artist 3/Album 21/001000 Track.flac".
    juce::Array<juce::File> manyFiles (int n, const juce::String& folder = "/nonexistent-lumbrix-bench")
    {
        juce::Array<juce::File> files;
        files.ensureStorageAllocated (n);

        for (int i = 0; i < n; ++i)
            files.add (juce::File (folder + "/Artist " + juce::String (i % 997) + "/Album " + juce::String (i % 89)
                                   + "/" + juce::String (i).paddedLeft ('0', 6) + " Track.flac"));

        return files;
    }

    // Tags in no particular order, with the repeats and numbers real libraries have.
    std::vector<MetadataSnapshot> manySnapshots (int n)
    {
        // The fixed seed gives the same tags on every run. Titles are drawn from n numbers, so
        // some repeat and the sort meets equal keys.
        juce::Random random (42);
        std::vector<MetadataSnapshot> snapshots;
        snapshots.reserve ((size_t) n);

        for (int i = 0; i < n; ++i)
            snapshots.push_back ({ "Track " + juce::String (random.nextInt (n)) + " of Something",
                                   "Artist " + juce::String (random.nextInt (2000)),
                                   "Album " + juce::String (random.nextInt (5000)), 1 });

        return snapshots;
    }

    // Stage and commit must both happen while the edit is in scope, since they use its ticket.
    void fill (Document& document, int n)
    {
        lumbrix::test::ScopedEdit edit (document);
        auto change = document.stageReplaceAll (manyFiles (n), edit.ticket, manySnapshots (n));
        document.commit (change, edit.ticket);
    }
}

static void BM_PlaylistReplaceAll (benchmark::State& state)
{
    const auto n = (int) state.range (0);
    const auto files = manyFiles (n);
    const auto snapshots = manySnapshots (n);
    Document document;
    // Filled beforehand so that the first iteration, like the later ones, replaces n entries
    // rather than filling an empty document.
    fill (document, n);

    lumbrix::bench::PeakMemory peak;

    for (auto _ : state)
    {
        // Lives for one iteration, so taking and releasing the ticket is part of the timed work.
        lumbrix::test::ScopedEdit edit (document);
        auto change = document.stageReplaceAll (files, edit.ticket, snapshots);
        benchmark::DoNotOptimize (document.commit (change, edit.ticket));
    }

    state.counters["peak_MB"] = peak.megabytes();
    // Hands the size to the complexity fit requested at registration.
    state.SetComplexityN (n);
}

// Shared by both sort benchmarks, which differ only in the key.
static void sortBenchmark (benchmark::State& state, SortKey key)
{
    const auto n = (int) state.range (0);
    Document document;
    fill (document, n);
    bool descending = false;
    std::vector<Document::SortRow> rows;

    // Constructed before the rows are first built, so peak_MB includes them, although the pauses
    // keep them out of the time.
    lumbrix::bench::PeakMemory peak;

    for (auto _ : state)
    {
        // The deck hands fresh tags for every row, read against this version.
        state.PauseTiming();
        rows.clear();
        rows.reserve ((size_t) n);

        for (int i = 0; i < n; ++i)
        {
            const auto token = document.tokenForRow (i);
            // Used only to copy the fields into the row, before the commit below changes the
            // document.
            const auto* entry = document.entryForRow (i);
            rows.push_back ({ token.generation, token.revision, token.entryId, entry->file,
                              entry->title, entry->artist, entry->album, entry->status });
        }

        // Flipped each time, so that no iteration asks for the order the previous one left:
        // descending first, then ascending.
        descending = ! descending;
        state.ResumeTiming();

        lumbrix::test::ScopedEdit edit (document);
        auto change = document.stageSortOrApply ({ key, descending }, edit.ticket, rows);
        benchmark::DoNotOptimize (document.commit (change, edit.ticket));
    }

    state.counters["peak_MB"] = peak.megabytes();
    state.SetComplexityN (n);
}

static void BM_PlaylistSortByTitle (benchmark::State& state)    { sortBenchmark (state, SortKey::title); }
static void BM_PlaylistSortByArtist (benchmark::State& state)   { sortBenchmark (state, SortKey::artist); }

namespace
{
    /** Tiny real files, made once per size and removed at exit. */
    const juce::Array<juce::File>& realFiles (int n)
    {
        // A map keeps references to its values valid as other sizes are added, so the returned
        // array can be held.
        static std::map<int, juce::Array<juce::File>> made;
        static juce::TemporaryFile folderName;
        // Declared after folderName and therefore destroyed before it, while the folder's path is
        // still available.
        static struct Cleanup { ~Cleanup() { folderName.getFile().deleteRecursively(); } } cleanup;

        auto& files = made[n];

        if (files.isEmpty())
        {
            const auto folder = folderName.getFile().getChildFile (juce::String (n));
            folder.createDirectory();

            for (int i = 0; i < n; ++i)
            {
                auto file = folder.getChildFile (juce::String (i).paddedLeft ('0', 6) + ".flac");
                // One byte will do, since the benchmark's reader never opens the file.
                file.replaceWithText ("x");
                files.add (file);
            }
        }

        return files;
    }
}

static void BM_MetadataSnapshotsFor (benchmark::State& state)
{
    const auto n = (int) state.range (0);
    const auto& files = realFiles (n);
    MetadataCache cache;
    int reads = 0;
    // Ignores the file and returns fixed tags, leaving the cache's own work to be measured; the
    // counter shows how often the cache asked.
    const MetadataCache::Reader reader = [&reads] (const juce::File&) { ++reads; return MetadataSnapshot { "T", "A", "L", 1 }; };
    // Warms the cache. The count is then cleared, so reads_per_call covers only the timed calls: 0
    // means that every file was served from the cache.
    cache.snapshotsFor (files, reader);
    reads = 0;

    lumbrix::bench::PeakMemory peak;

    for (auto _ : state)
        benchmark::DoNotOptimize (cache.snapshotsFor (files, reader));

    state.counters["peak_MB"] = peak.megabytes();
    state.counters["reads_per_call"] = (double) reads / (double) state.iterations();
    state.SetComplexityN (n);
}

// CPU time: on a shared machine the wall clock also counts the time other work held the core.
const lumbrix::bench::BenchGoal titleSortGoal { "BM_PlaylistSortByTitle/100000", "cpu_ms", lumbrix::bench::BenchGoal::atMost, 200.0,
                                                "title sort of 100 000 entries, CPU ms" };
const lumbrix::bench::BenchGoal artistSortGoal { "BM_PlaylistSortByArtist/100000", "cpu_ms", lumbrix::bench::BenchGoal::atMost, 200.0,
                                                 "artist sort of 100 000 entries, CPU ms" };

// The three sizes give the complexity fit its points; the sort goals above look only at the
// largest.
BENCHMARK (BM_PlaylistReplaceAll)->Arg (10000)->Arg (30000)->Arg (100000)->Unit (benchmark::kMillisecond)->Complexity();
BENCHMARK (BM_PlaylistSortByTitle)->Arg (10000)->Arg (30000)->Arg (100000)->Unit (benchmark::kMillisecond)->Complexity();
BENCHMARK (BM_PlaylistSortByArtist)->Arg (10000)->Arg (30000)->Arg (100000)->Unit (benchmark::kMillisecond)->Complexity();
// Up to the cache's bound every file is held; beyond it most are read again on each call.
BENCHMARK (BM_MetadataSnapshotsFor)->Arg (1000)->Arg (2048)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond)->Complexity();
