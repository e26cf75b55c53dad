/*
 * Calls the layout and drawing methods of the look-and-feel classes directly, without a window,
 * and checks the sizes, colours and alphas they produce. Drawings go into images that start out
 * transparent, so alpha 0 proves that nothing was painted at a point, and a partial alpha measures
 * edge coverage or the dimming of a disabled control. Sample points are worked out here from
 * radii, insets and thicknesses, so changing a class's proportions means reworking the numbers in
 * its test. The GlobalLookAndFeels instances last beyond a single test, so a test that alters one
 * must put it back.
 */
#include "controls/ControlFont.h"
#include "controls/GlobalLookAndFeels.h"
#include "controls/LUMBRIXPalette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // The final true clears the image; the checks for alpha 0 depend on it.
    juce::Image blankImage (int w, int h)
    {
        return juce::Image (juce::Image::ARGB, w, h, true);
    }

    // An ARGB image stores premultiplied pixels, so a translucent colour can come back a step or
    // two off after rounding; the tolerance absorbs that.
    void expectColourNear (juce::Colour actual, juce::Colour expected, int tolerance, const std::string& where)
    {
        const auto near = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };
        EXPECT_TRUE (near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen())
                     && near (actual.getBlue(), expected.getBlue()) && near (actual.getAlpha(), expected.getAlpha()))
            << where << ": got " << actual.toString() << ", expected " << expected.toString();
    }

    // Angles run clockwise from twelve o'clock, as for JUCE's rotary sliders: 0 is up, half pi is
    // right, pi is down. Rounding down picks the pixel that contains the point.
    juce::Point<int> onCircle (float cx, float cy, float angle, float radius)
    {
        return { (int) std::floor (cx + radius * std::sin (angle)), (int) std::floor (cy - radius * std::cos (angle)) };
    }
}

TEST (GlobalLookAndFeels, OneLastingInstanceEachAndTwoPopupLooks)
{
    // Compares addresses: repeated calls must return the same object, as a component keeps only a
    // pointer to its look and feel.
    EXPECT_EQ (&GlobalLookAndFeels::tooltipLookAndFeel(), &GlobalLookAndFeels::tooltipLookAndFeel());
    EXPECT_EQ (&GlobalLookAndFeels::mainVolumeKnobLookAndFeel(), &GlobalLookAndFeels::mainVolumeKnobLookAndFeel());
    EXPECT_NE (&GlobalLookAndFeels::popupMenuLookAndFeel(), &GlobalLookAndFeels::miniDeskPopupMenuLookAndFeel());

    // The deck's and the Mini Desk's menu scales are independent.
    GlobalLookAndFeels::popupMenuLookAndFeel().setScale (1.3f);
    // Given a different value from the deck's menu look, so a scale shared between the two would
    // fail one of the next two checks.
    GlobalLookAndFeels::miniDeskPopupMenuLookAndFeel().setScale (0.5f);
    EXPECT_FLOAT_EQ (GlobalLookAndFeels::popupMenuLookAndFeel().getScale(), 1.3f);
    EXPECT_FLOAT_EQ (GlobalLookAndFeels::miniDeskPopupMenuLookAndFeel().getScale(), 0.5f);
    // Both objects outlive this test, so a scale left behind would change the menus of any later
    // test in the same process.
    GlobalLookAndFeels::popupMenuLookAndFeel().setScale (1.0f);
    GlobalLookAndFeels::miniDeskPopupMenuLookAndFeel().setScale (1.0f);

    auto& analysis = GlobalLookAndFeels::analysisVolumeLookAndFeel();
    EXPECT_EQ (analysis.getTrackFill(), juce::Colour (0xff667177));
    EXPECT_EQ (analysis.getThumbOutline(), juce::Colour (0xff3a2b13));
    EXPECT_EQ (GlobalLookAndFeels::mainVolumeKnobLookAndFeel().getKnobStyle(), 0);
}

TEST (LUMBRIXPalette, ColourIdsMatchTheirNumbers)
{
    // The ids by number, so a wrong JUCE id name shows up.
    struct Case { int id; juce::uint32 colour; };
    const Case cases[] = {
        { 0x1000700, 0xff1d2a30 }, { 0x1000600, 0xfff0e5bd }, { 0x1000601, 0xffb8c4b8 }, { 0x1000900, 0xff314852 },
        { 0x1000800, 0xfff0e5bd }, { 0x1001800, 0xff1d2a30 }, { 0x1001810, 0xfff0e5bd }, { 0x1001820, 0xff718086 },
        { 0x1000850, 0xfff0e5bd }, { 0x1000640, 0xff24343b }, { 0x1000641, 0xfff0e5bd }, { 0x1000642, 0xfff0e5bd },
        { 0x1000643, 0xff202e34 }, { 0x1000644, 0xfff0e5bd }, { 0x1000540, 0xff314852 }, { 0x1000541, 0xfff0e5bd },
        { 0x1000542, 0xfff0e5bd }, { 0x1002800, 0xff202e34 }, { 0x1002810, 0xff718086 }, { 0x1000b00, 0xff24343b },
        { 0x1000a00, 0xfff0e5bd }, { 0x1000e00, 0xfff0e5bd }, { 0x1000c00, 0xff718086 }, { 0x1000200, 0xff202e34 },
        { 0x1000201, 0xfff0e5bd }, { 0x1000205, 0xff718086 },
    };

    // A plain V4 look starts with JUCE's own colours, so an id that applyTo leaves out shows up as
    // a wrong colour.
    juce::LookAndFeel_V4 target;
    LUMBRIXPalette::applyTo (target);

    for (const auto& c : cases)
        EXPECT_EQ (target.findColour (c.id), juce::Colour (c.colour)) << std::hex << c.id;

    // The popup look carries only the five menu colours on itself.
    auto& menu = GlobalLookAndFeels::popupMenuLookAndFeel();
    for (const auto& c : cases)
        if (c.id == 0x1000700 || c.id == 0x1000600 || c.id == 0x1000601 || c.id == 0x1000900 || c.id == 0x1000800)
            EXPECT_EQ (menu.findColour (c.id), juce::Colour (c.colour)) << std::hex << c.id;

    // The table gives the alert window background, 0x1001800, the same colour as the menu
    // background, 0x1000700. Finding that colour here would mean that the whole palette had been
    // put on the menu look.
    EXPECT_NE (menu.findColour (juce::AlertWindow::backgroundColourId), LUMBRIXPalette::menuBackground);
}

TEST (LUMBRIXTooltipLookAndFeel, PlacesTheTipAwayFromThePointerInEachQuadrant)
{
    LUMBRIXTooltipLookAndFeel look;
    const juce::Rectangle<int> parent (100, 50, 800, 600);  // centre (500, 350)
    const juce::String text ("Seek");

    for (const auto scale : { 1.0f, 2.0f })
    {
        look.setScale (scale);
        // Only the width and height of this first result are used; the positions are checked per
        // quadrant below.
        const auto size = look.getTooltipBounds (text, { 200, 200 }, parent);

        // The text's own width plus 14 x scale of padding.
        const auto textWidth = makeControlFont (12.0f * scale, "Regular").getStringWidthFloat (text);
        // The bounds are whole pixels while the text width is fractional, hence the tolerance of
        // 1.5.
        EXPECT_NEAR ((float) size.getWidth(), textWidth + 14.0f * scale, 1.5f) << scale;

        // The tip starts 24 to the right of a pointer in the left half, but ends 12 to the left of
        // one in the right half; vertically the gap is 6 either way. Each gap is scaled and then
        // rounded: at scale 2 they are 48, 24 and 12.
        const auto x12 = juce::roundToInt (12.0f * scale), x24 = juce::roundToInt (24.0f * scale);
        const auto y6 = juce::roundToInt (6.0f * scale);
        const auto w = size.getWidth(), h = size.getHeight();

        struct Case { juce::Point<int> pointer; juce::Point<int> topLeft; };
        const Case cases[] = {
            { { 200, 200 }, { 200 + x24, 200 + y6 } },          // left, above the centre
            { { 700, 200 }, { 700 - x12 - w, 200 + y6 } },      // right, above
            { { 200, 500 }, { 200 + x24, 500 - h - y6 } },      // left, below
            { { 700, 500 }, { 700 - x12 - w, 500 - h - y6 } },  // right, below
            { { 500, 350 }, { 500 + x24, 350 + y6 } },          // the centre itself counts as left and above
        };

        for (const auto& c : cases)
        {
            const auto r = look.getTooltipBounds (text, c.pointer, parent);
            EXPECT_EQ (r, juce::Rectangle<int> (c.topLeft.x, c.topLeft.y, w, h))
                << "scale " << scale << " pointer " << c.pointer.toString();
        }

        // Near the edge the tip is pushed back inside.
        EXPECT_EQ (look.getTooltipBounds (text, { 890, 60 }, parent).getRight(), 890 - x12);
        EXPECT_EQ (look.getTooltipBounds (text, { 480, 640 }, parent).getBottom(), 640 - y6);
    }

    // A tip wider than its parent takes the parent's width and left edge.
    look.setScale (1.0f);
    // The pointer at x 150 is right of the centre, x 100, so the tip should end at 150 - 12 = 138.
    // Even cut to 120 wide it would then start at 18, outside the parent, so the left edge has to
    // be moved to 40 as well.
    const juce::Rectangle<int> narrow (40, 30, 120, 400);
    const auto wide = look.getTooltipBounds ("Loopback metering\nWindows default system output", { 150, 100 }, narrow);
    EXPECT_EQ (wide.getX(), 40);
    EXPECT_EQ (wide.getWidth(), 120);

    // The scale never falls below 0.1.
    look.setScale (0.01f);
    EXPECT_FLOAT_EQ (look.getScale(), 0.1f);
}

TEST (LUMBRIXPopupMenuLookAndFeel, ScaleFloorAndScaledItemSizes)
{
    LUMBRIXPopupMenuLookAndFeel look;

    // The floor only raises values: 0.05 and -2 become 0.1, while 0.11 is kept as given.
    struct ScaleCase { float given, stored; };
    for (const auto& c : { ScaleCase { 0.05f, 0.1f }, ScaleCase { 0.1f, 0.1f }, ScaleCase { -2.0f, 0.1f },
                           ScaleCase { 0.11f, 0.11f }, ScaleCase { 1.3f, 1.3f } })
    {
        look.setScale (c.given);
        EXPECT_FLOAT_EQ (look.getScale(), c.stored) << c.given;
    }

    // A standard height of zero or less counts as none given; a separator then measures 50 by 10
    // times the scale, so 2.0 gives 100 by 20. The scale passes through its floor first, which is
    // why 0.05 gives the same 5 by 1 as 0.1. A width of -1 marks a case whose width is not
    // checked.
    struct SizeCase { float scale; bool separator; int standard; int width, height; };
    const SizeCase cases[] = {
        { 0.1f, true, 0, 5, 1 },     // the floor: 50 x 0.1 wide, at least one pixel high
        { 0.05f, true, -3, 5, 1 },
        { 2.0f, true, 0, 100, 20 },
        { 1.5f, true, 20, 50, 3 },   // a standard height goes to JUCE's rule, scaled: 30 / 10
        { 1.5f, false, 20, -1, 30 }, // a text item is the scaled standard height
    };

    for (const auto& c : cases)
    {
        look.setScale (c.scale);
        // Starting values that no case expects, so an output the method failed to set would be
        // noticed.
        int w = -99, h = -99;
        look.getIdealPopupMenuItemSize ("Flat Black", c.separator, c.standard, w, h);

        if (c.width >= 0)
            EXPECT_EQ (w, c.width) << c.scale << " " << c.standard;

        EXPECT_EQ (h, c.height) << c.scale << " " << c.standard;
    }

    look.setScale (2.0f);
    // The menu font is 14 high at scale 1, so scale 2 gives 28.
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 28.0f);

    // Without a standard height a text item grows with the font.
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    look.setScale (1.0f);
    look.getIdealPopupMenuItemSize ("Flat Black", false, 0, w1, h1);
    look.setScale (2.0f);
    look.getIdealPopupMenuItemSize ("Flat Black", false, 0, w2, h2);
    // Item height is 1.3 times the font height, rounded: 18.2 becomes 18 here, and 36.4 becomes 36
    // at scale 2.
    EXPECT_EQ (h1, juce::roundToInt (14.0f * 1.3f));
    EXPECT_EQ (h2, juce::roundToInt (28.0f * 1.3f));
    // A lower bound and not an exact factor, so the check does not depend on precise glyph widths.
    EXPECT_GT (w2, w1 + w1 / 2);
}

TEST (MachineSeekLookAndFeel, PlayedPartLeftOfThePositionAndPointerBelowIt)
{
    auto& look = GlobalLookAndFeels::machineSeekLookAndFeel();
    // Never given a value or bounds: drawLinearSlider receives the position and area as arguments.
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    const juce::Colour played (0xffb87316), unplayed (0xff24271f), pointer (0xffffad2f);

    // Height 20: track 3.2 thick from 0.16 to 3.36, pointer 8.8 high under the track.
    auto image = blankImage (200, 20);
    {
        // The inner scope ends the Graphics object before any pixel is read, so the drawing is
        // finished by then.
        juce::Graphics g (image);
        look.drawLinearSlider (g, 0, 0, 200, 20, 80.0f, 0.0f, 200.0f, juce::Slider::LinearHorizontal, slider);
    }

    // The position is 80. These samples and the next three leave out 71 to 94, where the pointer
    // and the join between the two parts lie.
    for (const auto x : { 2, 40, 70 })
        expectColourNear (image.getPixelAt (x, 2), played, 2, "played at " + std::to_string (x));

    for (const auto x : { 95, 150, 198 })
        expectColourNear (image.getPixelAt (x, 2), unplayed, 2, "unplayed at " + std::to_string (x));

    // Position 80.0 is the border between pixels 79 and 80, so the pointer's colour in both shows
    // that it is centred there. It reaches down to 3.36 + 8.8 = 12.16, which takes in row 9 but
    // not row 16.
    expectColourNear (image.getPixelAt (79, 9), pointer, 2, "pointer under the position");
    expectColourNear (image.getPixelAt (80, 9), pointer, 2, "pointer under the position");
    EXPECT_EQ (image.getPixelAt (79, 16).getAlpha(), 0) << "the pointer stops at 8.8 below the track";
    EXPECT_EQ (image.getPixelAt (30, 9).getAlpha(), 0);

    // Height 10: track 1.6 thick, pointer 8; a position left of x draws no played part.
    auto small = blankImage (100, 10);
    {
        juce::Graphics g (small);
        // The track runs from x 10 to 90 and the position of -20 is 30 left of it, so the played
        // part would have a negative width.
        look.drawLinearSlider (g, 10, 0, 80, 10, -20.0f, 10.0f, 90.0f, juce::Slider::LinearHorizontal, slider);
    }

    // The track covers 0.08..1.68, so pixel row 1 is 68 % covered.
    expectColourNear (small.getPixelAt (11, 1), unplayed.withAlpha (0.68f), 3, "no played part");
    expectColourNear (small.getPixelAt (50, 1), unplayed.withAlpha (0.68f), 3, "track");
    EXPECT_EQ (small.getPixelAt (5, 1).getAlpha(), 0) << "nothing left of x";
    // Past either end the pointer stops with its foot (3.6 half base, its glow 4.03) on the track.
    EXPECT_EQ (small.getPixelAt (9, 6).getAlpha(), 0) << "nothing hangs left of the track";
    // The pointer's centre is held at 10 + 4.03 = 14.03. Its glow then spans 10 to 18.06, which
    // fills pixel 14 and leaves 9 and 19 empty.
    expectColourNear (small.getPixelAt (14, 6), pointer, 2, "pointer just inside the left end");
    EXPECT_EQ (small.getPixelAt (19, 6).getAlpha(), 0) << "pointer half base is 3.6";

    auto end = blankImage (100, 10);
    {
        juce::Graphics g (end);
        look.drawLinearSlider (g, 10, 0, 80, 10, 95.0f, 10.0f, 90.0f, juce::Slider::LinearHorizontal, slider);
    }

    EXPECT_EQ (end.getPixelAt (90, 6).getAlpha(), 0) << "nothing hangs right of the track";
    // The mirror image of the left end: the centre is held at 90 - 4.03 = 85.97, inside pixel 85,
    // and pixel 90 stays empty.
    expectColourNear (end.getPixelAt (85, 6), pointer, 2, "pointer just inside the right end");
}

TEST (AnalysisVolumeLookAndFeel, ThumbRadiusAndDisabledAlpha)
{
    AnalysisVolumeLookAndFeel look;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);

    // The radii fit 0.4 times the height, rounded, with a floor of 5: height 14 gives 5.6 and so
    // 6, height 10 gives 4 and is raised to 5.
    struct Case { int height, radius; };
    for (const auto& c : { Case { 0, 5 }, Case { 10, 5 }, Case { 12, 5 }, Case { 14, 6 }, Case { 15, 6 }, Case { 20, 8 },
                           Case { 40, 16 } })
    {
        slider.setSize (100, c.height);
        EXPECT_EQ (look.getSliderThumbRadius (slider), c.radius) << c.height;
    }

    // Height 20: k 1, inset 8, thumb 10 square centred at the position, track 3 high.
    const auto render = [&] (bool enabled)
    {
        // Both renders use the same slider, so size and enabled state are set afresh each time.
        slider.setSize (100, 20);
        slider.setEnabled (enabled);
        auto image = blankImage (100, 20);
        juce::Graphics g (image);
        // The ends 8 and 92 are what the inset of 8 leaves of a width of 100.
        look.drawLinearSlider (g, 0, 0, 100, 20, 60.0f, 8.0f, 92.0f, juce::Slider::LinearHorizontal, slider);
        return image;
    };

    const auto on = render (true);
    const auto off = render (false);

    expectColourNear (on.getPixelAt (60, 10), juce::Colour (0xffd9a84b), 2, "thumb");
    expectColourNear (on.getPixelAt (30, 10), juce::Colour (0xff667177), 2, "track");
    EXPECT_EQ (on.getPixelAt (4, 10).getAlpha(), 0) << "the track starts at the inset";

    // Points covered by one layer only: thumb fill, track fill, thumb fill below the track.
    for (const auto& [x, y] : { std::pair { 60, 7 }, std::pair { 30, 10 }, std::pair { 58, 13 } })
    {
        // Points under both thumb and track are left out because two dimmed layers add up: 1 -
        // 0.58 x 0.58 is about 0.66, not 0.42. The thumb spans rows 5 to 14 and the track about
        // 8.5 to 11.5, so rows 7 and 13 see the thumb alone.
        const auto a = on.getPixelAt (x, y).getAlpha();
        const auto b = off.getPixelAt (x, y).getAlpha();
        EXPECT_GT (a, 0);
        EXPECT_NEAR (b, a * 0.42f, 2.0f) << x << ", " << y;
    }

    expectColourNear (off.getPixelAt (60, 7), juce::Colour (0xffd9a84b).withAlpha (0.42f), 3, "disabled thumb");
}

TEST (MainVolumeKnobLookAndFeel, ThemedStylesMachinedFallbackAndDisabledAlpha)
{
    // Entry 0 belongs to style 1, as in caps below, so lookups use style - 1.
    constexpr juce::uint32 bodies[] = { 0xff394631, 0xff102a3a, 0xff183f41, 0xff432830, 0xff350b1a,
                                        0xff302a40, 0xff6f3e24, 0xff9f947f, 0xff191d20 };
    constexpr juce::uint32 caps[] = { 0xff738168, 0xff486d7d, 0xff4f7d7e, 0xff875f68, 0xff7d3551,
                                      0xff6d6382, 0xffc17b55, 0xffe0d6c1, 0xff41494e };

    // In radians, clockwise from the top: 225 and 495 degrees, a sweep of 270 from lower left to
    // lower right. The quarter around straight down stays free of ticks.
    const float start = 3.926991f, end = 8.63938f;
    const auto pi = juce::MathConstants<float>::pi;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);

    // Builds a new look for each image, so no knob style carries over. The slider is shared, so
    // its enabled state is set on every call. The position is fixed at 0, which puts the pointer
    // at the start angle.
    const auto render = [&] (int style, bool enabled)
    {
        MainVolumeKnobLookAndFeel look;
        look.setKnobStyle (style);
        slider.setEnabled (enabled);
        auto image = blankImage (100, 100);
        juce::Graphics g (image);
        look.drawRotarySlider (g, 0, 0, 100, 100, 0.0f, start, end, slider);
        return image;
    };

    // Themed: R = 42, cap r = 28.56. Straight down, between the last and first tick, lies bare body;
    // to the right inside the cap, away from the pointer (at the start, lower left), lies bare cap.
    const auto bodyPoint = onCircle (50, 50, pi, 0.8f * 42.0f);
    // 0.4 x 28.56 is about 11.4 to the right of the centre, which is pixel (61, 50). The body
    // point lies 33.6 from the centre, between the cap's edge at 28.56 and the body's at 42.
    const auto capPoint = onCircle (50, 50, 0.5f * pi, 0.4f * 28.56f);

    for (int style = 1; style <= 9; ++style)
    {
        const auto image = render (style, true);
        expectColourNear (image.getPixelAt (bodyPoint.x, bodyPoint.y), juce::Colour (bodies[style - 1]), 2,
                          "body of style " + std::to_string (style));
        expectColourNear (image.getPixelAt (capPoint.x, capPoint.y), juce::Colour (caps[style - 1]), 2,
                          "cap of style " + std::to_string (style));
    }

    // Style 0 and anything outside 1..9: the machined knob, a light cap with a darker knurl ring
    // and a dark, shaded body (R = 44); never a themed colour.
    const auto machined = render (0, true);

    // -1 and 10 lie next to the two ends of 1..9, where an off-by-one in the range check would
    // show; 42 is well outside.
    for (const auto style : { -1, 10, 42 })
    {
        const auto other = render (style, true);
        EXPECT_EQ (other.getPixelAt (bodyPoint.x, bodyPoint.y), machined.getPixelAt (bodyPoint.x, bodyPoint.y)) << style;
        EXPECT_EQ (other.getPixelAt (capPoint.x, capPoint.y), machined.getPixelAt (capPoint.x, capPoint.y)) << style;
    }

    const auto body = machined.getPixelAt (bodyPoint.x, bodyPoint.y);
    const auto cap = machined.getPixelAt (capPoint.x, capPoint.y);
    EXPECT_LT (body.getBrightness(), 0.35f);
    EXPECT_GT (cap.getBrightness(), 0.6f);
    // Red must lie strictly between 153 and 220, at least 8 clear of both end colours, so a cap
    // painted flat in either one fails.
    EXPECT_TRUE (cap.getRed() > 0x91 + 8 && cap.getRed() < 0xe4 - 8) << "cap gradient between e4ddca and 918b7d";

    // Samples 14.52 from the centre along the start angle, where a position of 0 puts the pointer.
    const auto pointerPoint = onCircle (50, 50, start, 0.5f * 0.66f * 44.0f);
    EXPECT_LT (machined.getPixelAt (pointerPoint.x, pointerPoint.y).getBrightness(), 0.2f) << "dark pointer";

    // Disabled: 38 % of each colour's alpha; where layers overlap their alphas compose.
    const auto over = [] (float a, float b) { return 1.0f - (1.0f - a) * (1.0f - b); };
    // Worked through: cap over body gives 1 - 0.62 x 0.62 = 0.616, or 157 of 255. The machined
    // body's shadow has alpha 0x4d, about 0.302, which dims to 0.115; with the body at 0.38 over
    // it the result is 0.451, or 115 of 255.
    struct AlphaCase { int style; juce::Point<int> point; float alpha; };
    const AlphaCase alphaCases[] = {
        { 3, bodyPoint, 0.38f },                                      // body alone
        { 3, capPoint, over (0.38f, 0.38f) },                         // cap over body
        { 0, bodyPoint, over (0.38f * 0x4d / 255.0f, 0.38f) },        // body over its shadow
    };

    for (const auto& c : alphaCases)
    {
        // Each point must be fully opaque while enabled; only then can the disabled alpha be
        // measured against 255.
        EXPECT_EQ (render (c.style, true).getPixelAt (c.point.x, c.point.y).getAlpha(), 255) << c.style;
        EXPECT_NEAR (render (c.style, false).getPixelAt (c.point.x, c.point.y).getAlpha(), 255.0f * c.alpha, 2.0f)
            << "style " << c.style << " at " << c.point.toString();
    }
}
