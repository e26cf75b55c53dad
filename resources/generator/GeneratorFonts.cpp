/*
 * Turns font files into typefaces and sized fonts for the drawing code. load has to succeed before
 * the fonts are used, because a file that fails leaves its typeface pointer null.
 */
#include "GeneratorFonts.h"

#include <iostream>

namespace lumbrix::pictures
{
    static juce::Typeface::Ptr loadTypeface (const juce::File& file)
    {
        juce::MemoryBlock data;

        // An empty file counts as unreadable, so the typeface is created only from at least one
        // byte.
        if (! file.loadFileAsData (data) || data.getSize() == 0)
        {
            std::cerr << "cannot read font " << file.getFullPathName() << std::endl;
            return {};
        }

        auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());

        if (typeface == nullptr)
            std::cerr << "cannot use font " << file.getFullPathName() << std::endl;

        return typeface;
    }

    bool GeneratorFonts::load (const juce::File& gothicFile, const juce::File& gothicBoldFile,
                               const juce::File& squareFile, const juce::File& squareBoldFile)
    {
        // All four are tried before the result is formed, so one run reports each unusable file
        // instead of stopping at the first.
        gothic     = loadTypeface (gothicFile);
        gothicBold = loadTypeface (gothicBoldFile);
        square     = loadTypeface (squareFile);
        squareBold = loadTypeface (squareBoldFile);

        return gothic != nullptr && gothicBold != nullptr && square != nullptr && squareBold != nullptr;
    }

    juce::Font GeneratorFonts::make (juce::Typeface::Ptr typeface, float height)
    {
        juce::Font font (typeface);
        font.setHeight (height);
        return font;
    }
}
