#include "meters/AnalogVUMeter.h"
#include "meters/StereoLevelMeter.h"
#include "meters/VUCalibrationKnob.h"

#include <gtest/gtest.h>

namespace
{
    // Paints the component at its size into a small image; returns how many pixels it touched.
    int paintedPixels (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, 16, 16, true, juce::SoftwareImageType());
        {
            juce::Graphics g (image);
            c.paintEntireComponent (g, false);
        }

        int n = 0;

        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                n += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

        return n;
    }
}

TEST (MeterPaintSizes, DegenerateSizesPaintWithoutFault)
{
    AnalogVUMeter vu ("L");
    StereoLevelMeter level;
    VUCalibrationKnob knob;
    level.setSourceInfo ("A name", "WAV", 48000.0, 16, 2, "00:00:01", "00:00:02");
    vu.setMuteDim (true, true);

    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (5, 3),
                       juce::Point<int> (16, 9) })
    {
        for (juce::Component* c : { (juce::Component*) &vu, (juce::Component*) &level, (juce::Component*) &knob })
        {
            c->setSize (size.x, size.y);
            EXPECT_LE (paintedPixels (*c), size.x * size.y);   // nothing spills outside the component
        }
    }

    // Below 8 px the knob draws nothing at all; the meters still show a speck of their plate.
    knob.setSize (7, 16);
    EXPECT_EQ (paintedPixels (knob), 0);
    vu.setSize (16, 9);
    EXPECT_GT (paintedPixels (vu), 0);
}
