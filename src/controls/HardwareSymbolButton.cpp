/*
 * Draws a symbol key in the colours of a chassis theme and splits the mouse buttons: left-button
 * events go on to juce::Button, while a right click goes to onRightClick. The setters store a
 * value and repaint only when it differs. paintButton scales its work from the key's smaller side,
 * lays down shadow, face, bevels and rim, then passes the box from getSymbolArea to drawSymbol. A
 * latched key, one whose toggle state is on, is sunk like a pressed one and, while enabled, also
 * gets an amber glow and lamp.
 */
#include "controls/HardwareSymbolButton.h"

#include "controls/ChassisTheme.h"
#include "controls/ControlFont.h"
#include "controls/RightButtonRule.h"

namespace
{
    // Rows are indexed by the ChassisTheme value, so they must stay in the order of that enum.
    // paintButton reads the columns by number: 1 and 0 are the raised face from top to bottom, 5
    // replaces 1 when sunk, 2 is the rim, 3 and 6 the top light at rest and under the pointer, 4
    // the bottom lip. A row left out would compile and be filled with zeros, which are fully
    // transparent colours.
    constexpr juce::uint32 faceTable[numChassisThemes][7] = {
        { 0xff414d39, 0xff59684e, 0xff34402e, 0xff78866d, 0xff34402e, 0xff34402e, 0xff87957b },  // fieldGreen
        { 0xff1f4053, 0xff294c60, 0xff102a3a, 0xff527286, 0xff102a3a, 0xff17364a, 0xff64859a },  // prussianBlue
        { 0xff2d6264, 0xff376c6e, 0xff183f41, 0xff5f8586, 0xff183f41, 0xff24585a, 0xff709798 },  // deepTeal
        { 0xff704952, 0xff78515a, 0xff432830, 0xff98717a, 0xff432830, 0xff653e46, 0xffa17c84 },  // dustyWine
        { 0xff461021, 0xff6b2340, 0xff350b1a, 0xff8b4260, 0xff350b1a, 0xff55142a, 0xff9a526d },  // burgundyDeep
        { 0xff534a68, 0xff5b526f, 0xff302a40, 0xff807694, 0xff302a40, 0xff48405d, 0xff8c82a0 },  // midnightPurple
        { 0xff8c4d2d, 0xffb36f49, 0xff6f3e24, 0xffc88a65, 0xff6f3e24, 0xffa05d37, 0xffd29874 },  // burntOrange
        { 0xffb3a891, 0xffd9d0bd, 0xff8f8572, 0xffeee6d5, 0xff9d927d, 0xffc9bea6, 0xfff1eadb },  // warmIvory
        { 0xff292f33, 0xff383f43, 0xff555f65, 0xff6d777c, 0xff202529, 0xff555f65, 0xff778187 },  // flatBlack
    };

    // The symbol's side relative to the key's smaller side, before the symbol scale.
    constexpr float symbolFraction = 0.42f;

    // The rounded caps reach half the width past each open end, so a stroked line is slightly
    // longer than its coordinates say.
    juce::PathStrokeType stroke (float width)
    {
        return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    }

    // Strokes a shaft and an open two-sided head ending at the same tip. From (0, 0) to (10, 0)
    // with headLength 3 and headHalfWidth 2, u is (1, 0), n is (0, 1) and back is (7, 0), so the
    // head runs from (7, 2) to the tip and back to (7, -2).
    void strokeArrow (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to,
                      float headLength, float headHalfWidth, float width)
    {
        const auto length = from.getDistanceFrom (to);

        // Without a length there is no direction, and the division below would be by zero.
        if (length <= 0.0f)
            return;

        const auto u = (to - from) / length;
        const juce::Point<float> n (-u.y, u.x);
        const auto back = to - u * headLength;

        juce::Path p;
        p.startNewSubPath (from);
        p.lineTo (to);
        p.startNewSubPath (back + n * headHalfWidth);
        p.lineTo (to);
        p.lineTo (back - n * headHalfWidth);
        g.strokePath (p, stroke (width));
    }

    void strokeLine (juce::Graphics& g, float x0, float y0, float x1, float y1, float width)
    {
        juce::Path p;
        p.startNewSubPath (x0, y0);
        p.lineTo (x1, y1);
        g.strokePath (p, stroke (width));
    }

    void fillTriangle (juce::Graphics& g, float x0, float y0, float x1, float y1, float x2, float y2)
    {
        juce::Path p;
        p.addTriangle (x0, y0, x1, y1, x2, y2);
        g.fillPath (p);
    }
}

HardwareSymbolButton::HardwareSymbolButton()
    : juce::Button ("Hardware Symbol")
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void HardwareSymbolButton::setSymbol (int kind)
{
    // Any value is accepted and returned by getSymbol; the range is tested only when painting.
    if (symbolKind != kind)
    {
        symbolKind = kind;
        repaint();
    }
}

void HardwareSymbolButton::setSymbolScale (float scale)
{
    if (symbolScale != scale)
    {
        symbolScale = scale;
        repaint();
    }
}

void HardwareSymbolButton::setThemeIndex (ChassisTheme theme)
{
    if (themeIndex != theme)
    {
        themeIndex = theme;
        repaint();
    }
}

std::array<juce::Colour, 7> HardwareSymbolButton::getFaceColours (int index)
{
    // The index goes through chassisThemeFromIndex before it selects a row, so callers may pass a
    // plain int. The table lookup relies on that conversion to stay within its rows.
    const auto& row = faceTable[(int) chassisThemeFromIndex (index)];
    std::array<juce::Colour, 7> colours;

    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = juce::Colour (row[i]);

    return colours;
}

juce::Colour HardwareSymbolButton::getSymbolColour (int index)
{
    // Two themes have an amber of their own and the others share the default. paintButton uses the
    // same colour for the symbol, the glow and the lamp.
    switch (chassisThemeFromIndex (index))
    {
        case ChassisTheme::warmIvory:  return juce::Colour (0xffc58b32);
        case ChassisTheme::fieldGreen: return juce::Colour (0xffcda64d);
        default:                       return juce::Colour (0xffd0a64b);
    }
}

juce::Rectangle<float> HardwareSymbolButton::getSymbolArea() const
{
    const auto bounds = getLocalBounds().toFloat();
    // A 28 pixel key at scale 1 gives a side of 28 * 0.42 = 11.76. A negative scale counts as zero
    // and gives an empty box, which drawSymbol skips.
    const auto side = juce::jmin (bounds.getWidth(), bounds.getHeight()) * symbolFraction * juce::jmax (symbolScale, 0.0f);
    return juce::Rectangle<float> (side, side).withCentre (bounds.getCentre());
}

void HardwareSymbolButton::mouseDown (const juce::MouseEvent& e)
{
    // The base class never learns of a right press, so it neither shows the key down nor starts a
    // click.
    if (e.mods.isRightButtonDown())
        return;

    juce::Button::mouseDown (e);
}

void HardwareSymbolButton::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
    {
        juce::Button::mouseUp (e);
        return;
    }

    // Calling an empty std::function throws, so a key without a callback must be tested for.
    if (e.mouseWasClicked() && onRightClick != nullptr)
        onRightClick (e.getPosition());
}

void HardwareSymbolButton::mouseDrag (const juce::MouseEvent& e)
{
    // juce::Button shows itself pressed on any drag; a right drag must not.
    if (e.mods.isRightButtonDown())
        return;

    juce::Button::mouseDrag (e);
}

void HardwareSymbolButton::focusGained (juce::Component::FocusChangeType cause)
{
    // A right press gives the key focus; it must not show it pressed.
    if (! keepUnpressedUnderRightPress (*this))
        juce::Button::focusGained (cause);
}

void HardwareSymbolButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto bounds = getLocalBounds().toFloat();
    // Scale of the key's details: 1 when the smaller side is 28 pixels, with a floor that keeps it
    // above zero for an empty key.
    const auto k = juce::jmax (juce::jmin (bounds.getWidth(), bounds.getHeight()) / 28.0f, 0.01f);
    const auto c = getFaceColours ((int) themeIndex);
    const auto enabled = isEnabled();
    const auto pressed = enabled && isButtonDown;
    const auto latched = getToggleState();
    // Latching counts even on a disabled key, which therefore stays sunk but loses its glow and
    // lamp; a press counts only while enabled.
    const auto sunk = pressed || latched;
    const auto alpha = enabled ? 1.0f : 0.5f;

    // Leaves room below for the shadow. On a 28 by 28 key it spans y 0.4 to 26.4, and the raised
    // shadow, 1.2 lower, ends at 27.6, still inside the component.
    const auto key = bounds.withTrimmedBottom (1.2f * k).reduced (0.6f * k, 0.4f * k);
    const auto corner = 3.0f * k;

    // The cut-out in the panel round the key, then the key's cast shadow; a sunk key throws less.
    g.setColour (juce::Colours::black.withAlpha (0.22f * alpha));
    // The negative trim lengthens the rectangle downwards, so the cut-out also surrounds part of
    // the shadow.
    g.drawRoundedRectangle (key.expanded (0.35f * k).withTrimmedBottom (-0.8f * k), corner + 0.35f * k, juce::jmax (0.6f, 0.7f * k));
    g.setColour (juce::Colours::black.withAlpha ((sunk ? 0.28f : 0.45f) * alpha));
    g.fillRoundedRectangle (key.translated (0.0f, sunk ? 0.5f * k : 1.2f * k), corner);

    const auto face = sunk ? key.translated (0.0f, 0.5f * k) : key;
    // Hover brightens only a raised key; a sunk one keeps its own colours under the pointer.
    auto top = sunk ? c[5] : (isMouseOver && enabled ? c[1].brighter (0.14f) : c[1]);
    auto bottom = sunk ? c[0].darker (0.08f) : c[0];

    // A latched key is warmed by its backlight, so it reads as "on" and not merely as held down
    // (on the light chassis a plain sunk face looked greyed out).
    const auto amber = getSymbolColour ((int) themeIndex);
    const bool lightChassis = themeIndex == ChassisTheme::warmIvory;

    if (latched && enabled)
    {
        // Moves the colour a fraction of the way to amber. On flatBlack the sunk top's red of 85
        // goes 12 percent towards 208 and becomes about 100. The top takes more than the bottom,
        // so the face keeps its shading.
        top = top.interpolatedWith (amber, lightChassis ? 0.2f : 0.12f);
        bottom = bottom.interpolatedWith (amber, lightChassis ? 0.14f : 0.08f);
    }

    // Both gradient points share the same x, so the colour changes only from top to bottom.
    g.setGradientFill (juce::ColourGradient (top.withMultipliedAlpha (alpha), 0.0f, face.getY(),
                                             bottom.withMultipliedAlpha (alpha), 0.0f, face.getBottom(), false));
    g.fillRoundedRectangle (face, corner);

    // Bevels: light along the top edge, a darker lip along the bottom; a sunk key is shaded from above.
    {
        // The bevels are plain rectangles and need this clip to follow the rounded corners. The
        // saved state ends with the block, so the rim and symbol drawn later are not clipped by
        // it.
        juce::Graphics::ScopedSaveState state (g);
        juce::Path clip;
        clip.addRoundedRectangle (face, corner);
        g.reduceClipRegion (clip);

        // At least one pixel, so the lip and the top light don't vanish on small keys.
        const auto bevel = juce::jmax (1.0f, 1.4f * k);

        if (sunk)
        {
            // The gradient ends at the height where the filled strip ends, so the shade fades out
            // without a visible edge. The light on a raised key is matched the same way with 2.2
            // bevels.
            g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.32f * alpha), 0.0f, face.getY(),
                                                     juce::Colours::transparentBlack, 0.0f, face.getY() + 3.0f * bevel,
                                                     false));
            g.fillRect (face.withHeight (3.0f * bevel));
        }
        else
        {
            const auto light = (isMouseOver && enabled ? c[6] : c[3]).withMultipliedAlpha (0.85f * alpha);
            g.setGradientFill (juce::ColourGradient (light, 0.0f, face.getY(),
                                                     light.withAlpha (0.0f), 0.0f, face.getY() + 2.2f * bevel, false));
            g.fillRect (face.withHeight (2.2f * bevel));
        }

        g.setColour (c[4].withMultipliedAlpha (0.9f * alpha));
        g.fillRect (face.withTop (face.getBottom() - bevel));
    }

    // Drawn after the bevels so that they don't cover it, and inset so the line stays inside the
    // face: at k = 1 a 0.9 wide line centred 0.5 inside covers 0.05 to 0.95.
    g.setColour (c[2].withMultipliedAlpha (alpha));
    g.drawRoundedRectangle (face.reduced (0.5f * k), corner, juce::jmax (0.9f, 0.9f * k));

    auto box = getSymbolArea();

    // The same shift as the face, so the symbol sinks together with the key.
    if (sunk)
        box = box.translated (0.0f, 0.5f * k);

    // A latched key is backlit: a soft pool of the symbol's amber behind the symbol, and a lit
    // indicator line along its foot that a key only held down never shows.
    if (latched && enabled && symbolKind >= 0 && symbolKind <= 11)
    {
        // Grows the box by 35 percent on each side, from 11.76 to about 20. The radial gradient
        // runs from the centre to the top of this square, so it reaches zero at the ellipse's
        // edge.
        const auto glow = box.expanded (0.35f * box.getWidth());
        g.setGradientFill (juce::ColourGradient (amber.withAlpha (0.38f), glow.getCentreX(), glow.getCentreY(),
                                                 amber.withAlpha (0.0f), glow.getCentreX(), glow.getY(), true));
        g.fillEllipse (glow);

        const auto lampH = juce::jmax (1.2f, 1.5f * k);
        // Stacked up from the face's bottom edge: the lip, a space of 1.6 * k, then half the lamp.
        // At k = 1 the centre is 1.4 + 1.6 + 0.75 = 3.75 above the edge, so the lamp covers 3.0 to
        // 4.5 and stays clear of the lip.
        const auto lamp = juce::Rectangle<float> (0.4f * face.getWidth(), lampH)
                              .withCentre ({ face.getCentreX(), face.getBottom() - juce::jmax (1.0f, 1.4f * k) - 1.6f * k - 0.5f * lampH });
        g.setColour (amber.withAlpha (0.35f));
        g.fillRoundedRectangle (lamp.expanded (0.9f * k, 0.7f * k), 0.5f * lampH + 0.7f * k);
        g.setColour (lightChassis ? amber.darker (0.15f) : amber.brighter (0.25f));
        g.fillRoundedRectangle (lamp, 0.5f * lampH);
    }

    // On the light chassis the ink is darkened while latched, which sets it apart from the amber
    // glow behind it.
    const auto symbolColour = latched && enabled && lightChassis ? amber.darker (0.25f) : amber;
    drawSymbol (g, symbolKind, box, symbolColour.withMultipliedAlpha (enabled ? 1.0f : 0.45f));
}

// Places each symbol by fractions of the box, so it scales with the key. Some corner radii and the
// minimum sizes are in pixels and don't scale. The graphics context's colour is left changed, and
// its font too after proView.
void HardwareSymbolButton::drawSymbol (juce::Graphics& g, int kind, juce::Rectangle<float> box, juce::Colour colour)
{
    // A kind added to the enum needs this limit and the one in paintButton raised, or it draws
    // nothing and gets no glow.
    if (kind < 0 || kind > 11 || box.isEmpty())
        return;

    const auto x = box.getX();
    const auto y = box.getY();
    const auto w = box.getWidth();
    const auto h = box.getHeight();
    const auto cx = box.getCentreX();
    const auto cy = box.getCentreY();
    // Common line width. The minimum takes over in boxes narrower than about 13.3 pixels, so the
    // 11.76 box of a 28 pixel key uses 1.2 and not 1.06.
    const auto T = juce::jmax (0.09f * w, 1.2f);

    g.setColour (colour);

    switch (kind)
    {
        case openFolder:
        {
            juce::Path p;
            p.startNewSubPath (x + 0.08f * w, y + 0.3f * h);
            p.lineTo (x + 0.37f * w, y + 0.3f * h);
            p.lineTo (x + 0.46f * w, y + 0.19f * h);
            p.lineTo (x + 0.91f * w, y + 0.19f * h);
            p.lineTo (x + 0.91f * w, y + 0.77f * h);
            p.lineTo (x + 0.08f * w, y + 0.77f * h);
            p.closeSubPath();
            g.strokePath (p, stroke (T));
            break;
        }

        case list:
        {
            const auto s = juce::jmax (0.11f * w, 1.5f);

            for (int i = 0; i < 3; ++i)
            {
                // Rows at 0.27, 0.50 and 0.73 of the height, evenly spaced about the middle.
                const auto row = y + (0.27f + 0.23f * (float) i) * h;
                g.fillRoundedRectangle (x + 0.08f * w, row - 0.5f * s, s, s, 0.2f * s);
                strokeLine (g, x + 0.29f * w, row, x + 0.92f * w, row, T);
            }
            break;
        }

        case play:
            fillTriangle (g, x + 0.1f * w, y + 0.04f * h, x + 0.1f * w, y + 0.96f * h, x + 0.96f * w, cy);
            break;

        case pause:
            // Two bars of 0.22 * w with a gap of 0.16 * w, symmetrical about the centre.
            g.fillRoundedRectangle (cx - 0.08f * w - 0.22f * w, cy - 0.37f * h, 0.22f * w, 0.74f * h, 0.7f);
            g.fillRoundedRectangle (cx + 0.08f * w, cy - 0.37f * h, 0.22f * w, 0.74f * h, 0.7f);
            break;

        case stop:
        {
            const auto side = 0.7f * juce::jmin (w, h);
            g.fillRoundedRectangle (juce::Rectangle<float> (side, side).withCentre ({ cx, cy }), 0.8f);
            break;
        }

        case previous:
            // Mirror image of next: 0.15, 0.82 and 0.25 here pair with 0.85, 0.18 and 0.75 there,
            // so change both together.
            strokeLine (g, x + 0.15f * w, y + 0.16f * h, x + 0.15f * w, y + 0.84f * h, 1.12f * T);
            fillTriangle (g, x + 0.82f * w, y + 0.16f * h, x + 0.82f * w, y + 0.84f * h, x + 0.25f * w, cy);
            break;

        case next:
            strokeLine (g, x + 0.85f * w, y + 0.16f * h, x + 0.85f * w, y + 0.84f * h, 1.12f * T);
            fillTriangle (g, x + 0.18f * w, y + 0.16f * h, x + 0.18f * w, y + 0.84f * h, x + 0.75f * w, cy);
            break;

        case swap:
        {
            const auto head = 0.18f * w;
            strokeArrow (g, { x + 0.1f * w, y + 0.34f * h }, { x + 0.9f * w, y + 0.34f * h }, head, 0.72f * head, T);
            strokeArrow (g, { x + 0.9f * w, y + 0.66f * h }, { x + 0.1f * w, y + 0.66f * h }, head, 0.72f * head, T);
            break;
        }

        case proView:
        {
            const auto gap = 0.055f * w;
            // Five bars and four gaps fill 0.82 * w, which makes each bar (0.82 - 0.22) / 5 = 0.12
            // of the width and leaves 0.09 free at either side.
            const auto b = (0.82f * w - 4.0f * gap) / 5.0f;
            const float heights[] = { 0.38f, 0.72f, 0.94f, 0.58f, 0.82f };
            const auto base = y + 0.51f * h;

            for (int i = 0; i < 5; ++i)
            {
                // Bars grow upwards from base. The tallest is 0.94 * 0.45 = 0.423 of the height,
                // so its top is at about 0.087, and the lettering starts below the bars at 0.57.
                const auto barHeight = heights[i] * 0.45f * h;
                g.fillRoundedRectangle (x + 0.09f * w + (float) i * (b + gap), base - barHeight, b, barHeight,
                                        juce::jmax (0.18f * b, 0.45f));
            }

            g.setFont (makeControlFont (juce::jmax (0.3f * h, 6.0f), "Bold"));
            const auto textTop = y + 0.57f * h;
            g.drawFittedText ("PRO",
                              juce::Rectangle<float> (x, textTop, w, box.getBottom() - textTop).getSmallestIntegerContainer(),
                              juce::Justification::centred, 1, 0.8f);
            break;
        }

        case fullScreen:
        {
            // Small, the ring and four short arrows melt into one blob: four corner arrows alone read better.
            if (w < 22.0f)
            {
                constexpr float corners[4][2] = { { -1.0f, -1.0f }, { 1.0f, -1.0f }, { -1.0f, 1.0f }, { 1.0f, 1.0f } };

                for (const auto& dir : corners)
                    strokeArrow (g, { cx + dir[0] * 0.1f * w, cy + dir[1] * 0.1f * h },
                                 { cx + dir[0] * 0.46f * w, cy + dir[1] * 0.46f * h }, 0.26f * w, 0.2f * w, T);
                break;
            }

            const auto d = 0.21f * w;
            g.drawEllipse (cx - 0.5f * d, cy - 0.5f * d, d, d, 0.924f * T);

            const auto head = 0.1365f * w;
            constexpr float dirs[4][2] = { { -1.0f, -1.0f }, { 1.0f, -1.0f }, { -1.0f, 1.0f }, { 1.0f, 1.0f } };

            for (const auto& dir : dirs)
            {
                // 0.7071 makes each diagonal one box width long, so the factors below are
                // distances from the centre: the arrows run from 0.273 to 0.4515 of the width,
                // outside the ring's radius of 0.105.
                const auto dx = dir[0] * 0.7071f * w;
                const auto dy = dir[1] * 0.7071f * h;
                strokeArrow (g, { cx + 0.273f * dx, cy + 0.273f * dy }, { cx + 0.4515f * dx, cy + 0.4515f * dy },
                             head, 0.72f * head, 1.05f * T);
            }
            break;
        }

        case faders:
        {
            const float columns[] = { x + 0.24f * w, cx, x + 0.76f * w };
            // A different height for each knob, paired by index with the columns.
            const float knobs[] = { y + 0.37f * h, y + 0.63f * h, y + 0.45f * h };

            for (int i = 0; i < 3; ++i)
            {
                strokeLine (g, columns[i], y + 0.14f * h, columns[i], y + 0.86f * h, 0.82f * T);
                g.fillRoundedRectangle (juce::Rectangle<float> (0.22f * w, 0.11f * h).withCentre ({ columns[i], knobs[i] }),
                                        0.8f);
            }
            break;
        }

        case corners:
        {
            const auto arm = 0.27f * w;
            const auto r = box.getRight();
            const auto b = box.getBottom();
            juce::Path p;
            // Four separate open corners in one path. Their points lie on the box's edges, so half
            // the line width falls outside the box.
            p.startNewSubPath (x, y + arm);  p.lineTo (x, y);  p.lineTo (x + arm, y);
            p.startNewSubPath (r - arm, y);  p.lineTo (r, y);  p.lineTo (r, y + arm);
            p.startNewSubPath (r, b - arm);  p.lineTo (r, b);  p.lineTo (r - arm, b);
            p.startNewSubPath (x + arm, b);  p.lineTo (x, b);  p.lineTo (x, b - arm);
            g.strokePath (p, stroke (T));
            break;
        }

        default:
            break;
    }
}
