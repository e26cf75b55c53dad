/*
 * Drives a VUCalibrationKnob with synthetic mouse and wheel events and checks the preset it ends
 * on, the values it reports and the pixels it paints. The presets run from index 0 to 5 and stand
 * for -18, -14, -12, -9, -6 and -4 dBFS. The fixture records the onChange calls in a vector, so a
 * test can tell a changed preset from a reported one. The drag and wheel tests select a start
 * preset silently and clear that record first, so that it holds only what the gesture caused.
 */
#include "meters/VUCalibrationKnob.h"

#include "common/MeterMouseEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    struct KnobFixture : public ::testing::Test
    {
        KnobFixture()
        {
            knob.setSize (104, 100);
            knob.onChange = [this] (float v) { changes.push_back (v); };
        }

        void drag (int startIndex, int upPixels)
        {
            // Passing false keeps this set-up step from reporting, and the clear drops what
            // earlier cases left behind.
            knob.setPresetIndex (startIndex, false);
            changes.clear();

            // Press on the body, away from every label, then move.
            const juce::Point<float> start (52.0f, 60.0f);
            knob.mouseDown (lumbrix::test::makeMouseEvent (knob, start, lumbrix::test::leftButton()));
            // Screen y grows downwards, so an upward movement is a negative offset. The press
            // point goes along with the event because the drag is measured from there.
            knob.mouseDrag (lumbrix::test::makeMouseEvent (knob, start.translated (0.0f, (float) -upPixels),
                                                           lumbrix::test::leftButton(), 1, start, true));
        }

        void wheel (float deltaX, float deltaY)
        {
            juce::MouseWheelDetails details {};
            details.deltaX = deltaX;
            details.deltaY = deltaY;
            knob.mouseWheelMove (lumbrix::test::makeMouseEvent (knob, { 52.0f, 60.0f }, juce::ModifierKeys()),
                                 details);
        }

        VUCalibrationKnob knob;
        std::vector<float> changes;
    };
}

TEST (VUCalibrationKnob, NearestPresetWithTheTieRule)
{
    struct Case { float dbfs; int index; };
    // A value midway between two presets goes to the lower one: -16 is 2 dB from both -18 and -14
    // and gives 0, -10.5 is 1.5 dB from both -12 and -9 and gives 2. The values -12.99 and -13.01
    // lie on either side of such a midpoint, while -100 and 12 land on the end presets.
    const Case cases[] = { { -18.0f, 0 }, { -16.0f, 0 }, { -13.0f, 1 }, { -10.5f, 2 }, { -9.0f, 3 },
                           { -7.5f, 3 }, { -5.0f, 4 }, { -4.0f, 5 }, { -100.0f, 0 }, { 12.0f, 5 },
                           { -11.0f, 2 }, { -12.99f, 2 }, { -13.01f, 1 } };

    for (const auto& c : cases)
        EXPECT_EQ (VUCalibrationKnob::nearestVuReferencePreset (c.dbfs), c.index) << c.dbfs;

    // The factor is pi / 180, so the angles are in radians. The ends are 236 degrees apart, and
    // five equal gaps make 236 / 5 = 47.2 degrees, the distance expected between the first two
    // presets.
    EXPECT_NEAR (VUCalibrationKnob::presetIndexToAngle (0), -118.0f * 0.017453292f, 1.0e-5f);
    EXPECT_NEAR (VUCalibrationKnob::presetIndexToAngle (5), 118.0f * 0.017453292f, 1.0e-5f);
    EXPECT_NEAR (VUCalibrationKnob::presetIndexToAngle (1) - VUCalibrationKnob::presetIndexToAngle (0),
                 47.2f * 0.017453292f, 1.0e-5f);
}

TEST_F (KnobFixture, SetReferenceAndPresetIndex)
{
    knob.setReferenceDb (-9.0f, false);
    EXPECT_EQ (knob.getPresetIndex(), 3);
    EXPECT_TRUE (changes.empty());

    // The stored reference is the preset's own value, not the one passed in: -100 becomes -18, and
    // -18 is also what gets reported.
    knob.setReferenceDb (-100.0f, true);
    EXPECT_FLOAT_EQ (knob.getReferenceDb(), -18.0f);
    EXPECT_EQ (changes, (std::vector<float> { -18.0f }));

    // -17 is nearest to -18, which is already selected. setReferenceDb reports even so, unlike
    // setPresetIndex further down.
    knob.setReferenceDb (-17.0f, true);   // unchanged preset, reported again
    EXPECT_EQ (changes, (std::vector<float> { -18.0f, -18.0f }));

    // An index past the end is clamped to the last preset, so 9 selects 5 and reports -4.
    knob.setPresetIndex (9, true);
    EXPECT_EQ (knob.getPresetIndex(), 5);
    knob.setPresetIndex (5, true);   // no change, no report
    EXPECT_EQ (changes, (std::vector<float> { -18.0f, -18.0f, -4.0f }));
}

TEST_F (KnobFixture, DragStepsRoundToTheNearestPreset)
{
    struct Case { int start; int up; int index; };
    // The cases fit one preset per 14 px of travel: 20 px is 1.43 steps and gives 1, 21 px is 1.5
    // and gives 2, 100 px is about 7 and stops at 5. Downwards, 7 px from preset 3 is -0.5, which
    // rounds to -1 and gives 2.
    const Case cases[] = {
        { 0, 6, 0 }, { 0, 7, 1 },      // half a step rounds away from zero
        { 0, 14, 1 }, { 0, 20, 1 },
        { 0, 21, 2 },                  // 1.5 steps: integer division would stay at 1
        { 0, 100, 5 }, { 0, -30, 0 },
        { 3, -7, 2 }, { 3, -6, 3 }, { 3, -14, 2 }, { 3, 0, 3 },
    };

    for (const auto& c : cases)
    {
        drag (c.start, c.up);
        EXPECT_EQ (knob.getPresetIndex(), c.index) << "from " << c.start << " up " << c.up;
        // A drag event reports once however many presets it crosses, and not at all when rounding
        // or clamping leaves the start preset in place.
        EXPECT_EQ (changes.size(), c.index != c.start ? 1u : 0u);
    }

    // Back to the start point within the same press selects the start preset again.
    drag (1, 30);
    ASSERT_EQ (knob.getPresetIndex(), 3);
    const juce::Point<float> start (52.0f, 60.0f);
    // The offset counts from the press and not from the previous event: 30 px took preset 1 to 3,
    // and an offset of zero now gives 1 again.
    knob.mouseDrag (lumbrix::test::makeMouseEvent (knob, start, lumbrix::test::leftButton(), 1, start, true));
    EXPECT_EQ (knob.getPresetIndex(), 1);
    EXPECT_EQ (changes, (std::vector<float> { -9.0f, -14.0f }));
}

TEST_F (KnobFixture, WheelSteps)
{
    struct Case { int start; float dx, dy; int index; };
    const Case cases[] = {
        { 0, 0.5f, 0.0f, 1 },          // horizontal wheel when there is no vertical movement
        { 0, 0.0f, 0.00005f, 0 },      // too small to count
        { 2, 0.5f, -0.2f, 1 },         // vertical wins when present
        { 2, -0.3f, 0.00005f, 1 },
        { 2, 0.0f, 3.0f, 3 },          // one preset per event, however large
        { 5, 0.0f, 1.0f, 5 },
        { 0, 0.0f, -1.0f, 0 },
    };

    for (const auto& c : cases)
    {
        knob.setPresetIndex (c.start, false);
        // The record is emptied for each case, so the count below belongs to a single wheel event.
        changes.clear();
        wheel (c.dx, c.dy);
        EXPECT_EQ (knob.getPresetIndex(), c.index) << "from " << c.start << " dx " << c.dx << " dy " << c.dy;
        EXPECT_EQ (changes.size(), c.index != c.start ? 1u : 0u);
    }
}

TEST_F (KnobFixture, ClicksOnLabelsAndDoubleClick)
{
    knob.setVisible (true);

    // A press on a label, within its 4 px side margin, selects it.
    const auto label = knob.getPresetLabelBounds (4);
    // The point is 3.5 px beyond the label's right edge, so it hits only because of the margin.
    lumbrix::test::pressAt (knob, { label.getRight() + 3.5f, label.getCentreY() }, lumbrix::test::leftButton());
    EXPECT_EQ (knob.getPresetIndex(), 4);
    EXPECT_EQ (changes, (std::vector<float> { -6.0f }));

    // A press with the right button on a label leaves the selection alone.
    lumbrix::test::pressAt (knob, knob.getPresetLabelBounds (1).getCentre(), lumbrix::test::rightButton());
    EXPECT_EQ (knob.getPresetIndex(), 4);

    // The press also starts a drag from the newly chosen preset.
    lumbrix::test::pressAt (knob, knob.getPresetLabelBounds (1).getCentre(), lumbrix::test::leftButton());
    EXPECT_EQ (knob.getPresetIndex(), 1);
    const auto from = knob.getPresetLabelBounds (1).getCentre();
    // 14 px up is one step from preset 1, which the press has just chosen. Had the drag started
    // from the earlier preset 4, it would end on 5.
    knob.mouseDrag (lumbrix::test::makeMouseEvent (knob, from.translated (0.0f, -14.0f), lumbrix::test::leftButton(),
                                                   1, from, true));
    EXPECT_EQ (knob.getPresetIndex(), 2);

    changes.clear();
    knob.mouseDoubleClick (lumbrix::test::makeMouseEvent (knob, { 52.0f, 60.0f }, juce::ModifierKeys(), 2));
    EXPECT_EQ (knob.getPresetIndex(), 0);
    // Preset 0 is already selected by now, so the second double-click adds no further report.
    knob.mouseDoubleClick (lumbrix::test::makeMouseEvent (knob, { 52.0f, 60.0f }, juce::ModifierKeys(), 2));
    EXPECT_EQ (changes, (std::vector<float> { -18.0f }));
}

TEST_F (KnobFixture, CompactModeTooltipAndLabels)
{
    struct Case { int w, h; bool compact; };
    // Either dimension alone makes the knob compact: 88 x 82 is the smallest normal size here, 87
    // fails on width and 81 on height.
    const Case cases[] = { { 104, 100, false }, { 88, 82, false }, { 80, 80, true }, { 87, 100, true },
                           { 104, 81, true } };

    for (const auto& c : cases)
    {
        knob.setSize (c.w, c.h);
        EXPECT_EQ (knob.isCompact(), c.compact) << c.w << " x " << c.h;
    }

    knob.setSize (104, 100);
    knob.setPresetIndex (3, false);
    EXPECT_EQ (knob.getTooltip(), "VU CAL\n0 VU = -9 dBFS\nDrag / Wheel / Click value\nDouble-click: -18 dBFS");

    // Normal labels sit on radius min (0.325 h, 0.435 w) round (w/2, 0.6 h).
    const auto top = knob.getPresetLabelBounds (0);
    // Angle 0 points straight up, hence sine for x and minus cosine for y. At 104 x 100 the radius
    // is the smaller of 32.5 and 45.24, and the centre is (52, 60), which puts this label near
    // (23.3, 75.3).
    EXPECT_NEAR (top.getCentreX(), 52.0f + 32.5f * std::sin (-118.0f * 0.017453292f), 1.0e-3f);
    EXPECT_NEAR (top.getCentreY(), 60.0f - 32.5f * std::cos (-118.0f * 0.017453292f), 1.0e-3f);
    EXPECT_NEAR (top.getWidth(), 22.88f, 1.0e-3f);
    EXPECT_NEAR (top.getHeight(), 10.0f, 1.0e-3f);

    knob.setSize (80, 80);
    const auto compact = knob.getPresetLabelBounds (5);
    // The compact layout has a centre and radius of its own: at 80 x 80 they are 42.4 and 36.8.
    // The cosine of 118 degrees is about -0.47, so the label lies below the centre, near y = 59.7.
    EXPECT_NEAR (compact.getCentreY(), 42.4f - 36.8f * std::cos (118.0f * 0.017453292f), 1.0e-3f);
    EXPECT_NEAR (compact.getWidth(), 16.0f, 1.0e-3f);
    EXPECT_NEAR (compact.getHeight(), 10.4f, 1.0e-3f);
}

TEST_F (KnobFixture, PaintShowsTheSelectedPointerAndTitlesOnlyWhenRoomy)
{
    auto image = [&] { return knob.createComponentSnapshot (knob.getLocalBounds(), true, 1.0f); };

    // The title band carries ink at full size and none in a compact knob whose labels sit lower.
    auto inkIn = [] (const juce::Image& img, juce::Rectangle<int> r)
    {
        // Counts pixels with alpha above 64, so faint antialiased edges do not pass for ink.
        int n = 0;

        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                n += img.getPixelAt (x, y).getAlpha() > 64 ? 1 : 0;

        return n;
    };

    EXPECT_GT (inkIn (image(), { 30, 0, 44, 11 }), 20);
    knob.setSize (87, 130);   // compact by width; its top labels start well below the title band
    EXPECT_EQ (inkIn (image(), { 20, 0, 47, 11 }), 0);

    // The selected preset is drawn in the selected colour, the others are not.
    knob.setSize (104, 100);
    knob.setPresetIndex (2, false);
    const auto a = image();
    knob.setPresetIndex (3, false);
    const auto b = image();
    // Both snapshots have the same size, so this one rectangle covers the same label in each of
    // them.
    const auto label2 = knob.getPresetLabelBounds (2).toNearestInt();
    EXPECT_GT (inkIn (a, label2), 0);

    int differing = 0;

    for (int y = label2.getY(); y < label2.getBottom(); ++y)
        for (int x = label2.getX(); x < label2.getRight(); ++x)
            differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

    // Only the selection differs between the two images, so differing pixels inside this label's
    // box come from its change from selected to unselected.
    EXPECT_GT (differing, 5);
}

TEST_F (KnobFixture, RepaintedFaceMatchesAFreshKnob)
{
    // The knob is painted once before its preset and colour scheme change. Anything it kept from
    // that first painting and failed to renew would then differ from the fresh knob, which is
    // painted only in the final state.
    auto pixels = [] (VUCalibrationKnob& k) { return k.createComponentSnapshot (k.getLocalBounds(), true, 1.0f); };
    (void) pixels (knob);

    knob.setPresetIndex (4, false);
    knob.setColourScheme (6);

    VUCalibrationKnob fresh;
    fresh.setSize (104, 100);
    fresh.setPresetIndex (4, false);
    fresh.setColourScheme (6);

    const auto a = pixels (knob), b = pixels (fresh);
    int differing = 0;

    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 104; ++x)
            differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

    // No tolerance is needed, as both knobs have the same size, preset and scheme.
    EXPECT_EQ (differing, 0);
}
