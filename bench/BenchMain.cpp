/*
 * Keeps JUCE initialised while the benchmarks run and returns their exit code.
 */
#include "BenchGoal.h"

#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    return lumbrix::bench::BenchGoal::runAndJudge (argc, argv);
}
