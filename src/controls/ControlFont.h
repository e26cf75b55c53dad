#pragma once

#include <juce_graphics/juce_graphics.h>

/** The default sans-serif typeface at a height and a style name ("Regular", "Semibold", "Bold").

    Linux's default sans family often has no "Semibold" (DejaVu Sans has Book and Bold), and JUCE
    then silently falls back to the family's first face. A missing semibold is drawn bold, so the
    keys keep their weight; a missing regular is drawn in the family's book face.
*/
juce::Font makeControlFont (float height, const juce::String& style);
