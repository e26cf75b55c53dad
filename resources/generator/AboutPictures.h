#pragma once

#include "GeneratorFonts.h"

namespace lumbrix::pictures
{
    constexpr int introFrameWidth = 1672;
    constexpr int introFrameHeight = 941;

    /** Intro frame 1, 2 or 3 (1672 x 941): the deck built up step by step on a light desk. */
    juce::Image drawAboutIntroFrame (int frame, const GeneratorFonts& fonts);

    /** The about page's illustration for its 544 x 292 box, at twice that size, on transparency. */
    juce::Image drawAboutPagePicture (const GeneratorFonts& fonts);

    /** The back key for the 118 x 118 back hot spot, at twice that size. */
    juce::Image drawAboutBackPicture (const GeneratorFonts& fonts);

    /** The badge logo for its 42 x 27 box on the navy plate, at twice that size. */
    juce::Image drawAboutBadgeLogo (const GeneratorFonts& fonts);
}
