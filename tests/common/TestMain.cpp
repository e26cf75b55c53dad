#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "common/X11ErrorHandlers.h"

// Every test binary starts JUCE once, with the message manager on the main thread.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    juce::ScopedJuceInitialiser_GUI juceInit;
    lumbrix::test::installX11ErrorHandlers();

    const auto result = RUN_ALL_TESTS();

    juce::DeletedAtShutdown::deleteAll();
    return result;
}
