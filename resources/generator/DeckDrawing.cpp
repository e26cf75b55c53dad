/*
 * Draws a complete tape-deck style front panel, or a single VU meter, as vector art at whatever
 * size the caller asks for. The two drawing functions open a scope that maps a fixed design canvas
 * onto the target area, and the painters below them then work in design units. A stage value
 * travels down through the painters: sketch gives pencil outlines, body gives painted surfaces
 * without lettering or readings, and complete adds those. Nothing is stored between calls. Most
 * painters leave their colour and font set, so each step sets its own before it draws.
 */
#include "DeckDrawing.h"

#include <cmath>

namespace lumbrix::pictures
{
    namespace
    {
        constexpr float pi = juce::MathConstants<float>::pi;

        // Pencil colour of the sketch stage; the pictures behind are always light.
        const juce::Colour pencil (0xff6d6a62);

        // Maps a w x h design canvas into an area for as long as the object lives. It keeps the
        // proportions and centres the result, so 800 x 450 in a 224 x 126 area is scaled by 0.28
        // with no gap. Scopes can be nested, as for the meters on the deck, because each transform
        // is added to the one already active. The Graphics object must outlive the scope.
        struct CanvasScope
        {
            CanvasScope (juce::Graphics& gr, juce::Rectangle<float> area, float w, float h) : g (gr)
            {
                // The smaller ratio wins, so the whole canvas fits; the spare space in the other
                // direction is split evenly by the translation below. Nothing is clipped, so
                // shadows may fall outside the area.
                const auto s = juce::jmin (area.getWidth() / w, area.getHeight() / h);
                g.saveState();
                g.addTransform (juce::AffineTransform::scale (s)
                                    .translated (area.getX() + (area.getWidth() - w * s) * 0.5f,
                                                 area.getY() + (area.getHeight() - h * s) * 0.5f));
            }

            // Restoring here also covers early returns in painters called inside the scope.
            // Transform, clip, colour and font go back to what they were, and scopes must end in
            // the reverse order of their creation.
            ~CanvasScope() { g.restoreState(); }

            juce::Graphics& g;
        };

        void sketchRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, float thickness = 1.1f)
        {
            g.setColour (pencil.withAlpha (0.85f));
            g.drawRoundedRectangle (r, corner, thickness);
        }

        // The last argument of drawText switches ellipses off, so text that is too wide for its
        // box is cut without dots. Boxes therefore need enough width for their text. The given
        // colour and font remain set afterwards.
        void drawTextIn (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r, juce::Font font,
                         juce::Colour colour, juce::Justification just = juce::Justification::centred)
        {
            g.setColour (colour);
            g.setFont (font);
            g.drawText (text, r, just, false);
        }

        //==============================================================================
        // VU meter face, on the meter's 326 x 200 canvas.
        const juce::Point<float> pivot (163.0f, 197.0f);

        // Turns decibels into a needle angle in radians, 0 being straight up and positive values
        // to the right. The scale is linear in amplitude and not in dB, which crowds the low marks
        // together as on a real VU meter. The range is -53 to 53 degrees, and both the printed
        // scale and the needle use this function, so they agree.
        float needleAngleForDb (float db)
        {
            // Values below the first mark rest on the left stop, the same angle that -20 itself
            // gives.
            if (db < -20.0f)
                return -53.0f * pi / 180.0f;

            // Worked example: 0 dB gives a = 1, position (1 - 0.1) / (1.4125 - 0.1) = 0.686 and so
            // 0.686 x 106 - 53, about 19.7 degrees. -20 gives a = 0.1 and position 0, while +3
            // gives position 1. Higher levels are held at +3.
            const auto a = std::pow (10.0f, juce::jmin (db, 3.0f) / 20.0f);
            const auto position = juce::jlimit (0.0f, 1.0f, (a - 0.1f) / (std::pow (10.0f, 0.15f) - 0.1f));
            return (position * 106.0f - 53.0f) * 0.017453292f;
        }

        // Distance from the pivot along the needle ray to the parabola of the scale.
        float arcDistance (float a)
        {
            // The scale is the parabola y = 90.8 + 16.56 (x - 163)² / 127.1². Putting in the ray x
            // = 163 + t sin a, y = 197 - t cos a gives k t² + c t + (90.8 - 197) = 0, and this
            // method solves that for t.
            const auto k = std::sin (a) * std::sin (a) * 16.56f / (127.1f * 127.1f);
            const auto c = std::cos (a);

            // Close to vertical k goes to zero and the quadratic formula would divide by it. There
            // the curve is practically flat, so the distance is just the height difference over
            // the cosine: 106.2 for a = 0.
            if (std::abs (k) < 1.0e-7f)
                return (197.0f - 90.8f) / juce::jmax (c, 0.1f);

            // The constant term is negative and k is positive, so d is larger than c and r1 is the
            // positive root. At 53 degrees it gives about 151.5, against 106.2 in the middle, so
            // the scale runs further from the pivot towards its ends.
            const auto d = std::sqrt (juce::jmax (c * c - 4.0f * k * (90.8f - 197.0f), 0.0f));
            const auto r1 = (d - c) / (2.0f * k);
            const auto r2 = (-c - d) / (2.0f * k);

            if (r1 > 0.0f)
                return (r2 > 0.0f && r2 < r1) ? r2 : r1;

            return r2 > 0.0f ? r2 : 0.75f * 137.0f;
        }

        // Converts an angle to a position on the printed scale. Ticks, labels and arcs start from
        // here, which keeps them on one curve.
        juce::Point<float> arcPoint (float a, float offset = 0.0f)
        {
            const auto t = arcDistance (a) + offset;
            return pivot + juce::Point<float> (std::sin (a), -std::cos (a)) * t;
        }

        // Ticks lean less than the needle: the direction is 32 % radial and 68 % straight up,
        // brought back to length 1. At 53 degrees the tick leans only about 16 degrees. The unit
        // length lets callers multiply by a tick length directly.
        juce::Point<float> tickDirection (float a)
        {
            juce::Point<float> d (0.32f * std::sin (a), -0.32f * std::cos (a) - 0.68f);
            const auto length = d.getDistanceFromOrigin();
            return length <= 1.0e-5f ? juce::Point<float> (0.0f, -1.0f) : d / length;
        }

        // Approximates the curve with straight pieces at equal angle steps, so segments must be at
        // least 1 and short arcs need fewer. The shift is added to every point, which moves the
        // curve as a whole; the percent scale uses this to run below the dB scale.
        juce::Path arcPath (float a0, float a1, int segments, juce::Point<float> shift = {})
        {
            juce::Path p;

            for (int i = 0; i <= segments; ++i)
            {
                const auto pt = arcPoint (a0 + (a1 - a0) * (float) i / (float) segments) + shift;

                if (i == 0)
                    p.startNewSubPath (pt);
                else
                    p.lineTo (pt);
            }

            return p;
        }

        // Layers one meter from back to front: face, light, scales, badge and lettering, needle,
        // hub. In the body stage the scales, texts and needle are left out but the hub stays. The
        // channel and vu arguments have a visible effect just in the complete stage.
        void paintVuFace (juce::Graphics& g, const juce::String& channel, float vu, DeckStage stage,
                          const GeneratorFonts& fonts)
        {
            const juce::Rectangle<float> face (3.0f, 3.0f, 320.0f, 194.0f);

            if (stage == DeckStage::sketch)
            {
                sketchRounded (g, face, 6.0f);
                g.setColour (pencil.withAlpha (0.45f));
                // Uses the same angle function and curve as the finished scale, so the pencil line
                // lies where the printed arc appears later.
                g.strokePath (arcPath (needleAngleForDb (-20.0f), needleAngleForDb (3.0f), 48),
                              juce::PathStrokeType (0.9f));
                g.drawEllipse (pivot.x - 13.0f, pivot.y - 13.0f, 26.0f, 26.0f, 0.9f);
                return;
            }

            juce::ColourGradient base (juce::Colour (0xffd5c291), 163.0f, 3.0f, juce::Colour (0xffe4d2a5), 163.0f, 197.0f, false);
            base.addColour (0.34, juce::Colour (0xffdcc99a));
            base.addColour (0.68, juce::Colour (0xffe2d0a2));
            g.setGradientFill (base);
            g.fillRoundedRectangle (face, 6.0f);

            {
                // The glow and the shade are filled as plain rectangles, so they are clipped to
                // the rounded face; otherwise they would tint the corners. The clip must be undone
                // before the outline is drawn, or it would cut off the outer half of the line.
                g.saveState();
                juce::Path clip;
                clip.addRoundedRectangle (face, 6.0f);
                g.reduceClipRegion (clip);

                // The light is centred below the face, at y 216.4, and reaches 155 units up, so
                // the lower middle looks lit from behind. The shade then darkens the top.
                juce::ColourGradient glow (juce::Colour (0x78fff8d2), 163.0f, 216.4f, juce::Colour (0x00fff0b7), 163.0f, 61.2f, true);
                glow.addColour (0.3, juce::Colour (0x56fff0bd));
                glow.addColour (0.62, juce::Colour (0x18f5dc9b));
                g.setGradientFill (glow);
                g.fillRect (face);

                juce::ColourGradient shade (juce::Colour (0x36a18458), 163.0f, 3.0f, juce::Colour (0x00a18458), 163.0f, 123.28f, false);
                g.setGradientFill (shade);
                g.fillRect (face);
                g.restoreState();
            }

            g.setColour (juce::Colour (0xff8d7952).withMultipliedAlpha (0.58f));
            g.drawRoundedRectangle (face, 6.0f, 0.45f);

            const auto complete = stage == DeckStage::complete;

            if (complete)
            {
                const float marks[] = { -20.0f, -10.0f, -7.0f, -5.0f, -3.0f, -2.0f, -1.0f, 0.0f, 1.0f, 2.0f, 3.0f };
                const char* texts[] = { "-20", "-10", "-7", "-5", "-3", "-2", "-1", "0", "+1", "+2", "+3" };
                const juce::PathStrokeType arcStroke (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

                g.setColour (juce::Colour (0xff2b2924));
                // Both arcs meet at the angle of 0 dB, where the thin dark line gives way to the
                // thicker red one.
                g.strokePath (arcPath (needleAngleForDb (-20.0f), needleAngleForDb (0.0f), 64), arcStroke);
                g.setColour (juce::Colour (0xffbf312d));
                g.strokePath (arcPath (needleAngleForDb (0.0f), needleAngleForDb (3.0f), 36),
                              juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

                // Ten gaps lie between the eleven marks. The loop stops at 10 because it reads
                // marks[i + 1].
                for (int i = 0; i < 10; ++i)
                {
                    // The small tick stands halfway in angle, not in dB: between -20 at -53
                    // degrees and -10 at about -35.5 it sits near -44.3.
                    const auto m = (needleAngleForDb (marks[i]) + needleAngleForDb (marks[i + 1])) * 0.5f;
                    const auto p0 = arcPoint (m);
                    // The test includes 0 because this tick belongs to the gap above marks[i], and
                    // the gap from 0 to +1 is already red. The large tick at 0 is itself dark, so
                    // the loop below tests for values above 0.
                    g.setColour (marks[i] >= 0.0f ? juce::Colour (0xffb12c28) : juce::Colour (0xff4f483b));
                    g.drawLine ({ p0, p0 + tickDirection (m) * 8.0f }, 0.9408f);
                }

                for (int i = 0; i < 11; ++i)
                {
                    const auto a = needleAngleForDb (marks[i]);
                    const auto colour = marks[i] > 0.0f ? juce::Colour (0xffc8423a) : juce::Colour (0xff26231f);
                    const auto p0 = arcPoint (a);
                    const auto d = tickDirection (a);
                    g.setColour (colour);
                    // Starts 1 unit below the curve so that the tick joins the arc without a
                    // notch, and rises 16 above it. The 0 mark is a little heavier as the
                    // reference point.
                    g.drawLine ({ p0 - d, p0 + d * 16.0f }, marks[i] == 0.0f ? 2.7f : 2.25f);

                    auto anchor = p0 + d * 28.0f;
                    // The first two labels, -20 and -10, have three characters and get the wider
                    // box.
                    const auto width = (i <= 1) ? 33.81f : 26.404f;
                    auto cx = anchor.x;

                    // The end labels are shifted to suit the face: the first moves right by about
                    // 1 unit, the last left by about 2.1.
                    if (i == 0)
                        cx += -5.796f + 0.2f * width;
                    else if (i == 10)
                        cx += 5.796f - 0.3f * width;

                    drawTextIn (g, texts[i], { cx - width * 0.5f, anchor.y - 8.82f, width, 18.0f },
                                fonts.textBold (12.544f), colour);
                }

                // The second scale is a percentage of the 0 dB mark. It starts 2 % into the span
                // from -20 to 0 and ends at 0 dB, running 10.12 below the main curve.
                const auto a20 = needleAngleForDb (-20.0f);
                const auto span = needleAngleForDb (0.0f) - a20;
                const juce::Point<float> shift (0.0f, 10.12f);
                const auto percentColour = juce::Colour (0xff655d4f);
                g.setColour (percentColour);
                g.strokePath (arcPath (a20 + 0.02f * span, a20 + span, 48, shift),
                              juce::PathStrokeType (1.176f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

                for (int j = 0; j <= 10; ++j)
                {
                    // Steps evenly in angle: j = 0 gives 0.02, j = 5 gives 0.51 and j = 10 gives
                    // 1.0, so the last tick falls exactly at 0 dB. The ticks point downwards, away
                    // from the dB numbers.
                    const auto a = a20 + (0.02f + 0.098f * (float) j) * span;
                    const auto p0 = arcPoint (a) + shift;
                    g.drawLine ({ p0, p0 - tickDirection (a) * 9.6f }, 0.78f);
                }

                const float fractions[] = { 0.0f, 0.5f, 1.0f };
                const char* percentTexts[] = { "0 %", "50 %", "100 %" };
                // Horizontal width of the percent arc, about 154 units. The label offsets below
                // are partly fractions of it.
                const auto q = arcPoint (a20 + span).x - arcPoint (a20 + 0.02f * span).x;

                for (int j = 0; j < 3; ++j)
                {
                    // The same 0.02 to 1.0 mapping as for the ticks, so the three labels belong to
                    // ticks 0, 5 and 10. They are placed 18 below the curve, clear of the 9.6 long
                    // ticks.
                    const auto a = a20 + (0.02f + 0.98f * fractions[j]) * span;
                    const auto c = arcPoint (a) + shift - tickDirection (a) * 18.0f;
                    const auto width = j == 2 ? 40.25f : 32.2f;
                    // Fine horizontal placement. With q near 154 the labels move by about 4.6,
                    // -1.3 and -0.8.
                    const auto nudge = j == 0 ? 0.03f * q : (j == 1 ? 0.05f * q - 9.0f : 0.06f * q - 10.0f);
                    drawTextIn (g, percentTexts[j], { c.x - width * 0.5f + nudge, c.y - 6.86f, width, 14.0f },
                                fonts.text (8.82f), juce::Colour (0xff5d5548));
                }
            }

            // Skin badge.
            const juce::Rectangle<float> badge (19.71f, 13.76f, 30.429f, 16.464f);
            // The plate of the badge is painted in the body stage as well, and its letters follow
            // in the complete stage.
            g.setColour (juce::Colour (0xffc2b89f));
            g.fillRoundedRectangle (badge, 2.96f);
            g.setColour (juce::Colour (0xff7a6642));
            g.drawRoundedRectangle (badge, 2.96f, 0.82f);

            const auto plate = juce::Colour (0xff5a554b).withMultipliedAlpha (0.82f);

            if (complete)
            {
                drawTextIn (g, "VU", badge, fonts.title (12.3f), juce::Colour (0xff3d382d));

                auto nameFont = fonts.title (10.6f);
                nameFont.setExtraKerningFactor (0.08f);
                drawTextIn (g, "LUMBRIX", { 96.0f, 154.0f, 134.0f, 16.0f }, nameFont, plate);
                // The channel name doubles as the side: "L" goes to the lower left corner and any
                // other text to the lower right.
                drawTextIn (g, channel, channel == "L" ? juce::Rectangle<float> (20.0f, 18.0f, 290.0f, 164.0f)
                                                       : juce::Rectangle<float> (16.0f, 18.0f, 290.0f, 164.0f),
                            fonts.title (16.758f), plate,
                            channel == "L" ? juce::Justification::bottomLeft : juce::Justification::bottomRight);
            }

            {
                // The pivot lies on the lower edge of the face at y 197, so this clip leaves just
                // the upper half of the hub and stops the needle from spilling out.
                g.saveState();
                g.reduceClipRegion (juce::Rectangle<int> (3, 3, 320, 194));

                if (complete)
                {
                    // The needle is 137 long, so it passes the scale in the middle, where the
                    // curve is 106.2 away, and stops short of it at the far ends, about 151.5
                    // away. Its shadow is the same line moved by (2.5, 1.5) and drawn first.
                    const auto a = needleAngleForDb (vu);
                    const auto tip = pivot + juce::Point<float> (std::sin (a), -std::cos (a)) * 137.0f;
                    g.setColour (juce::Colour (0x30000000));
                    g.drawLine ({ pivot + juce::Point<float> (2.5f, 1.5f), tip + juce::Point<float> (2.5f, 1.5f) }, 2.2f);
                    g.setColour (juce::Colour (0xff171614));
                    g.drawLine ({ pivot, tip }, 2.0f);
                }

                // Painted after the needle so that the disc hides the line's start at the pivot.
                g.setColour (juce::Colour (0xff2f302d));
                g.fillEllipse (pivot.x - 13.0f, pivot.y - 13.0f, 26.0f, 26.0f);
                g.setColour (juce::Colour (0xff777267));
                g.drawEllipse (pivot.x - 13.0f, pivot.y - 13.0f, 26.0f, 26.0f, 1.372f);
                g.setColour (juce::Colour (0xffe3c58f));
                g.fillEllipse (pivot.x - 8.45f, pivot.y - 8.45f, 16.9f, 16.9f);
                g.setColour (juce::Colour (0xff6a5336));
                g.drawEllipse (pivot.x - 8.45f, pivot.y - 8.45f, 16.9f, 16.9f, 1.078f);
                g.restoreState();
            }
        }

        //==============================================================================
        // Shared key and panel looks on the deck canvas.
        void dropShadow (juce::Graphics& g, juce::Rectangle<float> r, float corner, float depth)
        {
            // Three faint layers, the furthest first. With a depth of 10 they sink by 10, 6.7 and
            // 3.3 and grow by 1.2, 0.8 and 0.4, so the darkness builds up near the object. The
            // caller must paint the object itself afterwards.
            for (int i = 3; i >= 1; --i)
            {
                g.setColour (juce::Colour (0x14000000));
                g.fillRoundedRectangle (r.translated (0.0f, depth * (float) i / 3.0f).expanded ((float) i * 0.4f), corner + (float) i * 0.4f);
            }
        }

        void darkPanel (juce::Graphics& g, juce::Rectangle<float> r)
        {
            g.setColour (juce::Colour (0x38000000));
            g.fillRoundedRectangle (r.reduced (1.5f), 7.0f);
            g.setColour (juce::Colour (0xff090b0a));
            g.fillRoundedRectangle (r.reduced (2.5f), 6.0f);
            g.setColour (juce::Colour (0xff1b2420));
            g.drawRoundedRectangle (r.reduced (2.5f), 6.0f, 0.6f);
        }

        // Draws one small panel key with its caption and, if ledStyle is not 0, a lamp before the
        // text. Style 4 makes the lamp red and the other non-zero styles green. The lit flag
        // changes the key's body, border and caption as well as the lamp.
        void panelKeyFace (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& caption,
                           const GeneratorFonts& fonts, bool complete, bool lit, int ledStyle)
        {
            // The measurements below are meant for a key 28 units high; k scales them to the real
            // height.
            const auto k = r.getHeight() / 28.0f;
            g.setColour (juce::Colour (0xff050706));
            g.fillRoundedRectangle (r.reduced (0.8f * k).translated (0.0f, k), 2.5f * k);
            g.setColour (lit ? juce::Colour (0xff351415) : juce::Colour (0xff0d1110));
            g.fillRoundedRectangle (r.reduced (0.8f * k), 2.5f * k);
            g.setColour (lit ? juce::Colour (0xffe34a45) : juce::Colour (0xff46564b));
            g.drawRoundedRectangle (r.reduced (0.8f * k), 2.5f * k, k);

            if (! complete)
                return;

            auto font = fonts.textBold (10.55f * k * 0.85f);
            auto text = r.reduced (3.0f * k, k);

            if (ledStyle != 0)
            {
                const auto rad = 3.37f * k;
                const auto textWidth = font.getStringWidthFloat (caption) + 2.0f * k;
                // Lamp, gap and caption are centred as one group. At k = 1 that is 6.74 + 3 + the
                // text width, so a longer caption pushes the lamp to the left and does not run
                // into it.
                const auto total = 2.0f * rad + 3.0f * k + textWidth;
                const auto x0 = r.getCentreX() - total * 0.5f;
                const juce::Point<float> c (x0 + rad, r.getCentreY());
                const auto red = ledStyle == 4;
                g.setColour (lit ? (red ? juce::Colour (0x50ff4a45) : juce::Colour (0x5055ff73))
                                 : (red ? juce::Colour (0x18ff4a45) : juce::Colour (0x1855ff73)));
                // A faint halo is drawn even around an unlit lamp; when lit it is larger, 1.9
                // against 1.45 radii, and much stronger.
                const auto glow = (lit ? 1.9f : 1.45f) * rad;
                g.fillEllipse (c.x - glow, c.y - glow, glow * 2.0f, glow * 2.0f);
                g.setColour (lit ? (red ? juce::Colour (0xffff6962) : juce::Colour (0xff91ed6e))
                                 : (red ? juce::Colour (0xff351415) : juce::Colour (0xff17351d)));
                g.fillEllipse (c.x - rad, c.y - rad, rad * 2.0f, rad * 2.0f);
                text = { x0 + 2.0f * rad + 3.0f * k, r.getY(), textWidth, r.getHeight() };
            }

            g.setColour (lit ? juce::Colour (0xffff6962) : juce::Colour (0xffd8d6cc));
            g.setFont (font);
            // The text area is rounded to whole canvas units. A caption that is too long stays on
            // one line and may be squeezed to 78 % of its width.
            g.drawFittedText (caption, text.toNearestInt(), juce::Justification::centred, 1, 0.78f);
        }

        // Symbol keys of the centre column (flat black chassis).
        void symbolKey (juce::Graphics& g, juce::Rectangle<float> r, int kind, DeckStage stage, const GeneratorFonts& fonts)
        {
            // The kind number picks a symbol and says nothing about the key's position. A number
            // without a case leaves a blank key. Sketch and body return before the symbol, so kind
            // has an effect just in the complete stage.
            if (stage == DeckStage::sketch)
            {
                sketchRounded (g, r.reduced (0.5f), 3.0f, 0.9f);
                return;
            }

            dropShadow (g, r, 3.0f, 1.8f);
            juce::ColourGradient face (juce::Colour (0xff383f43), r.getX(), r.getY(), juce::Colour (0xff202529), r.getX(), r.getBottom(), false);
            g.setGradientFill (face);
            g.fillRoundedRectangle (r, 3.0f);
            g.setColour (juce::Colour (0xff555f65));
            g.drawRoundedRectangle (r.reduced (0.4f), 3.0f, 0.8f);
            g.setColour (juce::Colour (0x40778187));
            g.drawLine (r.getX() + 3.0f, r.getY() + 1.0f, r.getRight() - 3.0f, r.getY() + 1.0f, 0.7f);

            if (stage != DeckStage::complete)
                return;

            // The symbol gets a centred square of 52 % of the shorter side, and its coordinates
            // are fractions of that square. Wide and narrow keys thus carry undistorted symbols.
            const auto side = juce::jmin (r.getWidth(), r.getHeight()) * 0.52f;
            const auto box = juce::Rectangle<float> (side, side).withCentre (r.getCentre());
            const auto x = box.getX(), y = box.getY(), w = box.getWidth(), h = box.getHeight();
            const auto cx = box.getCentreX(), cy = box.getCentreY();
            // The line width follows the symbol size but does not fall below 1.2 units, so small
            // keys stay legible.
            const auto t = juce::jmax (0.09f * w, 1.2f);
            const juce::PathStrokeType stroke (t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
            // Set once for all the symbols below; the cases rely on it and do not choose a colour
            // of their own.
            g.setColour (juce::Colour (0xffd0a64b));
            juce::Path p;

            // Draws a shaft and an open head in one path. The head's two ends lie one head length
            // back from the tip and 0.72 of it to either side. The lambda works through references
            // to this call's variables and strokes at once.
            auto arrow = [&] (juce::Point<float> from, juce::Point<float> to, float head)
            {
                juce::Path a;
                a.startNewSubPath (from);
                a.lineTo (to);
                // Brings the direction to length 1. The lower limit of 0.001 prevents a division
                // by zero if both points are the same.
                const auto dir = (to - from) / juce::jmax (0.001f, from.getDistanceFrom (to));
                const juce::Point<float> normal (-dir.y, dir.x);
                a.startNewSubPath (to - dir * head + normal * head * 0.72f);
                a.lineTo (to);
                a.lineTo (to - dir * head - normal * head * 0.72f);
                g.strokePath (a, stroke);
            };

            switch (kind)
            {
                // An outline with a raised left-to-right step on its top edge, which reads as a
                // folder.
                case 0:
                    p.startNewSubPath (x + 0.08f * w, y + 0.3f * h);
                    p.lineTo (x + 0.37f * w, y + 0.3f * h);
                    p.lineTo (x + 0.46f * w, y + 0.19f * h);
                    p.lineTo (x + 0.91f * w, y + 0.19f * h);
                    p.lineTo (x + 0.91f * w, y + 0.77f * h);
                    p.lineTo (x + 0.08f * w, y + 0.77f * h);
                    p.closeSubPath();
                    g.strokePath (p, stroke);
                    break;
                case 1:
                    // Three rows at 0.27, 0.50 and 0.73 of the height, each a square bullet
                    // followed by a line.
                    for (int i = 0; i < 3; ++i)
                    {
                        const auto ry = y + (0.27f + 0.23f * (float) i) * h;
                        const auto s = juce::jmax (0.11f * w, 1.5f);
                        g.fillRoundedRectangle (x + 0.08f * w, ry - s * 0.5f, s, s, 0.2f * s);
                        g.drawLine (x + 0.29f * w, ry, x + 0.92f * w, ry, t);
                    }
                    break;
                case 2:
                    p.addTriangle (x + 0.1f * w, y + 0.04f * h, x + 0.1f * w, y + 0.96f * h, x + 0.96f * w, cy);
                    g.fillPath (p);
                    break;
                case 3:
                    g.fillRoundedRectangle (cx - 0.08f * w - 0.22f * w, cy - 0.37f * h, 0.22f * w, 0.74f * h, 0.7f);
                    g.fillRoundedRectangle (cx + 0.08f * w, cy - 0.37f * h, 0.22f * w, 0.74f * h, 0.7f);
                    break;
                case 4:
                    g.fillRoundedRectangle (juce::Rectangle<float> (0.7f * w, 0.7f * h).withCentre ({ cx, cy }), 0.8f);
                    break;
                case 5:
                    // Bar and triangle pointing left; case 6 is its mirror image, with each x
                    // fraction replaced by 1 minus itself.
                    g.drawLine (x + 0.15f * w, y + 0.16f * h, x + 0.15f * w, y + 0.84f * h, 1.12f * t);
                    p.addTriangle (x + 0.82f * w, y + 0.16f * h, x + 0.82f * w, y + 0.84f * h, x + 0.25f * w, cy);
                    g.fillPath (p);
                    break;
                case 6:
                    g.drawLine (x + 0.85f * w, y + 0.16f * h, x + 0.85f * w, y + 0.84f * h, 1.12f * t);
                    p.addTriangle (x + 0.18f * w, y + 0.16f * h, x + 0.18f * w, y + 0.84f * h, x + 0.75f * w, cy);
                    g.fillPath (p);
                    break;
                case 7:
                    arrow ({ x + 0.1f * w, y + 0.34f * h }, { x + 0.9f * w, y + 0.34f * h }, 0.18f * w);
                    arrow ({ x + 0.9f * w, y + 0.66f * h }, { x + 0.1f * w, y + 0.66f * h }, 0.18f * w);
                    break;
                case 8:
                {
                    // Five bars and four gaps of 0.055 w have to fill 0.82 w, which makes each bar
                    // 0.12 w wide. They stand on a common base line at 0.51 h, and the letters
                    // take the space from 0.57 h down.
                    const auto b = (0.82f * w - 4.0f * 0.055f * w) / 5.0f;
                    const float heights[] = { 0.38f, 0.72f, 0.94f, 0.58f, 0.82f };

                    for (int i = 0; i < 5; ++i)
                    {
                        const auto bh = heights[i] * 0.45f * h;
                        g.fillRoundedRectangle (x + 0.09f * w + (float) i * (b + 0.055f * w), y + 0.51f * h - bh, b,
                                                bh, juce::jmax (0.18f * b, 0.45f));
                    }

                    g.setFont (fonts.title (juce::jmax (0.3f * h, 4.0f)));
                    g.drawFittedText ("PRO", juce::Rectangle<float> (x - 2.0f, y + 0.57f * h, w + 4.0f, 0.43f * h).toNearestInt(),
                                      juce::Justification::centred, 1, 0.8f);
                    break;
                }
                case 9:
                {
                    g.drawEllipse (cx - 0.105f * w, cy - 0.105f * w, 0.21f * w, 0.21f * w, 0.924f * t);
                    const juce::Point<float> dirs[] = { { -1.0f, -1.0f }, { 1.0f, -1.0f }, { -1.0f, 1.0f }, { 1.0f, 1.0f } };

                    for (auto d : dirs)
                    {
                        // A diagonal (1, 1) times 0.7071 has length 1, so the factors 0.273 and
                        // 0.4515 are real distances from the centre in symbol widths. The arrows
                        // start clear of the circle, whose radius is 0.105 w.
                        const juce::Point<float> dd (d.x * 0.7071f * w, d.y * 0.7071f * h);
                        arrow ({ cx + dd.x * 0.273f, cy + dd.y * 0.273f }, { cx + dd.x * 0.4515f, cy + dd.y * 0.4515f }, 0.1365f * w);
                    }
                    break;
                }
                case 10:
                {
                    const float xs[] = { x + 0.24f * w, cx, x + 0.76f * w };
                    const float knobs[] = { 0.37f, 0.63f, 0.45f };

                    for (int i = 0; i < 3; ++i)
                    {
                        // Each slider is a full-height line with a cap across it; the cap
                        // positions differ so that it looks like a set of controls in use.
                        g.drawLine (xs[i], y + 0.14f * h, xs[i], y + 0.86f * h, 0.82f * t);
                        g.fillRoundedRectangle (xs[i] - 0.11f * w, y + knobs[i] * h - 0.055f * h, 0.22f * w, 0.11f * h, 0.8f);
                    }
                    break;
                }
                default:
                    break;
            }
        }

        // Draws a rotary knob around c. The angle is in radians clockwise from straight up and
        // shows just as the pointer in the complete stage. Set marks to false when the caller
        // draws its own scale around the knob.
        void knob (juce::Graphics& g, juce::Point<float> c, float radius, float angle, DeckStage stage, bool marks)
        {
            if (stage == DeckStage::sketch)
            {
                g.setColour (pencil.withAlpha (0.8f));
                g.drawEllipse (c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f, 1.0f);
                return;
            }

            g.setColour (juce::Colour (0x50000000));
            // The shadow ellipse starts 0.96 radii above the centre and ends 1.34 below it, so it
            // hangs under the knob as if lit from above.
            g.fillEllipse (c.x - radius * 1.08f, c.y - radius * 0.96f, radius * 2.16f, radius * 2.3f);

            if (marks && stage == DeckStage::complete)
            {
                g.setColour (juce::Colour (0xffb8b09a));

                for (int i = 0; i <= 10; ++i)
                {
                    // Eleven marks cover a 270 degree sweep from 225 degrees, lower left, over the
                    // top to 495, lower right. Marks 0, 5 and 10 are longer. A pointer at 225 +
                    // 0.8 x 270 = 441 degrees, which looks like 81, meets mark 8 exactly.
                    const auto a = (225.0f + 27.0f * (float) i) * pi / 180.0f;
                    const auto d = juce::Point<float> (std::sin (a), -std::cos (a));
                    g.drawLine ({ c + d * radius * 1.14f, c + d * radius * (i % 5 == 0 ? 1.36f : 1.26f) },
                                i % 5 == 0 ? 1.1f : 0.7f);
                }
            }

            juce::ColourGradient body (juce::Colour (0xff4a5156), c.x - radius, c.y - radius, juce::Colour (0xff15181a),
                                       c.x + radius, c.y + radius, false);
            g.setGradientFill (body);
            g.fillEllipse (c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f);
            g.setColour (juce::Colour (0xff0a0c0d));
            g.drawEllipse (c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f, 0.8f);

            // Knurled skirt and a satin cap.
            g.setColour (juce::Colour (0x30ffffff));

            // One groove every 10 degrees between 0.8 and 0.96 of the radius. The cap painted next
            // ends at 0.72, so it leaves them visible.
            for (int i = 0; i < 36; ++i)
            {
                const auto a = (float) i * 2.0f * pi / 36.0f;
                const auto d = juce::Point<float> (std::sin (a), -std::cos (a));
                g.drawLine ({ c + d * radius * 0.8f, c + d * radius * 0.96f }, 0.5f);
            }

            juce::ColourGradient cap (juce::Colour (0xff5d6569), c.x, c.y - radius * 0.7f, juce::Colour (0xff24282b),
                                      c.x, c.y + radius * 0.7f, false);
            g.setGradientFill (cap);
            g.fillEllipse (c.x - radius * 0.72f, c.y - radius * 0.72f, radius * 1.44f, radius * 1.44f);

            if (stage == DeckStage::complete)
            {
                const auto d = juce::Point<float> (std::sin (angle), -std::cos (angle));
                g.setColour (juce::Colour (0xffe6b552));
                // The pointer stays inside the cap and is at least 1.2 wide, so it does not vanish
                // on a small knob.
                g.drawLine ({ c + d * radius * 0.2f, c + d * radius * 0.68f }, juce::jmax (1.2f, radius * 0.09f));
            }
        }

        //==============================================================================
        void paintLevelMeter (juce::Graphics& g, DeckStage stage, const GeneratorFonts& fonts)
        {
            // On the meter's own 326 x 200 canvas.
            if (stage == DeckStage::sketch)
            {
                sketchRounded (g, { 2.5f, 2.5f, 321.0f, 195.0f }, 6.0f);
                g.setColour (pencil.withAlpha (0.45f));
                g.drawLine (3.5f, 71.05f, 322.5f, 71.05f, 0.8f);
                g.drawLine (3.5f, 158.865f, 322.5f, 158.865f, 0.8f);

                for (int i = 0; i < 5; ++i)
                    g.drawRoundedRectangle (DeckParts::panelKey (i).translated (-18.0f, -228.0f).reduced (1.0f), 2.0f, 0.8f);

                return;
            }

            darkPanel (g, { 0.0f, 0.0f, 326.0f, 200.0f });
            const auto complete = stage == DeckStage::complete;
            const auto rule = juce::Colour (0xff39433d);
            g.setColour (juce::Colour (0xff46564b));
            g.drawLine (3.5f, 71.05f, 322.5f, 71.05f, 1.0f);
            g.setColour (rule);
            g.drawLine (3.5f, 93.631f, 322.5f, 93.631f, 1.0f);
            g.drawLine (3.5f, 158.865f, 322.5f, 158.865f, 1.0f);

            for (auto x : { 143.86f, 188.52f, 233.18f, 277.84f })
                g.drawLine (x, 74.05f, x, 90.631f, 1.0f);

            // Two 18-segment bars.
            const float thresholds[] = { -40, -35, -30, -25, -20, -17, -14, -12, -10, -8, -6, -5, -4, -3, -2, -1, -0.5f, 0 };
            // Sample readings for the left and right bar. They decide both the lit segments and
            // the rounded numbers in the readouts, so changing one value keeps the two in step.
            const float levels[] = { -4.6f, -6.2f };

            for (int ch = 0; ch < 2; ++ch)
            {
                const juce::Rectangle<float> bar (-0.562f, ch == 0 ? 19.29f : 46.61f, 311.124f, 20.449f);
                const auto f = 0.9f * bar.getWidth();
                // Segment pitch. With the bar width of 311.124, f is about 280.01 and p about
                // 12.174; a segment takes 55 % of that and the rest is the gap.
                const auto p = 0.9f * f / 20.7f;
                const auto sw = juce::jmax (0.55f * p, 1.0f);
                // The wanted height is about 14.1, but it is limited to 62 % of the bar, about
                // 12.7, so the segments stay within their row.
                const auto sh = juce::jmax (1.0f, juce::jmin (juce::jmax (f / 20.7f * 0.55f, 1.0f) * 1.9f, 0.62f * bar.getHeight()));
                const auto x0 = bar.getCentreX() - f * 0.5f;
                const auto sy = bar.getCentreY() - sh * 0.5f;

                if (complete)
                    drawTextIn (g, ch == 0 ? "L" : "R", { x0, bar.getY(), 0.9f * p, bar.getHeight() },
                                fonts.title (9.6f), juce::Colour (0xffffc070), juce::Justification::centredRight);

                for (int j = 0; j < 18; ++j)
                {
                    // A segment lights when its threshold has been reached. At -4.6 these are the
                    // twelve from -40 to -5, and at -6.2 the ten from -40 to -8. The body stage
                    // lights none.
                    const auto lit = complete && thresholds[j] <= levels[ch];
                    // The first eleven segments, up to -6 dB, are green, the next four up to -2
                    // are amber and the last three are red.
                    const auto colour = j <= 10 ? (lit ? 0xff78a83d : 0xff263425)
                                                : (j <= 14 ? (lit ? 0xffd29632 : 0xff3b3020) : (lit ? 0xffb64332 : 0xff3a211e));
                    // The row begins 1.9 pitches from the left, which leaves room for the channel
                    // letter.
                    const juce::Rectangle<float> seg (x0 + 1.9f * p + (float) j * p, sy, sw, sh);

                    if (lit)
                    {
                        // The halo goes under the segment and reaches 1.2 beyond it, less than the
                        // gap to the neighbour.
                        g.setColour (juce::Colour (colour).withAlpha (0.22f));
                        g.fillRoundedRectangle (seg.expanded (1.2f), 1.6f);
                    }

                    g.setColour (juce::Colour (colour));
                    g.fillRoundedRectangle (seg, juce::jmin (0.18f * sw, 1.2f));
                }

                // Placed after segment 17 with a gap of 0.7 pitch. It is drawn dark in both
                // painted stages and does not depend on the level.
                const juce::Rectangle<float> led (x0 + 1.9f * p + 17.0f * p + sw + 0.7f * p, sy, sw, sh);
                g.setColour (juce::Colour (0xff3a211e));
                g.fillRoundedRectangle (led, juce::jmin (0.18f * sw, 1.2f));
                g.setColour (juce::Colour (0xff6f463b));
                g.drawRoundedRectangle (led, juce::jmin (0.18f * sw, 1.2f), 0.6f);

                const auto bx = led.getRight() + 0.7f * p;
                // Takes whatever width is left between the lamp and 2 units before the bar's end,
                // about 33 here.
                const juce::Rectangle<float> readout (bx, bar.getY() + 0.1f * bar.getHeight(), bar.getRight() - 2.0f - bx, 0.8f * bar.getHeight());
                g.setColour (juce::Colour (0xff111512));
                g.fillRoundedRectangle (readout, 1.2f);
                g.setColour (juce::Colour (0xff465049));
                g.drawRoundedRectangle (readout, 1.2f, 0.55f);

                if (complete)
                {
                    drawTextIn (g, "RUN", readout.withTrimmedLeft (2.0f).withWidth (13.0f), fonts.text (6.8f),
                                juce::Colour (0xff777d77), juce::Justification::centredLeft);
                    // Rounded to whole decibels, so -4.6 shows as -5 and -6.2 as -6.
                    drawTextIn (g, juce::String (juce::roundToInt (levels[ch])), readout.withTrimmedLeft (15.0f).withTrimmedRight (2.0f),
                                fonts.text (10.0f), juce::Colour (0xffd8d3c6), juce::Justification::centredRight);
                }
            }

            if (complete)
            {
                drawTextIn (g, "STEREO LEVEL", { 10.0f, 5.0f, 312.0f, 12.0f }, fonts.title (7.0f), juce::Colour (0xffffc070),
                            juce::Justification::centredLeft);

                // Indices into the threshold list: entries 4, 8, 10, 13 and 17 are -20, -10, -6,
                // -3 and 0. Both lists must change together with the thresholds.
                const int labelSegments[] = { 4, 8, 10, 13, 17 };
                const char* labels[] = { "-20", "-10", "-6", "-3", "0" };

                for (int i = 0; i < 5; ++i)
                    drawTextIn (g, labels[i], { std::round (12.174417f * (float) labelSegments[i] + 25.6468f), 39.0f, 32.0f, 9.0f },
                                fonts.text (6.0f), juce::Colour (0xffaaa99f));

                drawTextIn (g, "dBFS", { 245.0f, 39.0f, 37.0f, 9.0f }, fonts.text (6.0f), juce::Colour (0xffaaa99f));

                // Information row.
                const auto info = juce::Colour (0xffd7c49a);
                drawTextIn (g, "Night Drive.flac", { 8.0f, 74.0f, 132.0f, 17.0f }, fonts.text (7.9f), info, juce::Justification::centredLeft);
                drawTextIn (g, "44.1 kHz", { 143.86f, 74.0f, 44.66f, 17.0f }, fonts.text (7.4f), info);
                drawTextIn (g, "24 BIT", { 188.52f, 74.0f, 44.66f, 17.0f }, fonts.text (7.4f), info);
                drawTextIn (g, "STEREO", { 233.18f, 74.0f, 44.66f, 17.0f }, fonts.title (6.6f), info);
                drawTextIn (g, "FLAC", { 277.84f, 74.0f, 44.66f, 17.0f }, fonts.text (7.4f), info);

                // Transport icon, time and the volume percentage in the volume area.
                g.setColour (juce::Colour (0xff91ed6e));
                juce::Path play;
                play.addTriangle (16.0f, 104.0f, 16.0f, 118.0f, 28.0f, 111.0f);
                g.fillPath (play);
                drawTextIn (g, "00:02:47", { 36.0f, 100.0f, 120.0f, 22.0f }, fonts.title (17.0f),
                            juce::Colour (0xffe6b552), juce::Justification::centredLeft);
                drawTextIn (g, "MAIN VOLUME", { 180.0f, 104.0f, 90.0f, 10.0f }, fonts.title (6.6f),
                            juce::Colour (0xffaaa99f), juce::Justification::centredRight);
                drawTextIn (g, "80%", { 180.0f, 116.0f, 90.0f, 22.0f }, fonts.title (17.0f),
                            juce::Colour (0xffe6b552), juce::Justification::centredRight);

                // Seek strip with its position.
                const juce::Rectangle<float> strip (21.08141f, 149.07224f, 167.43858f, 9.292755f);
                g.setColour (juce::Colour (0xff1a201c));
                g.fillRoundedRectangle (strip.withSizeKeepingCentre (strip.getWidth(), 3.0f), 1.5f);
                g.setColour (juce::Colour (0xffd29632));
                // Trims the centred 3 unit track to 42 % of its length. The dot below uses the
                // same 0.42 and sits on the end of the filled part.
                g.fillRoundedRectangle (strip.withSizeKeepingCentre (strip.getWidth(), 3.0f).withWidth (strip.getWidth() * 0.42f), 1.5f);
                g.setColour (juce::Colour (0xffe8dcc0));
                g.fillEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre ({ strip.getX() + strip.getWidth() * 0.42f, strip.getCentreY() }));
            }

            // The 0.8 in the angle belongs to the "80%" text above. This scale-less knob and the
            // large one on the deck use the same formula, so the two show one volume.
            knob (g, { 298.5f, 126.0f }, 19.0f, (225.0f + 0.8f * 270.0f) * pi / 180.0f, stage, false);

            const char* captions[] = { "MUTE", "-20 DIM", "MATCH RATE", "FIXED 0 dB", "LUMBRIX" };
            const int styles[] = { 1, 2, 3, 4, 5 };

            for (int i = 0; i < 5; ++i)
                panelKeyFace (g, DeckParts::panelKey (i).translated (-18.0f, -228.0f), captions[i], fonts, complete, false,
                              styles[i] >= 3 ? styles[i] : 0);
        }

        void paintSpectrum (juce::Graphics& g, DeckStage stage, const GeneratorFonts& fonts)
        {
            if (stage == DeckStage::sketch)
            {
                sketchRounded (g, { 2.5f, 2.5f, 321.0f, 195.0f }, 6.0f);
                g.setColour (pencil.withAlpha (0.4f));

                for (int i = 0; i < 31; ++i)
                    g.drawLine (24.0f + (float) i * 9.3f, 160.0f, 24.0f + (float) i * 9.3f, 154.0f, 0.8f);

                return;
            }

            darkPanel (g, { 0.0f, 0.0f, 326.0f, 200.0f });
            const juce::Rectangle<float> plot (22.0f, 34.0f, 292.0f, 130.0f);
            g.setColour (juce::Colour (0xff050706));
            g.fillRect (plot);

            const auto complete = stage == DeckStage::complete;
            // Twenty rows share the 130 unit plot, so a cell is 6.5 high. The grid lines run from
            // 0 to -48, which makes a row worth 2.4 dB.
            const auto cellRows = 20;
            const auto columnWidth = plot.getWidth() / 31.0f;
            const auto cellHeight = plot.getHeight() / (float) cellRows;

            // A gentle pink-noise-like programme: fuller lows, a lift in the presence band.
            auto bandLevel = [] (int i)
            {
                // The curve falls along the band index, with a slow wave for the overall shape and
                // a quick one for variety. It has no random part, so repeated runs give the same
                // picture. The limits keep a column between 1 and 16 lit rows.
                const auto x = (float) i / 30.0f;
                return juce::jlimit (0.05f, 0.82f, 0.66f - 0.36f * x + 0.16f * std::sin (x * 9.0f + 0.6f)
                                                        + 0.07f * std::sin ((float) i * 2.3f));
            };

            for (int i = 0; i < 31; ++i)
            {
                // Band 0 works out at 0.66 + 0.16 x sin 0.6, about 0.75, so 15 of its 20 rows are
                // lit. In the body stage the count is 0 and the cells show their dark colours.
                const auto lit = complete ? juce::roundToInt (bandLevel (i) * (float) cellRows) : 0;

                for (int r = 0; r < cellRows; ++r)
                {
                    // Rows count upwards from the bottom of the plot. The cell is inset by 1 at
                    // the sides and 0.8 above and below, so the black background forms the grid
                    // between cells.
                    const juce::Rectangle<float> cell (plot.getX() + (float) i * columnWidth + 1.0f,
                                                       plot.getBottom() - (float) (r + 1) * cellHeight + 0.8f,
                                                       columnWidth - 2.0f, cellHeight - 1.6f);
                    const auto on = r < lit;
                    // The colour goes by the row and not by the band: rows 0 to 12 are the base
                    // zone, 13 to 16 the middle and 17 to 19 the top.
                    const auto zone = r >= 17 ? 2 : (r >= 13 ? 1 : 0);
                    const juce::uint32 onColours[] = { 0xffe0a640, 0xfff0c060, 0xffe05a44 };
                    const juce::uint32 offColours[] = { 0xff1c1a12, 0xff201c12, 0xff22130f };
                    g.setColour (juce::Colour (on ? onColours[zone] : offColours[zone]));
                    g.fillRect (cell);
                }

                if (complete)
                {
                    // The peak line stands in row lit + 2, which leaves two dark rows above the
                    // column. For band 0, with rows 0 to 14 lit, it is in row 17.
                    const auto peak = juce::jmin (cellRows - 1, juce::roundToInt (bandLevel (i) * (float) cellRows) + 2);
                    g.setColour (juce::Colour (0xfffff0cc));
                    g.fillRect (plot.getX() + (float) i * columnWidth + 1.0f,
                                plot.getBottom() - (float) (peak + 1) * cellHeight + 0.8f + cellHeight * 0.35f,
                                columnWidth - 2.0f, 1.2f);
                }
            }

            if (! complete)
                return;

            drawTextIn (g, "SPECTRUM  /  ANALOG RTA", { 10.0f, 6.0f, 306.0f, 22.0f }, fonts.title (9.0f),
                        juce::Colour (0xffffc070), juce::Justification::centredLeft);

            g.setColour (juce::Colour (0x33ffffff));

            // Five lines for 0, -12, -24, -36 and -48, drawn over the cells. drawHorizontalLine
            // takes a whole number for y, so the line is rounded while its label keeps the exact
            // position.
            for (int i = 0; i <= 4; ++i)
            {
                const auto y = plot.getY() + plot.getHeight() * (float) i / 4.0f;
                g.drawHorizontalLine (juce::roundToInt (y), plot.getX(), plot.getRight());
                drawTextIn (g, juce::String (-12 * i), { 0.0f, y - 5.0f, 20.0f, 10.0f }, fonts.text (6.2f),
                            juce::Colour (0xffaaa99f), juce::Justification::centredRight);
            }

            const char* freqs[] = { "20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k" };
            // Column numbers in a third-octave series that starts at 20 Hz: 50 Hz is four steps
            // up, 1 kHz seventeen and 20 kHz thirty. The half column added below centres the label
            // under its bar.
            const int bands[] = { 0, 4, 7, 10, 14, 17, 20, 24, 27, 30 };

            for (int i = 0; i < 10; ++i)
                drawTextIn (g, freqs[i], { plot.getX() + ((float) bands[i] + 0.5f) * columnWidth - 14.0f, plot.getBottom() + 4.0f, 28.0f, 12.0f },
                            fonts.text (7.0f), juce::Colour (0xffaaa99f));
        }

        void paintVuCal (juce::Graphics& g, juce::Rectangle<float> r, DeckStage stage, const GeneratorFonts& fonts)
        {
            // The centre sits below the middle, at 60 % of the height, because the two caption
            // lines take the top. The radius follows the width, so labels and ticks scale with the
            // knob.
            const juce::Point<float> c (r.getCentreX(), r.getY() + 0.6f * r.getHeight());
            const auto radius = 0.205f * r.getWidth();

            if (stage == DeckStage::complete)
            {
                drawTextIn (g, "VU CAL", r.withHeight (0.12f * r.getHeight()), fonts.title (9.8f), juce::Colour (0xffd9a84b));
                drawTextIn (g, "0 VU REF", r.withTrimmedTop (0.105f * r.getHeight()).withHeight (0.11f * r.getHeight()),
                            fonts.title (8.0f), juce::Colour (0xff9aa3a7));

                const char* presets[] = { "-18", "-14", "-12", "-9", "-6", "-4" };

                for (int i = 0; i < 6; ++i)
                {
                    // Six positions 48 degrees apart, from -120 to 120. The fourth, i = 3, is at
                    // 24 degrees.
                    const auto a = (-120.0f + 48.0f * (float) i) * pi / 180.0f;
                    const auto d = juce::Point<float> (std::sin (a), -std::cos (a));
                    const auto p = c + d * radius * 1.75f;
                    drawTextIn (g, presets[i], juce::Rectangle<float> (22.0f, 11.0f).withCentre (p), fonts.text (8.0f),
                                i == 3 ? juce::Colour (0xffe6b552) : juce::Colour (0xffb8b09a));
                    g.setColour (juce::Colour (0xff8a8f8c));
                    g.drawLine ({ c + d * radius * 1.12f, c + d * radius * 1.32f }, 0.9f);
                }
            }

            // The 3.0 is the index of the chosen preset and has to match the i == 3 that
            // highlights "-9" above. The knob gets no marks of its own because the loop has
            // already drawn six ticks.
            knob (g, c, radius, (-120.0f + 48.0f * 3.0f) * pi / 180.0f, stage, false);
        }
    }

    //==============================================================================
    juce::AffineTransform deckTransform (juce::Rectangle<float> area)
    {
        // The same fit as CanvasScope does for the 800 x 450 canvas, offered as a transform, so
        // design positions can be mapped to where drawDeck puts them. In a 200 x 200 area at the
        // origin the scale is 0.25 and the deck starts at y 43.75. Keep the two formulas alike.
        const auto s = juce::jmin (area.getWidth() / 800.0f, area.getHeight() / 450.0f);
        return juce::AffineTransform::scale (s).translated (area.getX() + (area.getWidth() - 800.0f * s) * 0.5f,
                                                            area.getY() + (area.getHeight() - 450.0f * s) * 0.5f);
    }

    // Draws one meter by itself or as part of the deck. The area need not be 326 : 200, since the
    // meter is then centred in it. The vu value is in decibels and is limited to the range of the
    // scale.
    void drawVuMeter (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& channel, float vu,
                      DeckStage stage, const GeneratorFonts& fonts)
    {
        CanvasScope canvas (g, area, 326.0f, 200.0f);
        paintVuFace (g, channel, vu, stage, fonts);
    }

    // Assembles the deck from back to front: chassis first, then meters, controls, the two panels,
    // the nameplate and the symbol keys. The same stage goes to each part, and the positions are
    // the same in all stages, so successive stages can replace one another in place.
    void drawDeck (juce::Graphics& g, juce::Rectangle<float> area, DeckStage stage, const GeneratorFonts& fonts)
    {
        CanvasScope canvas (g, area, 800.0f, 450.0f);
        const juce::Rectangle<float> chassis (0.0f, 0.0f, DeckLayout::canvasWidth, DeckLayout::canvasHeight);

        if (stage == DeckStage::sketch)
        {
            sketchRounded (g, chassis.reduced (1.0f), 10.0f, 1.6f);
        }
        else
        {
            // The shadow reaches about 11 units below the chassis, beyond the target area when the
            // chassis fills the canvas. Callers should leave some room there.
            dropShadow (g, chassis, 10.0f, 10.0f);
            juce::ColourGradient body (juce::Colour (0xff343a3e), 0.0f, 0.0f, juce::Colour (0xff1b1f22), 0.0f, 450.0f, false);
            body.addColour (0.52, juce::Colour (0xff252a2d));
            g.setGradientFill (body);
            g.fillRoundedRectangle (chassis, 10.0f);
            g.setColour (juce::Colours::white.withAlpha (0.06f));
            g.drawLine (10.0f, 0.8f, 790.0f, 0.8f, 1.0f);
            g.setColour (juce::Colour (0xff111416));
            g.drawRoundedRectangle (chassis.reduced (0.5f), 10.0f, 1.0f);

            // Engraved grooves between the transport keys and the view keys.
            const auto o = (380.0f + 398.0f) * 0.5f;
            // Three lines next to each other, dark, medium and light, look like a cut in the
            // metal. They are centred on y 389, halfway between 380 and 398.
            g.setColour (juce::Colour (0x2e000000));
            g.drawLine (358.0f, o - 0.55f, 442.0f, o - 0.55f, 1.55f);
            g.setColour (juce::Colour (0x51363d41));
            g.drawLine (358.0f, o, 442.0f, o, 0.9f);
            g.setColour (juce::Colour (0x6d626a6e));
            g.drawLine (358.0f, o + 0.7f, 442.0f, o + 0.7f, 1.0f);
        }

        drawVuMeter (g, DeckParts::vuLeft, "L", -3.2f, stage, fonts);
        drawVuMeter (g, DeckParts::vuRight, "R", -5.0f, stage, fonts);

        if (stage == DeckStage::complete)
            drawTextIn (g, "Built-in Output  |  48 kHz", DeckLayout::design::deviceLabel,
                        fonts.text (9.0f), juce::Colour (0xff4d4941));

        paintVuCal (g, DeckParts::vuCal, stage, fonts);
        // The knob stands 2 units above the middle of its field. Its 0.8 must agree with the "80%"
        // caption below and with the small knob in the level panel.
        knob (g, DeckParts::mainVolume.getCentre().translated (0.0f, -2.0f), 25.0f,
              (225.0f + 0.8f * 270.0f) * pi / 180.0f, stage, true);

        if (stage == DeckStage::complete)
        {
            drawTextIn (g, "VOL", DeckLayout::design::volumeCaption, fonts.title (9.8f), juce::Colour (0xffd9d7cb));
            drawTextIn (g, "80%", DeckLayout::design::volumeValue, fonts.title (9.8f), juce::Colour (0xffe6b552));
        }

        // The round Loopback key.
        {
            const auto r = DeckParts::loopbackKey;
            // The largest circle that fits the field, less 1 unit so that the outline stays inside
            // it. It is centred, so the field need not be square.
            const auto d = juce::jmin (r.getWidth(), r.getHeight()) - 1.0f;
            const auto key = juce::Rectangle<float> (d, d).withCentre (r.getCentre());

            if (stage == DeckStage::sketch)
            {
                g.setColour (pencil.withAlpha (0.8f));
                g.drawEllipse (key, 0.9f);
            }
            else
            {
                g.setColour (juce::Colour (0x60000000));
                g.fillEllipse (key.translated (0.0f, 1.2f));
                juce::ColourGradient face (juce::Colour (0xff41484c), key.getX(), key.getY(), juce::Colour (0xff1d2124),
                                           key.getX(), key.getBottom(), false);
                g.setGradientFill (face);
                g.fillEllipse (key);
                g.setColour (juce::Colour (0xff5f696e));
                g.drawEllipse (key, 0.8f);

                if (stage == DeckStage::complete)
                    drawTextIn (g, "LP", key, fonts.title (7.2f), juce::Colour (0xffd0a64b));
            }
        }

        {
            // The block ends the scope before the spectrum opens its own. Without it the second
            // mapping would be added to the first and the spectrum would land in the wrong place
            // and size.
            CanvasScope meter (g, DeckParts::levelMeter, 326.0f, 200.0f);
            paintLevelMeter (g, stage, fonts);
        }

        {
            CanvasScope meter (g, DeckParts::spectrum, 326.0f, 200.0f);
            paintSpectrum (g, stage, fonts);
        }

        // Nameplate with rounded top corners.
        {
            const auto r = DeckParts::nameplate;

            if (stage == DeckStage::sketch)
            {
                sketchRounded (g, r, 4.0f, 0.9f);
            }
            else
            {
                juce::Path plate;
                // The four flags round the two upper corners and leave the lower ones square. The
                // path is used for both the fill and the outline, so the edges match.
                plate.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 7.0f, 7.0f, true, true, false, false);
                juce::ColourGradient face (juce::Colour (0xff4a5257), r.getX(), r.getY(), juce::Colour (0xff2a2f33),
                                           r.getX(), r.getBottom(), false);
                g.setGradientFill (face);
                g.fillPath (plate);
                g.setColour (juce::Colour (0xff6d777c));
                g.strokePath (plate, juce::PathStrokeType (0.8f));

                if (stage == DeckStage::complete)
                {
                    auto font = fonts.title (13.5f);
                    font.setExtraKerningFactor (0.06f);
                    drawTextIn (g, "LUMBRIX", r, font, juce::Colour (0xffe2d3ae));
                }
            }
        }

        symbolKey (g, DeckParts::openKey, 0, stage, fonts);
        symbolKey (g, DeckParts::playlistKey, 1, stage, fonts);
        // The last number is the symbol from symbolKey, not a running index: play is the triangle
        // 2, stop the square 4, and swap takes 7 although it stands between 5 and 6. Check the
        // switch there before changing a number.
        symbolKey (g, DeckParts::playKey, 2, stage, fonts);
        symbolKey (g, DeckParts::stopKey, 4, stage, fonts);
        symbolKey (g, DeckParts::previousKey, 5, stage, fonts);
        symbolKey (g, DeckParts::swapKey, 7, stage, fonts);
        symbolKey (g, DeckParts::nextKey, 6, stage, fonts);
        symbolKey (g, DeckParts::proViewKey, 8, stage, fonts);
        symbolKey (g, DeckParts::fullKey, 9, stage, fonts);
        symbolKey (g, DeckParts::settingsKey, 10, stage, fonts);
    }
}
