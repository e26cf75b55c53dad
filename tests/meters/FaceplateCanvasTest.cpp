/*
 * Pins the faceplate geometry to a 326 x 200 design canvas: the smaller of the two size ratios
 * sets the scale, the spare space is split evenly, and a per-meter floor keeps the scale above
 * zero.
 */
#include "meters/FaceplateCanvas.h"

#include <gtest/gtest.h>

using namespace FaceplateCanvas;

TEST (FaceplateCanvas, ZeroSizeUsesTheFloorOfEachMeter)
{
    EXPECT_FLOAT_EQ (getFaceplateScale (0, 0, vuMeterScaleFloor), 0.001f);
    EXPECT_FLOAT_EQ (getFaceplateScale (0, 0, levelMeterScaleFloor), 0.01f);

    const auto vuOrigin = getFaceplateOrigin (0, 0, 0.001f);
    EXPECT_NEAR (vuOrigin.x, -0.163f, 1e-6f);
    EXPECT_NEAR (vuOrigin.y, -0.1f, 1e-6f);

    const auto levelOrigin = getFaceplateOrigin (0, 0, 0.01f);
    EXPECT_NEAR (levelOrigin.x, -1.63f, 1e-5f);
    EXPECT_NEAR (levelOrigin.y, -1.0f, 1e-5f);
}

TEST (FaceplateCanvas, CentresTheCanvasInTheSpareBand)
{
    EXPECT_FLOAT_EQ (getFaceplateScale (652, 200), 1.0f);
    EXPECT_FLOAT_EQ (getFaceplateOrigin (652, 200, 1.0f).x, 163.0f);
    EXPECT_FLOAT_EQ (getFaceplateOrigin (326, 400, 1.0f).y, 100.0f);

    // At 652 x 400 both ratios are 2, so no band is left over and the rectangle just doubles. The
    // transform below has scale 1 with a 163 px side band, so x = 10 lands on 173.
    const auto r = mapFaceplateRect ({ 10, 20, 30, 40 }, 652, 400);
    EXPECT_EQ (r, juce::Rectangle<float> (20, 40, 60, 80));

    const auto t = getFaceplateTransform (652, 200);
    EXPECT_EQ (juce::Point<float> (10, 20).transformedBy (t), juce::Point<float> (173, 20));
}

TEST (FaceplateCanvas, GrownHitAreaKeepsItsPixelMargin)
{
    const juce::Rectangle<float> r (10, 10, 4, 4);
    EXPECT_TRUE (hitsGrown (r, 5, { 5, 5 }));
    EXPECT_FALSE (hitsGrown (r, 5, { 19, 10 }));   // right edge is exclusive
    EXPECT_TRUE (hitsGrown (r, 5, { 18.9f, 18.9f }));
    EXPECT_FALSE (hitsGrown ({ 10, 10, -20, -20 }, 0, { 10, 10 }));
}
