#include "controls/DigitalPanelButton.h"
#include "controls/HardwareSymbolButton.h"
#include "controls/RoundLoopbackButton.h"
#include "controls/TopRoundedNameplateLabel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    juce::Image snapshot (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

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
    const auto ink = HardwareSymbolButton::getSymbolColour (8);
    const auto area = key.getSymbolArea();
    const auto margin = 0.5f * juce::jmax (0.09f * area.getWidth(), 1.2f) + 1.5f;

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

    for (int kind = 0; kind <= 11; ++kind)
    {
        key.setSymbol (kind);
        const auto image = snapshot (key);
        EXPECT_GE (countInk (image, true), 8) << "kind " << kind << " drew no symbol";
        EXPECT_EQ (countInk (image, false), 0) << "kind " << kind << " inked outside its square";
    }

    key.setSymbol (12);
    const auto faceOnly = snapshot (key);
    EXPECT_EQ (countInk (faceOnly, true) + countInk (faceOnly, false), 0);

    for (const auto kind : { -1, 99 })
    {
        key.setSymbol (kind);
        const auto image = snapshot (key);

        for (int y = 0; y < 43; ++y)
            for (int x = 0; x < 43; ++x)
                ASSERT_EQ (image.getPixelAt (x, y), faceOnly.getPixelAt (x, y)) << "kind " << kind;
    }
}

TEST (HardwareSymbolButton, InkAndFaceFollowTheTheme)
{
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
    for (const auto& c : { Case { 3, 0xff91ed6e, 0xff17351d }, Case { 4, 0xffff6962, 0xff351415 },
                           Case { 5, 0xff91ed6e, 0xff17351d } })
    {
        DigitalPanelButton key ("FIXED 0 dB", c.style);
        key.setSize (65, 28);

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
    const auto lampX = juce::roundToInt (circle.getCentreX() - 0.72f * 0.5f * circle.getWidth());
    const auto lampY = juce::roundToInt (circle.getCentreY());

    const auto green = [&]
    {
        const auto p = snapshot (key).getPixelAt (lampX, lampY);
        return p.getGreen() > 150 && p.getGreen() > p.getRed() + 40;
    };

    EXPECT_FALSE (green());
    key.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (green());
    key.setEnabled (false);
    EXPECT_FALSE (green()) << "a disabled key shows no lamp";
}
