/*
 * Computes the geometry shared by the spectrum views and paints the frame around their data.
 * getLayout splits a width and height into nested regions, and the drawing functions take that
 * result, so grid lines and data can use the same graph rectangle and levelToY. Title, label and
 * axis sizes scale with the view but have lower limits in pixels. The panel's fills are opaque, so
 * drawPanel has to come before the grid, the title and the lamps. Nothing is remembered between
 * calls.
 */
#include "meters/SpectrumFace.h"

namespace SpectrumFace
{
    const juce::Colour labelColour (0xff8d9a92);
    const juce::Colour gridColour (0x1fd8e6dc);

    juce::Font getTitleFont (int height)
    {
        return juce::Font ((float) juce::jmax (1, juce::roundToInt ((float) height * 7.0f / 200.0f)), juce::Font::bold);
    }

    juce::Rectangle<int> getTitleBounds (int width, int height, const juce::String& title)
    {
        const auto x = juce::roundToInt ((float) height * 10.0f / 200.0f);
        const auto y = juce::roundToInt ((float) height * 5.0f / 200.0f);
        const auto textWidth = juce::roundToInt (getTitleFont (height).getStringWidthFloat (title));

        const auto w = textWidth + 6 > 0 ? juce::jmin (juce::jmax (width - x - 4, 1), textWidth + 6) : 1;
        const auto band = 0.35f * (float) juce::jmax (height - 4, 0) - 2.0f;
        // At height 200 band is 66.6 and the box 12 px tall; in low views it stops shrinking at 9
        // px.
        const auto h = juce::jmax (1, juce::roundToInt (juce::jmax (0.18f * juce::jmax (band, 0.0f), 9.0f)));

        return { x, y, w, h };
    }

    // Works from the outside in, each region cut from the one before. A 400 by 200 view gets a
    // face of 397 by 197, a title band of 31.5, a plot of 161.5, a label row of 29.1 and a graph
    // of about 352 by 126.
    Layout getLayout (int width, int height)
    {
        Layout l;
        const auto innerW = (float) juce::jmax (width - 3, 0);
        const auto innerH = (float) juce::jmax (height - 3, 0);
        l.face = { 1.5f, 1.5f, innerW, innerH };

        // The inner limit keeps room for the text, the outer one stops the band outgrowing a tiny
        // face. The label row and the axis are limited the same way.
        const auto titleH = juce::jmin (innerH, juce::jmax (0.16f * innerH, 12.0f));
        l.titleBand = l.face.withHeight (titleH);

        const auto plotH = juce::jmax (innerH - titleH - 4.0f, 0.0f);
        l.plot = { l.face.getX(), l.titleBand.getBottom() + 2.0f, innerW, plotH };

        const auto labelH = juce::jmin (plotH, juce::jmax (0.18f * plotH, 12.0f));
        l.labelRow = l.plot.withTop (l.plot.getBottom() - labelH);

        const auto w8 = juce::jmax (innerW - 8.0f, 0.0f);
        const auto axisW = juce::jmin (w8, juce::jmax (0.075f * w8, 18.0f));

        // A little head room so the 0 dB line and its label are not cut by the title band.
        const auto top = l.plot.getY() + juce::jmin (juce::jmax (3.0f, 0.04f * plotH), plotH * 0.25f);
        l.axis = juce::Rectangle<float>::leftTopRightBottom (l.face.getX() + 4.0f, top, l.face.getX() + 4.0f + axisW,
                                                             l.labelRow.getY());
        // The right edge is held at or beyond the left one, so a narrow view gives a graph of zero
        // width, not a negative one.
        l.graph = juce::Rectangle<float>::leftTopRightBottom (l.axis.getRight() + 5.5f, top,
                                                              juce::jmax (l.axis.getRight() + 5.5f, l.face.getRight() - 6.0f),
                                                              l.labelRow.getY());
        return l;
    }

    float levelToY (const juce::Rectangle<float>& graph, float db) noexcept
    {
        // Levels outside the scale are pinned to the nearest edge. A level of -18 dB gives t =
        // 0.75, three quarters of the way up.
        const auto t = (juce::jlimit (floorDb, 0.0f, db) - floorDb) / -floorDb;
        return graph.getBottom() - t * graph.getHeight();
    }

    juce::Font getLabelFont (int height)
    {
        return juce::Font (juce::jmax (5.0f, (float) height * 6.4f / 200.0f), juce::Font::bold);
    }

    static void drawTitle (juce::Graphics& g, int width, int height, const juce::String& title, const TitleLook& look)
    {
        const auto bounds = getTitleBounds (width, height, title).toFloat();
        // A title that is not clickable shows neither state, and pressed wins over hovered in the
        // choices below.
        const auto pressed = look.clickable && look.pressed;
        const auto hovered = look.clickable && look.hovered;

        if (pressed || hovered)
        {
            // A shallow recess, as if the legend were a key set into the panel.
            g.setColour (juce::Colour (pressed ? 0x40000000 : 0x18ffffff));
            g.fillRoundedRectangle (bounds, 2.0f);
            g.setColour (juce::Colour (pressed ? 0x50000000 : 0x22ffffff));
            g.drawRoundedRectangle (bounds.reduced (0.5f), 2.0f, 0.7f);
        }

        g.setFont (getTitleFont (height));
        g.setColour (juce::Colour (pressed ? 0xffb4ab90 : (hovered ? 0xfffff4d8 : 0xffddd3b4)));
        // An uncut box is about 6 px wider than the text, so a shift of 3 px leaves even margins.
        // Pressing moves the text another half pixel right and down, as if the key sank.
        g.drawText (title, bounds.translated (pressed ? 3.5f : 3.0f, pressed ? 0.5f : 0.0f).withWidth (bounds.getWidth() + 1.0f),
                    juce::Justification::centredLeft, false);

        // The primary lamp: lit when this view holds the wide slot.
        const auto d = juce::jmax (3.0f, bounds.getHeight() * 0.42f);
        const juce::Rectangle<float> lamp (bounds.getRight() + d * 0.6f, bounds.getCentreY() - d * 0.5f, d, d);

        // An engraved rule runs from the lamp to where the LOOP badge sits, as on a printed legend strip.
        const auto badgeLeft = (float) width - 1.5f - bounds.getHeight() * 3.2f;
        // badgeLeft repeats the placement in drawLoopBadge: a badge 2.6 heights wide plus a gap of
        // 0.6 makes the 3.2. Change both together, or the rule no longer ends short of the badge.
        const auto ruleLeft = lamp.getRight() + d * 1.2f;

        // A gap of four lamp diameters or less gets no rule. For a 12 px title d is 5.04, so the
        // gap must exceed about 20 px.
        if (badgeLeft - ruleLeft > d * 4.0f)
        {
            const auto y = std::round (bounds.getCentreY()) - 0.5f;
            g.setColour (juce::Colour (0x8c000000));
            g.fillRect (juce::Rectangle<float>::leftTopRightBottom (ruleLeft, y, badgeLeft - d, y + 0.8f));
            g.setColour (juce::Colour (0x14ffffff));
            g.fillRect (juce::Rectangle<float>::leftTopRightBottom (ruleLeft, y + 0.8f, badgeLeft - d, y + 1.6f));
        }

        // A long title can push the lamp to the right edge; it is then left out rather than drawn
        // cut off.
        if (lamp.getRight() < (float) width - 4.0f)
        {
            g.setColour (juce::Colour (0xff050607));
            g.fillEllipse (lamp.expanded (0.6f));
            g.setColour (look.primary ? juce::Colour (0xffffb347) : juce::Colour (0xff2c2a24));
            g.fillEllipse (lamp);

            if (look.primary)
            {
                // The halo is translucent and lies over the lamp; the highlight comes after it,
                // shifted up and left, so the halo does not tint it.
                g.setColour (juce::Colour (0x40ffb347));
                g.fillEllipse (lamp.expanded (d * 0.45f));
                g.setColour (juce::Colour (0xaafff1d6));
                g.fillEllipse (lamp.reduced (d * 0.3f).translated (-d * 0.08f, -d * 0.08f));
            }
        }
    }

    static void drawLoopBadge (juce::Graphics& g, const Layout& layout, int width, int height, const TitleLook& look)
    {
        if (! look.loopActive)
            return;

        // The lower limit keeps the badge visible at the dimmest point: a glow of 0 still gives
        // the border a factor of 0.55 + 0.45 * 0.35 = 0.71.
        const auto glow = juce::jlimit (0.35f, 1.0f, look.loopGlow);
        // An empty title is enough, since only the box's top and height are used and they depend
        // on the view's height alone.
        const auto titleBounds = getTitleBounds (width, height, {}).toFloat();
        const auto h = titleBounds.getHeight();
        const auto w = h * 2.6f;
        const juce::Rectangle<float> badge (layout.titleBand.getRight() - w - h * 0.6f, titleBounds.getY(), w, h);

        g.setColour (juce::Colour (0xff10271f).withMultipliedAlpha (0.72f + 0.28f * glow));
        g.fillRoundedRectangle (badge, h * 0.18f);
        g.setColour (juce::Colour (0xff68c795).withMultipliedAlpha (0.55f + 0.45f * glow));
        g.drawRoundedRectangle (badge, h * 0.18f, 0.5f);
        g.setColour (juce::Colour (0xffa6efc3).withMultipliedAlpha (0.55f + 0.45f * glow));
        g.setFont (juce::Font (h * 0.62f));
        g.drawText ("LOOP", badge, juce::Justification::centred, false);
    }

    void drawPanel (juce::Graphics& g, int width, int height, const Layout& layout)
    {
        // Half a pixel in, the 1 px outline stays inside the view instead of being cut at its
        // edge.
        const auto outer = juce::Rectangle<float> ((float) width, (float) height).reduced (0.5f);
        const auto corner = juce::jlimit (1.0f, 5.0f, (float) height * 0.02f);

        // The panel: dark anodised metal, lit along its top edge, the legend printed on it.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff34393b), 0.0f, 0.0f,
                                                 juce::Colour (0xff1b1e20), 0.0f, layout.plot.getY(), false));
        g.fillRoundedRectangle (outer, corner);
        g.setColour (juce::Colour (0xff060707));
        g.drawRoundedRectangle (outer, corner, 1.0f);
        g.setColour (juce::Colour (0x26ffffff));
        g.drawLine (outer.getX() + corner, outer.getY() + 0.9f, outer.getRight() - corner, outer.getY() + 0.9f, 0.7f);

        // The display window, set into the panel below the legend strip.
        const auto glass = layout.plot;

        if (glass.getHeight() > 0.0f && glass.getWidth() > 0.0f)
        {
            const auto r = corner * 0.7f;
            // Drawn before the glass, which then covers all but a thin light line along its bottom
            // edge.
            g.setColour (juce::Colour (0x22ffffff));
            g.drawRoundedRectangle (glass.translated (0.0f, 0.8f), r, 1.0f);

            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff101618), 0.0f, glass.getY(),
                                                     juce::Colour (0xff060809), 0.0f, glass.getBottom(), false));
            g.fillRoundedRectangle (glass, r);

            // Recess shadow under the top edge.
            g.setGradientFill (juce::ColourGradient (juce::Colour (0x70000000), 0.0f, glass.getY(),
                                                     juce::Colour (0x00000000), 0.0f, glass.getY() + 7.0f, false));
            g.fillRoundedRectangle (glass.withHeight (juce::jmin (7.0f, glass.getHeight())), r);

            g.setColour (juce::Colour (0xff030404));
            g.drawRoundedRectangle (glass, r, 1.0f);
        }

    }

    void drawTitleAndLamps (juce::Graphics& g, int width, int height, const Layout& layout,
                            const juce::String& title, const TitleLook& look)
    {
        drawTitle (g, width, height, title, look);
        drawLoopBadge (g, layout, width, height, look);
    }

    void drawLevelGrid (juce::Graphics& g, const Layout& layout, int height)
    {
        const auto& graph = layout.graph;

        // A plot 12 px tall or less is all label row, which leaves the graph without a positive
        // height.
        if (graph.getHeight() <= 0.0f || graph.getWidth() <= 0.0f)
            return;

        g.setFont (getLabelFont (height));

        // Six steps of gridStepDb reach floorDb exactly, so the last line lies on the graph's
        // bottom edge; a change to either constant needs a new count here. A 126 px graph gets a
        // line every 21 px.
        for (int step = 0; step <= 6; ++step)
        {
            const auto db = -gridStepDb * (float) step;
            const auto y = levelToY (graph, db);

            g.setColour (step == 0 || step == 6 ? gridColour.withMultipliedAlpha (1.6f) : gridColour);
            g.fillRect (graph.getX(), y - 0.35f, graph.getWidth(), 0.7f);

            g.setColour (labelColour);
            const auto text = step == 0 ? juce::String ("0") : juce::String ((int) db);
            // The 12 px box is centred on its line, so the 0 dB label reaches 6 px above the
            // graph, into the head room left by getLayout.
            g.drawText (text, layout.axis.withY (y - 6.0f).withHeight (12.0f), juce::Justification::centredRight, false);
        }
    }
}
