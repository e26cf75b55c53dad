#pragma once

#include <string>

namespace lumbrix::bench
{
    /** The goal of one benchmark figure, declared at namespace scope beside the benchmark that
        measures it; declaring it is all it takes for the figure to be judged:

            const lumbrix::bench::BenchGoal titleSortGoal { "BM_PlaylistSortByTitle/100000", "cpu_ms",
                                                            lumbrix::bench::BenchGoal::atMost, 200.0,
                                                            "title sort of 100 000 entries, ms" };

        run:    the benchmark's name and arguments as Google Benchmark prints them, without the
                /min_time:, /iterations:, /manual_time or /real_time parts ("decode/ogg",
                "paintDeckMeterSet/1"). With --benchmark_repetitions the median is judged.
        value:  one of that run's counters ("x_ffmpeg", "frame_%"), or "real_ms" / "cpu_ms" for its
                time per iteration in milliseconds (manual time when the benchmark sets it).
        limit:  measured <= limit (atMost) or measured >= limit (atLeast) meets the goal.
        figure: what the verdict line calls it.

        After the benchmarks, one verdict line per figure is printed, last. A figure whose benchmark
        ran but skipped with an error (SkipWithError: a peer that did not run, a check that failed)
        or left the counter unset is "not measured" and fails like a missed goal; so does a figure
        whose benchmark never ran at all, unless --benchmark_filter left it out. */
    class BenchGoal
    {
    public:
        enum Direction
        {
            atMost,
            atLeast
        };

        BenchGoal (std::string run, std::string value, Direction direction, double limit, std::string figure);

        /** Runs the benchmarks named on the command line and prints the verdicts. Returns 0 when
            every judged figure met its goal, 1 when one was missed or not measured, 2 for bad arguments. */
        static int runAndJudge (int argc, char** argv);
    };
}
