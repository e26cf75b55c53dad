/*
 * JUCE's macro supplies the program's entry point and creates the application object.
 */
#include "app/LUMBRIXApplication.h"

START_JUCE_APPLICATION (LUMBRIXApplication)
