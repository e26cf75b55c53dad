/*
 * Draws one VU meter on a fixed design canvas and animates its needle. A level in dB becomes a
 * position from 0 to 1, which advanceNeedle chases with a damped spring and paint turns into an
 * angle; the scale marks take the same dB-to-angle path, so needle and printing agree. The
 * faceplate is painted by paintFace into a cache, while needle, lamp and badges are drawn live
 * over it. Canvas coordinates reach the component through the FaceplateCanvas mapping, which
 * painting, needle repaints and the skin button share. Setting a target only stores it: the needle
 * moves when advanceNeedle is called with the elapsed time.
 */
#include "meters/AnalogVUMeter.h"

#include "meters/FaceplateCanvas.h"

#include <cmath>
#include <initializer_list>
#include <iterator>

namespace
{
    constexpr float degreesToRadians = 0.017453292f;

    // Needle pivot, needle length and the scale parabola y = 90.8 + 16.56 ((x - 163) / 127.1)^2.
    constexpr float pivotX = 163.0f, pivotY = 197.0f;
    // Measured from the pivot. The needle reaches past the scale arc at the centre, where the arc
    // is 106.2 units away, and stops short of it at both ends, where it is about 151.5 away.
    constexpr float needleLength = 137.0f;
    constexpr float capSize = 26.0f;
    // The bottom edge, 3 + 194 = 197, is the pivot's y, so whatever lies below the pivot is cut
    // off. Moving the pivot means moving this edge too.
    const juce::Rectangle<int> needleClipCanvas (3, 3, 320, 194);
    constexpr float parabolaTop = 90.8f, parabolaRise = 16.56f, parabolaHalfWidth = 127.1f;

    // The same area as needleClipCanvas, in floats for the rounded outline and the gradient fills.
    const juce::Rectangle<float> faceRect (3.0f, 3.0f, 320.0f, 194.0f);
    constexpr float faceCorner = 6.0f;

    const juce::Rectangle<float> skinButtonCanvasRect (19.71f, 13.76f, 30.429f, 16.464f);

    constexpr float skinButtonGrowPixels = 4.0f;
    constexpr float clipLampGrowPixels = 5.0f;

    // Colours are 0xAARRGGBB. One row serves one skin, and the initialisers are positional, so a
    // new field has to be added at the same place in each row.
    struct SkinColours
    {
        juce::uint32 face, rim, scaleArc, needle, minorTick, majorTick, redArc, redMinorTick, redMajorTick,
                     percentArc, percentLabel, vuText;
    };

    // Indexed by skinIndex, so the rows must follow the numeric values of Skin. The buttonFill and
    // buttonOutline tables in paintFace depend on the same order.
    const SkinColours skinColours[] = {
        { 0xffd8c9a6, 0xff8d7952, 0xff2b2924, 0xff171614, 0xff4f483b, 0xff26231f, 0xffbf312d, 0xffb12c28,
          0xffc8423a, 0xff655d4f, 0xff5d5548, 0xff3d382d },
        { 0xff513214, 0xff8a6130, 0xffc6964f, 0xffefe0bd, 0xffb88948, 0xffd2ad69, 0xffb64d36, 0xffa84834,
          0xffc65a42, 0xffb68c52, 0xffc5a168, 0xffd6af67 },
        { 0xff121413, 0xff3a3c39, 0xffdad8d0, 0xffece8de, 0xffa5a49d, 0xffdad8d0, 0xffd84d50, 0xffc84548,
          0xffe05a5d, 0xffa5a49d, 0xffbbb9b1, 0xff43c994 },
    };

    // Keeps table lookups in range: a value outside 0 to 2 falls back to row 0. A fourth skin
    // needs this limit raised along with each table indexed by it.
    int skinIndex (AnalogVUMeter::Skin skin)
    {
        const auto i = (int) skin;
        return (i >= 0 && i <= 2) ? i : 0;
    }

    struct ScaleMark
    {
        float decibels;
        const char* text;
        bool red;
    };

    // In rising order: the minor ticks are placed between neighbours. paintFace finds the -20,
    // -10, 0 and +3 marks by exact float comparison, which holds because the values are these
    // literals.
    const ScaleMark scaleMarks[] = {
        { -20.0f, "-20", false }, { -10.0f, "-10", false }, { -7.0f, "-7", false }, { -5.0f, "-5", false },
        { -3.0f, "-3", false },   { -2.0f, "-2", false },   { -1.0f, "-1", false }, { 0.0f, "0", false },
        { 1.0f, "+1", true },     { 2.0f, "+2", true },     { 3.0f, "+3", true },
    };

    struct PercentMark
    {
        float fraction;
        const char* text;
    };

    // Fractions run along the percent arc, whose right end, 1.0, sits at the 0 dB angle.
    const PercentMark percentMarks[] = { { 0.0f, "0 %" }, { 0.5f, "50 %" }, { 1.0f, "100 %" } };

    juce::Colour argb (juce::uint32 c)    { return juce::Colour (c); }

    // Distance from the pivot along the ray at angle a to the scale parabola.
    float arcDistance (float angle)
    {
        // Putting the ray (163 + t sin a, 197 - t cos a) into the parabola gives k t^2 + c t -
        // 106.2 = 0, solved here for t. At 53 degrees k is about 0.000654 and c about 0.602, so t
        // comes to about 151.5.
        const auto s = std::sin (angle);
        const auto c = std::cos (angle);
        const auto k = s * s * parabolaRise / (parabolaHalfWidth * parabolaHalfWidth);

        // Within roughly half a degree of upright the quadratic term vanishes and the root formula
        // would divide by almost zero. The linear equation is solved instead: straight up gives
        // 197 - 90.8 = 106.2.
        if (std::abs (k) < 1.0e-7f)
            return (pivotY - parabolaTop) / juce::jmax (c, 0.1f);

        const auto d = std::sqrt (juce::jmax (c * c - 4.0f * k * (parabolaTop - pivotY), 0.0f));
        const auto r1 = (d - c) / (2.0f * k);
        const auto r2 = (-c - d) / (2.0f * k);

        // Takes the nearest crossing in front of the pivot; a negative root lies on the ray's
        // extension behind it.
        if (r1 > 0.0f)
            return (r2 > 0.0f && r2 < r1) ? r2 : r1;

        if (r2 > 0.0f)
            return r2;

        return 0.75f * needleLength;
    }

    // Angles are measured from straight up, positive to the right. The offset runs along the ray,
    // not at right angles to the arc, and y is subtracted because canvas y grows downwards.
    juce::Point<float> arcPoint (float angle, float offset)
    {
        const auto t = arcDistance (angle) + offset;
        return { pivotX + t * std::sin (angle), pivotY - t * std::cos (angle) };
    }

    // Ticks lean outwards, between straight up and the needle ray.
    juce::Point<float> tickDirection (float angle)
    {
        // A mix of 32 % ray and 68 % straight up, brought to unit length below so that callers can
        // multiply by a length in canvas units. A ray at 53 degrees gives a tick leaning about 16
        // degrees.
        const juce::Point<float> d (0.32f * std::sin (angle), -0.32f * std::cos (angle) - 0.68f);
        const auto length = d.getDistanceFromOrigin();

        if (length <= 1.0e-5f)
            return { 0.0f, -1.0f };

        return d / length;
    }

    // Goes through the same two conversions as the needle, so a needle settled at a level points
    // exactly at that level's mark.
    float angleForDb (float decibels)
    {
        return AnalogVUMeter::needlePositionToAngle (AnalogVUMeter::vuDecibelsToNeedlePosition (decibels));
    }

    // Joins segments + 1 points at equal angle steps with straight lines. The segment count must
    // be above zero, as it is a divisor.
    juce::Path arcPath (float a0, float a1, int segments)
    {
        juce::Path p;

        for (int i = 0; i <= segments; ++i)
        {
            const auto pt = arcPoint (a0 + ((float) i / (float) segments) * (a1 - a0), 0.0f);

            if (i == 0)
                p.startNewSubPath (pt);
            else
                p.lineTo (pt);
        }

        return p;
    }

    // Rounds position and size separately for the integer text boxes, so the right edge is the sum
    // of two rounded values and can differ from the rounded right edge.
    juce::Rectangle<int> roundedRect (float x, float y, float w, float h)
    {
        return { juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (w), juce::roundToInt (h) };
    }

    void drawLine (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, float width)
    {
        g.drawLine ({ a, b }, width);
    }

    struct GradientStop
    {
        double position;
        juce::uint32 colour;
    };

    // The two colours sit at positions 0 and 1, with the optional stops between them. For a radial
    // gradient the first point is the centre and the second lies on the outer radius.
    juce::ColourGradient makeGradient (juce::uint32 c1, float x1, float y1, juce::uint32 c2, float x2, float y2,
                                       bool radial, std::initializer_list<GradientStop> stops = {})
    {
        juce::ColourGradient gradient (argb (c1), x1, y1, argb (c2), x2, y2, radial);

        for (const auto& stop : stops)
            gradient.addColour (stop.position, argb (stop.colour));

        return gradient;
    }

    // Layers an opaque base gradient first and translucent tints over it, so the order of the
    // fills matters. The leading byte of each colour is its alpha: 0x24 is a faint tint, 0x00 the
    // point where it has faded out.
    void fillFace (juce::Graphics& g, AnalogVUMeter::Skin skin, const juce::Path& facePath)
    {
        auto fillWith = [&] (const juce::ColourGradient& gradient)
        {
            g.setGradientFill (gradient);
            g.fillPath (facePath);
        };

        switch (skin)
        {
            case AnalogVUMeter::Skin::amberDark:
                fillWith (makeGradient (0xff442a14, 163.0f, 3.0f, 0xff603816, 163.0f, 197.0f, false,
                                        { { 0.46, 0xff513214 }, { 0.76, 0xff583313 } }));
                fillWith (makeGradient (0x24e18a22, 163.0f, 162.72f, 0x00e18a22, 330.44f, 162.72f, true));
                break;

            case AnalogVUMeter::Skin::blackMagic:
                fillWith (makeGradient (0xff0f1110, 163.0f, 3.0f, 0xff171918, 163.0f, 197.0f, false,
                                        { { 0.52, 0xff121413 } }));
                fillWith (makeGradient (0x161f2421, 163.0f, 100.0f, 0x001f2421, 342.2f, 100.0f, true));
                break;

            case AnalogVUMeter::Skin::ivory:
            default:
            {
                fillWith (makeGradient (0xffd5c291, 163.0f, 3.0f, 0xffe4d2a5, 163.0f, 197.0f, false,
                                        { { 0.34, 0xffdcc99a }, { 0.68, 0xffe2d0a2 } }));
                fillWith (makeGradient (0x0fc0a06b, 3.0f, 100.0f, 0x0cf7eacb, 323.0f, 100.0f, false));

                // The glows below are filled as plain rectangles, so without this clip they would
                // colour the area outside the rounded corners. The saved state drops the clip
                // again at the end of the case.
                juce::Graphics::ScopedSaveState clipped (g);
                g.reduceClipRegion (facePath);

                auto fillArea = [&] (const juce::ColourGradient& gradient)
                {
                    g.setGradientFill (gradient);
                    g.fillRect (faceRect);
                };

                // The glows fade out to nothing at their outer radius.
                fillArea (makeGradient (0x54fff0b7, 163.0f, 216.4f, 0x00f5dc9b, 163.0f, 61.2f, true,
                                        { { 0.32, 0x38fbe5a7 }, { 0.62, 0x18f5dc9b } }));
                fillArea (makeGradient (0x5cfff3c1, 163.0f, 216.4f, 0x00ffe7a8, 163.0f, 123.28f, true,
                                        { { 0.38, 0x34ffe7a8 } }));
                fillArea (makeGradient (0x78fff8d2, 163.0f, 216.4f, 0x00fff0bd, 163.0f, 173.72f, true,
                                        { { 0.3, 0x56fff0bd } }));
                fillArea (makeGradient (0x36a18458, 163.0f, 3.0f, 0x00a18458, 163.0f, 123.28f, false,
                                        { { 0.42, 0x16977a50 } }));
                break;
            }
        }
    }

    // Colours come in ready made, alpha included. The corner radius follows the height: 0.18 x
    // 16.464 = 2.96352, the same radius the LOOP badge uses as a literal.
    void drawBadge (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour fill, juce::Colour outline,
                    juce::Colour text, const juce::String& label)
    {
        const auto corner = 0.18f * r.getHeight();
        g.setColour (fill);
        g.fillRoundedRectangle (r, corner);
        g.setColour (outline);
        g.drawRoundedRectangle (r, corner, 0.5f);
        g.setColour (text);
        g.setFont (juce::Font (7.5f, juce::Font::plain));
        g.drawText (label, roundedRect (r.getX(), r.getY(), r.getWidth(), r.getHeight()),
                    juce::Justification::centred, false);
    }
}

//==============================================================================
juce::String AnalogVUMeter::skinToName (Skin s)
{
    // These strings are the ones skinFromName recognises, so a renamed or added skin has to change
    // in both.
    switch (s)
    {
        case Skin::amberDark:  return "amberDark";
        case Skin::blackMagic: return "blackMagic";
        case Skin::ivory:
        default:               return "ivory";
    }
}

// The comparison is exact and case-sensitive; an unknown or empty name gives ivory rather than an
// error.
AnalogVUMeter::Skin AnalogVUMeter::skinFromName (const juce::String& name)
{
    if (name == "amberDark")
        return Skin::amberDark;

    if (name == "blackMagic")
        return Skin::blackMagic;

    return Skin::ivory;
}

// Cycles ivory, amberDark, blackMagic and back to ivory. An out-of-range value also leads to
// ivory, so the cycle recovers by itself.
AnalogVUMeter::Skin AnalogVUMeter::nextSkin (Skin s)
{
    switch (s)
    {
        case Skin::ivory:     return Skin::amberDark;
        case Skin::amberDark: return Skin::blackMagic;
        case Skin::blackMagic:
        default:              return Skin::ivory;
    }
}

AnalogVUMeter::AnalogVUMeter (const juce::String& name)
    : channelName (name)
{
    // The face has rounded corners and does not cover the whole component, so JUCE has to paint
    // what lies behind it first.
    setOpaque (false);
}

AnalogVUMeter::~AnalogVUMeter() = default;

//==============================================================================
float AnalogVUMeter::vuDecibelsToNeedlePosition (float decibels)
{
    // NaN would pass through min/jlimit and stick in the needle state for good.
    if (std::isnan (decibels) || decibels < -20.0f)
        return 0.0f;

    // The needle is linear in amplitude, not in dB, which crowds the low marks together as on a
    // mechanical meter. Amplitudes 0.1 (-20 dB) to about 1.413 (+3 dB) map to 0 to 1: 0 dB gives
    // (1 - 0.1) / 1.3125, about 0.686, and -10 dB about 0.165.
    const auto v = juce::jmin (decibels, 3.0f);
    const auto a = v <= -100.0f ? 0.0f : std::pow (10.0f, v / 20.0f);
    const auto floorAmplitude = std::pow (10.0f, -1.0f);
    const auto topAmplitude = std::pow (10.0f, 0.15f);

    return juce::jlimit (0.0f, 1.0f, (a - floorAmplitude) / (topAmplitude - floorAmplitude));
}

// Spreads 0 to 1 over 106 degrees centred on straight up: 0 gives -53, 0.5 gives 0, and the 0 dB
// position 0.686 about +19.7. The result is in radians; NaN counts as the left stop.
float AnalogVUMeter::needlePositionToAngle (float pos)
{
    const auto p = std::isnan (pos) ? 0.0f : juce::jlimit (0.0f, 1.0f, pos);
    return (p * 106.0f - 53.0f) * degreesToRadians;
}

// Neither moves nor repaints the needle; the next advanceNeedle call starts towards the new
// target. The conversion keeps the target within 0 to 1, also for NaN input.
void AnalogVUMeter::setTargetDb (float decibels)
{
    target = vuDecibelsToNeedlePosition (decibels);
}

// Sets the lamp from the program side and does not call onClipCleared, which is reserved for the
// user's clicks.
void AnalogVUMeter::setClipLatched (bool lit)
{
    if (clipLit != lit)
    {
        clipLit = lit;
        repaint();
    }
}

void AnalogVUMeter::setSkin (Skin newSkin)
{
    if (skin != newSkin)
    {
        skin = newSkin;
        repaint();
    }
}

void AnalogVUMeter::setMuteDim (bool mute, bool dim)
{
    if (muteBadge != mute || dimBadge != dim)
    {
        muteBadge = mute;
        dimBadge = dim;
        repaint();
    }
}

void AnalogVUMeter::setLoopbackGlow (bool on, float glow)
{
    const auto clamped = std::isnan (glow) ? 0.0f : juce::jlimit (0.0f, 1.0f, glow);

    // The comparison is with the last accepted glow, so slow changes add up instead of being lost:
    // from 0.500, a step to 0.505 is skipped, but a following 0.511 is stored and repainted.
    if (on == loopBadge && std::abs (clamped - loopGlow) < 0.01f)
        return;

    loopBadge = on;
    loopGlow = clamped;
    repaint();
}

// Drops the needle to the left stop at once, without the spring's fall. The velocity is cleared
// too, or the needle would carry its old motion into the next step.
void AnalogVUMeter::resetNeedle()
{
    target = 0.0f;
    position = 0.0f;
    velocity = 0.0f;
    repaint();
}

// One step of a damped spring. Both damping ratios are below 1, so the needle can overshoot
// slightly before it settles; rising uses a stiffer spring than falling. The direction is judged
// anew at each step, so after an overshoot the falling constants take over.
void AnalogVUMeter::advanceNeedle (double dt, bool repaintNow)
{
    const bool falling = position > target;
    const auto omega = falling ? 10.5f : 13.0f;
    const auto zeta = falling ? 0.84f : 0.80f;

    // A NaN step counts as the shortest one rather than poisoning the state.
    const auto step = (float) (std::isnan (dt) ? 0.001 : juce::jlimit (0.001, 0.05, dt));

    // Velocity is updated first and the position then uses the new value, which keeps the spring
    // stable at these step sizes; the 0.05 s cap on the step matters for that too. From rest at 0
    // with target 0.686 and a 0.02 s step, velocity becomes about 2.32 and position about 0.046.
    velocity = velocity + ((target - position) * omega * omega - 2.0f * zeta * omega * velocity) * step;
    position = position + velocity * step;

    // Tested first because NaN fails both range comparisons below and would slip through. At
    // either stop the velocity is zeroed as well, so the needle does not stay pinned there until
    // leftover speed has decayed.
    if (! std::isfinite (position) || ! std::isfinite (velocity))
    {
        position = 0.0f;
        velocity = 0.0f;
    }
    else if (position < 0.0f)
    {
        position = 0.0f;
        velocity = 0.0f;
    }
    else if (position > 1.0f)
    {
        position = 1.0f;
        velocity = 0.0f;
    }

    if (! repaintNow)
    {
        // A negative value means that the needle on screen is unknown. The next call that does
        // repaint then refreshes the whole component, since the area of the old needle can't be
        // worked out.
        repaintedPosition = -1.0f;
        return;
    }

    if (repaintedPosition < 0.0f)
    {
        repaint();
    }
    else if (position != repaintedPosition)
    {
        // Covers the needle's old and new places; leaving out the old one would leave a trail. An
        // unchanged position asks for no repaint at all.
        repaintNeedle (repaintedPosition, position);
    }

    repaintedPosition = position;
}

juce::Rectangle<float> AnalogVUMeter::getNeedleCanvasArea (float needlePosition)
{
    // The needle is a 2-unit line from the pivot, drawn under the pivot cap. The whole cap comes
    // along: a shape cut by the edge of a repaint can come out a level off in its edge pixels.
    constexpr float margin = 2.5f;
    // Must trace the same needle and cap as paint does. The margin of 2.5 covers half the needle's
    // width and half the cap's outline, and gives an upright needle, whose rectangle has no width,
    // an area to repaint.
    const auto a = needlePositionToAngle (needlePosition);
    const juce::Point<float> pivot (pivotX, pivotY);
    const juce::Point<float> tip (pivotX + needleLength * std::sin (a), pivotY - needleLength * std::cos (a));

    // Within the face, as the live layer is clipped: past it lies the plate's soft edge.
    return juce::Rectangle<float> (pivot, tip).expanded (margin)
        .getUnion (juce::Rectangle<float> (capSize, capSize).withCentre (pivot).expanded (margin))
        .getIntersection (needleClipCanvas.toFloat());
}

void AnalogVUMeter::repaintNeedle (float from, float to)
{
    // One rectangle: each rectangle more in a repaint costs every drawing operation in it a pass
    // over the clip, more than the few pixels it would spare.
    const auto area = getNeedleCanvasArea (from).getUnion (getNeedleCanvasArea (to));
    // Uses the same mapping and scale floor as paint, or the repainted area would miss the needle.
    // Rounding outwards plus one more pixel takes in the antialiased edges.
    repaint (FaceplateCanvas::mapFaceplateRect (area, (float) getWidth(), (float) getHeight(), FaceplateCanvas::vuMeterScaleFloor)
                 .getSmallestIntegerContainer()
                 .expanded (1));
}

//==============================================================================
juce::Rectangle<float> AnalogVUMeter::getSkinButtonBounds() const
{
    // Computed from the current size on each call, so the hit area follows a resize without any
    // stored state.
    return FaceplateCanvas::mapFaceplateRect (skinButtonCanvasRect, (float) getWidth(), (float) getHeight(),
                                              FaceplateCanvas::vuMeterScaleFloor);
}

bool AnalogVUMeter::hitTestSkinButton (juce::Point<float> p) const
{
    return FaceplateCanvas::hitsGrown (getSkinButtonBounds(), skinButtonGrowPixels, p);
}

juce::Rectangle<float> AnalogVUMeter::getClipLedBounds() const
{
    // Follows the component's own size: 13/196 of the inner height, centred 3 px above the bottom.
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // Here e is half the side, never below 6 px. At 326 x 200 it is 196 x 0.0663 = 13, giving a 26
    // x 26 square at (150, 184). Its centre (163, 197) is the needle pivot, where paint draws the
    // lamp.
    const auto e = juce::jmax (6.0f, juce::jmax (h - 4.0f, 0.0f) * 0.06632653f);

    return { juce::jmax (w - 16.0f, 0.0f) * 0.5f + 8.0f - e, h - 3.0f - e, 2.0f * e, 2.0f * e };
}

bool AnalogVUMeter::hitTestClipLed (juce::Point<float> p) const
{
    return FaceplateCanvas::hitsGrown (getClipLedBounds(), clipLampGrowPixels, p);
}

// Runs for a click on the lamp whether or not it is lit, and calls onClipCleared each time. The
// lamp is already off when the callback runs, so the callback sees the cleared state.
void AnalogVUMeter::clearClipFromUser()
{
    clipLit = false;
    repaint();

    if (onClipCleared)
        onClipCleared();
}

void AnalogVUMeter::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    const auto p = e.position;

    if (hitTestSkinButton (p))
    {
        // The second press of a double-click is swallowed here, so a quick double-click moves on
        // by one skin, not two. The skin button is tested before the lamp and wins wherever their
        // grown hit areas overlap.
        if (e.getNumberOfClicks() != 1)
            return;

        const auto previous = skin;
        skin = nextSkin (skin);

        if (skin != previous)
            repaint();

        // The new skin is already set when the listener hears of it. Changes through setSkin don't
        // come this way, so a listener may call setSkin without starting a loop.
        if (onSkinChanged)
            onSkinChanged (skin);
    }
    else if (hitTestClipLed (p))
    {
        clearClipFromUser();
    }
}

// Double-clicks on the skin button stop here, so changing skins never triggers onDoubleClick. On
// the lamp they clear the clip again, after the presses have already done so in mouseDown.
void AnalogVUMeter::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto p = e.position;

    if (hitTestSkinButton (p))
        return;

    if (hitTestClipLed (p))
    {
        clearClipFromUser();
        return;
    }

    if (onDoubleClick)
        onDoubleClick();
}

juce::String AnalogVUMeter::getTooltip()
{
    // Reads the mouse position at the moment of the call, with the hit tests in the same order as
    // for clicks, so the text describes what a click there would do.
    const auto p = getMouseXYRelative().toFloat();

    if (hitTestSkinButton (p))
        return "VU Theme\nClick to change meter skin";

    if (hitTestClipLed (p))
        return "CLIP\nOriginal source reached 0 dBFS\nClick to clear";

    return {};
}

//==============================================================================
void AnalogVUMeter::paint (juce::Graphics& g)
{
    // The face under the needle changes only with the skin and the size: blit it, draw the rest live.
    faceCache.draw (g, getWidth(), getHeight(), skinIndex (skin), [this] (juce::Graphics& layer) { paintFace (layer); });

    const auto& colours = skinColours[skinIndex (skin)];
    // Converted back from the checked index, so the switches below and the colour table agree on
    // the skin even for an out-of-range value.
    const auto sk = (Skin) skinIndex (skin);

    // The transform is added only after the cached face has been drawn, because paintFace applies
    // the same transform itself while filling the layer.
    juce::Graphics::ScopedSaveState canvasState (g);
    g.addTransform (FaceplateCanvas::getFaceplateTransform ((float) getWidth(), (float) getHeight(),
                                                            FaceplateCanvas::vuMeterScaleFloor));

    // 10. Needle and 11. pivot cap, clipped to the face so the cap shows only its upper half.
    {
        juce::Graphics::ScopedSaveState clipState (g);
        g.reduceClipRegion (needleClipCanvas);

        const auto a = needlePositionToAngle (position);
        const juce::Point<float> pivot (pivotX, pivotY);
        const juce::Point<float> tip (pivotX + needleLength * std::sin (a), pivotY - needleLength * std::cos (a));
        g.setColour (argb (colours.needle));
        drawLine (g, pivot, tip, 2.0f);

        // Drawn after the needle so that the cap hides its root. The lamp on top of the cap is the
        // clip indicator, and its two colours switch with clipLit.
        const auto cap = juce::Rectangle<float> (capSize, capSize).withCentre (pivot);
        g.setColour (argb (0xff2f302d));
        g.fillEllipse (cap);
        g.setColour (argb (0xff777267));
        g.drawEllipse (cap, 1.372f);

        const auto lamp = juce::Rectangle<float> (16.9f, 16.9f).withCentre (pivot);
        g.setColour (argb (clipLit ? 0xffef7358 : 0xffe3c58f));
        g.fillEllipse (lamp);
        g.setColour (argb (clipLit ? 0xff4a2621 : 0xff6a5336));
        g.drawEllipse (lamp, 1.078f);
    }

    // The badges belong to the meter named exactly "L". Others still store the badge flags and
    // repaint, but draw nothing for them.
    if (channelName != "L")
        return;

    // 12. LOOP badge.
    if (loopBadge)
    {
        // A floor of 0.35 keeps the badge readable when the glow reaches 0: the border is then
        // drawn at 0.55 + 0.45 x 0.35, about 71 % of its alpha.
        const auto glow = juce::jlimit (0.35f, 1.0f, loopGlow);

        juce::Colour fill, border, text;

        switch (sk)
        {
            case Skin::amberDark:
                fill = argb (0xff173026); border = argb (0xff69b88d); text = argb (0xffb2e2c4);
                break;
            case Skin::blackMagic:
                fill = argb (0xff10271f); border = argb (0xff68c795); text = argb (0xffa6efc3);
                break;
            case Skin::ivory:
            default:
                fill = argb (0xff3c8a63).withAlpha (0.16f + 0.12f * glow); border = argb (0xff387352);
                text = argb (0xff24533c);
                break;
        }

        // Mirrors the skin button: its right edge, 306.29, is as far from the right side of the
        // 326-unit canvas as the button's left edge, 19.71, is from the left.
        const juce::Rectangle<float> r (275.861f, 13.76f, 30.429f, 16.464f);
        g.setColour (fill.withMultipliedAlpha (0.72f + 0.28f * glow));
        g.fillRoundedRectangle (r, 2.96352f);
        g.setColour (border.withMultipliedAlpha (0.55f + 0.45f * glow));
        g.drawRoundedRectangle (r, 2.96352f, 0.5f);
        g.setColour (text.withMultipliedAlpha (0.55f + 0.45f * glow));
        g.setFont (juce::Font (7.5f, juce::Font::plain));
        g.drawText ("LOOP", juce::Rectangle<int> (276, 14, 30, 16), juce::Justification::centred, false);
    }

    // 13. MUTE and -20 DIM badges.
    if (muteBadge || dimBadge)
    {
        struct BadgeColours { juce::Colour fill, outline, text; };
        BadgeColours mute, dim;

        switch (sk)
        {
            case Skin::amberDark:
                mute = { argb (0xff3d2119), argb (0xffb64d36), argb (0xfff0aa8f) };
                dim = { argb (0xff3b2b18), argb (0xffc6964f), argb (0xfff0d08a) };
                break;
            case Skin::blackMagic:
                mute = { argb (0xff2b1516), argb (0xffd84d50), argb (0xffff8a82) };
                dim = { argb (0xff292116), argb (0xffc89a46), argb (0xffefd08a) };
                break;
            case Skin::ivory:
            default:
                mute = { argb (0xffb84c46).withAlpha (0.22f), argb (0xffa53c38), argb (0xff7f2927) };
                dim = { argb (0xffbd873d).withAlpha (0.2f), argb (0xff9a6a2e), argb (0xff725020) };
                break;
        }

        constexpr float badgeY = 173.536f, badgeW = 30.429f, badgeH = 16.464f;

        if (dimBadge)
            drawBadge (g, { 284.571f, badgeY, badgeW, badgeH }, dim.fill, dim.outline, dim.text, "-20 DIM");

        if (muteBadge)
        {
            // MUTE moves left to make room for DIM. Alone it ends at 315; next to DIM it ends at
            // 281.571, 3 units before DIM starts.
            const auto x = dimBadge ? 281.571f - badgeW : 315.0f - badgeW;
            drawBadge (g, { x, badgeY, badgeW, badgeH }, mute.fill, mute.outline, mute.text, "MUTE");
        }
    }
}

// Runs only when faceCache needs a new layer, which is keyed by size and skin index. Anything
// drawn here that varies otherwise would go stale, so needle, lamp and badges stay in paint.
void AnalogVUMeter::paintFace (juce::Graphics& g)
{
    const auto& colours = skinColours[skinIndex (skin)];
    const auto sk = (Skin) skinIndex (skin);

    juce::Graphics::ScopedSaveState canvasState (g);
    g.addTransform (FaceplateCanvas::getFaceplateTransform ((float) getWidth(), (float) getHeight(),
                                                            FaceplateCanvas::vuMeterScaleFloor));

    // 1. Face.
    juce::Path facePath;
    facePath.addRoundedRectangle (faceRect, faceCorner);
    fillFace (g, sk, facePath);

    // 2. Rim.
    g.setColour (argb (colours.rim).withMultipliedAlpha (0.58f));
    g.drawRoundedRectangle (faceRect, faceCorner, 0.45f);

    // 3. Scale arcs.
    const auto aMinus20 = angleForDb (-20.0f);
    const auto aZero = angleForDb (0.0f);
    const auto aPlus3 = angleForDb (3.0f);
    const juce::PathStrokeType arcStroke (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const juce::PathStrokeType redStroke (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    g.setColour (argb (colours.scaleArc));
    g.strokePath (arcPath (aMinus20, aZero, 64), arcStroke);
    g.setColour (argb (colours.redArc));
    // Starts at the very angle where the normal arc ends and is drawn after it, so the thicker red
    // stroke covers the joint at 0 dB.
    g.strokePath (arcPath (aZero, aPlus3, 36), redStroke);

    // 4. Minor ticks halfway between marks.
    constexpr int numMarks = (int) std::size (scaleMarks);

    for (int i = 0; i + 1 < numMarks; ++i)
    {
        // Halfway in angle, not in dB. The colour follows the lower mark, so the tick between 0
        // and +1 is red and the one between -1 and 0 is not.
        const auto m = (angleForDb (scaleMarks[i].decibels) + angleForDb (scaleMarks[i + 1].decibels)) * 0.5f;
        const auto start = arcPoint (m, 0.0f);
        g.setColour (argb (scaleMarks[i].decibels >= 0.0f ? colours.redMinorTick : colours.minorTick));
        drawLine (g, start, start + tickDirection (m) * 8.0f, 0.9408f);
    }

    // 5. Major ticks and labels.
    const juce::Font labelFont (12.544f, juce::Font::bold);

    for (const auto& mark : scaleMarks)
    {
        const auto a = angleForDb (mark.decibels);
        const auto base = arcPoint (a, 0.0f);
        const auto d = tickDirection (a);
        const auto colour = argb (mark.red ? colours.redMajorTick : colours.majorTick);

        g.setColour (colour);
        // Starts one unit inside the arc so that no gap shows between tick and stroke. The 0 dB
        // tick is slightly heavier than the others.
        drawLine (g, base - d, base + d * 16.0f, mark.decibels == 0.0f ? 2.7f : 2.25f);

        auto anchor = base + d * 28.0f;
        const bool isLeftEnd = mark.decibels == -20.0f;
        const bool isRightEnd = mark.decibels == 3.0f;

        if (isLeftEnd)
            anchor.x -= 5.796f;
        else if (isRightEnd)
            anchor.x += 5.796f;

        // The text is centred in its box, so only the box centre matters. For the end marks the
        // two shifts nearly cancel: -20 moves -5.796 + 6.762, about 1 unit right, and +3 moves
        // 5.796 - 7.921, about 2 units left.
        const auto w = (mark.decibels == -20.0f || mark.decibels == -10.0f) ? 33.81f : 26.404f;
        auto centreX = anchor.x;

        if (isLeftEnd)
            centreX += 0.2f * w;
        else if (isRightEnd)
            centreX -= 0.3f * w;

        g.setFont (labelFont);
        g.drawText (mark.text, roundedRect (centreX - w * 0.5f, anchor.y - 8.82f, w, 18.0f),
                    juce::Justification::centred, false);
    }

    // 6. Percent scale on the arc shifted 10.12 down.
    {
        const auto span = aZero - aMinus20;
        const juce::Point<float> shift (0.0f, 10.12f);
        // Places 0 % slightly inside the -20 mark, 2 % of the way to 0 dB, and 100 % exactly at
        // the 0 dB angle. Between them the scale is even in angle: 50 % lies 51 % of the way
        // along.
        auto percentAngle = [=] (float f) { return aMinus20 + (0.02f + 0.98f * f) * span; };

        juce::Path percentArc;

        for (int i = 0; i <= 48; ++i)
        {
            const auto pt = arcPoint (percentAngle ((float) i / 48.0f), 0.0f) + shift;

            if (i == 0)
                percentArc.startNewSubPath (pt);
            else
                percentArc.lineTo (pt);
        }

        g.setColour (argb (colours.percentArc));
        g.strokePath (percentArc, juce::PathStrokeType (1.176f, juce::PathStrokeType::curved,
                                                        juce::PathStrokeType::rounded));

        for (int j = 0; j <= 10; ++j)
        {
            const auto a = percentAngle ((float) j / 10.0f);
            const auto start = arcPoint (a, 0.0f) + shift;
            // The negative length points these ticks down towards the pivot, away from the dB
            // ticks above.
            drawLine (g, start, start + tickDirection (a) * -9.6f, 0.78f);
        }

        // The horizontal distance between the 0 % and 100 % ends, about 154 units. The label
        // nudges scale with it and come to about +4.6, -1.3 and -0.8 units.
        const auto q = arcPoint (aZero, 0.0f).x - arcPoint (aMinus20 + 0.02f * span, 0.0f).x;
        g.setColour (argb (colours.percentLabel));
        g.setFont (juce::Font (8.82f, juce::Font::plain));

        for (const auto& mark : percentMarks)
        {
            const auto f = mark.fraction;
            const auto a = percentAngle (f);
            const auto centre = arcPoint (a, 0.0f) + shift - tickDirection (a) * 18.0f;
            const auto w = f >= 0.999f ? 40.25f : 32.2f;

            float nudge = 0.0f;

            if (f <= 0.001f)
                nudge = 0.03f * q;
            else if (std::abs (f - 0.5f) <= 0.001f)
                nudge = 0.05f * q - 9.0f;
            else if (std::abs (f - 1.0f) <= 0.001f)
                nudge = 0.06f * q - 10.0f;

            g.drawText (mark.text, roundedRect (centre.x - w * 0.5f + nudge, centre.y - 6.86f, w, 14.0f),
                        juce::Justification::centred, false);
        }
    }

    // 7. Skin button, drawn at 0.7 in its own space.
    {
        static const juce::uint32 buttonFill[] = { 0xffc2b89f, 0xff463421, 0xff171918 };
        static const juce::uint32 buttonOutline[] = { 0xff7a6642, 0xffc59a54, 0xff43c994 };

        juce::Graphics::ScopedSaveState buttonState (g);
        // Scales first, then shifts: 19.71 x 0.7 + 5.913 = 19.71 and 43.47 x 0.7 = 30.429. The
        // button so lands exactly on skinButtonCanvasRect, the area that reacts to clicks; change
        // the two together.
        g.addTransform (juce::AffineTransform::scale (0.7f).translated (5.913f, 4.128f));

        const juce::Rectangle<float> r (19.71f, 13.76f, 43.47f, 23.52f);
        g.setColour (argb (buttonFill[skinIndex (skin)]));
        g.fillRoundedRectangle (r, 4.2336f);
        g.setColour (argb (buttonOutline[skinIndex (skin)]));
        g.drawRoundedRectangle (r, 4.2336f, 1.176f);

        g.setColour (argb (colours.vuText));
        g.setFont (juce::Font (17.64f, juce::Font::bold));
        g.drawText ("VU", juce::Rectangle<int> (20, 14, 43, 24), juce::Justification::centred, true);
    }

    // 8. Name plate and 9. channel label share the plate colour.
    const auto plateColour = [sk]
    {
        switch (sk)
        {
            case Skin::amberDark:  return argb (0xffb79a6a).withMultipliedAlpha (0.82f);
            case Skin::blackMagic: return argb (0xffb8b2a4).withMultipliedAlpha (0.80f);
            case Skin::ivory:
            default:               return argb (0xff5a554b).withMultipliedAlpha (0.82f);
        }
    }();

    g.setColour (plateColour);
    g.setFont (juce::Font (10.6f, juce::Font::bold).withExtraKerningFactor (0.08f));
    g.drawText ("LUMBRIX", juce::Rectangle<int> (96, 154, 134, 16), juce::Justification::centred, false);

    g.setFont (juce::Font (16.758f, juce::Font::bold));

    // "L" has its label at the bottom left, which leaves the bottom right free for the MUTE and
    // DIM badges that only this meter shows. Any other name goes to the bottom right.
    if (channelName == "L")
        g.drawText (channelName, juce::Rectangle<int> (20, 18, 290, 164), juce::Justification::bottomLeft, true);
    else
        g.drawText (channelName, juce::Rectangle<int> (16, 18, 290, 164), juce::Justification::bottomRight, true);
}
