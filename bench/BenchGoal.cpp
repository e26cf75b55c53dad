/*
 * Collects benchmark goals, runs the benchmarks and turns the measured figures into verdict lines
 * and an exit code. The BenchGoal constructor adds each goal to one shared list, which for
 * namespace-scope objects happens before main. While the benchmarks run, the reporter files
 * outcomes under the run's name; once they are over, runAndJudge looks the goals up by that name.
 * A goal and its benchmark are tied together only by matching strings.
 */
#include "BenchGoal.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace lumbrix::bench
{
    namespace
    {
        struct Declared
        {
            std::string run, value;
            BenchGoal::Direction direction;
            double limit;
            std::string figure;
        };

        std::vector<Declared>& declaredGoals()
        {
            // A function-local static is built on the first call, so goals in other source files
            // can register during static initialisation whatever order those files come in.
            static std::vector<Declared> goals;
            return goals;
        }

        /** What one benchmark run gave: its counters and times, or the error it stopped with. */
        struct Outcome
        {
            bool failed = false;
            std::string error;
            std::map<std::string, double> values;
            bool isMedian = false;
        };

        /** Prints as the console reporter does and keeps every run's outcome by name. */
        class JudgingReporter : public benchmark::ConsoleReporter
        {
        public:
            // Colours only on a terminal, so that a saved run reads as plain text.
            JudgingReporter()
                : ConsoleReporter (isatty (STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular)
            {
            }

            void ReportRuns (const std::vector<Run>& runs) override
            {
                ConsoleReporter::ReportRuns (runs);

                for (const auto& run : runs)
                {
                    // With repetitions the library also reports aggregates such as mean and stddev
                    // under the same run name; only the median is kept, or the others would
                    // overwrite the figure.
                    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";

                    if (run.run_type == Run::RT_Aggregate && ! median)
                        continue;

                    // Built from the function name and arguments alone, so suffixes such as
                    // /iterations:2 stay out: DeckAddFolder with argument 10000 becomes
                    // DeckAddFolder/10000.
                    const auto name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
                    auto& outcome = outcomes[name];

                    // A median, once there, stands for the repetitions.
                    if (outcome.isMedian && ! median)
                        continue;

                    // Starting afresh drops the values of an earlier repetition, so a failed run
                    // leaves no old figures behind and, without a median, the last repetition
                    // counts.
                    outcome = {};
                    outcome.isMedian = median;
                    outcome.failed = run.error_occurred;
                    outcome.error = run.error_message;

                    if (! run.error_occurred)
                    {
                        // The multiplier is units per second and the adjusted times are per
                        // iteration in that unit: for microseconds 1000 / 1e6 = 0.001, so 250 us
                        // becomes 0.25 ms.
                        const double toMs = 1000.0 / benchmark::GetTimeUnitMultiplier (run.time_unit);
                        outcome.values["real_ms"] = run.GetAdjustedRealTime() * toMs;
                        outcome.values["cpu_ms"] = run.GetAdjustedCPUTime() * toMs;

                        for (const auto& [counter, value] : run.counters)
                            outcome.values[counter] = value.value;
                    }
                }
            }

            std::map<std::string, Outcome> outcomes;
        };

        std::string format (double v)
        {
            // Four significant digits, for display only: 30000 prints as 3e+04, and a measured
            // 1.2504 prints as 1.25 yet still misses a limit of at most 1.25.
            char text[32];
            std::snprintf (text, sizeof (text), "%.4g", v);
            return text;
        }
    }

    BenchGoal::BenchGoal (std::string run, std::string value, Direction direction, double limit, std::string figure)
    {
        declaredGoals().push_back ({ std::move (run), std::move (value), direction, limit, std::move (figure) });
    }

    int BenchGoal::runAndJudge (int argc, char** argv)
    {
        // Read before Initialize, which removes the flags it recognises from argv.
        bool filtered = false, listing = false;

        for (int i = 1; i < argc; ++i)
        {
            filtered = filtered || std::strncmp (argv[i], "--benchmark_filter", 18) == 0;
            listing = listing || (std::strncmp (argv[i], "--benchmark_list_tests", 22) == 0 && std::strstr (argv[i], "=false") == nullptr);
        }

        benchmark::Initialize (&argc, argv);

        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            return 2;

        JudgingReporter reporter;
        benchmark::RunSpecifiedBenchmarks (&reporter);
        benchmark::Shutdown();

        // Listing runs no benchmark, so without this return the goals would be counted as not
        // measured.
        if (listing)
            return 0;

        int met = 0, missed = 0, unmeasured = 0;
        std::printf ("\n");

        for (const auto& goal : declaredGoals())
        {
            const auto found = reporter.outcomes.find (goal.run);

            if (found == reporter.outcomes.end() && filtered)
                continue;

            const auto limit = std::string (goal.direction == atMost ? "<= " : ">= ") + format (goal.limit);
            std::optional<double> measured;
            std::string why;

            // The checks go from the broadest cause to the narrowest, so a failed run shows its
            // own error rather than a missing counter. Infinity is refused as well as NaN.
            if (found == reporter.outcomes.end())
                why = "the benchmark did not run";
            else if (found->second.failed)
                why = found->second.error;
            else if (auto value = found->second.values.find (goal.value); value == found->second.values.end())
                why = "no " + goal.value + " counter";
            else if (! std::isfinite (value->second))
                why = goal.value + " is not a number";
            else
                measured = value->second;

            if (! measured)
            {
                ++unmeasured;
                std::printf ("verdict: NOT MEASURED  %-48s goal %-10s (%s)\n", goal.figure.c_str(), limit.c_str(), why.c_str());
                continue;
            }

            const bool ok = goal.direction == atMost ? *measured <= goal.limit : *measured >= goal.limit;
            ++(ok ? met : missed);
            std::printf ("verdict: %-12s  %-48s goal %-10s measured %s\n", ok ? "met" : "MISSED",
                         goal.figure.c_str(), limit.c_str(), format (*measured).c_str());
        }

        std::printf ("verdicts: %d met, %d missed, %d not measured\n", met, missed, unmeasured);
        std::fflush (stdout);
        // When a filter leaves out every goal, both counts are zero and the exit code is 0.
        return missed + unmeasured == 0 ? 0 : 1;
    }
}
