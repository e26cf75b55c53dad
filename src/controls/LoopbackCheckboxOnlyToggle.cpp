#include "controls/LoopbackCheckboxOnlyToggle.h"

bool LoopbackCheckboxOnlyToggle::hitTest (int x, int y)
{
    // The tick box as LookAndFeel_V4 draws it (side 1.1 x the font height, 4 px in), with 3 px to spare.
    const auto h = (float) getHeight();
    const auto box = juce::jmin (0.75f * h, 15.0f) * 1.1f;
    const auto top = (h - box) * 0.5f - 3.0f;
    const auto extent = juce::jmax (box + 6.0f, 0.0f);

    const auto fx = (float) x;
    const auto fy = (float) y;

    return fx >= 1.0f && fy >= top && fx < extent + 1.0f && fy < top + extent;
}
