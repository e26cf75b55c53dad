/*
 * Checks the needle meter as numbers, as painted pixels and as a target for mouse events. Needle
 * time is passed in step by step, so the motion repeats exactly whatever the speed of the machine.
 * Pixel tests paint the meter into an image and probe it by the geometry of a 326 x 200 canvas
 * with the pivot at (163, 197). Most of them settle the needle or fix the size first, because the
 * probed coordinates hold for that state alone.
 */
#include "meters/AnalogVUMeter.h"

#include "common/MeterMouseEvents.h"
#include "common/MessagePump.h"
#include "common/RepaintRecorder.h"
#include "common/RequiredServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    using Skin = AnalogVUMeter::Skin;
    // NaN fails every ordered comparison, so a clamp built from < and > can let it through; that
    // is why it is tried apart from the infinities.
    constexpr float nanDb = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    // Scale 1 makes one image pixel equal one component unit, so the tests can use layout
    // coordinates as pixel indices.
    juce::Image snapshot (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    // Largest channel difference, alpha included.
    int colourDistance (juce::Colour a, juce::Colour b)
    {
        // Unlit lamp 0xffe3c58f against lit 0xffef7358: red differs by 12, green by 82, blue by
        // 55, so the distance is 82.
        return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                           std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
    }

    // Runs 600 steps of 1/60 s, ten simulated seconds, long enough for the spring to come to rest.
    // The false argument takes the steps without repaints, which matters to the repaint test at
    // the end.
    void settle (AnalogVUMeter& meter, float db)
    {
        meter.setTargetDb (db);

        for (int i = 0; i < 600; ++i)
            meter.advanceNeedle (1.0 / 60.0, false);
    }

    /** The smallest colour distance to c among the five pixels of row y centred on column x: a
        2-unit needle at a slant fully covers at least one pixel in every row it crosses. */
    int nearestInRow (const juce::Image& image, float x, float y, juce::Colour c)
    {
        // Pixel n covers n up to n + 1, hence floor. Radius 40 at 0 VU gives x = 176.5, y = 159.3,
        // so columns 174 to 178 of row 159 are searched.
        const auto column = (int) std::floor (x), row = (int) std::floor (y);
        // 255 is the largest distance two colours can have, so the first pixel looked at can
        // replace it.
        int best = 255;

        for (int dx = -2; dx <= 2; ++dx)
            best = juce::jmin (best, colourDistance (image.getPixelAt (column + dx, row), c));

        return best;
    }
}

TEST (AnalogVUMeter, DecibelsToNeedlePosition)
{
    // 0.68569 equals (1 - 0.1) / (1.41254 - 0.1): the place of 0 dB between -20 and +3 dB when all
    // three are taken as amplitudes. Readings beyond either end stop there, and NaN goes to the
    // rest end like minus infinity.
    struct Case { float db; float position; };
    const Case cases[] = { { -40.0f, 0.0f }, { -20.0f, 0.0f }, { -20.5f, 0.0f }, { 0.0f, 0.68569f },
                           { 3.0f, 1.0f }, { 10.0f, 1.0f }, { nanDb, 0.0f }, { -inf, 0.0f }, { inf, 1.0f } };

    for (const auto& c : cases)
        EXPECT_NEAR (AnalogVUMeter::vuDecibelsToNeedlePosition (c.db), c.position, 1.0e-5f) << "dB " << c.db;

    // 0.017453292 is one degree in radians. The scale spans 106 degrees from -53, so 0.68569 gives
    // -53 + 72.68 = 19.68.
    const auto zeroVuDegrees = AnalogVUMeter::needlePositionToAngle (0.68569f) / 0.017453292f;
    EXPECT_NEAR (zeroVuDegrees, 19.68f, 0.01f);
    EXPECT_NEAR (AnalogVUMeter::needlePositionToAngle (0.0f), -53.0f * 0.017453292f, 1.0e-6f);
    // Positions outside 0 to 1 are clamped before the conversion: 7 gives the right stop and -1
    // the left one.
    EXPECT_NEAR (AnalogVUMeter::needlePositionToAngle (7.0f), 53.0f * 0.017453292f, 1.0e-6f);
    EXPECT_NEAR (AnalogVUMeter::needlePositionToAngle (-1.0f), -53.0f * 0.017453292f, 1.0e-6f);
}

TEST (AnalogVUMeter, FirstBallisticStepsAndStepClamps)
{
    // The expected values fix the order inside a step: velocity first, then position from the new
    // velocity. With omega 13 and an error of 1, velocity is 169 / 60 = 2.817 and position 2.817 /
    // 60 = 0.0469; using the old velocity would leave the needle at 0. Damping adds nothing here
    // because the needle starts still.
    struct Case { float startPosition; float targetDb; double dt; float velocity; float position; };
    const Case cases[] = {
        { 0.0f, 3.0f, 1.0 / 60.0, 169.0f / 60.0f, 169.0f / 3600.0f },   // rising: omega 13
        { 0.0f, 3.0f, 0.0, 0.169f, 0.000169f },                         // dt 0 -> 1 ms
        { 0.0f, 3.0f, -1.0, 0.169f, 0.000169f },                        // negative dt -> 1 ms
        { 0.0f, 3.0f, 0.2, 8.45f, 0.4225f },                            // 0.2 s -> 50 ms
        { 0.0f, 3.0f, std::numeric_limits<double>::quiet_NaN(), 0.169f, 0.000169f },
    };

    for (const auto& c : cases)
    {
        // A new meter for each case, since the expected numbers hold only for a first step from
        // rest.
        AnalogVUMeter meter ("L");
        meter.setTargetDb (c.targetDb);
        meter.advanceNeedle (c.dt, false);
        EXPECT_NEAR (meter.getVelocity(), c.velocity, 1.0e-4f) << "dt " << c.dt;
        EXPECT_NEAR (meter.getPosition(), c.position, 1.0e-5f) << "dt " << c.dt;
    }

    // Falling uses omega 10.5: from the top towards rest.
    AnalogVUMeter meter ("L");
    settle (meter, 10.0f);
    // The step below is proportional to the distance to go, so its numbers need a start at exactly
    // 1.
    ASSERT_FLOAT_EQ (meter.getPosition(), 1.0f);
    meter.setTargetDb (-40.0f);
    meter.advanceNeedle (1.0 / 60.0, false);
    // 10.5 squared is 110.25 and the error is -1: velocity becomes -1.8375 and position 1 - 0.0306
    // = 0.9694.
    EXPECT_NEAR (meter.getVelocity(), -110.25f / 60.0f, 1.0e-4f);
    EXPECT_NEAR (meter.getPosition(), 1.0f - 110.25f / 3600.0f, 1.0e-5f);
}

TEST (AnalogVUMeter, OvershootIsHeldAtTheEndStopAndSettles)
{
    AnalogVUMeter meter ("L");
    meter.setTargetDb (3.0f);
    bool hitStop = false;

    // Two simulated seconds. A free spring with damping 0.8 would peak about 1.5 % past its
    // target, so aiming at 1 must run into the stop.
    for (int i = 0; i < 120; ++i)
    {
        meter.advanceNeedle (1.0 / 60.0, false);
        ASSERT_LE (meter.getPosition(), 1.0f);

        // An exact comparison works because the clamp stores 1 itself, not a value near it.
        if (meter.getPosition() == 1.0f)
        {
            hitStop = true;
            // Speed kept at the stop would go on pushing the needle against it, so the stop must
            // take it away.
            EXPECT_EQ (meter.getVelocity(), 0.0f);
        }
    }

    EXPECT_TRUE (hitStop);   // zeta 0.8 overshoots a target of 1

    settle (meter, 0.0f);
    EXPECT_NEAR (meter.getPosition(), 0.68569f, 1.0e-4f);
    EXPECT_NEAR (meter.getVelocity(), 0.0f, 1.0e-4f);
}

TEST (AnalogVUMeter, NanReadingDoesNotFreezeTheNeedle)
{
    AnalogVUMeter meter ("L");
    settle (meter, 0.0f);

    // A stored NaN would spread into velocity and position, and since arithmetic on NaN yields
    // NaN, no later reading could bring the needle back. The target therefore becomes 0, the rest
    // position.
    meter.setTargetDb (nanDb);
    EXPECT_EQ (meter.getTarget(), 0.0f);

    // A sixth of a second: long enough to see the needle fall, too short for it to settle.
    for (int i = 0; i < 10; ++i)
        meter.advanceNeedle (1.0 / 60.0, false);

    EXPECT_TRUE (std::isfinite (meter.getPosition()));
    EXPECT_LT (meter.getPosition(), 0.68569f);   // falling towards rest

    settle (meter, 0.0f);
    EXPECT_NEAR (meter.getPosition(), 0.68569f, 1.0e-4f);   // and it follows the next real reading
}

TEST (AnalogVUMeter, SettersStoreClampedValues)
{
    AnalogVUMeter meter ("L");
    meter.setLoopbackGlow (true, 0.5f);
    meter.setLoopbackGlow (true, 0.505f);   // too small a change: ignored
    EXPECT_FLOAT_EQ (meter.getLoopGlow(), 0.5f);
    meter.setLoopbackGlow (true, 1.7f);
    EXPECT_FLOAT_EQ (meter.getLoopGlow(), 1.0f);
    meter.setLoopbackGlow (false, 1.0f);
    EXPECT_FALSE (meter.isLoopBadgeShown());
    // NaN reads back as 0, so it is replaced by a number and never reaches the painting as an
    // opacity.
    meter.setLoopbackGlow (true, nanDb);
    EXPECT_EQ (meter.getLoopGlow(), 0.0f);

    // Moves the needle to about 0.686 first, so that the zeros after the reset are its doing and
    // not the starting state.
    settle (meter, 0.0f);
    meter.resetNeedle();
    EXPECT_EQ (meter.getTarget(), 0.0f);
    EXPECT_EQ (meter.getPosition(), 0.0f);
    EXPECT_EQ (meter.getVelocity(), 0.0f);
}

TEST (AnalogVUMeter, SkinNamesAndCycle)
{
    // Names must survive the trip to text and back, and the three next values must form one closed
    // ring.
    struct Case { Skin skin; const char* name; Skin next; };
    const Case cases[] = { { Skin::ivory, "ivory", Skin::amberDark },
                           { Skin::amberDark, "amberDark", Skin::blackMagic },
                           { Skin::blackMagic, "blackMagic", Skin::ivory } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (AnalogVUMeter::skinToName (c.skin), c.name);
        EXPECT_EQ (AnalogVUMeter::skinFromName (c.name), c.skin);
        EXPECT_EQ (AnalogVUMeter::nextSkin (c.skin), c.next);
    }

    // Names match by exact case and unknown ones fall back to ivory. "Ivory" would pass either
    // way; "blackmagic" is the case that shows the difference.
    EXPECT_EQ (AnalogVUMeter::skinFromName ("Ivory"), Skin::ivory);
    EXPECT_EQ (AnalogVUMeter::skinFromName ("blackmagic"), Skin::ivory);
    EXPECT_EQ (AnalogVUMeter::skinFromName (""), Skin::ivory);
    // A value outside the enum also yields a valid skin instead of counting on to 8.
    EXPECT_EQ (AnalogVUMeter::nextSkin ((Skin) 7), Skin::ivory);
    EXPECT_EQ ((int) Skin::blackMagic, 2);
}

TEST (AnalogVUMeter, HotAreasFollowTheCanvasAndTheComponentSize)
{
    AnalogVUMeter meter ("L");
    // Height limits the scale: the smaller of 652 / 326 and 200 / 200 is 1. The spare width of 326
    // is split evenly, which gives the 163.
    meter.setSize (652, 200);   // canvas at scale 1, 163 px from the left
    const auto button = meter.getSkinButtonBounds();
    EXPECT_NEAR (button.getX(), 163.0f + 19.71f, 1.0e-3f);
    EXPECT_NEAR (button.getWidth(), 30.429f, 1.0e-3f);

    // 4 px tolerance round the button.
    EXPECT_TRUE (meter.hitTestSkinButton ({ button.getX() - 3.9f, button.getY() - 3.9f }));
    EXPECT_FALSE (meter.hitTestSkinButton ({ button.getX() - 4.1f, button.getCentreY() }));
    // The enlarged area excludes its right edge, as JUCE rectangles do, so exactly 4.0 to the
    // right is already a miss.
    EXPECT_FALSE (meter.hitTestSkinButton ({ button.getRight() + 4.0f, button.getCentreY() }));

    meter.setSize (326, 200);
    // The canvas now fills the component without an offset, and the lamp's centre is the needle's
    // pivot.
    const auto lamp = meter.getClipLedBounds();
    EXPECT_NEAR (lamp.getCentreX(), 163.0f, 1.0e-3f);
    EXPECT_NEAR (lamp.getCentreY(), 197.0f, 1.0e-3f);
    EXPECT_NEAR (lamp.getWidth(), 26.0f, 1.0e-3f);

    meter.setSize (0, 0);   // degenerate sizes still give a usable lamp square
    // The square keeps sides of 12 around (8, -3) instead of shrinking to nothing. The finite
    // check below would catch a division by the zero size.
    EXPECT_EQ (meter.getClipLedBounds(), juce::Rectangle<float> (2.0f, -9.0f, 12.0f, 12.0f));
    EXPECT_TRUE (std::isfinite (meter.getSkinButtonBounds().getX()));
}

//==============================================================================
TEST (AnalogVUMeterPixels, LetterboxIsTransparent)
{
    AnalogVUMeter meter ("L");
    meter.setSize (500, 200);   // 87 px bands left and right
    const auto image = snapshot (meter);

    // The face takes columns 87 to 412, so 86 and 413 are the nearest columns outside it.
    for (auto x : { 0, 40, 86, 413, 499 })
        EXPECT_EQ (image.getPixelAt (x, 100).getAlpha(), 0) << "x " << x;

    EXPECT_EQ (image.getPixelAt (250, 100).getAlpha(), 255);
}

TEST (AnalogVUMeterPixels, NeedleColourOnTheNeedleRayPerSkin)
{
    const std::pair<Skin, juce::uint32> needles[] = { { Skin::ivory, 0xff171614 }, { Skin::amberDark, 0xffefe0bd },
                                                      { Skin::blackMagic, 0xffece8de } };

    // Readings and where they put the needle: -20 VU at the left stop, 0 VU about 19.68 degrees
    // right of straight up, +3 VU at the right stop.
    struct Reading { float db; float position; float degrees; };
    // Degrees follow from position as -53 + 106 x position. They are written out so that the
    // picture is checked against fixed angles and not against the meter's own conversion.
    const Reading readings[] = { { -20.0f, 0.0f, -53.0f }, { 0.0f, 0.68569f, 19.68f }, { 3.0f, 1.0f, 53.0f } };

    for (const auto& [skin, colour] : needles)
    {
        AnalogVUMeter meter ("R");
        meter.setSize (326, 200);
        meter.setSkin (skin);
        const auto needle = juce::Colour (colour);

        for (const auto& reading : readings)
        {
            const auto where = AnalogVUMeter::skinToName (skin) + " at " + juce::String (reading.db) + " dB";
            // The meter is reused from one reading to the next, so it has to settle fully before
            // its picture is compared.
            settle (meter, reading.db);
            ASSERT_NEAR (meter.getPosition(), reading.position, 1.0e-4f) << where;
            const auto image = snapshot (meter);

            // Along the ray from the pivot (163, 197): on the needle up to its length of 137, off it past there.
            const auto radians = reading.degrees * juce::MathConstants<float>::pi / 180.0f;
            // Angles run clockwise from straight up and y grows downwards, hence sine added and
            // cosine subtracted. At 0 VU, radius 80 lands on (189.9, 121.7).
            auto onRay = [&] (float r) { return juce::Point<float> (163.0f + r * std::sin (radians), 197.0f - r * std::cos (radians)); };

            for (const auto r : { 40.0f, 80.0f, 125.0f })
                EXPECT_LE (nearestInRow (image, onRay (r).x, onRay (r).y, needle), 3) << where << ", radius " << r;

            if (reading.db != 0.0f)   // past the tip at 0 VU stands the scale's "0"
            {
                // Radius 145 is 8 units past the tip. A distance above 40 means that none of the
                // five pixels resembles the needle, so one drawn too long fails here.
                EXPECT_GT (nearestInRow (image, onRay (145.0f).x, onRay (145.0f).y, needle), 40) << where;
            }
        }
    }
}

TEST (AnalogVUMeterPixels, ClipLampColoursAndNothingBelowTheClipLine)
{
    AnalogVUMeter meter ("L");
    meter.setSize (326, 200);
    // The needle stays at the right stop for both pictures, so the latch is the one thing that
    // differs between them.
    settle (meter, 3.0f);

    const auto unlit = snapshot (meter);
    EXPECT_LE (colourDistance (unlit.getPixelAt (163, 192), juce::Colour (0xffe3c58f)), 2);

    meter.setClipLatched (true);
    const auto image = snapshot (meter);
    EXPECT_LE (colourDistance (image.getPixelAt (163, 192), juce::Colour (0xffef7358)), 2);

    // Dark cap ring between the lamp and the cap's edge.
    EXPECT_LE (colourDistance (image.getPixelAt (163 - 11, 195), juce::Colour (0xff2f302d)), 12);

    // The cap and lamp stop at y = 197: under them only the rim's hairline edge bleeds into row 197,
    // and the lamp's state shows nowhere below it.
    for (int x = 145; x < 182; ++x)
    {
        // Comparing with the unlit picture catches a trace of lamp colour that the alpha limit
        // alone would let pass.
        ASSERT_LT (image.getPixelAt (x, 197).getAlpha(), 40) << x;
        ASSERT_EQ (image.getPixelAt (x, 197), unlit.getPixelAt (x, 197)) << x;
    }

    for (int y = 198; y < 200; ++y)
        for (int x = 0; x < 326; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}

TEST (AnalogVUMeterPixels, BadgesOnlyOnTheLeftMeter)
{
    // One probe inside each badge's place. They are compared with a plain picture of the same
    // skin, so no badge colours need to be known here.
    const juce::Point<int> mutePixel (300, 182), dimPixel (302, 175), loopPixel (291, 22);

    for (auto skin : { Skin::ivory, Skin::amberDark, Skin::blackMagic })
    {
        AnalogVUMeter left ("L"), right ("R");

        for (auto* m : { &left, &right })
        {
            m->setSize (326, 200);
            m->setSkin (skin);
        }

        const auto leftPlain = snapshot (left);
        const auto rightPlain = snapshot (right);

        left.setMuteDim (true, false);
        // The right meter gets all its flags at once, because none of them may show on it.
        right.setMuteDim (true, true);
        right.setLoopbackGlow (true, 1.0f);

        const auto leftMute = snapshot (left);
        EXPECT_NE (leftMute.getPixelAt (mutePixel.x, mutePixel.y), leftPlain.getPixelAt (mutePixel.x, mutePixel.y));
        EXPECT_EQ (leftMute.getPixelAt (loopPixel.x, loopPixel.y), leftPlain.getPixelAt (loopPixel.x, loopPixel.y));

        left.setMuteDim (true, true);   // with -20 DIM the MUTE badge moves left of it
        left.setLoopbackGlow (true, 1.0f);
        const auto leftAll = snapshot (left);
        EXPECT_NE (leftAll.getPixelAt (loopPixel.x, loopPixel.y), leftPlain.getPixelAt (loopPixel.x, loopPixel.y));
        EXPECT_NE (leftAll.getPixelAt (dimPixel.x, dimPixel.y), leftPlain.getPixelAt (dimPixel.x, dimPixel.y));
        // This spot lies in the place MUTE takes when -20 DIM is shown beside it.
        EXPECT_NE (leftAll.getPixelAt (260, 182), leftPlain.getPixelAt (260, 182));

        const auto rightFlags = snapshot (right);
        // All 65,200 pixels are compared, since a badge could turn up away from the probes.
        // Counting gives one failure per skin instead of one per pixel.
        int differing = 0;

        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 326; ++x)
                differing += rightFlags.getPixelAt (x, y) != rightPlain.getPixelAt (x, y) ? 1 : 0;

        EXPECT_EQ (differing, 0) << AnalogVUMeter::skinToName (skin);
    }
}

TEST (AnalogVUMeterPixels, ScaleEndsAreSymmetricAboutThePivot)
{
    // The -20 and +3 major ticks sit at -53 and +53 degrees: their ink mirrors about x = 163.
    AnalogVUMeter meter ("R");
    meter.setSize (326, 200);
    const auto image = snapshot (meter);

    // Walks columns from one side towards the middle and returns the first with ink, or -1, which
    // the assertions below reject. The resting needle is not mistaken for a tick: its tip is at y
    // = 197 - 137 x cos 53 = 114.5, below rows 92 to 109. Red ink has its own condition because
    // brightness follows the strongest channel, so bright red does not count as dark.
    auto inkColumn = [&] (int fromX, int toX, int step)
    {
        for (int x = fromX; x != toX; x += step)
            for (int y = 92; y < 110; ++y)
                if (image.getPixelAt (x, y).getBrightness() < 0.45f || (image.getPixelAt (x, y).getRed() > 150
                                                                        && image.getPixelAt (x, y).getGreen() < 90))
                    return x;

        return -1;
    };

    const auto leftmost = inkColumn (10, 163, 1);
    const auto rightmost = inkColumn (315, 163, -1);
    ASSERT_GT (leftmost, 0);
    ASSERT_GT (rightmost, 0);
    // Column n mirrors to column 325 - n, so even perfect symmetry makes the two distances differ
    // by 1; the tolerance leaves one more for edge smoothing.
    EXPECT_NEAR (163 - leftmost, rightmost - 163, 2);
}

//==============================================================================
TEST (AnalogVUMeterMouse, RightPressIsIgnored)
{
    AnalogVUMeter meter ("L");
    meter.setSize (326, 200);
    // Latched beforehand, so that a wrongly accepted press on the lamp would show as a cleared
    // latch.
    meter.setClipLatched (true);
    int skinChanges = 0, clears = 0;
    meter.onSkinChanged = [&] (Skin) { ++skinChanges; };
    meter.onClipCleared = [&] { ++clears; };

    lumbrix::test::pressAt (meter, meter.getSkinButtonBounds().getCentre(), lumbrix::test::rightButton());
    lumbrix::test::pressAt (meter, meter.getClipLedBounds().getCentre(), lumbrix::test::rightButton());

    EXPECT_EQ (meter.getSkin(), Skin::ivory);
    EXPECT_TRUE (meter.isClipLatched());
    EXPECT_EQ (skinChanges, 0);
    EXPECT_EQ (clears, 0);
}

TEST (AnalogVUMeterMouse, SkinButtonCyclesOncePerClickSequence)
{
    AnalogVUMeter meter ("L");
    meter.setSize (326, 200);
    std::vector<Skin> reported;
    int doubleClicks = 0, clears = 0;
    meter.onSkinChanged = [&] (Skin s) { reported.push_back (s); };
    meter.onDoubleClick = [&] { ++doubleClicks; };
    meter.onClipCleared = [&] { ++clears; };

    const auto button = meter.getSkinButtonBounds();
    lumbrix::test::pressAt (meter, button.getCentre(), lumbrix::test::leftButton());
    EXPECT_EQ (meter.getSkin(), Skin::amberDark);

    // Within the 4 px margin, as the window delivers it.
    lumbrix::test::pressAt (meter, { button.getX() - 3.5f, button.getBottom() + 3.5f }, lumbrix::test::leftButton());
    EXPECT_EQ (meter.getSkin(), Skin::blackMagic);

    // The second press of a double click must neither change the skin again nor reach
    // onDoubleClick.
    lumbrix::test::doubleClickAt (meter, button.getCentre());   // only the first press counts
    EXPECT_EQ (meter.getSkin(), Skin::ivory);

    // Pins one callback per change, carrying the new skin. Three accepted clicks lead back to
    // ivory.
    EXPECT_EQ (reported, (std::vector<Skin> { Skin::amberDark, Skin::blackMagic, Skin::ivory }));
    EXPECT_EQ (doubleClicks, 0);
    EXPECT_EQ (clears, 0);
}

TEST (AnalogVUMeterMouse, LampClickClearsAndDoubleClickElsewhereFires)
{
    AnalogVUMeter meter ("R");
    meter.setSize (326, 200);
    int clears = 0, doubleClicks = 0, skinChanges = 0;
    meter.onClipCleared = [&] { ++clears; };
    meter.onDoubleClick = [&] { ++doubleClicks; };
    meter.onSkinChanged = [&] (Skin) { ++skinChanges; };

    meter.setClipLatched (true);
    lumbrix::test::pressAt (meter, { 163.0f, 186.0f }, lumbrix::test::leftButton());
    EXPECT_FALSE (meter.isClipLatched());
    EXPECT_EQ (clears, 1);

    // An unlit lamp still reports the clear (the deck clears its sources too).
    lumbrix::test::pressAt (meter, { 163.0f - 17.5f, 190.0f }, lumbrix::test::leftButton());
    // That point is 17.5 from the centre while getClipLedBounds reaches 13 to each side, so the
    // clickable area is wider than those bounds.
    EXPECT_EQ (clears, 2);

    lumbrix::test::pressAt (meter, { 100.0f, 60.0f }, lumbrix::test::leftButton());
    EXPECT_EQ (clears, 2);

    lumbrix::test::doubleClickAt (meter, { 100.0f, 60.0f });
    EXPECT_EQ (doubleClicks, 1);

    lumbrix::test::doubleClickAt (meter, { 163.0f, 190.0f });
    EXPECT_EQ (doubleClicks, 1);
    // The exact number is left open: whether the second press of the double click also clears does
    // not matter, only that onDoubleClick stays silent on the lamp.
    EXPECT_GT (clears, 2);
    EXPECT_EQ (skinChanges, 0);
}

TEST (AnalogVUMeterMouse, TooltipsFollowThePointer)
{
    if (! lumbrix::test::hasDisplay())
        LUMBRIX_SKIP_WITHOUT_SERVICE ("needs an X display for the pointer");

    AnalogVUMeter meter ("L");
    meter.setSize (326, 200);   // not on screen: its screen origin is (0, 0)

    juce::Desktop::setMousePosition (meter.getSkinButtonBounds().getCentre().roundToInt());
    // The pointer's move arrives through the display server some time later, so the tooltip is
    // polled for up to two seconds while messages are pumped.
    ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return meter.getTooltip().isNotEmpty(); }, 2000));
    EXPECT_EQ (meter.getTooltip(), "VU Theme\nClick to change meter skin");

    juce::Desktop::setMousePosition ({ 163, 190 });
    // Waits for the new text, because the theme tooltip may still be there and a test for
    // non-empty would pass at once.
    ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return meter.getTooltip().startsWith ("CLIP"); }, 2000));
    EXPECT_EQ (meter.getTooltip(), "CLIP\nOriginal source reached 0 dBFS\nClick to clear");

    juce::Desktop::setMousePosition ({ 100, 60 });
    ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return meter.getTooltip().isEmpty(); }, 2000));
}

TEST (AnalogVUMeterPixels, CachedFaceFollowsSkinSizeAndScale)
{
    // One meter repainted through changes must look like a fresh meter in the final state.
    auto samePixels = [] (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    };

    AnalogVUMeter reused ("L");
    reused.setSize (326, 200);
    // This paint matters beyond its picture: it gives the meter an ivory face at the old size,
    // which the changes below must not let through.
    const auto ivory = snapshot (reused);
    reused.setSkin (Skin::blackMagic);
    reused.setSize (400, 250);

    AnalogVUMeter fresh ("L");
    fresh.setSkin (Skin::blackMagic);
    fresh.setSize (400, 250);

    EXPECT_TRUE (samePixels (snapshot (reused), snapshot (fresh)));
    // Shows that the skins do look different; otherwise the equality above would prove nothing
    // about the skin change.
    EXPECT_FALSE (samePixels (snapshot (reused).rescaled (326, 200), ivory));

    // A second scale (the Mini Desk) and back again.
    const auto twice = [] (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 2.0f); };
    EXPECT_TRUE (samePixels (twice (reused), twice (fresh)));
    EXPECT_EQ (twice (reused).getWidth(), 800);
    // Going back to scale 1 must not reuse the face made for scale 2.
    EXPECT_TRUE (samePixels (snapshot (reused), snapshot (fresh)));

    reused.setSkin (Skin::ivory);
    reused.setSize (326, 200);
    EXPECT_TRUE (samePixels (snapshot (reused), ivory));
}

TEST (AnalogVUMeterPixels, NeedleStepsRepaintWhereThePictureChanged)
{
    // At the design size and at twice it: every pixel a step changes lies in what the step asked to
    // repaint, the needle's old and new places make a small part of the face, and a needle at rest
    // asks for nothing.
    for (const auto size : { juce::Point<int> (326, 200), juce::Point<int> (652, 400) })
    {
        SCOPED_TRACE (size.toString());
        AnalogVUMeter meter ("L");
        meter.setSize (size.x, size.y);
        // JUCE ignores repaint requests on an invisible component, so the recorder would receive
        // nothing.
        meter.setVisible (true);
        // The meter takes ownership in setCachedComponentImage, so the recorder is not deleted
        // here and the pointer is good for as long as the meter lives.
        auto* recorder = new lumbrix::test::RepaintRecorder (meter);
        meter.setCachedComponentImage (recorder);
        const auto whole = size.x * size.y;

        // The first step after steps taken without repaints knows nothing of the screen: all of it.
        meter.setTargetDb (-10.0f);
        meter.advanceNeedle (1.0 / 60.0, false);
        // Drops what was recorded so far, so that the area below belongs to the next step alone.
        recorder->clear();
        meter.advanceNeedle (1.0 / 60.0, true);
        EXPECT_EQ (recorder->getArea(), whole);

        // Up from rest, across the scale to the right stop, and back down.
        int steps = 0, largest = 0;

        for (const auto db : { -3.0f, 3.0f, -20.0f })
        {
            meter.setTargetDb (db);

            for (int i = 0; i < 40; ++i, ++steps)
            {
                // The order matters: picture, clear, step, picture. Anything recorded outside the
                // step would hide pixels it forgot to repaint.
                const auto before = snapshot (meter);
                recorder->clear();
                meter.advanceNeedle (1.0 / 60.0, true);
                ASSERT_EQ (recorder->countStalePixels (before, snapshot (meter)), 0)
                    << db << " dB, step " << i << ", position " << meter.getPosition();
                largest = juce::jmax (largest, recorder->getArea());
            }
        }

        // At the design size the limit is 65,200 / 4 = 16,300 pixels. Without it, repainting the
        // whole face each time would pass the check above.
        EXPECT_LT (largest, whole / 4);

        settle (meter, -20.0f);
        // settle moved the needle without repaints, so this step may ask for the whole face. It is
        // taken before the clear to leave a true step at rest for the check.
        meter.advanceNeedle (1.0 / 60.0, true);
        recorder->clear();
        meter.advanceNeedle (1.0 / 60.0, true);
        EXPECT_TRUE (recorder->areas.isEmpty());
    }
}
