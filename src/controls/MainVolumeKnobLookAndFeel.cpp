/*
 * Paints a rotary slider as a round knob, either flat in one of nine colour sets or with machined
 * metal shading. drawRotarySlider() turns the slider's state into a centre, an opacity, a diameter
 * and a pointer angle, and passes them to one of two painters. Both painters work from the outside
 * in, each layer covering part of the one before, so the order of the drawing calls matters.
 * Nearly all sizes are fractions of the diameter, with minimum stroke widths for small knobs.
 */
#include "controls/MainVolumeKnobLookAndFeel.h"

namespace
{
    // ARGB values. The rows of themedKnobs fill these fields by position, so reordering the fields
    // would swap colours without a compile error.
    struct KnobColours
    {
        juce::uint32 body, cap, rings, ticks, pointer;
    };

    // Row n - 1 belongs to style n, so the row order is part of the style code, and the range test
    // in drawRotarySlider() has to match the number of rows.
    constexpr KnobColours themedKnobs[9] = {
        { 0xff394631, 0xff738168, 0xff2b3526, 0xfff0f2e9, 0xffe2b85a },  // fieldGreen
        { 0xff102a3a, 0xff486d7d, 0xff0b2230, 0xffeef3f3, 0xffe0b258 },  // prussianBlue
        { 0xff183f41, 0xff4f7d7e, 0xff123234, 0xffeef3f1, 0xffe0b258 },  // deepTeal
        { 0xff432830, 0xff875f68, 0xff341e24, 0xfff4eff0, 0xffe0b258 },  // dustyWine
        { 0xff350b1a, 0xff7d3551, 0xff280713, 0xfffff1f4, 0xffe0b258 },  // burgundyDeep
        { 0xff302a40, 0xff6d6382, 0xff241f31, 0xfff2eff6, 0xffe0b258 },  // midnightPurple
        { 0xff6f3e24, 0xffc17b55, 0xff55301d, 0xfffff4ec, 0xffe0b258 },  // burntOrange
        { 0xff9f947f, 0xffe0d6c1, 0xff817765, 0xff33342f, 0xffb87920 },  // warmIvory
        { 0xff191d20, 0xff41494e, 0xff5b656b, 0xffeef1ef, 0xffd9a84b },  // flatBlack
    };

    // The centre and opacity that all parts of one knob share, so the painters below need to give
    // only angles and radii.
    struct KnobGeometry
    {
        float cx, cy, alpha;

        // Angles run clockwise from twelve o'clock, as JUCE's rotary angles do: 0 gives (cx, cy -
        // radius) and a quarter turn gives (cx + radius, cy).
        juce::Point<float> at (float angle, float radius) const
        {
            return { cx + radius * std::sin (angle), cy - radius * std::cos (angle) };
        }

        // Multiplies the colour's own alpha instead of replacing it, so translucent shadows fade
        // in step with the rest: a minor tick at 0.68 on a disabled knob ends near 0.26.
        juce::Colour faded (juce::Colour c, float factor = 1.0f) const
        {
            return c.withMultipliedAlpha (alpha * factor);
        }

        // A radial stroke from r0 to r1. The shift is in plain pixels and moves both ends alike,
        // which gives the pointer's shadow its offset.
        void line (juce::Graphics& g, float angle, float r0, float r1, float thickness,
                   juce::Point<float> shift = {}) const
        {
            g.drawLine (juce::Line<float> (at (angle, r0) + shift, at (angle, r1) + shift), thickness);
        }

        void fillCircle (juce::Graphics& g, float radius) const
        {
            g.fillEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
        }

        void strokeCircle (juce::Graphics& g, float radius, float thickness) const
        {
            g.drawEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius, thickness);
        }
    };

    // Tick i marks slider position i / 10 on the same arc as the pointer, so a pointer at 0.5 lies
    // exactly on tick 5.
    float tickAngle (int i, float start, float end)
    {
        return start + ((float) i / 10.0f) * (end - start);
    }

    bool isMajorTick (int i)
    {
        return i == 0 || i == 5 || i == 10;
    }

    // For d = 100 the body radius is 42 and the cap radius 28.56. Ticks run from 30.66 or 32.34
    // out to 38.22, so the cap, painted after them, does not cover them.
    void drawThemedKnob (juce::Graphics& g, const KnobGeometry& k, const KnobColours& c, float d,
                         float pointerAngle, float start, float end)
    {
        const auto R = 0.84f * d * 0.5f;

        g.setColour (k.faded (juce::Colour (c.body)));
        k.fillCircle (g, R);
        g.setColour (k.faded (juce::Colour (c.rings)));
        k.strokeCircle (g, R, juce::jmax (0.032f * R, 0.8f));

        for (int i = 0; i <= 10; ++i)
        {
            const auto major = isMajorTick (i);
            g.setColour (k.faded (juce::Colour (c.ticks), major ? 0.95f : 0.68f));
            k.line (g, tickAngle (i, start, end), (major ? 0.73f : 0.77f) * R, 0.91f * R,
                    juce::jmax ((major ? 0.028f : 0.02f) * R, 0.65f));
        }

        const auto r = 0.68f * R;
        g.setColour (k.faded (juce::Colour (c.cap)));
        k.fillCircle (g, r);
        g.setColour (k.faded (juce::Colour (c.rings), 0.88f));
        k.strokeCircle (g, r, juce::jmax (0.03f * r, 0.75f));

        g.setColour (k.faded (juce::Colour (c.pointer)));
        k.line (g, pointerAngle, 0.12f * r, 0.72f * r, juce::jmax (0.065f * r, 1.0f));
    }

    // For d = 100 the body radius is 44 and the cap radius 29.04. The dark collar at 1.07 r
    // reaches 31.07, just short of the major ticks, which begin at 32.56; a wider collar would
    // paint over them.
    void drawMachinedKnob (juce::Graphics& g, const KnobGeometry& k, float d,
                           float pointerAngle, float start, float end)
    {
        const auto R = 0.88f * d * 0.5f;
        const auto cx = k.cx;
        const auto cy = k.cy;

        // The shadow goes under the body and shows mainly below it, because its offset is downward
        // and in fixed pixels.
        g.setColour (k.faded (juce::Colour (0x4d000000)));
        g.fillEllipse (cx - R - 0.4f, cy - R + 1.5f, 2.0f * R + 0.8f, 2.0f * R + 0.8f);

        g.setGradientFill (juce::ColourGradient (k.faded (juce::Colour (0xff575a52)), cx - 0.7f * R, cy - 0.76f * R,
                                                 k.faded (juce::Colour (0xff242723)), cx + 0.78f * R, cy + 0.84f * R,
                                                 false));
        k.fillCircle (g, R);
        g.setColour (k.faded (juce::Colour (0xff857f71)));
        k.strokeCircle (g, R, juce::jmax (0.03f * R, 0.8f));

        for (int i = 0; i <= 10; ++i)
        {
            const auto major = isMajorTick (i);
            g.setColour (k.faded (juce::Colour (0xffe6ddc7), major ? 0.92f : 0.72f));
            k.line (g, tickAngle (i, start, end), (major ? 0.74f : 0.78f) * R, 0.92f * R,
                    major ? juce::jmax (0.03f * R, 0.7f) : juce::jmax (0.022f * R, 0.7f));
        }

        const auto r = 0.66f * R;

        g.setColour (k.faded (juce::Colour (0x52000000)));
        g.fillEllipse (cx - r + 0.8f, cy - r + 1.2f, 2.0f * r, 2.0f * r);
        g.setColour (k.faded (juce::Colour (0xff1d211e)));
        k.fillCircle (g, 1.07f * r);

        g.setGradientFill (juce::ColourGradient (k.faded (juce::Colour (0xffe4ddca)), cx - 0.7f * r, cy - 0.78f * r,
                                                 k.faded (juce::Colour (0xff918b7d)), cx + 0.76f * r, cy + 0.82f * r,
                                                 false));
        k.fillCircle (g, r);

        // Grip marks every 15 degrees, alternating in strength. Their angles ignore pointerAngle,
        // so they stay still while the pointer turns.
        for (int j = 0; j < 24; ++j)
        {
            g.setColour (k.faded (juce::Colour (0xffc1b8a4), (j % 2) == 0 ? 0.34f : 0.2f));
            k.line (g, (float) j * juce::MathConstants<float>::twoPi / 24.0f, 0.88f * r, 0.99f * r,
                    juce::jmax (0.022f * r, 0.45f));
        }

        g.setColour (k.faded (juce::Colour (0xff57544d)));
        k.strokeCircle (g, 0.82f * r, juce::jmax (0.026f * r, 0.65f));

        // The pointer's shadow is wider and comes first, so a soft edge remains beside the darker
        // line drawn over it.
        g.setColour (k.faded (juce::Colour (0x72000000)));
        k.line (g, pointerAngle, 0.1f * r, 0.72f * r, juce::jmax (0.08f * r, 1.0f), { 0.7f, 0.7f });
        g.setColour (k.faded (juce::Colour (0xff171916), 0.96f));
        k.line (g, pointerAngle, 0.1f * r, 0.72f * r, juce::jmax (0.056f * r, 0.9f));
    }
}

void MainVolumeKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                  float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                                  juce::Slider& slider)
{
    const KnobGeometry k { (float) x + (float) width * 0.5f, (float) y + (float) height * 0.5f,
                           slider.isEnabled() ? 1.0f : 0.38f };
    // The shorter side sets the diameter, so the knob stays round and centred in an oblong area.
    const auto d = (float) juce::jmin (width, height);
    // sliderPos is a proportion from 0 to 1: with angles from -2.4 to 2.4, a position of 0.75
    // points to 1.2 radians.
    const auto pointerAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    // setKnobStyle() stores any integer, so this test is what keeps the table index within 0 to 8.
    if (knobStyle >= 1 && knobStyle <= 9)
        drawThemedKnob (g, k, themedKnobs[knobStyle - 1], d, pointerAngle, rotaryStartAngle, rotaryEndAngle);
    else
        drawMachinedKnob (g, k, d, pointerAngle, rotaryStartAngle, rotaryEndAngle);
}
