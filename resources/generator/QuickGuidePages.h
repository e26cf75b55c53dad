#pragma once

#include "GeneratorFonts.h"

namespace lumbrix::pictures
{
    enum class GuideLanguage { english, korean };

    constexpr int guidePageWidth = 1055;
    constexpr int guidePageHeight = 1491;

    /** The one-page guide to the deck in one language, 1055 x 1491 pixels. */
    juce::Image drawQuickGuidePage (GuideLanguage language, const GeneratorFonts& fonts);
}
