// Hostile files through both ways a file is opened: for playback (a reader of the registered
// formats by the file's name, and its first block) and for the playlist's tags
// (readMetadataSnapshot). Each must be refused or read within the goals below: not a hang, not
// seconds of work, not tens of megabytes. Figures per case: seconds (per open) and peak_MB
// (resident growth), each with its goal beside it.

#include "BenchGoal.h"
#include "PeakMemory.h"
#include "audio/AudioFormatRegistration.h"
#include "common/HostileFiles.h"
#include "common/ScratchFolder.h"
#include "playlist/MetadataReading.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <string>

namespace
{
    // Both limits apply to every case in both modes. The seconds limit is held against a mean over
    // the run's opens, the megabytes limit against a single peak for the whole run.
    constexpr double hostileOpenGoalSeconds = 0.5;
    constexpr double hostileOpenGoalMegabytes = 30.0;

    // One case of the table: name ends up in the benchmark's name, fileName is created in the
    // scratch folder, and make writes that file, returning false when it can't.
    struct HostileClass
    {
        const char* name;
        const char* fileName;
        lumbrix::test::FileMaker make;
    };

    // The vector is built once and must not change afterwards, because the registered benchmarks
    // hold references to its elements.
    const std::vector<HostileClass>& hostileClasses()
    {
        using namespace lumbrix::test;

        // Each file is built when its benchmark first runs, not when the program starts.
        static const std::vector<HostileClass> classes {
            { "aiff_cate_ending_inside_a_tag", "cate.aiff", [] (auto& f) { return writeBytes (aiffWithShortCategoryChunk()) (f); } },
            { "aiff_200_comt_counting_65535", "comt.aiff", [] (auto& f) { return writeBytes (aiffWithCountedChunks ("COMT", 200)) (f); } },
            { "aiff_200_mark_counting_65535", "mark.aiff", [] (auto& f) { return writeBytes (aiffWithCountedChunks ("MARK", 200)) (f); } },
            { "aiff_40_bytes_counting_markers", "tiny.aiff", [] (auto& f) { return writeBytes (tinyAiffCountingMarkers()) (f); } },
            { "wav_list_adtl_past_the_end", "cut.wav", [] (auto& f) { return writeBytes (wavWithListEndingPastTheFile()) (f); } },
            { "wav_80000_cue_labels", "labels.wav", [] (auto& f) { return writeBytes (wavWithCueLabels (80000)) (f); } },
            { "wav_80000_cue_points", "cues.wav", [] (auto& f) { return writeBytes (wavWithCuePoints (80000)) (f); } },
            { "wav_named_pipe", "pipe.wav", makeNamedPipe },
            { "ogg_link_to_dev_zero", "zero.ogg", [] (auto& f) { return makeLinkTo (f, "/dev/zero"); } },
            { "ogg_link_to_dev_urandom", "random.ogg", [] (auto& f) { return makeLinkTo (f, "/dev/urandom"); } },
            { "flac_10_h_silence_no_length", "silence.flac", [] (auto& f) { return writeBytes (flacOfSilenceWithoutLength (10.0)) (f); } },
            { "mp3_10000_id3_txxx", "txxx10k.mp3", [] (auto& f) { return writeBytes (mp3WithUserTextFrames (10000, "", "Title")) (f); } },
            { "mp3_100000_id3_txxx", "txxx100k.mp3", [] (auto& f) { return writeBytes (mp3WithUserTextFrames (100000, "", "Title")) (f); } },
            { "mp3_8000_id3_txxx", "txxx8k.mp3", [] (auto& f) { return writeBytes (mp3WithUserTextFrames (8000, "", "Title")) (f); } },
            { "ogg_100000_vorbis_comments", "comments.ogg", [] (auto& f) { return writeWithVorbisComments (f, 100000, "Title"); } },
            { "flac_100000_vorbis_comments", "comments.flac", [] (auto& f) { return writeWithVorbisComments (f, 100000, "Title"); } },
            { "flac_title_of_1_m_characters", "title.flac", [] (auto& f) { return writeFlacWithTitleOfLength (f, 1 << 20); } },
        };

        return classes;
    }

    // Built on first use and shared by all cases, so a file made for the playback run is still
    // there for the tags run.
    const lumbrix::test::ScratchFolder& scratch()
    {
        static const lumbrix::test::ScratchFolder folder ("lumbrix-hostile-bench");
        return folder;
    }

    // Makes the file if needed, then times opening it by one of the two ways. A refusal is a valid
    // outcome here; only failing to make the file is reported as an error.
    void openHostile (benchmark::State& state, const HostileClass& hostile, bool forTags)
    {
        const auto file = scratch().file (hostile.fileName);

        // The library may call this function several times while it settles on an iteration count,
        // so an existing file is kept. The link test also covers a link whose target doesn't
        // exist, for which exists() is false.
        if (! file.exists() && ! file.isSymbolicLink() && ! hostile.make (file))
        {
            state.SkipWithError ("could not make the file");
            return;
        }

        // Set up before the memory baseline is taken, so that registering the formats isn't
        // charged to the open.
        juce::AudioFormatManager formats;
        lumbrix::registerAudioFormats (formats);
        juce::AudioBuffer<float> block (2, 4096);
        bool opened = false;

        lumbrix::bench::PeakMemory memory;
        double seconds = 0.0;

        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();

            if (forTags)
            {
                opened = lumbrix::playlist::readMetadataSnapshot (formats, file).status == 1;
            }
            else
            {
                // The reader lives only inside this branch, so closing the file falls within the
                // timed span too.
                std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
                opened = reader != nullptr;

                // A null reader means the file was refused, and there is nothing to read.
                if (reader != nullptr)
                    reader->read (&block, 0, block.getNumSamples(), 0, true, true);
            }

            seconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize (opened);
        }

        // The time is summed over the opens and divided here: 0.2 s over 4 opens gives 0.05. The
        // peak below is not divided, so memory kept from one open to the next would show in it.
        state.counters["seconds"] = seconds / (double) state.iterations();
        state.counters["peak_MB"] = memory.megabytes();
        // Tells a refusal from a successful read, as of the last iteration. It has no goal.
        state.counters["opened"] = opened ? 1.0 : 0.0;
    }

    // A deque doesn't move its elements when it grows at the end, so each goal keeps the address
    // it was constructed at. It must stay above the registration below, which fills it during
    // static initialisation.
    std::deque<lumbrix::bench::BenchGoal> goals;

    const bool registered = []
    {
        for (const auto& hostile : hostileClasses())
        {
            // Two modes for each of the 17 classes make 34 benchmarks and 68 goals.
            for (const bool forTags : { false, true })
            {
                const auto name = std::string ("HostileFileOpen/") + (forTags ? "tags/" : "playback/") + hostile.name;
                goals.emplace_back (name, "seconds", lumbrix::bench::BenchGoal::atMost, hostileOpenGoalSeconds, name + ", s");
                goals.emplace_back (name, "peak_MB", lumbrix::bench::BenchGoal::atMost, hostileOpenGoalMegabytes, name + ", peak MB");
                // The class is captured by reference, which holds because the table is static;
                // forTags is a loop variable and has to be copied.
                benchmark::RegisterBenchmark (name.c_str(), [&hostile, forTags] (benchmark::State& state) { openHostile (state, hostile, forTags); })
                    ->Unit (benchmark::kMillisecond)
                    ->MinTime (0.2);
            }
        }

        return true;
    }();
}
