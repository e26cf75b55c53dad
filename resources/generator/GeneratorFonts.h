#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lumbrix::pictures
{
    /** The typefaces every picture is drawn with, loaded from files so the output never
        depends on what the machine's font list offers (and Hangul always has its glyphs). */
    struct GeneratorFonts
    {
        juce::Typeface::Ptr gothic, gothicBold, square, squareBold;

        /** Loads the four font files; false (with a message on stderr) when one is unusable. */
        bool load (const juce::File& gothicFile, const juce::File& gothicBoldFile,
                   const juce::File& squareFile, const juce::File& squareBoldFile);

        juce::Font text (float height) const       { return make (gothic, height); }
        juce::Font textBold (float height) const   { return make (gothicBold, height); }
        juce::Font title (float height) const      { return make (squareBold, height); }
        juce::Font titleLight (float height) const { return make (square, height); }

    private:
        static juce::Font make (juce::Typeface::Ptr typeface, float height);
    };
}
