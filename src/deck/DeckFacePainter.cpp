/*
 * Draws the chassis, the loudness panel and the LOOP badge from plain rectangles and readings,
 * keeping no state between calls. paintLoudnessStill and paintLoudnessLive each build a
 * BarGeometry from the bars strip and the scope's left edge, which is what makes the moving levels
 * land inside the still wells. Both therefore need the same panel layout, with the live layer
 * painted over the still one. Sizes come from the scale b or from the pixel rectangles themselves,
 * mostly with lower limits that keep small panels drawable.
 */
#include "deck/DeckFacePainter.h"

#include "deck/DeckReadouts.h"

#include <cmath>

namespace DeckFacePainter
{
    namespace
    {
        using C = juce::Colour;

        // Ties go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
        int roundI (float v)
        {
            return (int) std::nearbyint (v);
        }

        // Takes each colour channel to 85 % and keeps the alpha: 200 becomes 170.
        C darkened (C c)
        {
            const auto f = [] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, roundI ((float) v * 0.85f)); };
            return C (f (c.getRed()), f (c.getGreen()), f (c.getBlue()), c.getAlpha());
        }

        // y is the middle of the line, not its top. If x1 lies left of x0 the width becomes zero
        // and nothing shows.
        void horizontalLine (juce::Graphics& g, float x0, float x1, float y, float thickness, C colour)
        {
            g.setColour (colour);
            g.fillRect (juce::Rectangle<float> (x0, y - thickness * 0.5f, juce::jmax (0.0f, x1 - x0), thickness));
        }

        // The panel's small print grows with the deck: a fixed 10 px cap left it tiny on large screens.
        float fontSize (const DeckLayout::LoudnessPanel& p)
        {
            // Text is 3.5 % of the panel height, at least 7. A 200 px panel gives 7; a 400 px one
            // gives b = 2, so a cap of 20 and a size of 14.
            const auto b = juce::jmax (1.0f, (float) p.panel.getHeight() / 200.0f);
            return juce::jlimit (7.0f, 10.0f * b, 0.035f * (float) p.panel.getHeight());
        }

        // Splits the space above the bars into three rows: PEAK value, RMS value and channel
        // letter. yv is the top, O the height of all three and q that of one value row; the letter
        // gets the remaining 38 %. For a 200 px strip at Y = 0, labelArea is 17 and top is 28, so
        // O is 23.94 and the rows end at 24.94, just above the clip lamp that starts at 25.28.
        struct Rows
        {
            Rows (const BarGeometry& geo)
            {
                yv = geo.Y + 1.0f;
                O = juce::jmax (3.0f, geo.top - juce::jmax (3.0f, 0.18f * geo.labelArea) - yv);
                q = 0.31f * O;
            }

            float yv, O, q;
        };

        float barCentre (const BarGeometry& geo, int i)
        {
            return geo.left[(size_t) i] + geo.widths[(size_t) i] * 0.5f;
        }

        constexpr juce::uint32 clipRed = 0xffdf4b38;
    }

    float paintScale (juce::Rectangle<int> canvas)
    {
        if (canvas.getWidth() > 0 && canvas.getHeight() > 0)
            return juce::jmax (0.1f, (float) canvas.getHeight() / 450.0f);

        return 1.0f;
    }

    void paintChassis (juce::Graphics& g, juce::Rectangle<int> bounds, const ChassisThemeColours& theme, float b,
                       juce::Rectangle<int> previousKey, juce::Rectangle<int> nextKey, juce::Rectangle<int> proViewKey)
    {
        const auto area = bounds.toFloat();
        g.setColour (theme.base);
        g.fillRect (bounds);

        juce::ColourGradient gradient (theme.gradientTop, 0.0f, area.getY(), theme.gradientBottom, 0.0f, area.getBottom(), false);
        gradient.addColour (theme.middleStopPosition, theme.middleStop);
        g.setGradientFill (gradient);
        g.fillRect (bounds);

        g.setColour (juce::Colours::white.withAlpha (theme.highlightAlpha));
        g.fillRect (juce::Rectangle<float> (area.getX(), area.getY(), area.getWidth(), 1.0f));

        // The background is complete at this point; without all three keys there is no gap in
        // which to place the grooves.
        if (previousKey.isEmpty() || nextKey.isEmpty() || proViewKey.isEmpty())
            return;

        // Halfway between the bottom of the previous key and the top of the PRO VIEW key.
        const auto o = (float) (previousKey.getBottom() + proViewKey.getY()) * 0.5f;
        const auto x0 = (float) previousKey.getX() + 4.0f * b;
        const auto x1 = (float) nextKey.getRight() - 4.0f * b;
        // The three strokes overlap slightly, so their order matters: each later one covers the
        // edge of the one before. With b = 1 they span o - 1.325 to o + 0.225, o - 0.45 to o +
        // 0.45, and o + 0.2 to o + 1.2.
        horizontalLine (g, x0, x1, o - 0.55f * b, juce::jmax (0.9f, 1.55f * b), darkened (theme.grooveTop));
        horizontalLine (g, x0, x1, o, juce::jmax (0.75f, 0.9f * b), darkened (theme.grooveMiddle));
        horizontalLine (g, x0, x1, o + 0.7f * b, juce::jmax (0.8f, b), darkened (theme.grooveBottom));
    }

    // Later values build on earlier ones, so the order of the assignments matters. Vertically, a
    // 200 px strip gives labelArea 17, gap 11 and a bar height of 200 - 11 - 17 - 14 - 14 = 144,
    // which leaves 28 px under the bars for the captions.
    BarGeometry::BarGeometry (juce::Rectangle<int> strip, int scopeLeft)
        : X ((float) strip.getX()), Y ((float) strip.getY()), W ((float) strip.getWidth()), Hs ((float) strip.getHeight())
    {
        labelArea = juce::jmax (10.0f, 0.085f * Hs);
        gap = juce::jmax (4.0f, 0.055f * Hs);
        top = Y + labelArea + gap;
        height = juce::jmax (1.0f, Hs - gap - labelArea - juce::jmax (9.0f, 0.07f * Hs) - juce::jmax (4.0f, 0.07f * Hs));
        // The margin follows the distance to the scope rather than W, because the strip reaches a
        // little past the scope's left edge.
        margin = juce::jmax (3.0f, 0.075f * juce::jmax (1.0f, (float) scopeLeft - X));
        innerWidth = juce::jmax (1.0f, W - 2.0f * margin);
        pairGap = juce::jmax (1.2f, 0.025f * innerWidth);
        centreGap = juce::jmax (9.0f, 0.23f * innerWidth);
        // Two RMS bars and two PEAK bars of 0.8 times their width add up to 3.6 RMS widths. With
        // innerWidth 88 the gaps are 2.2 and 20.24, so an RMS bar is (88 - 4.4 - 20.24) / 3.6 =
        // 17.6 wide and a PEAK bar 14.08. In a very narrow strip the lower limits win and the bars
        // can extend past innerWidth.
        rmsWidth = juce::jmax (2.0f, (innerWidth - 2.0f * pairGap - centreGap) / 3.6f);
        peakWidth = juce::jmax (2.0f, 0.8f * rmsWidth);

        left[0] = X + margin;
        left[1] = left[0] + rmsWidth + pairGap;
        left[2] = left[1] + peakWidth + centreGap;
        left[3] = left[2] + peakWidth + pairGap;
        widths = { rmsWidth, peakWidth, peakWidth, rmsWidth };
    }

    // Linear in dB, with 0 at the top of the bar and -60 at its bottom; levels outside are
    // clamped. With top 28 and height 144, -15 dB lands at 172 - 108 = 64, and the -100 that
    // stands for nothing lands on the bottom edge.
    float BarGeometry::levelToY (float db) const
    {
        return top + height - height * (juce::jlimit (-60.0f, 0.0f, db) + 60.0f) / 60.0f;
    }

    // Three blends that share their end colours at -12 and -3 dB, so no step shows between them.
    // -36 is halfway through the first and -7.5 halfway through the second; from 0 dB up the
    // colour stays at the last red.
    C peakRowColour (float L)
    {
        if (L <= -12.0f)
            return C (0xff405a2a).interpolatedWith (C (0xff8db84d), juce::jlimit (0.0f, 1.0f, (L + 60.0f) / 48.0f));

        if (L <= -3.0f)
            return C (0xff8db84d).interpolatedWith (C (0xffe4ad46), juce::jlimit (0.0f, 1.0f, (L + 12.0f) / 9.0f));

        return C (0xffe4ad46).interpolatedWith (C (0xffd95a4e), juce::jlimit (0.0f, 1.0f, (L + 3.0f) / 3.0f));
    }

    void paintLoudnessStill (juce::Graphics& g, const DeckLayout::LoudnessPanel& p, float b, bool unitsShown)
    {
        if (p.panel.isEmpty())
            return;

        const auto panel = p.panel.toFloat();
        g.setColour (C (0x38000000));
        g.fillRoundedRectangle (panel, 7.0f * b);

        // The inset is limited to half of each side so that a tiny panel cannot turn inside out.
        const auto inner = panel.reduced (juce::jmin (b, panel.getWidth() * 0.5f), juce::jmin (b, panel.getHeight() * 0.5f));
        g.setColour (C (0xff090b0a));
        g.fillRoundedRectangle (inner, juce::jmax (0.5f, 6.0f * b));
        g.setColour (C (0xff1b2420));
        g.drawRoundedRectangle (inner, juce::jmax (0.5f, 6.0f * b), juce::jmax (0.4f, 0.45f * b));

        // A one pixel divider centred on the grid's left edge, stopping 6 px short of the panel at
        // both ends.
        g.setColour (C (0xff303b33));
        g.fillRect (juce::Rectangle<float> ((float) p.grid.getX() - 0.5f, panel.getY() + 6.0f, 1.0f,
                                            juce::jmax (0.0f, panel.getHeight() - 12.0f)));

        // Bar wells: background and outline; the levels are live.
        const BarGeometry geo (p.bars, p.scope.getX());

        for (int i = 0; i < 4; ++i)
        {
            const bool rms = i == 0 || i == 3;
            const juce::Rectangle<float> bar (geo.left[(size_t) i], geo.top, geo.widths[(size_t) i], geo.height);
            g.setColour (C (rms ? 0xff0c110e : 0xff111713));
            g.fillRect (bar);
            g.setColour (C (rms ? 0xff303a32 : 0xff465449));
            g.drawRect (bar, 1.0f);
        }

        const auto e = fontSize (p);

        // The scale, each label centred on its level in the gap between the two PEAK bars.
        const auto hl = roundI (e + 1.0f);
        g.setColour (C (0xffa69d83));
        g.setFont (juce::Font (e - 1.0f));

        for (int level = 0; level >= -60; level -= 15)
        {
            // The box runs from the right edge of the left PEAK bar to the left edge of the right
            // one, which is centreGap wide.
            const juce::Rectangle<int> box (roundI (geo.left[1] + geo.peakWidth), roundI (geo.levelToY ((float) level)) - hl / 2,
                                            roundI (juce::jmax (1.0f, geo.left[2] - geo.left[1] - geo.peakWidth)), hl);
            g.drawFittedText (juce::String (level), box, juce::Justification::centred, 1, 0.55f);
        }

        // Captions under the bars, level with the bottom of the lower readout cells.
        const auto& lowerCell = p.cells[DeckLayout::momentaryCell];
        // The same height rule as the LUFS strip in the cells below, so captions and units line
        // up; the extra pixel in top keeps clear of the cell outline.
        const auto hc = juce::jmax (9, roundI (0.17f * (float) lowerCell.getHeight()));
        const auto top = lowerCell.getBottom() - 1 - hc;
        // The middle caption takes what the integer division leaves over: W = 100 splits into 33,
        // 34 and 33.
        const auto X = p.bars.getX(), W = p.bars.getWidth(), t3 = W / 3;
        g.setColour (C (0xffa99473));
        g.setFont (juce::Font (e, juce::Font::bold));
        g.drawFittedText ("RMS", { X, top, juce::jmax (0, t3), hc }, juce::Justification::centred, 1, 0.58f);
        g.drawFittedText ("PEAK", { X + t3, top, juce::jmax (0, W - 2 * t3), hc }, juce::Justification::centred, 1, 0.52f);
        g.drawFittedText ("RMS", { X + W - t3, top, juce::jmax (0, t3), hc }, juce::Justification::centred, 1, 0.58f);

        // Readout cells with their captions; the values are the readout labels on top.
        struct Caption { const char* text; juce::uint32 colour; };
        // Entry i belongs to cell i, so the order has to follow the cell constants in DeckLayout,
        // and a further cell would need an entry here.
        const Caption captions[] = { { "S", 0xffd95a4e }, { "I", 0xffe7d7b4 }, { "M", 0xff72b9b6 }, { "TIME", 0xffb8bdc0 } };

        for (size_t i = 0; i < p.cells.size(); ++i)
        {
            const auto cell = p.cells[i];
            g.setColour (C (0xff020302));
            g.fillRect (cell);
            g.setColour (C (0xff303630));
            g.drawRect (cell, 1);

            const bool time = i == DeckLayout::timeCell;
            g.setColour (C (captions[i].colour));
            g.setFont (juce::Font ((float) roundI ((time ? 18.0f : 27.0f) * b), juce::Font::bold));
            // The caption has to end where the readout from layOutLoudness begins: in a 100 px
            // cell it covers 1 to 23 and the readout starts at 24.
            g.drawText (captions[i].text, juce::Rectangle<int> (cell.getX() + 3, cell.getY() + 1, juce::jmax (1, cell.getWidth() - 6),
                                                                juce::jmax (11, roundI (0.22f * (float) cell.getHeight()))),
                        juce::Justification::centred, false);

            if (unitsShown && ! time)
            {
                const auto strip = juce::jmax (9, roundI (0.17f * (float) cell.getHeight()));
                g.setFont (juce::Font ((float) roundI (7.0f * b), juce::Font::bold));
                g.drawText ("LUFS", cell.withTop (cell.getBottom() - strip), juce::Justification::centred, false);
            }
        }
    }

    void paintLoudnessLive (juce::Graphics& g, const DeckLayout::LoudnessPanel& p, const LoudnessReadings& r,
                            const History& historyLeft, const History& historyRight)
    {
        if (p.panel.isEmpty())
            return;

        const BarGeometry geo (p.bars, p.scope.getX());
        // In the bar order of BarGeometry, since one index serves both arrays.
        const float readings[] = { r.rmsLeft, r.peakLeft, r.peakRight, r.rmsRight };
        const auto bottom = geo.top + geo.height;

        for (int i = 0; i < 4; ++i)
        {
            // One pixel is left free on each side so that the well's outline from the still layer
            // stays visible.
            const auto x = geo.left[(size_t) i] + 1.0f;
            const auto w = juce::jmax (1.0f, geo.widths[(size_t) i] - 2.0f);
            const auto yr = geo.levelToY (readings[i]);

            // Skips a level at or below -60 dB. Written as a negation, the test also skips a yr
            // that is not a number, as any comparison with one is false.
            if (! (bottom - yr > 0.0f))
                continue;

            if (i == 1 || i == 2)
            {
                // PEAK bars are painted one pixel row at a time, coloured by the row's own level
                // rather than by the reading, so a rising peak uncovers a fixed colour scale. With
                // bottom 172 and height 144, row 100 stands for about -30.2 dB.
                for (int y = roundI (yr); y < roundI (bottom); ++y)
                {
                    const auto L = -60.0f + 60.0f * juce::jlimit (0.0f, 1.0f, (bottom - ((float) y + 0.5f)) / geo.height);
                    g.setColour (peakRowColour (L));
                    g.fillRect (juce::Rectangle<float> (x, (float) y, w, 1.0f));
                }
            }
            else
            {
                // Draws nothing when the span is empty or reversed, which lets the calls below
                // pass zones the level has not reached.
                const auto zone = [&g, x, w] (float y0, float y1, juce::uint32 colour)
                {
                    if (y1 - y0 > 0.0f)
                    {
                        g.setColour (C (colour));
                        g.fillRect (juce::Rectangle<float> (x, y0, w, y1 - y0));
                    }
                };

                // RMS bars use three flat zones, each cut off at the reading; y grows downwards,
                // so y12 is below y3. With top 28 and height 144, y12 is 56.8 and y3 is 35.2. A
                // reading of -6 gives yr = 42.4: the lowest zone is full, the middle one runs from
                // 42.4 to 56.8, and the top one is reversed and skipped.
                const auto y12 = geo.levelToY (-12.0f), y3 = geo.levelToY (-3.0f);
                zone (juce::jmax (y12, yr), bottom, 0xff386f72);
                zone (juce::jmax (y3, yr), juce::jmin (y12, bottom), 0xff4b8c91);
                zone (yr, juce::jmin (y3, bottom), 0xff63a8ad);
            }
        }

        const auto e = fontSize (p);
        const Rows rows (geo);
        const bool clips[] = { r.clipLeft, r.clipRight };

        if (r.showValues)
        {
            g.setFont (juce::Font (e + 1.0f));
            // No wider than the distance between the two channels, so a left and a right value never run together.
            const auto boxWidth = juce::jmin (juce::jmax (22.0f, 0.42f * geo.W), 0.85f * (barCentre (geo, 2) - barCentre (geo, 1)));
            const auto value = [&] (float db, int bar, float rowTop, C colour)
            {
                // Values between -90 and -60 still print as numbers although their bar is already
                // empty.
                const auto text = db <= -90.0f ? juce::String ("---") : juce::String (db, 1);
                const juce::Rectangle<int> box (roundI (barCentre (geo, bar) - boxWidth * 0.5f), roundI (rowTop),
                                                roundI (boxWidth), roundI (rows.q));
                g.setColour (colour);
                g.drawFittedText (text, box, juce::Justification::centred, 1, 0.7f);
            };

            // Both values of a channel are stacked over its PEAK bar, bar 1 or 2, so the RMS
            // figure does not stand over the outer RMS bar it belongs to.
            value (r.peakLeft, 1, rows.yv, C (clips[0] ? clipRed : 0xffd7c49a));
            value (r.peakRight, 2, rows.yv, C (clips[1] ? clipRed : 0xffd7c49a));
            value (r.rmsLeft, 1, rows.yv + rows.q, C (0xffa99473));
            value (r.rmsRight, 2, rows.yv + rows.q, C (0xffa99473));
        }

        // The letters are drawn even when the values are hidden, and keep the third row either
        // way.
        const auto z = juce::jmax (12.0f, 0.24f * geo.innerWidth);
        g.setFont (juce::Font (e + 2.0f, juce::Font::bold));

        for (int c = 0; c < 2; ++c)
        {
            const juce::Rectangle<int> box (roundI (barCentre (geo, c + 1) - z * 0.5f), roundI (rows.yv + 2.0f * rows.q),
                                            juce::jmax (1, roundI (z)),
                                            juce::jmax (1, roundI (juce::jmax (3.0f, rows.O - 2.0f * rows.q))));
            g.setColour (C (clips[c] ? clipRed : 0xffffd49a));
            g.drawText (c == 0 ? "L" : "R", box, juce::Justification::centred, true);
        }

        // Clip lamps sit just above the PEAK bars and are painted dark when off, so every frame
        // covers the previous state.
        for (int c = 0; c < 2; ++c)
        {
            const auto bar = c + 1;
            g.setColour (C (clips[c] ? clipRed : 0xff3a211e));
            g.fillRect (juce::Rectangle<float> (geo.left[(size_t) bar], geo.top - juce::jmax (2.0f, 0.16f * geo.labelArea),
                                                geo.widths[(size_t) bar], juce::jmax (2.0f, 0.13f * geo.labelArea)));
        }

        // The scope: the two level histories, oldest at the top, mirrored about a centre line.
        const auto s = p.scope.toFloat();
        // The left inset leaves room for the end of the bars strip, which layOutLoudness extends
        // into the scope by a matching share.
        const auto k = juce::jmax (5.0f, 0.075f * s.getWidth());
        const auto x0 = s.getX() + k, t = juce::jmax (1.0f, s.getWidth() - k);
        const auto u = juce::jmax (1.0f, s.getHeight() - 16.0f), y0 = s.getY() + 8.0f;
        // A full level reaches 0.46 of the width from the centre, which leaves 4 % free at either
        // side.
        const auto centre = x0 + t * 0.5f, N = juce::jmax (1.0f, 0.46f * t);

        g.setColour (C (0xff050706));
        g.fillRect (juce::Rectangle<float> (x0, y0, t, u));
        g.setColour (C (0xff263229));
        g.fillRect (juce::Rectangle<float> (x0, y0, t, 1.0f));
        g.fillRect (juce::Rectangle<float> (x0, y0 + u - 1.0f, t, 1.0f));
        g.fillRect (juce::Rectangle<float> (x0, y0, 1.0f, u));

        // Draws one channel; side is -1 to mirror it to the left and 1 for the right. The filled
        // area starts and ends on the centre line, while the outline follows only the level
        // points.
        const auto trace = [&] (const History& h, float side, juce::uint32 fillColour, juce::uint32 lineColour)
        {
            const auto n = (int) h.size();
            juce::Path area, line;
            area.startNewSubPath (centre, y0);

            for (int i = 0; i < n; ++i)
            {
                // Smooths each point with weights 1/4, 1/2, 1/4: a single 1 among zeros becomes
                // 0.25, 0.5, 0.25. At both ends the missing neighbour is replaced by the point
                // itself.
                const auto v = juce::jlimit (0.0f, 1.0f, 0.25f * h[(size_t) juce::jmax (0, i - 1)] + 0.5f * h[(size_t) i]
                                                             + 0.25f * h[(size_t) juce::jmin (n - 1, i + 1)]);
                // History has 120 entries, so the divisor is 119 and the last point lands on the
                // bottom edge. A length of one would divide by zero.
                const juce::Point<float> point (centre + side * v * N, y0 + (float) i * u / (float) (n - 1));
                area.lineTo (point);

                if (i == 0)
                    line.startNewSubPath (point);
                else
                    line.lineTo (point);
            }

            area.lineTo (centre, y0 + u);
            area.closeSubPath();

            const C colour (fillColour);
            // The fill grows denser from top to bottom, so older levels look fainter.
            g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8) 0x18), 0.0f, y0,
                                                     colour.withAlpha ((juce::uint8) 0x70), 0.0f, y0 + u, false));
            g.fillPath (area);
            g.setColour (C (lineColour));
            g.strokePath (line, juce::PathStrokeType (1.15f));
        };

        trace (historyLeft, -1.0f, 0xff5e9a70, 0x995eaa7a);
        trace (historyRight, 1.0f, 0xffc08a4f, 0x99d09a5b);

        // Drawn last so that neither channel's fill covers the centre line.
        g.setColour (C (0x88425045));
        g.fillRect (juce::Rectangle<float> (centre - 0.5f, y0 + 1.0f, 1.0f, juce::jmax (0.0f, u - 2.0f)));
    }

    juce::String middleEllipsis (const juce::String& name, const juce::Font& font, float availableWidth)
    {
        // The deck's title rule, measured in this font.
        return DeckReadouts::ellipsiseTitle (name, availableWidth,
                                             [&font] (const juce::String& text) { return font.getStringWidthFloat (text); });
    }

    // At scale 1 the badge is 35 by 13, set 8 from the right and 6 from the top. With scale 2 and
    // a right edge at 200 it starts at x = 200 - 16 - 70 = 114.
    juce::Rectangle<float> loopBadgeBounds (juce::Rectangle<float> area, float scale)
    {
        const auto s = juce::jmax (scale, 0.1f);
        return { area.getRight() - 8.0f * s - 35.0f * s, area.getY() + 6.0f * s, 35.0f * s, 13.0f * s };
    }

    void drawLoopBadge (juce::Graphics& g, juce::Rectangle<float> area, float scale, float brightness)
    {
        // The same lower limit as in loopBadgeBounds, so that corner, outline and text match the
        // rectangle it returns.
        const auto s = juce::jmax (scale, 0.1f);
        const auto b = juce::jlimit (0.35f, 1.0f, brightness);
        const auto badge = loopBadgeBounds (area, s);
        const auto corner = 0.18f * badge.getHeight();

        // Brightness changes only the opacity, and the fill less than the rest: at 0.35 the fill
        // keeps about 82 % and the outline and text about 71 %.
        g.setColour (C (0xff173026).withMultipliedAlpha (0.72f + 0.28f * b));
        g.fillRoundedRectangle (badge, corner);
        g.setColour (C (0xff69b88d).withMultipliedAlpha (0.55f + 0.45f * b));
        g.drawRoundedRectangle (badge, corner, juce::jmax (0.5f * s, 0.5f));
        g.setColour (C (0xffb2e2c4).withMultipliedAlpha (0.55f + 0.45f * b));
        g.setFont (juce::Font (7.5f * s));
        g.drawText ("LOOP", badge.toNearestInt(), juce::Justification::centred, false);
    }
}
