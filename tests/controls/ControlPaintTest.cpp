/*
 * Paints controls into off-screen images and judges them by single pixels or by counts of matching
 * pixels. A test sets size, style and state first and takes its snapshot afterwards, because an
 * image does not follow later changes. Sample points are fixed for the sizes used here, so a
 * change to a control's size or layout can move them onto something else. Exact comparison is kept
 * for flat areas; elsewhere near() allows for gradients and smoothed edges.
 */
#include "controls/DigitalPanelButton.h"
#include "controls/HardwareSymbolButton.h"
#include "controls/RoundLoopbackButton.h"
#include "controls/TopRoundedNameplateLabel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // Clips to the control's bounds at scale 1, so image pixel (x, y) is the control's own point
    // (x, y).
    juce::Image snapshot (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    // The tolerance applies to each channel, alpha included, and its limit still passes: with 6,
    // red 0xcd matches 0xc7 but not 0xc6. The 8-bit channel values become int before the
    // subtraction, so a negative difference reaches abs intact.
    bool near (juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
    }
}

TEST (HardwareSymbolButton, EachKindInksOnlyItsSquareAndOtherKindsDrawTheFaceAlone)
{
    HardwareSymbolButton key;
    key.setSize (43, 43);
    key.setSymbolScale (1.4f);
    // The key is given no theme, so this test relies on its default ink being the colour for index
    // 8.
    const auto ink = HardwareSymbolButton::getSymbolColour (8);
    const auto area = key.getSymbolArea();
    // Widens the square so that strokes centred on its edge still count as inside. For a symbol 20
    // wide: half of 1.8, plus 1.5, gives 2.4 pixels; below a width of about 13.3 the 1.2 minimum
    // takes over.
    const auto margin = 0.5f * juce::jmax (0.09f * area.getWidth(), 1.2f) + 1.5f;

    // Counts ink pixels on the side of the widened square that the flag asks for, judged at pixel
    // centres, hence the 0.5. The two sides never overlap, so their sum is all the ink in the
    // image.
    const auto countInk = [&] (const juce::Image& image, bool inside)
    {
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (near (image.getPixelAt (x, y), ink, 6)
                    && area.expanded (margin).contains ((float) x + 0.5f, (float) y + 0.5f) == inside)
                    ++count;

        return count;
    };

    // With a tolerance of 6 the faint pixels of smoothed edges are not counted, so 8 means eight
    // pixels of nearly full ink.
    for (int kind = 0; kind <= 11; ++kind)
    {
        key.setSymbol (kind);
        const auto image = snapshot (key);
        EXPECT_GE (countInk (image, true), 8) << "kind " << kind << " drew no symbol";
        EXPECT_EQ (countInk (image, false), 0) << "kind " << kind << " inked outside its square";
    }

    // Kind 12 is first shown to leave no ink at all and only then used as the reference for the
    // other kinds without a symbol. Without that check, a stray symbol drawn for all of them would
    // pass unnoticed.
    key.setSymbol (12);
    const auto faceOnly = snapshot (key);
    EXPECT_EQ (countInk (faceOnly, true) + countInk (faceOnly, false), 0);

    for (const auto kind : { -1, 99 })
    {
        key.setSymbol (kind);
        const auto image = snapshot (key);

        // ASSERT stops at the first differing pixel; EXPECT could report up to 1849 of them for
        // one kind.
        for (int y = 0; y < 43; ++y)
            for (int x = 0; x < 43; ++x)
                ASSERT_EQ (image.getPixelAt (x, y), faceOnly.getPixelAt (x, y)) << "kind " << kind;
    }
}

TEST (HardwareSymbolButton, InkAndFaceFollowTheTheme)
{
    // Index 42 is expected to look like 8. Indices 1 and 6 have the same ink as 8, so the ink
    // alone cannot show which theme 42 falls back to; the face comparison after the loop adds to
    // it.
    struct Case { int theme; juce::uint32 ink; };
    const Case cases[] = { { 0, 0xffcda64d }, { 1, 0xffd0a64b }, { 6, 0xffd0a64b }, { 7, 0xffc58b32 },
                           { 8, 0xffd0a64b }, { 42, 0xffd0a64b } };

    HardwareSymbolButton key;
    key.setSize (43, 43);
    key.setSymbol (HardwareSymbolButton::stop);
    key.setSymbolScale (1.34f);

    for (const auto& c : cases)
    {
        key.setThemeIndex ((ChassisTheme) c.theme);
        const auto image = snapshot (key);
        // The stop symbol covers the centre of the 43-pixel key, so this pixel is pure ink and
        // needs no tolerance.
        EXPECT_EQ (image.getPixelAt (21, 21), juce::Colour (c.ink)) << "theme " << c.theme;

        // The face's top bevel sits between the theme's top face colour and its bevel light.
        const auto face = HardwareSymbolButton::getFaceColours (c.theme);
        const auto edge = image.getPixelAt (5, 18);
        EXPECT_TRUE (near (edge, face[1], 24) || near (edge, face[0], 24)) << "theme " << c.theme << " face "
                                                                           << edge.toString();
    }

    EXPECT_EQ (HardwareSymbolButton::getFaceColours (42), HardwareSymbolButton::getFaceColours (8));
}

TEST (DigitalPanelButton, FaceColourByStyleAndState)
{
    // Toggling changes the face for styles 1 to 4 only, with 1 and 4 sharing a colour; 0, 5 and 9
    // keep the unlit face. Disabled overrides both style and toggle state.
    struct Case { int style; bool toggled, enabled; juce::uint32 face; };
    const Case cases[] = {
        { 1, false, true, 0xff0d1110 }, { 1, true, true, 0xff351415 }, { 4, true, true, 0xff351415 },
        { 2, true, true, 0xff122126 },  { 3, true, true, 0xff142019 }, { 5, true, true, 0xff0d1110 },
        { 0, true, true, 0xff0d1110 },  { 9, true, true, 0xff0d1110 }, { 1, true, false, 0xff070908 },
        { 3, false, false, 0xff070908 },
    };

    for (const auto& c : cases)
    {
        DigitalPanelButton key ("MATCH RATE", c.style);
        key.setSize (65, 28);
        key.setToggleState (c.toggled, juce::dontSendNotification);
        key.setEnabled (c.enabled);

        // Top middle of the face, clear of the outline, the caption and any LED glow.
        EXPECT_EQ (snapshot (key).getPixelAt (32, 4), juce::Colour (c.face))
            << "style " << c.style << (c.toggled ? " lit" : "") << (c.enabled ? "" : " disabled");
    }
}

TEST (DigitalPanelButton, LedStylesLightTheirLed)
{
    // Style 3 green, style 4 red: the LED's body at its centre, lit and unlit.
    struct Case { int style; juce::uint32 lit, unlit; };
    // Style 5 has the same LED colours as style 3, although its face stays plain when toggled.
    for (const auto& c : { Case { 3, 0xff91ed6e, 0xff17351d }, Case { 4, 0xffff6962, 0xff351415 },
                           Case { 5, 0xff91ed6e, 0xff17351d } })
    {
        DigitalPanelButton key ("FIXED 0 dB", c.style);
        key.setSize (65, 28);

        // Searches the left half of the key on two rows near its middle, so the LED's exact x need
        // not be known. A column counts once even when both rows match.
        const auto findLed = [&] (juce::Colour body)
        {
            const auto image = snapshot (key);
            int found = 0;

            for (int x = 0; x < 32; ++x)
                if (near (image.getPixelAt (x, 14), body, 4) || near (image.getPixelAt (x, 15), body, 4))
                    ++found;

            return found;
        };

        EXPECT_GT (findLed (juce::Colour (c.unlit)), 0) << c.style;
        // Shows that the lit colour is absent before the toggle, so finding it afterwards proves
        // that the toggle brought it.
        EXPECT_EQ (findLed (juce::Colour (c.lit)), 0) << c.style;
        key.setToggleState (true, juce::dontSendNotification);
        EXPECT_GT (findLed (juce::Colour (c.lit)), 0) << c.style;
    }
}

TEST (RoundLoopbackButton, LampLightsWhileOn)
{
    RoundLoopbackButton key;
    key.setSize (22, 35);
    const auto circle = key.getKeyCircle();
    // The lamp is looked for at 72 % of the radius to the left of the centre: in a circle 20 wide,
    // 7.2 pixels left.
    const auto lampX = juce::roundToInt (circle.getCentreX() - 0.72f * 0.5f * circle.getWidth());
    const auto lampY = juce::roundToInt (circle.getCentreY());

    // Takes a new snapshot on each call, so it sees the current state. Green has to exceed red by
    // more than 40, which keeps a bright grey or white pixel from passing as a lamp.
    const auto green = [&]
    {
        const auto p = snapshot (key).getPixelAt (lampX, lampY);
        return p.getGreen() > 150 && p.getGreen() > p.getRed() + 40;
    };

    EXPECT_FALSE (green());
    key.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (green());
    // The key is still toggled on, so it is the disabled state alone that puts the lamp out.
    key.setEnabled (false);
    EXPECT_FALSE (green()) << "a disabled key shows no lamp";
}

// Held down and latched are different states: only a latched key shows its lit foot, on dark and light chassis.
TEST (HardwareSymbolButton, ALatchedKeyShowsALampAPressedOneDoesNot)
{
    for (auto theme : { ChassisTheme::flatBlack, ChassisTheme::warmIvory })
    {
        HardwareSymbolButton key;
        key.setSize (28, 30);
        key.setSymbol (HardwareSymbolButton::proView);
        key.setSymbolScale (1.42f);
        key.setThemeIndex (theme);
        const auto amber = HardwareSymbolButton::getSymbolColour ((int) theme);

        // The foot: below the symbol, above the key's lower lip.
        const auto lampPixels = [&] (const juce::Image& image)
        {
            // Lamp and symbol share one colour, so the scan starts a full row below the symbol to
            // keep its edge out of the count. A symbol ending at 20.3 gives a start at row 22; the
            // last row scanned is 27.
            const auto symbolBottom = (int) std::ceil (key.getSymbolArea().getBottom()) + 1;
            int n = 0;

            for (int y = symbolBottom; y < 28; ++y)
                for (int x = 8; x < 20; ++x)
                    n += near (image.getPixelAt (x, y), amber, 40) ? 1 : 0;

            return n;
        };

        // Sets the pressed look directly, without a mouse, while the toggle state is still off.
        key.setState (juce::Button::buttonDown);
        EXPECT_EQ (lampPixels (snapshot (key)), 0) << chassisThemeToName (theme);

        // Back to normal before latching, so that only the toggle state can account for the lamp.
        key.setState (juce::Button::buttonNormal);
        key.setToggleState (true, juce::dontSendNotification);
        EXPECT_GE (lampPixels (snapshot (key)), 4) << chassisThemeToName (theme);
    }
}

// On the deck's smallest keys the Fullscreen symbol is four arrows reaching out to the corners.
TEST (HardwareSymbolButton, TheSmallFullscreenSymbolReachesOutToItsCorners)
{
    HardwareSymbolButton key;
    key.setSize (28, 30);
    key.setSymbol (HardwareSymbolButton::fullScreen);
    key.setSymbolScale (1.2f);
    const auto image = snapshot (key);
    const auto box = key.getSymbolArea();
    const auto ink = HardwareSymbolButton::getSymbolColour (8);

    // Rounds outwards, so pixels that the rectangle only partly covers are searched too: 3.4 to
    // 6.2 scans 3 to 6. The wide tolerance of 60 accepts the blended pixels of a thin arrow tip.
    const auto inkIn = [&] (juce::Rectangle<float> r)
    {
        int n = 0;

        for (int y = (int) r.getY(); y < (int) std::ceil (r.getBottom()); ++y)
            for (int x = (int) r.getX(); x < (int) std::ceil (r.getRight()); ++x)
                n += near (image.getPixelAt (x, y), ink, 60) ? 1 : 0;

        return n;
    };

    // Each arrow's tip sits in the outermost eighth of its corner (the ring-and-stubs glyph stopped well inside).
    const auto corner = 0.12f * box.getWidth();
    // withSize keeps the top left corner; withRightX and withBottomY then slide the same small
    // square to the other three corners.
    EXPECT_GT (inkIn (box.withSize (corner, corner)), 0);
    EXPECT_GT (inkIn (box.withSize (corner, corner).withRightX (box.getRight())), 0);
    EXPECT_GT (inkIn (box.withSize (corner, corner).withBottomY (box.getBottom())), 0);
    EXPECT_GT (inkIn (box.withSize (corner, corner).withBottomY (box.getBottom()).withRightX (box.getRight())), 0);
}

// The lit LED's halo stops short of the caption: between them the key's own face shows.
TEST (DigitalPanelButton, TheLitLedsHaloKeepsClearOfTheCaption)
{
    for (const auto* caption : { "MATCH RATE", "FIXED 0 dB" })
    {
        // Wrapping the caption in a juce::String compares the text; a bare == would compare
        // pointers.
        const int style = juce::String (caption) == "MATCH RATE" ? 3 : 4;
        DigitalPanelButton key (caption, style);
        key.setSize (64, 28);
        key.setToggleState (true, juce::dontSendNotification);
        const auto image = snapshot (key);
        // The face colour is read from the same image, so the test holds whatever face the lit
        // style uses.
        const auto face = image.getPixelAt (32, 4);
        const auto text = juce::Colour (style == 3 ? 0xff91b596 : 0xffff6962);

        // Along the LED's row, from the LED to the first caption ink, the bare face must show at least once.
        bool sawFace = false, sawText = false;

        // Ends at the first caption pixel, so face seen to the right of it cannot count as the
        // gap.
        for (int x = 4; x < 40 && ! sawText; ++x)
        {
            const auto p = image.getPixelAt (x, 14);
            // For style 4 the caption has the same colour as the lit LED, so x > 10 keeps the LED
            // itself from being taken for text.
            sawText = near (p, text, 50) && x > 10;
            sawFace = sawFace || (x > 6 && near (p, face, 6));
        }

        EXPECT_TRUE (sawText) << caption;
        EXPECT_TRUE (sawFace) << caption;
    }
}

// The plate is cast for its chassis: its enamel differs from theme to theme, its lettering stays.
TEST (TopRoundedNameplateLabel, EnamelFollowsTheChassisTheme)
{
    TopRoundedNameplateLabel plate ("nameplate", "LUMBRIX");
    plate.setSize (92, 31);
    // Background and outline are set once and stay the same for all four themes, so any difference
    // in enamel must come from setThemeIndex.
    plate.setColour (juce::Label::backgroundColourId, juce::Colour (0xffd9cfad));
    plate.setColour (juce::Label::outlineColourId, juce::Colour (0xff65583b));

    std::vector<juce::Colour> enamel;

    for (auto theme : { ChassisTheme::fieldGreen, ChassisTheme::burgundyDeep, ChassisTheme::prussianBlue, ChassisTheme::warmIvory })
    {
        plate.setThemeIndex (theme);
        enamel.push_back (snapshot (plate).getPixelAt (46, 5));
    }

    // Compares all six pairs of the four themes. Two enamels count as different once a single
    // channel is more than 4 apart.
    for (size_t i = 0; i < enamel.size(); ++i)
        for (size_t j = i + 1; j < enamel.size(); ++j)
            EXPECT_FALSE (near (enamel[i], enamel[j], 4)) << i << " " << j << " " << enamel[i].toString();
}
