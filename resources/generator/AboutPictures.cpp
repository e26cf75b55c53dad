/*
 * Paints the pictures of an about box in code: three intro frames, a page illustration, a back key
 * and a badge logo. Each public function creates an image, draws on it and returns it; the intro
 * frames and the page illustration first scale a small design canvas up to the pixel size. For the
 * intro, the frame number is turned into a drawing stage, and that one stage goes to the stand,
 * the meters, the deck and the booklet, so the frames line up. Nothing is kept between calls,
 * since the shared rectangles and colours are constants.
 */
#include "AboutPictures.h"

#include "DeckDrawing.h"

namespace lumbrix::pictures
{
    namespace
    {
        const juce::Colour navy (0xff183f5d);
        const juce::Colour cream (0xffefe3cc);
        const juce::Colour pencil (0xff6d6a62);

        // Where things stand on the about box's 640 x 360 canvas.
        const juce::Rectangle<float> meterBridge (326.0f, 84.0f, 174.0f, 54.5f);
        // 190 x 106.875 has exactly the 800 : 450 shape of the deck canvas, so the deck fills this
        // box without a centring gap. With another shape the deck would shrink inside the box,
        // while the stand and the shadow would still follow the box edges.
        const juce::Rectangle<float> deckBox (318.0f, 146.0f, 190.0f, 106.875f);
        const juce::Rectangle<float> booklet (146.0f, 154.0f, 62.0f, 106.0f);
        // The wall gradient, the desk, its lit edge and the wood grain are all measured from this
        // height, so moving it moves them together.
        constexpr float deskTop = 262.0f;

        // Imitates a blur by stacking six translucent ellipses, widest first. A spread of 10 makes
        // the outermost one 10 wider on each side but only 3.5 taller above and below, which keeps
        // the shadow flat. The middle lies under six layers and the rim under one, so it fades
        // outwards. Call it before painting the object that casts the shadow.
        void softShadow (juce::Graphics& g, juce::Rectangle<float> r, float spread, float alpha)
        {
            for (int i = 6; i >= 1; --i)
            {
                const auto grow = spread * (float) i / 6.0f;
                // Six layers of alpha / 6 come out a little lighter than alpha, because each one
                // darkens what the layers before it left: 0.3 becomes six layers of 0.05 and about
                // 0.265 in the middle.
                g.setColour (juce::Colours::black.withAlpha (alpha / 6.0f));
                g.fillEllipse (r.expanded (grow, grow * 0.35f));
            }
        }

        // Covers the whole 640 x 360 canvas with opaque wall and desk, which the intro image needs
        // because it has no alpha channel. It takes no stage, so the background is the same in
        // every frame.
        void paintRoom (juce::Graphics& g)
        {
            // A light wall so the intro texts stay readable, and a pale wooden desk.
            juce::ColourGradient wall (juce::Colour (0xfff6efe1), 0.0f, 0.0f, juce::Colour (0xffe8dcc4), 0.0f, deskTop, false);
            g.setGradientFill (wall);
            g.fillRect (0.0f, 0.0f, 640.0f, deskTop);

            // Radial light centred at (300, 120) that fades out 340 units away. The outer colour
            // repeats the inner RGB with zero alpha, so the light thins out without shifting in
            // hue.
            juce::ColourGradient light (juce::Colour (0x40fffaf0), 300.0f, 120.0f, juce::Colour (0x00fffaf0), 640.0f, 120.0f, true);
            g.setGradientFill (light);
            g.fillRect (0.0f, 0.0f, 640.0f, deskTop);

            // Four faint colour bands across the wall, the about page's motif.
            const juce::uint32 bands[] = { 0xffd9774e, 0xffd8a83e, 0xff8d9948, 0xff357f82 };

            for (int i = 0; i < 4; ++i)
            {
                // Gives x offsets of -41.4, -13.8, 13.8 and 41.4. The step of 27.6 is slightly
                // more than the stroke width of 25.3, which leaves a narrow gap between the bands.
                // They start above the canvas and run past its right edge, so the picture crops
                // them.
                const auto x = 1.15f * (-36.0f + 24.0f * (float) i);
                juce::Path p;
                p.startNewSubPath (x + 430.0f, -18.0f);
                p.cubicTo (x + 480.0f, 60.0f, x + 560.0f, 150.0f, x + 690.0f, 210.0f);
                g.setColour (juce::Colour (bands[i]).withAlpha (0.16f));
                g.strokePath (p, juce::PathStrokeType (1.15f * 22.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            }

            juce::ColourGradient desk (juce::Colour (0xffdcc59f), 0.0f, deskTop, juce::Colour (0xffbf9f72), 0.0f, 360.0f, false);
            g.setGradientFill (desk);
            g.fillRect (0.0f, deskTop, 640.0f, 360.0f - deskTop);
            // A light line directly on the desk's top edge and a faint dark one below it give the
            // board a visible thickness.
            g.setColour (juce::Colour (0x55fff8e8));
            g.fillRect (0.0f, deskTop, 640.0f, 1.2f);
            g.setColour (juce::Colour (0x26000000));
            g.fillRect (0.0f, deskTop + 1.2f, 640.0f, 1.0f);

            // Fixed wood grain.
            for (int i = 0; i < 14; ++i)
            {
                // The irregular spacing comes from the index and not from random numbers, so the
                // grain does not jump between frames. The first lines start at 268, 277 and 283;
                // the fourteenth starts at 361, just below the canvas.
                const auto y = deskTop + 6.0f + (float) i * 7.0f + (float) ((i * 5) % 3);
                juce::Path grain;
                grain.startNewSubPath (0.0f, y);
                grain.cubicTo (180.0f, y + (float) ((i * 3) % 4) - 1.5f, 420.0f, y - 2.0f + (float) (i % 3), 640.0f, y + 1.0f);
                g.setColour (juce::Colour (0x12000000));
                g.strokePath (grain, juce::PathStrokeType (0.7f));
            }
        }

        void paintMeterBridge (juce::Graphics& g, DeckStage stage, const GeneratorFonts& fonts)
        {
            const auto r = meterBridge;

            if (stage == DeckStage::sketch)
            {
                g.setColour (pencil.withAlpha (0.85f));
                g.drawRoundedRectangle (r, 3.0f, 0.6f);
            }
            else
            {
                juce::ColourGradient body (juce::Colour (0xff343a3e), r.getX(), r.getY(), juce::Colour (0xff1b1f22), r.getX(), r.getBottom(), false);
                g.setGradientFill (body);
                g.fillRoundedRectangle (r, 3.0f);
                g.setColour (juce::Colour (0xff111416));
                g.drawRoundedRectangle (r, 3.0f, 0.5f);
            }

            // Two 326 x 200 meters with a 4 unit margin around them and between them need 664 x
            // 208. Here the two ratios are almost equal, about 0.262, so the pair fills the bridge
            // both ways. The 4 and 330 offsets below are in the same units.
            const auto s = juce::jmin (r.getWidth() / 664.0f, r.getHeight() / 208.0f);
            const auto left = juce::Rectangle<float> (326.0f * s, 200.0f * s).withPosition (r.getX() + 4.0f * s, r.getY() + 4.0f * s);
            drawVuMeter (g, left, "L", -2.0f, stage, fonts);
            drawVuMeter (g, left.translated (330.0f * s, 0.0f), "R", -4.0f, stage, fonts);
        }

        void paintStand (juce::Graphics& g, DeckStage stage)
        {
            // Two slim posts carry the meter bridge above the deck; feet under the deck.
            for (auto x : { meterBridge.getX() + 22.0f, meterBridge.getRight() - 26.0f })
            {
                // The post is 8.5 tall for a gap of 7.5, so it reaches 1 unit into the deck box.
                // The deck is painted later and hides the joint.
                const juce::Rectangle<float> post (x, meterBridge.getBottom(), 4.0f, deckBox.getY() - meterBridge.getBottom() + 1.0f);

                if (stage == DeckStage::sketch)
                {
                    g.setColour (pencil.withAlpha (0.7f));
                    g.drawRect (post, 0.5f);
                }
                else
                {
                    juce::ColourGradient metal (juce::Colour (0xff8d9397), post.getX(), 0.0f, juce::Colour (0xff3c4246), post.getRight(), 0.0f, false);
                    g.setGradientFill (metal);
                    g.fillRect (post);
                }
            }

            for (auto x : { deckBox.getX() + 14.0f, deckBox.getRight() - 30.0f })
            {
                // Starts 0.5 above the lower edge of the deck box, so that no gap shows between
                // foot and chassis.
                const juce::Rectangle<float> foot (x, deckBox.getBottom() - 0.5f, 16.0f, 4.0f);

                if (stage == DeckStage::sketch)
                {
                    g.setColour (pencil.withAlpha (0.7f));
                    g.drawRoundedRectangle (foot, 1.5f, 0.5f);
                }
                else
                {
                    g.setColour (juce::Colour (0xff15181a));
                    g.fillRoundedRectangle (foot, 1.5f);
                }
            }
        }

        // Draws the booklet in three steps: an outline with a spine line, then a cover with an
        // empty title band, then the same cover with its lettering and art. The sketch returns
        // early, so the code below deals with the two painted stages.
        void paintBooklet (juce::Graphics& g, DeckStage stage, const GeneratorFonts& fonts)
        {
            const auto r = booklet;

            if (stage == DeckStage::sketch)
            {
                g.setColour (pencil.withAlpha (0.85f));
                g.drawRoundedRectangle (r, 2.0f, 0.7f);
                g.drawLine (r.getX() + 5.0f, r.getY(), r.getX() + 5.0f, r.getBottom(), 0.5f);
                return;
            }

            // Pages showing at the edge, then the cover.
            g.setColour (juce::Colour (0xfff8f1e2));
            g.fillRoundedRectangle (r.translated (2.2f, 1.2f), 2.0f);
            g.setColour (juce::Colour (0x40000000));
            g.drawRoundedRectangle (r.translated (2.2f, 1.2f), 2.0f, 0.4f);

            juce::ColourGradient cover (juce::Colour (0xff1f4d70), r.getX(), r.getY(), juce::Colour (0xff133149), r.getRight(), r.getBottom(), false);
            g.setGradientFill (cover);
            g.fillRoundedRectangle (r, 2.0f);
            g.setColour (juce::Colour (0x33000000));
            g.fillRect (r.getX() + 4.0f, r.getY(), 1.2f, r.getHeight());
            g.setColour (juce::Colour (0x22ffffff));
            g.fillRect (r.getX() + 5.2f, r.getY(), 0.8f, r.getHeight());

            const auto complete = stage == DeckStage::complete;
            // The band starts 12 below the top of the cover, which leaves room for the 8 unit
            // brand line placed 3 below the top. It is filled in the body stage too, so that the
            // next frame just adds the words.
            const juce::Rectangle<float> titleBand (r.getX() + 8.0f, r.getY() + 12.0f, r.getWidth() - 14.0f, 24.0f);
            g.setColour (cream);
            g.fillRect (titleBand);

            if (complete)
            {
                auto brand = fonts.title (6.4f);
                brand.setExtraKerningFactor (0.12f);
                g.setFont (brand);
                g.setColour (cream);
                g.drawText ("LUMBRIX", juce::Rectangle<float> (titleBand.getX(), r.getY() + 3.0f, titleBand.getWidth(), 8.0f),
                            juce::Justification::centred, false);
                g.setColour (navy);
                g.setFont (fonts.title (7.6f));
                // The two words share the 24 unit band: this one takes the part from 1.5 to 13.5
                // and the next from 10.5 to 23.5. The boxes overlap slightly, but the centred
                // letters are smaller than their boxes.
                g.drawText ("QUICK", titleBand.withHeight (12.0f).translated (0.0f, 1.5f), juce::Justification::centred, false);
                g.drawText ("GUIDE", titleBand.withTrimmedTop (11.0f).translated (0.0f, -0.5f), juce::Justification::centred, false);

                // A little deck on the cover and two lines of "text".
                const juce::Rectangle<float> art (r.getX() + 9.0f, r.getY() + 44.0f, r.getWidth() - 16.0f, (r.getWidth() - 16.0f) * 450.0f / 800.0f);
                // Reuses the full deck drawing at 46 / 800 of its size. The art box is computed
                // with the same 450 / 800 ratio, so the miniature fills it.
                drawDeck (g, art, DeckStage::complete, fonts);
                g.setColour (cream.withAlpha (0.55f));

                // Stands for body copy: four bars 6 apart, with the last cut to 55 % like the
                // short end of a paragraph.
                for (int i = 0; i < 4; ++i)
                    g.fillRoundedRectangle (r.getX() + 9.0f, art.getBottom() + 8.0f + (float) i * 6.0f,
                                            (r.getWidth() - 16.0f) * (i == 3 ? 0.55f : 1.0f), 2.2f, 1.1f);

                g.setColour (juce::Colour (0xffe6b552));
                g.fillRect (r.getX() + 8.0f, r.getBottom() - 9.0f, r.getWidth() - 14.0f, 2.0f);
            }
        }

        // Paints back to front, and the order matters: room, shadows, stand, bridge, deck,
        // booklet, then the light on top. The deck has to follow the stand because it covers the
        // inner ends of the posts and feet.
        void paintScene (juce::Graphics& g, int frame, const GeneratorFonts& fonts)
        {
            // Frames 1, 2 and 3 map to sketch, body and complete. Other values do not fail:
            // anything below 1 gives the sketch and anything above 3 the finished scene.
            const auto stage = frame <= 1 ? DeckStage::sketch : (frame == 2 ? DeckStage::body : DeckStage::complete);
            paintRoom (g);

            if (stage != DeckStage::sketch)
            {
                softShadow (g, { deckBox.getX() - 4.0f, deckBox.getBottom() - 2.0f, deckBox.getWidth() + 8.0f, 10.0f }, 10.0f, 0.32f);
                softShadow (g, { booklet.getX() - 2.0f, booklet.getBottom() - 2.0f, booklet.getWidth() + 8.0f, 7.0f }, 6.0f, 0.26f);
            }

            paintStand (g, stage);
            paintMeterBridge (g, stage, fonts);
            drawDeck (g, deckBox, stage, fonts);
            paintBooklet (g, stage, fonts);

            if (stage == DeckStage::complete)
            {

                // A warm lamp light over the finished deck.
                juce::ColourGradient glow (juce::Colour (0x26fff1c8), deckBox.getCentreX(), 40.0f, juce::Colour (0x00fff1c8),
                                           deckBox.getCentreX(), 300.0f, true);
                // The glow is centred on the deck at height 40 with a radius of 260. The fill
                // starts at x 200, so most of the booklet, which begins at 146, is left out of the
                // light.
                g.setGradientFill (glow);
                g.fillRect (200.0f, 0.0f, 440.0f, 300.0f);
            }
        }
    }

    juce::Image drawAboutIntroFrame (int frame, const GeneratorFonts& fonts)
    {
        juce::Image image (juce::Image::RGB, introFrameWidth, introFrameHeight, true);
        juce::Graphics g (image);
        // The factors are 2.6125 across and about 2.6139 down, so they are set separately. One
        // common factor would leave a thin strip uncovered at an edge or crop it.
        g.addTransform (juce::AffineTransform::scale ((float) introFrameWidth / 640.0f, (float) introFrameHeight / 360.0f));
        paintScene (g, frame, fonts);
        return image;
    }

    // Keeps the canvas coordinates of the about page and moves the box's corner to the image
    // origin, so positions can be read straight from the page layout. Whatever is not painted
    // stays transparent.
    juce::Image drawAboutPagePicture (const GeneratorFonts& fonts)
    {
        // The box is (110, 50, 544, 292) on the canvas; the art sits right of the page's texts.
        juce::Image image (juce::Image::ARGB, 1088, 584, true);
        juce::Graphics g (image);
        // The shift has to come before the scaling: (110, 50) goes to (0, 0) and (654, 342) to
        // (1088, 584). In the other order the shift would count in pixels and move the art by half
        // the distance.
        g.addTransform (juce::AffineTransform::translation (-110.0f, -50.0f).scaled (2.0f));

        const juce::Rectangle<float> deck (388.0f, 186.0f, 224.0f, 126.0f);
        softShadow (g, { deck.getX() + 6.0f, deck.getBottom() - 4.0f, deck.getWidth() - 12.0f, 12.0f }, 10.0f, 0.28f);
        drawDeck (g, deck, DeckStage::complete, fonts);

        // A second, smaller pair of VU meters behind it: the Mini Desk.
        const juce::Rectangle<float> bridge (430.0f, 139.0f, 152.0f, 47.6f);
        g.setColour (juce::Colour (0xff23282b));
        g.fillRoundedRectangle (bridge, 3.0f);
        // The height alone sets the scale here. At 47.6 / 208 the pair needs about 151.95 of the
        // 152 unit width, so making the bridge taller means making it wider as well.
        const auto s = bridge.getHeight() / 208.0f;
        const auto left = juce::Rectangle<float> (326.0f * s, 200.0f * s).withPosition (bridge.getX() + 4.0f * s, bridge.getY() + 4.0f * s);
        drawVuMeter (g, left, "L", -1.0f, DeckStage::complete, fonts);
        drawVuMeter (g, left.translated (330.0f * s, 0.0f), "R", -3.0f, DeckStage::complete, fonts);
        return image;
    }

    // Draws directly in image pixels with no transform, so the numbers here are twice those of the
    // hot spot.
    juce::Image drawAboutBackPicture (const GeneratorFonts& fonts)
    {
        juce::Image image (juce::Image::ARGB, 236, 236, true);
        juce::Graphics g (image);
        const juce::Rectangle<float> area (0.0f, 0.0f, 236.0f, 236.0f);
        // Leaves a 168 pixel circle, moved up by 6. The margin gives the shadow room: it reaches
        // 14 to each side and ends near y 211 of 236.
        const auto key = area.reduced (34.0f).translated (0.0f, -6.0f);

        softShadow (g, key.translated (0.0f, 10.0f), 14.0f, 0.3f);

        // Brushed bezel, then a dark key face.
        juce::ColourGradient bezel (juce::Colour (0xffd9cfb9), key.getX(), key.getY(), juce::Colour (0xff8f8572), key.getRight(), key.getBottom(), false);
        g.setGradientFill (bezel);
        g.fillEllipse (key);
        const auto face = key.reduced (9.0f);
        juce::ColourGradient faceFill (juce::Colour (0xff24506f), face.getX(), face.getY(), juce::Colour (0xff102c40), face.getX(), face.getBottom(), false);
        g.setGradientFill (faceFill);
        g.fillEllipse (face);
        g.setColour (juce::Colour (0x50ffffff));
        g.drawEllipse (face.reduced (1.0f), 1.4f);

        // The arrow centre sits 10 above the centre of the face to make room for the caption. The
        // arrowhead with its 9 wide stroke ends at c.y + 24.5, and the caption box starts at c.y +
        // 26.
        const auto c = face.getCentre().translated (0.0f, -10.0f);
        juce::Path arrow;
        arrow.startNewSubPath (c.x + 26.0f, c.y);
        arrow.lineTo (c.x - 24.0f, c.y);
        // A new sub-path keeps the head apart from the shaft, while both are still stroked in one
        // go.
        arrow.startNewSubPath (c.x - 4.0f, c.y - 20.0f);
        arrow.lineTo (c.x - 25.0f, c.y);
        arrow.lineTo (c.x - 4.0f, c.y + 20.0f);
        g.setColour (cream);
        g.strokePath (arrow, juce::PathStrokeType (9.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        auto font = fonts.title (17.0f);
        font.setExtraKerningFactor (0.16f);
        g.setFont (font);
        g.setColour (juce::Colour (0xffe6b552));
        g.drawText ("BACK", juce::Rectangle<float> (face.getX(), c.y + 26.0f, face.getWidth(), 22.0f), juce::Justification::centred, false);
        return image;
    }

    juce::Image drawAboutBadgeLogo (const GeneratorFonts&)
    {
        // A VU scale with its needle, cream and amber on the navy plate.
        juce::Image image (juce::Image::ARGB, 84, 54, true);
        juce::Graphics g (image);
        const juce::Point<float> pivot (42.0f, 50.0f);
        juce::Path arc;
        // JUCE measures these angles in radians clockwise from twelve o'clock, so -0.95 to 0.95 is
        // a symmetric scale of about 54 degrees to either side.
        arc.addCentredArc (pivot.x, pivot.y, 34.0f, 34.0f, 0.0f, -0.95f, 0.95f, true);
        g.setColour (cream);
        g.strokePath (arc, juce::PathStrokeType (3.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        juce::Path red;
        // The red end lies on top of the cream arc and is wider, 4.4 against 3.2, so no cream rim
        // shows beside it.
        red.addCentredArc (pivot.x, pivot.y, 34.0f, 34.0f, 0.0f, 0.5f, 0.95f, true);
        g.setColour (juce::Colour (0xffd9774e));
        g.strokePath (red, juce::PathStrokeType (4.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        g.setColour (cream);

        for (int i = 0; i <= 6; ++i)
        {
            // Spreads seven ticks over the range of the arc, 0.317 radians apart. Numbers 0, 3 and
            // 6, the two ends and the middle, are drawn 6 long and the others 3.
            const auto a = -0.95f + 1.9f * (float) i / 6.0f;
            const juce::Point<float> d (std::sin (a), -std::cos (a));
            g.drawLine ({ pivot + d * 26.0f, pivot + d * (i % 3 == 0 ? 20.0f : 23.0f) }, 2.2f);
        }

        // The y axis points down, hence the minus before the cosine: angle 0 points straight up.
        // At length 40 the needle crosses the arc of radius 34 and ends near (54.6, 12).
        const juce::Point<float> tip = pivot + juce::Point<float> (std::sin (0.32f), -std::cos (0.32f)) * 40.0f;
        g.setColour (juce::Colour (0xffe6b552));
        g.drawLine ({ pivot, tip }, 3.0f);
        // The hub is painted after the needle to cover its root. It reaches y 56 on a 54 pixel
        // image, so its lower edge is cropped.
        g.fillEllipse (pivot.x - 6.0f, pivot.y - 6.0f, 12.0f, 12.0f);
        return image;
    }
}
