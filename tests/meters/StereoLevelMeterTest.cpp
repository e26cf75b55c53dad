/*
 * Tests a stereo level meter at three depths: its numbers, its rendered pixels and its reaction to
 * mouse input. Readings enter through setLevels, which stores a clamped target for each channel,
 * and advanceLevels then moves the displayed levels towards those targets by a given time in
 * seconds. The lit segments follow from the displayed level plus a full-scale flag, so a test has
 * to set levels and then step the meter often enough before it checks them. The pixel tests
 * compare snapshots taken without a window, and the mouse tests press at component coordinates and
 * check LEDs, callbacks and the volume.
 */
#include "meters/StereoLevelMeter.h"

#include "common/MeterMouseEvents.h"
#include "common/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    constexpr float nanLevel = std::numeric_limits<float>::quiet_NaN();

    // Renders at scale 1 and clips to the component, so a pixel position in the image equals a
    // position in the component. The pixel tests rely on this when they use bounds as image
    // coordinates.
    juce::Image snapshot (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    // Returns the largest difference of the four channels, alpha included. For 0xff78a83d against
    // 0xff3b3020 the differences are 61, 120, 29 and 0, so the result is 120. The pixel tests
    // accept up to 2, which leaves room for rounding in the renderer but not for a lit segment
    // taken for a dark one.
    int colourDistance (juce::Colour a, juce::Colour b)
    {
        return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                           std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
    }

    // Centre of segment j of a bar at the design size (x0 = 14.994, pitch 12.174, width 6.70).
    juce::Point<int> segmentCentre (int channel, int j)
    {
        // The first segment starts 1.9 pitches right of x0. Segment 0 gives x = 41.48 and segment
        // 17 gives 248.44, cut to 41 and 248; a cut of less than one pixel stays well inside the
        // 6.70 px width. The result holds only for a 326 x 200 meter, where the scale is 1 and
        // there are no bands.
        const auto x = 14.994f + 1.9f * 12.17442f + (float) j * 12.17442f + 3.35f;
        const auto y = channel == 0 ? 19.29f + 10.22f : 46.61f + 10.22f;
        return { (int) x, (int) y };
    }
}

TEST (StereoLevelMeter, SegmentThresholds)
{
    // Most levels sit on or just beside a threshold, because a segment lights when the level
    // reaches its threshold exactly: -4.01 lights 12 and -4.0 lights 13. Levels above 0 dB stay at
    // 18, and NaN lights nothing.
    struct Case { float level; int lit; };
    const Case cases[] = { { -41.0f, 0 }, { -40.0f, 1 }, { -39.9f, 1 }, { -20.0f, 5 }, { -10.0f, 9 },
                           { -4.01f, 12 }, { -4.0f, 13 }, { -0.51f, 16 }, { -0.5f, 17 }, { 0.0f, 18 },
                           { 6.0f, 18 }, { nanLevel, 0 } };

    for (const auto& c : cases)
        EXPECT_EQ (StereoLevelMeter::countLitSegments (c.level), c.lit) << "level " << c.level;
}

TEST (StereoLevelMeter, LevelSmoothingSteps)
{
    // One step covers the fraction 1 - exp (-dt / tau) of the remaining distance, with tau 0.035 s
    // when rising and 0.45 s when falling. A rise over 1/60 s covers about 0.379 of 60 dB, a fall
    // about 0.036. A zero, negative or NaN time step must leave the level where it is.
    struct Case { float start, target; double dt; float expected; };
    const Case cases[] = {
        { -60.0f, 0.0f, 1.0 / 60.0, -60.0f + 60.0f * (float) (1.0 - std::exp (-(1.0 / 60.0) / 0.035)) },   // about -37.3
        { 0.0f, -60.0f, 1.0 / 60.0, -60.0f * (float) (1.0 - std::exp (-(1.0 / 60.0) / 0.45)) },           // about -2.2
        { -60.0f, 0.0f, 0.0, -60.0f },
        { -60.0f, 0.0f, -0.1, -60.0f },
        { -60.0f, 0.0f, std::numeric_limits<double>::quiet_NaN(), -60.0f },
        { -20.0f, -20.0f, 1.0 / 60.0, -20.0f },
    };

    for (const auto& c : cases)
    {
        StereoLevelMeter meter;
        meter.setLevels (c.start, c.start);

        // The start level is reached by stepping, 10 s in all, which is over 20 times even the
        // slower time constant. The check after the loop aborts the test if the level has not
        // arrived, since the single step measured next would then start from the wrong place.
        for (int i = 0; i < 200; ++i)
            meter.advanceLevels (0.05, false);

        ASSERT_NEAR (meter.getLevel (0), c.start, 1.0e-3f);

        meter.setLevels (c.target, c.target);
        meter.advanceLevels (c.dt, false);
        EXPECT_NEAR (meter.getLevel (0), c.expected, 1.0e-3f) << c.start << " -> " << c.target << " dt " << c.dt;
        EXPECT_NEAR (meter.getLevel (1), c.expected, 1.0e-3f);
    }

    // Compares the formula used in the table with a plain number, so a slip in the expression
    // itself would show.
    EXPECT_NEAR (-60.0f + 60.0f * (float) (1.0 - std::exp (-(1.0 / 60.0) / 0.035)), -37.27f, 0.01f);

    // A steady level settles on its value exactly, so a -6 dBFS tone lights the -6 segment.
    StereoLevelMeter meter;
    // An exponential approach gets close to its target but may stop a rounding step short. On a
    // threshold that is visible: -0.5 lights 17 segments, while a level resting just below it
    // would light 16. Hence the exact comparisons after 2 s of steps.
    meter.setLevels (-6.0f, -0.5f);

    for (int i = 0; i < 120; ++i)
        meter.advanceLevels (1.0 / 60.0, false);

    EXPECT_EQ (meter.getLevel (0), -6.0f);
    EXPECT_EQ (StereoLevelMeter::countLitSegments (meter.getLevel (0)), 11);
    EXPECT_EQ (StereoLevelMeter::countLitSegments (meter.getLevel (1)), 17);
}

TEST (StereoLevelMeter, TopSegmentLightsAtTheFormatsFullScale)
{
    // Integer full scale reads a code below 0 dBFS; the metering source flags it. The flag lights the
    // 0 dBFS segment once the level has reached its target, and changes no other segment nor the level.
    constexpr float fullScale16 = -0.000265f, fullScale8 = -0.0681f, fullScale2 = -6.0206f;
    constexpr int top = StereoLevelMeter::numSegments - 1;

    // The three full-scale constants are 20 log10 of the largest positive code over the full
    // range: 32767/32768 for 16 bits, 127/128 for 8 bits and 1/2 for 2 bits. The last one is far
    // enough down to show the flag working apart from the level.
    struct Case { float target; bool atFullScale; int ticks; bool topLit; int litBelowTop; };
    const Case cases[] = {
        { fullScale16, true, 60, true, 17 },
        { fullScale16, false, 60, false, 17 },
        { fullScale8, true, 60, true, 17 },
        { 0.0f, false, 60, true, 17 },         // float full scale
        { -0.3f, false, 60, false, 17 },
        { fullScale16, true, 3, false, 6 },    // still rising towards it (-14.4 dBFS)
        { fullScale2, true, 60, true, 10 },    // nothing between -6 dBFS and the top lights
    };

    for (const auto& c : cases)
    {
        StereoLevelMeter meter;

        for (int i = 0; i < c.ticks; ++i)
        {
            // The flag is passed again on each tick because every setLevels call replaces it. The
            // right channel stays at -60 without a flag, so anything lit there would have leaked
            // from the left.
            meter.setLevels (c.target, -60.0f, c.atFullScale, false);
            meter.advanceLevels (1.0 / 60.0, false);
        }

        EXPECT_EQ (meter.isSegmentLit (0, top), c.topLit) << c.target << " flag " << c.atFullScale << " ticks " << c.ticks;

        // The segments below the top follow the level alone. At -6.0206 dB the -6 threshold is
        // just missed, so segments 0 to 9 light, 10 to 16 stay dark, and the flag lights 17 by
        // itself.
        for (int j = 0; j < top; ++j)
            EXPECT_EQ (meter.isSegmentLit (0, j), j < c.litBelowTop) << c.target << " segment " << j;

        // Sixty ticks are one second, about 28 attack time constants, so the level must equal its
        // target exactly. After three ticks it is still on its way and has no settled value to
        // compare.
        if (c.ticks >= 60)
        {
            EXPECT_EQ (meter.getLevel (0), c.target);   // the readout keeps its value

        EXPECT_FALSE (meter.isSegmentLit (1, 0));
        }
        EXPECT_FALSE (meter.isSegmentLit (1, top));
    }

    // The flag goes with each setLevels, and reset clears it.
    StereoLevelMeter meter;

    for (int i = 0; i < 60; ++i)
    {
        meter.setLevels (fullScale16, fullScale16, true, true);
        meter.advanceLevels (1.0 / 60.0, false);
    }

    ASSERT_TRUE (meter.isSegmentLit (1, top));
    // No advanceLevels call follows: both levels already stand at their targets, so dropping the
    // right flag darkens that top segment at once.
    meter.setLevels (fullScale16, fullScale16, true, false);
    EXPECT_TRUE (meter.isSegmentLit (0, top));
    EXPECT_FALSE (meter.isSegmentLit (1, top));
    meter.reset();
    meter.setLevels (-60.0f, -60.0f);
    EXPECT_FALSE (meter.isSegmentLit (0, top));
}

TEST (StereoLevelMeter, TargetsAreClampedAndNanReadsAsSilence)
{
    StereoLevelMeter meter;
    meter.setLevels (5.0f, -80.0f);
    EXPECT_EQ (meter.getTargetLevel (0), 0.0f);
    EXPECT_EQ (meter.getTargetLevel (1), -60.0f);

    // NaN has to be replaced before it becomes a target. Smoothing adds a share of the difference
    // to the current level, so a single NaN would spread into the displayed level and stay there
    // through later readings.
    meter.setLevels (nanLevel, -12.0f);
    EXPECT_EQ (meter.getTargetLevel (0), -60.0f);
    meter.advanceLevels (1.0 / 60.0, false);
    EXPECT_TRUE (std::isfinite (meter.getLevel (0)));

    meter.setClipLeds (true, true);
    // The right channel was rising towards -12 dB here. Reset must put level and target at -60
    // together, without a release, and turn off both clip LEDs.
    meter.reset();
    EXPECT_EQ (meter.getLevel (1), -60.0f);
    EXPECT_EQ (meter.getTargetLevel (1), -60.0f);
    EXPECT_FALSE (meter.isClipLedLit (0));
    EXPECT_FALSE (meter.isClipLedLit (1));
}

TEST (StereoLevelMeter, SourceInfoTexts)
{
    struct RateCase { double rate; const char* text; };
    const RateCase rates[] = { { 48000.0, "48 kHz" }, { 44100.0, "44.1 kHz" }, { 96000.0, "96 kHz" },
                               { 88200.0, "88.2 kHz" }, { 0.0, "" }, { -1.0, "" },
                               { std::numeric_limits<double>::quiet_NaN(), "" } };

    for (const auto& c : rates)
        EXPECT_EQ (StereoLevelMeter::makeSampleRateText (c.rate), c.text) << c.rate;

    EXPECT_EQ (StereoLevelMeter::makeBitDepthText (24), "24 BIT");
    EXPECT_EQ (StereoLevelMeter::makeBitDepthText (0), "");

    StereoLevelMeter meter;
    meter.setSourceInfo ("Track", "FLAC", 44100.0, 16, 2, "00:00:01", "00:03:00");
    EXPECT_TRUE (meter.hasSourceInfo());
    EXPECT_EQ (meter.getSampleRateText(), "44.1 kHz");
    EXPECT_EQ (meter.getBitDepthText(), "16 BIT");
    EXPECT_EQ (meter.getInfoLabel().getText(), "Track");
    EXPECT_EQ (meter.getInfoLabel().getTooltip(), "Track");

    meter.clearSourceInfo();
    EXPECT_FALSE (meter.hasSourceInfo());
    EXPECT_EQ (meter.getSampleRateText(), "");
    EXPECT_EQ (meter.getInfoLabel().getText(), "");
    EXPECT_EQ (meter.getInfoLabel().getTooltip(), "");

    meter.setSourceInfo ({}, "WAV", 48000.0, 24, 2, {}, {});   // no name: no source
    EXPECT_FALSE (meter.hasSourceInfo());
    // Only the name decides whether there is a source; the rate text is still taken from the same
    // call.
    EXPECT_EQ (meter.getSampleRateText(), "48 kHz");
}

TEST (StereoLevelMeter, LongNamesAreShortenedOnceAndTheLoopEnds)
{
    const juce::Font font (7.9f, juce::Font::plain);
    constexpr float limit = 126.36f;

    // The name is 25 characters repeated 40 times, 1000 in all, and contains no full stop. A dot
    // left in front of the final three would therefore mean that dots were added more than once
    // while shortening.
    const auto longName = juce::String::repeatedString ("Nocturne in E-flat major ", 40);
    const auto shortened = StereoLevelMeter::shortenToFit (longName, font, limit);
    EXPECT_TRUE (shortened.endsWith ("..."));
    EXPECT_FALSE (shortened.dropLastCharacters (3).endsWith ("."));
    EXPECT_LE (font.getStringWidthFloat (shortened), limit);
    EXPECT_TRUE (longName.startsWith (shortened.dropLastCharacters (3)));
    EXPECT_GT (shortened.length(), 10);

    // Each character one wider keeps the result longest-possible: one more would not fit.
    const auto base = shortened.dropLastCharacters (3);
    EXPECT_GT (font.getStringWidthFloat (longName.substring (0, base.length() + 1) + "..."), limit);

    EXPECT_EQ (StereoLevelMeter::shortenToFit ("Short", font, limit), "Short");
    // At least one character of the name is kept even when nothing fits, which is also what ends
    // the shortening. The result can then be wider than the limit, as "W..." is at 1 px.
    EXPECT_EQ (StereoLevelMeter::shortenToFit ("W", font, 1.0f), "W");
    EXPECT_EQ (StereoLevelMeter::shortenToFit ("WWWW", font, 1.0f), "W...");   // stops at one character
}

TEST (StereoLevelMeter, VolumeAndGlowSetters)
{
    StereoLevelMeter meter;
    EXPECT_FLOAT_EQ (meter.getVolume(), 0.8f);
    EXPECT_DOUBLE_EQ (meter.getVolumeSlider().getValue(), 0.8);

    meter.setVolume (0.80049f);   // below the 0.0005 step: ignored
    EXPECT_FLOAT_EQ (meter.getVolume(), 0.8f);
    meter.setVolume (1.7f);
    EXPECT_FLOAT_EQ (meter.getVolume(), 1.0f);
    EXPECT_DOUBLE_EQ (meter.getVolumeSlider().getValue(), 1.0);

    std::vector<float> reported;
    meter.onVolumeChanged = [&] (float v) { reported.push_back (v); };
    meter.setVolume (0.3f);   // set from the deck: no notification
    EXPECT_TRUE (reported.empty());

    // The synchronous notification runs the callback before setValue returns, so the report can be
    // checked on the next line. Exactly one entry also shows that storing the new volume does not
    // send a second report.
    meter.getVolumeSlider().setValue (0.55, juce::sendNotificationSync);   // as a drag would
    ASSERT_EQ (reported.size(), 1u);
    EXPECT_NEAR (reported[0], 0.55f, 1.0e-6f);
    EXPECT_NEAR (meter.getVolume(), 0.55f, 1.0e-6f);

    meter.setVolumeEnabled (false);
    EXPECT_FALSE (meter.getVolumeSlider().isEnabled());

    // A glow change of 0.005 is too small to be taken over, so the value stays at 0.5. Larger
    // changes are accepted and limited to 1.
    meter.setLoopbackGlow (true, 0.5f);
    meter.setLoopbackGlow (true, 0.505f);
    EXPECT_FLOAT_EQ (meter.getLoopbackGlow(), 0.5f);
    meter.setLoopbackGlow (true, 1.7f);
    EXPECT_FLOAT_EQ (meter.getLoopbackGlow(), 1.0f);
    EXPECT_TRUE (meter.isLoopbackShown());
}

TEST (StereoLevelMeter, ChildAndSlotBounds)
{
    StereoLevelMeter meter;
    meter.setSize (326, 200);

    const juce::Rectangle<int> slots[] = { { 11, 164, 49, 28 }, { 63, 164, 49, 28 }, { 115, 164, 64, 28 },
                                           { 183, 164, 64, 28 }, { 250, 164, 64, 28 } };

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (meter.getPanelButtonBounds (i), slots[i]) << i;

    // An index outside 0 to 4 falls back to the nearest slot.
    EXPECT_EQ (meter.getPanelButtonBounds (-3), slots[0]);
    EXPECT_EQ (meter.getPanelButtonBounds (9), slots[4]);
    EXPECT_EQ (meter.getStripBounds(), juce::Rectangle<int> (21, 149, 167, 9));
    EXPECT_EQ (meter.getVolumeSlider().getBounds(), juce::Rectangle<int> (276, 95, 46, 63));
    EXPECT_EQ (meter.getInfoLabel().getBounds(), juce::Rectangle<int> (4, 71, 140, 23));

    // The smaller of 652/326 = 2 and 600/200 = 3 is the scale, and the unused 200 px of height are
    // split evenly. Slot 0 therefore starts at 164 * 2 + 100 = 428. Its height is 55 and not 28 *
    // 2 = 56 because rounding to whole pixels comes after scaling, so doubling the bounds of the
    // design size can be a pixel off.
    meter.setSize (652, 600);   // scale 2, 100 px band above and below
    EXPECT_EQ (meter.getPanelButtonBounds (0), juce::Rectangle<int> (22, 428, 98, 55));
    EXPECT_EQ (meter.getVolumeSlider().getBounds(), juce::Rectangle<int> (551, 289, 92, 126));

    // At scale 0.01 the 3.26 x 2 px content is centred on an empty area, which puts its origin
    // near (-1.63, -1). Slot 4 lands at about (0.87, 0.64) with size 0.64 x 0.28, which rounds to
    // 1, 1, 1, 0.
    meter.setSize (0, 0);   // the 0.01 floor keeps everything finite
    EXPECT_EQ (meter.getPanelButtonBounds (4), juce::Rectangle<int> (1, 1, 1, 0));
}

//==============================================================================
TEST (StereoLevelMeterPixels, LetterboxSegmentsAndLeds)
{
    StereoLevelMeter meter;
    meter.setSize (326, 300);   // 50 px bands above and below

    auto image = snapshot (meter);

    // Alpha 0 means that the meter paints nothing in the bands and whatever lies behind it shows
    // through. The rows checked include 49 and 251, close to the content edges.
    for (auto y : { 0, 25, 49, 251, 299 })
        EXPECT_EQ (image.getPixelAt (163, y).getAlpha(), 0) << "y " << y;

    meter.setSize (326, 200);
    meter.setLevels (-5.8f, -60.0f);

    for (int i = 0; i < 100; ++i)
        meter.advanceLevels (1.0 / 60.0, false);

    meter.setClipLeds (true, false);
    image = snapshot (meter);

    // -5.8 dBFS lights segments 0..10 on the left; the right bar is dark.
    struct Case { int channel, segment; juce::uint32 colour; };
    // The colours come in three zones, each with its own dark shade: segments 0 and 10 lie in the
    // lowest, 11 and 14 in the middle and 17 in the top one.
    const Case cases[] = { { 0, 0, 0xff78a83d }, { 0, 10, 0xff78a83d }, { 0, 11, 0xff3b3020 },
                           { 0, 17, 0xff3a211e }, { 1, 0, 0xff263425 }, { 1, 14, 0xff3b3020 } };

    for (const auto& c : cases)
    {
        const auto p = segmentCentre (c.channel, c.segment);
        EXPECT_LE (colourDistance (image.getPixelAt (p.x, p.y), juce::Colour (c.colour)), 2)
            << "channel " << c.channel << " segment " << c.segment;
    }

    // A 16-bit peak at full scale (a code below 0 dBFS) lights the top segment; the same level
    // without the flag leaves it dark.
    for (int i = 0; i < 60; ++i)
    {
        // Both channels get the same level, so the flag alone accounts for the difference in the
        // top segment. Segment 16 on the right must still be lit, since the level is above -0.5
        // dB.
        meter.setLevels (-0.000265f, -0.000265f, true, false);
        meter.advanceLevels (1.0 / 60.0, false);
    }

    const auto full = snapshot (meter);
    const auto topL = segmentCentre (0, 17), topR = segmentCentre (1, 17), belowR = segmentCentre (1, 16);
    EXPECT_LE (colourDistance (full.getPixelAt (topL.x, topL.y), juce::Colour (0xffb64332)), 2);
    EXPECT_LE (colourDistance (full.getPixelAt (topR.x, topR.y), juce::Colour (0xff3a211e)), 2);
    EXPECT_LE (colourDistance (full.getPixelAt (belowR.x, belowR.y), juce::Colour (0xffb64332)), 2);

    // The LEDs are read from the earlier snapshot, taken right after setClipLeds. The size has not
    // changed since, so the bounds still match that image.
    const auto ledL = meter.getClipLedBounds (0).getCentre().toInt();
    const auto ledR = meter.getClipLedBounds (1).getCentre().toInt();
    EXPECT_LE (colourDistance (image.getPixelAt (ledL.x, ledL.y), juce::Colour (0xffdf4b38)), 2);
    EXPECT_LE (colourDistance (image.getPixelAt (ledR.x, ledR.y), juce::Colour (0xff3a211e)), 2);
}

TEST (StereoLevelMeterPixels, InfoRowOnlyWithASource)
{
    StereoLevelMeter meter;
    meter.setSize (326, 200);
    const auto empty = snapshot (meter);

    meter.setSourceInfo ("Track", "FLAC", 44100.0, 16, 2, "00:01:02", "00:03:00");
    const auto withSource = snapshot (meter);

    // Counts the pixels in r that differ between the two snapshots. Right and bottom edges are
    // exclusive, and r must lie inside the image.
    auto differingIn = [&] (juce::Rectangle<int> r)
    {
        int n = 0;

        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                n += empty.getPixelAt (x, y) != withSource.getPixelAt (x, y) ? 1 : 0;

        return n;
    };

    // The lower bound is loose because the exact number of changed pixels depends on how the font
    // is drawn.
    EXPECT_GT (differingIn ({ 4, 72, 318, 21 }), 50);   // the information row
    EXPECT_EQ (differingIn ({ 0, 0, 326, 70 }), 0);     // the bars do not change

    meter.clearSourceInfo();
    const auto cleared = snapshot (meter);

    // Clearing must bring back the empty picture pixel for pixel. The assertion stops at the first
    // difference instead of reporting up to 65200 of them.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 326; ++x)
            ASSERT_EQ (cleared.getPixelAt (x, y), empty.getPixelAt (x, y)) << x << ", " << y;
}

//==============================================================================
TEST (StereoLevelMeterMouse, ClipLedMarginClick)
{
    StereoLevelMeter meter;
    meter.setSize (652, 400);   // scale 2: the margin stays 5 px
    meter.setClipLeds (true, true);

    const auto ledL = meter.getClipLedBounds (0);
    const auto ledR = meter.getClipLedBounds (1);

    // Without a handler the meter turns off the LED itself.
    lumbrix::test::pressAt (meter, { ledL.getRight() + 4.5f, ledL.getCentreY() }, lumbrix::test::leftButton());
    EXPECT_FALSE (meter.isClipLedLit (0));
    EXPECT_TRUE (meter.isClipLedLit (1));

    // A margin that grew with the meter would be 10 px here and would accept this press 6 px
    // beside the LED.
    lumbrix::test::pressAt (meter, { ledR.getX() - 6.0f, ledR.getCentreY() }, lumbrix::test::leftButton());
    EXPECT_TRUE (meter.isClipLedLit (1));   // outside the margin

    lumbrix::test::pressAt (meter, { ledR.getCentreX(), ledR.getY() - 4.5f }, lumbrix::test::rightButton());
    EXPECT_TRUE (meter.isClipLedLit (1));   // right press ignored

    // With a handler set, a click only reports its channel and the LED stays lit. The handler's
    // owner has to turn it off through setClipLeds.
    std::vector<int> clicked;
    meter.onClipClicked = [&] (int channel) { clicked.push_back (channel); };
    lumbrix::test::pressAt (meter, { ledR.getCentreX(), ledR.getBottom() + 4.5f }, lumbrix::test::leftButton());
    lumbrix::test::pressAt (meter, ledL.getCentre(), lumbrix::test::leftButton());
    EXPECT_EQ (clicked, (std::vector<int> { 1, 0 }));
    EXPECT_TRUE (meter.isClipLedLit (1));   // the handler decides what to clear
}

TEST (StereoLevelMeterMouse, KnobAreaBelongsToTheVolumeSlider)
{
    StereoLevelMeter meter;
    meter.setSize (326, 200);
    std::vector<float> reported;
    meter.onVolumeChanged = [&] (float v) { reported.push_back (v); };

    // The point is close to the centre of the slider's bounds (276, 95, 46, 63), so the press must
    // reach the slider and not the meter beneath it.
    auto* hit = lumbrix::test::pressAt (meter, { 298.0f, 126.0f }, lumbrix::test::leftButton());
    EXPECT_EQ (hit, &meter.getVolumeSlider());

    // A real wheel step over the knob raises the volume and reports it.
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.25f;
    auto& slider = meter.getVolumeSlider();
    // The event position is relative to the slider, not to the meter.
    slider.mouseWheelMove (lumbrix::test::makeMouseEvent (slider, { 20.0f, 30.0f }, juce::ModifierKeys()), wheel);
    ASSERT_FALSE (reported.empty());
    EXPECT_GT (reported.back(), 0.8f);
    EXPECT_FLOAT_EQ (meter.getVolume(), reported.back());
}

TEST (StereoLevelMeterPixels, LevelStepsRepaintOnlyTheBarsThatChanged)
{
    StereoLevelMeter meter;
    meter.setSize (652, 400);
    // JUCE ignores repaint requests on an invisible component, so without this the recorder would
    // receive no areas.
    meter.setVisible (true);
    // The meter takes ownership of the recorder. The raw pointer stays valid as long as the meter
    // lives and keeps this cached image, and it must not be deleted here.
    auto* recorder = new lumbrix::test::RepaintRecorder (meter);
    meter.setCachedComponentImage (recorder);

    juce::RectangleList<int> keys;

    for (int i = 0; i < 5; ++i)
        keys.add (meter.getPanelButtonBounds (i));

    // Attack and release on both channels, the left to full scale, then a level that settles: every
    // pixel a step changes lies in what it asked to repaint, which never reaches the panel keys.
    struct Phase { float left, right; bool leftFull; int steps; };
    // The phases run on without a reset. The release lasts 1.5 s, a little over three time
    // constants, so the left channel is still near -57.9 dB when the last phase turns it upwards
    // again.
    const Phase phases[] = { { -6.0f, -30.0f, false, 30 }, { -0.000265f, -12.0f, true, 30 }, { -60.0f, -60.0f, false, 90 },
                             { -20.3f, -45.6f, false, 120 } };

    for (const auto& phase : phases)
    {
        for (int i = 0; i < phase.steps; ++i)
        {
            meter.setLevels (phase.left, phase.right, phase.leftFull, false);
            // The order matters. setLevels can change the top segment by itself through the flag,
            // so the first picture is taken after it, and the recorder is cleared just before the
            // step. What remains recorded then belongs to advanceLevels alone.
            const auto before = snapshot (meter);
            recorder->clear();
            meter.advanceLevels (1.0 / 60.0, true);
            ASSERT_EQ (recorder->countStalePixels (before, snapshot (meter)), 0)
                << phase.left << " / " << phase.right << " dB, step " << i;
            EXPECT_FALSE (recorder->areas.intersects (keys)) << "step " << i;
        }
    }

    // Settled (the last steps only crept closer within one dB): nothing to repaint.
    recorder->clear();
    // The targets are still those of the last phase, so a meter that repainted on each tick
    // regardless of change would fail here.
    meter.advanceLevels (1.0 / 60.0, true);
    EXPECT_TRUE (recorder->areas.isEmpty());
}
