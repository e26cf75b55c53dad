#include "meters/AnalogSpectrumRTA.h"
#include "meters/AnalogVUMeter.h"
#include "meters/DigitalSpectrumFFT.h"
#include "meters/OpaqueLayerCopy.h"
#include "meters/SpectrumFace.h"
#include "meters/StereoLevelMeter.h"

#include "common/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // A face like the meters': a rounded, shaded plate with transparent corners.
    juce::Image makeLayer (int w, int h)
    {
        juce::Image layer (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        juce::Graphics g (layer);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe8dcc0), 0.0f, 0.0f, juce::Colour (0xff3a3022), (float) w, (float) h, true));
        g.fillRoundedRectangle (layer.getBounds().toFloat().reduced (1.5f), 9.0f);
        g.setColour (juce::Colour (0x80203040));
        g.drawLine (10.0f, (float) h - 10.0f, (float) w - 10.0f, 10.0f, 2.0f);
        return layer;
    }

    // The pixels of `picture` inside `area` that differ from `reference`.
    int countDifferences (const juce::Image& picture, const juce::Image& reference, juce::Rectangle<int> area)
    {
        int differences = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (picture.getPixelAt (x, y) != reference.getPixelAt (x, y))
                    ++differences;

        return differences;
    }

    // The component painted at the given pixel scale over a background, all of it or only the area
    // (component units) as a repaint at 60 Hz does.
    juce::Image paintAt (juce::Component& c, float scale, const juce::RectangleList<int>& area = {})
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) c.getWidth() * scale),
                           juce::roundToInt ((float) c.getHeight() * scale), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff202428));
        g.addTransform (juce::AffineTransform::scale (scale));

        if (! area.isEmpty())
            g.reduceClipRegion (area);

        c.paintEntireComponent (g, true);
        return image;
    }
}

TEST (OpaqueLayerCopy, DrawsTheBlendedLayersPixelsAtWholePixelScales)
{
    const auto layer = makeLayer (200, 120);
    OpaqueLayerCopy copy;
    copy.build (layer);

    EXPECT_TRUE (copy.isOpaqueWithin ({ 20, 20, 160, 80 }));
    EXPECT_TRUE (copy.isOpaqueWithin ({ 3, 60, 194, 1 }));
    EXPECT_FALSE (copy.isOpaqueWithin ({ 0, 0, 10, 10 }));      // a rounded corner
    EXPECT_FALSE (copy.isOpaqueWithin ({ 0, 40, 50, 10 }));     // the plate's soft edge
    EXPECT_FALSE (copy.isOpaqueWithin ({ 150, 100, 60, 10 }));  // partly outside

    // Inside the plate, across its top and bottom edges, over a corner: drawn through the copy,
    // each clip gets exactly the pixels of the whole layer blended.
    const juce::Rectangle<int> clips[] = { { 37, 21, 101, 63 }, { 40, 0, 60, 30 }, { 40, 100, 60, 20 }, { 0, 0, 200, 120 },
                                           { 0, 50, 30, 20 }, { 180, 0, 20, 20 } };

    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto big = makeLayer ((int) (200 * scale), (int) (120 * scale));
        OpaqueLayerCopy bigCopy;
        bigCopy.build (big);

        for (const auto& clip : clips)
        {
            SCOPED_TRACE (juce::String (scale) + ", clip " + clip.toString());
            juce::Image viaCopy (juce::Image::ARGB, big.getWidth(), big.getHeight(), true), blended = viaCopy.createCopy();
            {
                juce::Graphics g (viaCopy);
                g.fillAll (juce::Colours::red);
                g.addTransform (juce::AffineTransform::scale (scale));
                g.reduceClipRegion (clip);
                ASSERT_TRUE (bigCopy.draw (g, scale, big));
            }
            {
                juce::Graphics g (blended);
                g.fillAll (juce::Colours::red);
                g.addTransform (juce::AffineTransform::scale (scale));
                g.reduceClipRegion (clip);
                g.drawImageTransformed (big, juce::AffineTransform::scale (1.0f / scale));
            }

            EXPECT_EQ (countDifferences (viaCopy, blended, viaCopy.getBounds()), 0);
        }
    }

    // A scale that does not meet the screen's pixels one to one, a clip past the layer: not drawn.
    juce::Image target (juce::Image::ARGB, 300, 180, true);
    juce::Graphics g (target);
    g.reduceClipRegion (juce::Rectangle<int> (30, 30, 50, 40));
    EXPECT_FALSE (copy.draw (g, 1.5f, layer));
    EXPECT_TRUE (copy.draw (g, 1.0f, layer));

    juce::Graphics past (target);
    past.reduceClipRegion (juce::Rectangle<int> (190, 30, 30, 30));
    EXPECT_FALSE (copy.draw (past, 1.0f, layer));
}

TEST (OpaqueLayerCopy, MetersRepaintedInPartMatchTheirWholePicture)
{
    // Each meter takes one live step with its repaints recorded; painted again inside only those
    // areas (at one and two pixels a unit), it gives there the pixels of its whole picture.
    AnalogVUMeter vu ("L");
    StereoLevelMeter level;
    AnalogSpectrumRTA rta;
    DigitalSpectrumFFT fft;
    vu.setSize (326, 200);
    level.setSize (326, 200);
    rta.setSize (480, 240);
    fft.setSize (480, 240);

    RtaBands bands;
    FftCurve curve;

    for (int i = 0; i < RtaBands::numBands; ++i)
        bands[i] = -60.0f + 1.7f * (float) i;

    for (int i = 0; i < FftCurve::numPoints; ++i)
        curve[i] = -70.0f + 0.25f * (float) i;

    vu.setTargetDb (-4.0f);
    vu.advanceNeedle (1.0 / 60.0, true);
    level.setLevels (-7.0f, -18.0f);

    struct Case
    {
        const char* name;
        juce::Component* component;
        std::function<void()> step;
    };

    const Case cases[] = { { "VU needle", &vu, [&] { vu.advanceNeedle (1.0 / 60.0, true); } },
                           { "level bars", &level, [&] { level.advanceLevels (1.0 / 60.0, true); } },
                           { "RTA plot", &rta, [&] { rta.pushBands (bands, 0.05); } },
                           { "FFT plot", &fft, [&] { fft.pushBins (curve, 0.05); } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.component->setVisible (true);
        auto* recorder = new lumbrix::test::RepaintRecorder (*c.component);
        c.component->setCachedComponentImage (recorder);

        for (int i = 0; i < 3; ++i)
        {
            recorder->clear();
            c.step();
            ASSERT_FALSE (recorder->areas.isEmpty());
            ASSERT_LT (recorder->getArea(), c.component->getWidth() * c.component->getHeight());

            for (const auto scale : { 1.0f, 2.0f })
            {
                SCOPED_TRACE (scale);
                const auto whole = paintAt (*c.component, scale);
                const auto part = paintAt (*c.component, scale, recorder->areas);

                for (const auto& area : recorder->areas)
                    EXPECT_EQ (countDifferences (part, whole, (area.toFloat() * scale).getSmallestIntegerContainer()), 0)
                        << "step " << i << ", area " << area.toString();
            }
        }

        c.component->setCachedComponentImage (nullptr);
    }
}
