/*
 * Paints the quick guide as a single image: header band, deck with ten numbered callouts, key and
 * mouse lists, three feature cards and footer. The strings for the chosen language are gathered
 * first, and then one layout serves both languages, so a change in position affects both pages.
 * Later shapes cover earlier ones, so the order of painting matters. The small drawing helpers
 * leave their own colour set on the shared Graphics, so a caller sets its colour again before it
 * fills or strokes. Vertical positions are chained from the deck down to the cards.
 */
#include "QuickGuidePages.h"

#include "DeckDrawing.h"

namespace lumbrix::pictures
{
    namespace
    {
        const juce::Colour navy (0xff183f5d);
        const juce::Colour cream (0xffefe3cc);
        const juce::Colour paper (0xfff3ead7);
        const juce::Colour ink (0xff1f2a30);
        const juce::Colour softInk (0xff4c5458);
        const juce::Colour amber (0xffc98a2b);

        struct Callout
        {
            juce::String title, hint;
            juce::Rectangle<float> box;     // on the page
            juce::Rectangle<float> target;  // on the deck canvas
        };

        // One row of either list. In the keyboard list key is the text on the cap; in the mouse
        // list it is the gesture, with action on the line beneath it.
        struct Entry
        {
            juce::String key, action;
        };

        struct Feature
        {
            juce::String title, text;
        };

        // Everything on the page that depends on the language, apart from the brand name and
        // version text, which the page draws itself.
        struct GuideText
        {
            juce::String heading, subtitle;
            // Parallel lists: entry i of both belongs to callout i, whose box and target sit at
            // the same index in drawQuickGuidePage. Inserting an entry in one list alone pairs
            // every later title with the wrong hint.
            juce::StringArray calloutTitles, calloutHints;
            juce::String keyboardTitle, mouseTitle, dropTitle, dropText;
            std::vector<Entry> keys, mouse;
            // The page reads entries 0 to 2 without a size check, so there must be at least three.
            // The index also picks the icon, so reordering the entries here means reordering the
            // branches in featureIcon.
            std::vector<Feature> features;
            juce::String footer;
        };

        // A juce::String built straight from a char pointer expects plain ASCII, so text with
        // other characters has to pass through here. Pure ASCII literals can skip it.
        juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

        GuideText englishText()
        {
            GuideText t;
            t.heading = "QUICK GUIDE";
            t.subtitle = "The analog deck at a glance";
            // The first five go above the deck and the last five below it, from left to right.
            t.calloutTitles = { "VU METER L", "VU CAL", "MAIN VOLUME", "LP  LOOPBACK", "VU METER R",
                                "LEVEL", "PANEL KEYS", "TRANSPORT", "VIEW KEYS", "SPECTRUM" };
            // A line break in a hint starts a new line. Hints for the upper row need to stay on
            // one line: their text starts at y 167 and the leader line leaves at y 200.
            t.calloutHints = { "Click VU: VU theme", "0 VU = -18 .. -4 dBFS", "Drag / wheel", "Meter the system",
                               "Pivot: clear CLIP",
                               "18 segments\nclip LEDs", "MUTE  -20 DIM\nMATCH RATE  FIXED 0 dB\nLUMBRIX menu",
                               utf8 ("Open · Playlist\nPlay · Stop"), utf8 ("Prev · Swap · Next\nPRO VIEW · Full\nAudio Setting"),
                               "RTA / FFT\nTitle click: swap" };
            t.keyboardTitle = "KEYBOARD";
            // The number of rows drives the layout below: each one moves the feature cards down by
            // 31 pixels and takes the same amount from their height.
            t.keys = { { "Space", "Play / Pause" }, { "S", "Stop" }, { "Ctrl + O", "Open" },
                       { "V", "Default / PRO VIEW" }, { "F", "Fullscreen" }, { "Esc", "Exit Fullscreen" },
                       { "L", "Loopback On / Off" }, { "X", "Swap" }, { "M", "Mute On / Off" },
                       { "Left / Right", "Seek -5 s / +5 s" }, { "Ctrl + Left / Right", "Previous / Next Track" },
                       { "Up / Down", "Volume +5% / -5%" }, { "[  /  ]", "VU CAL Previous / Next" } };
            t.mouseTitle = "MOUSE";
            // Each row here takes 53 pixels from the drop note, which fills what is left beside
            // the keyboard list.
            t.mouse = { { "VU badge", "Change VU Theme" },
                        { "DEFAULT Spectrum double-click", "PRO VIEW" },
                        { "PRO Digital FFT double-click", "DEFAULT VIEW" },
                        { "Volume double-click", "100%" },
                        { "VU CLIP pivot / STEREO PEAK click", "Clear all CLIP" } };
            t.dropTitle = "DRAG & DROP";
            t.dropText = "Drop files or folders on the deck to play them; on the playlist they are added.";
            t.features = { { "LOOPBACK", "LP key or L meters the system's output: measured, never played again." },
                           { "PLAYLIST", "Drop files to add, drag rows to reorder, double-click a row to play." },
                           { "MINI DESK", "LUMBRIX menu > Mini Desk: both VU meters in a small window on top." } };
            t.footer = utf8 ("Right-click the deck for the context menu  ·  LUMBRIX menu > Shortcuts lists every key");
            return t;
        }

        // Korean text is kept as UTF-8 literals; the page draws it with the Hangul typeface only.
        GuideText koreanText()
        {
            GuideText t;
            t.heading = utf8 ("빠른 안내");
            t.subtitle = utf8 ("한눈에 보는 아날로그 덱");
            t.calloutTitles = { utf8 ("VU 미터 L"), "VU CAL", utf8 ("메인 볼륨"), utf8 ("LP  루프백"), utf8 ("VU 미터 R"),
                                utf8 ("레벨"), utf8 ("패널 키"), utf8 ("재생 조작"), utf8 ("화면 키"), utf8 ("스펙트럼") };
            // Same order as the English hints, since the targets on the deck are shared by both
            // languages.
            t.calloutHints = { utf8 ("VU 클릭: VU 테마"), "0 VU = -18 .. -4 dBFS", utf8 ("드래그 / 휠"), utf8 ("시스템 출력 측정"),
                               utf8 ("중심축: CLIP 지우기"),
                               utf8 ("18칸 레벨\n클립 LED"),
                               utf8 ("MUTE  -20 DIM\nMATCH RATE  FIXED 0 dB\nLUMBRIX 메뉴"),
                               utf8 ("열기 · 목록\n재생 · 정지"),
                               utf8 ("이전 · 바꾸기 · 다음\nPRO VIEW · 전체 화면\n오디오 설정"),
                               utf8 ("RTA / FFT\n제목 클릭: 전환") };
            t.keyboardTitle = utf8 ("키보드");
            // Thirteen rows, as in the English list, so the cards start at the same height on both
            // pages.
            t.keys = { { "Space", utf8 ("재생 / 일시정지") }, { "S", utf8 ("정지") }, { "Ctrl + O", utf8 ("파일 열기") },
                       { "V", utf8 ("기본 화면 / PRO VIEW") }, { "F", utf8 ("전체 화면") }, { "Esc", utf8 ("전체 화면 끝내기") },
                       { "L", utf8 ("루프백 켜기 / 끄기") }, { "X", utf8 ("아래 패널 바꾸기") }, { "M", utf8 ("음소거 켜기 / 끄기") },
                       { "Left / Right", utf8 ("5초 뒤로 / 앞으로") }, { "Ctrl + Left / Right", utf8 ("이전 곡 / 다음 곡") },
                       { "Up / Down", utf8 ("볼륨 +5% / -5%") }, { "[  /  ]", utf8 ("VU CAL 이전 / 다음") } };
            t.mouseTitle = utf8 ("마우스");
            t.mouse = { { utf8 ("VU 배지 클릭"), utf8 ("VU 테마 바꾸기") },
                        { utf8 ("기본 화면 스펙트럼 더블클릭"), "PRO VIEW" },
                        { utf8 ("PRO 디지털 FFT 더블클릭"), utf8 ("기본 화면") },
                        { utf8 ("볼륨 더블클릭"), "100%" },
                        { utf8 ("VU CLIP 중심축 / STEREO PEAK 클릭"), utf8 ("CLIP 모두 지우기") } };
            t.dropTitle = utf8 ("끌어다 놓기");
            t.dropText = utf8 ("파일이나 폴더를 덱에 놓으면 바로 재생하고, 플레이리스트에 놓으면 추가합니다.");
            t.features = { { utf8 ("루프백"), utf8 ("LP 키나 L: 시스템 출력을 측정만 하고 다시 재생하지 않습니다.") },
                           { utf8 ("플레이리스트"), utf8 ("파일을 놓아 추가하고, 행을 끌어 순서를 바꾸고, 더블클릭으로 재생합니다.") },
                           { utf8 ("미니 데스크"), utf8 ("LUMBRIX 메뉴 > Mini Desk: 두 VU 미터를 늘 위에 뜨는 작은 창으로.") } };
            t.footer = utf8 ("덱을 오른쪽 클릭하면 메뉴  ·  LUMBRIX 메뉴 > Shortcuts에서 모든 키");
            return t;
        }

        //==============================================================================
        void paragraph (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Font font,
                        juce::Colour colour, juce::Justification just = juce::Justification::topLeft, float lineGap = 0.0f)
        {
            // Wraps the text at word boundaries to the width of the area. Only the width goes into
            // the layout, so the font size is never reduced to suit the height, and callers must
            // leave enough room for the wrapped lines.
            juce::AttributedString s;
            s.setJustification (just);
            s.setWordWrap (juce::AttributedString::byWord);
            s.setLineSpacing (lineGap);
            s.append (text, font, colour);
            juce::TextLayout layout;
            layout.createLayout (s, area.getWidth());
            layout.draw (g, area);
        }

        // Draws text on one line, for labels that must not wrap. It leaves its colour and font set
        // on the Graphics.
        void line (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Font font,
                   juce::Colour colour, juce::Justification just = juce::Justification::centredLeft)
        {
            g.setColour (colour);
            g.setFont (font);
            // Text that is too wide is first squeezed to as little as 80% of its width and then
            // shortened with an ellipsis. The area is rounded to whole pixels, so fractional
            // positions can shift slightly.
            g.drawFittedText (text, area.toNearestInt(), just, 1, 0.8f);
        }

        // Puts a heading over a two-part rule inside the lowest 3 pixels of the area: a 54 pixel
        // amber bar, a 6 pixel gap, then a thin line to the right edge. The area must be wider
        // than 60 pixels for that line to have a width.
        void sectionTitle (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, const GeneratorFonts& fonts)
        {
            line (g, text, area, fonts.title (30.0f), navy);
            g.setColour (amber);
            g.fillRect (area.getX(), area.getBottom() - 3.0f, 54.0f, 3.0f);
            g.setColour (navy.withAlpha (0.25f));
            g.fillRect (area.getX() + 60.0f, area.getBottom() - 1.5f, area.getWidth() - 60.0f, 1.0f);
        }

        // Paints a key from back to front: shadow, gradient face, outline, then the text. The
        // shadow reaches 2.5 pixels below r, so rows need at least that much space between them.
        void keyCap (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r, const GeneratorFonts& fonts)
        {
            g.setColour (juce::Colour (0x33000000));
            g.fillRoundedRectangle (r.translated (0.0f, 2.5f), 6.0f);
            juce::ColourGradient face (juce::Colour (0xff2d3337), r.getX(), r.getY(), juce::Colour (0xff1c2023), r.getX(), r.getBottom(), false);
            g.setGradientFill (face);
            g.fillRoundedRectangle (r, 6.0f);
            g.setColour (juce::Colour (0xff59636a));
            // Moving the outline in by half its 1 pixel thickness keeps the whole stroke inside r.
            g.drawRoundedRectangle (r.reduced (0.5f), 6.0f, 1.0f);
            line (g, text, r.reduced (8.0f, 0.0f), fonts.textBold (21.0f), juce::Colour (0xffe8d8b0), juce::Justification::centred);
        }

        void mouseIcon (juce::Graphics& g, juce::Rectangle<float> r)
        {
            // The body takes its width from the height of r and uses the width of r only for
            // centring: a 22 x 32 area gives a body 19.84 wide and 32 high.
            const auto body = juce::Rectangle<float> (r.getHeight() * 0.62f, r.getHeight()).withCentre (r.getCentre());
            g.setColour (navy);
            g.drawRoundedRectangle (body, body.getWidth() * 0.48f, 2.4f);
            g.drawLine (body.getCentreX(), body.getY() + 2.0f, body.getCentreX(), body.getY() + body.getHeight() * 0.38f, 2.0f);
            g.setColour (amber);
            g.fillRoundedRectangle (body.getCentreX() - 2.5f, body.getY() + body.getHeight() * 0.14f, 5.0f, body.getHeight() * 0.18f, 2.5f);
        }

        // Draws a cream symbol on a navy disc. Index 0 is a loop arrow, 1 a list, and any other
        // value a pair of meters, matching the order of GuideText::features.
        void featureIcon (juce::Graphics& g, int index, juce::Rectangle<float> r)
        {
            g.setColour (navy);
            g.fillEllipse (r);
            g.setColour (cream);
            const auto c = r.getCentre();
            // A tenth of the disc's width is the unit for all symbols, so they scale with it: a 32
            // pixel disc gives 3.2 pixels, and its radius is 5 units.
            const auto u = r.getWidth() / 10.0f;

            if (index == 0)
            {
                // Loop arrows around a small meter bar.
                juce::Path p;
                // JUCE measures these angles in radians clockwise from the top, so the arc runs
                // from 0.5 nearly all the way round to 5.6 and leaves a gap at the top for the
                // arrowhead.
                p.addCentredArc (c.x, c.y, 3.0f * u, 3.0f * u, 0.0f, 0.5f, 5.6f, true);
                g.strokePath (p, juce::PathStrokeType (1.1f * u, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                juce::Path head;
                // Sine and negative cosine follow the same clockwise-from-top convention as the
                // arc. At 5.75, just past the arc's end, the point lies about 1.5 units left of
                // and 2.6 units above the centre, and the triangle is built around it.
                const auto tip = c + juce::Point<float> (std::sin (5.75f), -std::cos (5.75f)) * 3.0f * u;
                head.addTriangle (tip.x - 1.4f * u, tip.y - 1.6f * u, tip.x + 1.6f * u, tip.y - 0.2f * u, tip.x - 0.6f * u, tip.y + 1.5f * u);
                g.fillPath (head);
            }
            else if (index == 1)
            {
                for (int i = 0; i < 3; ++i)
                {
                    // i - 1 gives -1, 0 and 1, which places the three rows evenly about the
                    // centre, 2.1 units apart.
                    const auto y = c.y + (float) (i - 1) * 2.1f * u;
                    g.fillEllipse (c.x - 3.4f * u, y - 0.55f * u, 1.1f * u, 1.1f * u);
                    g.fillRoundedRectangle (c.x - 1.6f * u, y - 0.45f * u, 5.0f * u, 0.9f * u, 0.45f * u);
                }
            }
            else
            {
                // Half the diagonal of this 7 x 4.4 box is about 4.1 units, so its corners stay
                // within the disc's radius of 5.
                const auto box = juce::Rectangle<float> (7.0f * u, 4.4f * u).withCentre (c);
                g.drawRoundedRectangle (box, 0.6f * u, 0.8f * u);
                g.drawLine (c.x, box.getY(), c.x, box.getBottom(), 0.6f * u);

                for (int i = 0; i < 2; ++i)
                {
                    // The factors 0.25 and 0.75 put one needle's foot in the middle of each half,
                    // slightly above the lower edge.
                    const juce::Point<float> pv (box.getX() + box.getWidth() * (0.25f + 0.5f * (float) i), box.getBottom() - 0.8f * u);
                    g.drawLine ({ pv, pv + juce::Point<float> (0.9f * u, -2.6f * u) }, 0.5f * u);
                }
            }
        }
    }

    // Builds the page from top to bottom and returns the finished image. Any language value other
    // than korean gets the English text.
    juce::Image drawQuickGuidePage (GuideLanguage language, const GeneratorFonts& fonts)
    {
        const auto text = language == GuideLanguage::korean ? koreanText() : englishText();
        juce::Image image (juce::Image::RGB, guidePageWidth, guidePageHeight, true);
        juce::Graphics g (image);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        const auto W = (float) guidePageWidth;
        const auto H = (float) guidePageHeight;

        g.fillAll (paper);

        // A faint paper grain from a fixed pattern.
        for (int y = 0; y < guidePageHeight; y += 6)
        {
            // The multiplier cycles through 0.5, 0.75, 1.0, 0.625 and 0.875 for y = 0, 6, 12, 18
            // and 24, then repeats every 30 pixels. It depends on y alone, so the output is the
            // same on every run.
            g.setColour (juce::Colour (0x06000000).withMultipliedAlpha (0.5f + 0.5f * (float) ((y * 7) % 5) / 4.0f));
            g.fillRect (0, y, guidePageWidth, 1);
        }

        // Header band.
        const juce::Rectangle<float> header (0.0f, 0.0f, W, 118.0f);
        juce::ColourGradient band (juce::Colour (0xff1e4a6b), 0.0f, 0.0f, navy.darker (0.25f), 0.0f, header.getBottom(), false);
        g.setGradientFill (band);
        g.fillRect (header);
        g.setColour (amber);
        g.fillRect (0.0f, header.getBottom(), W, 5.0f);

        auto brand = fonts.title (56.0f);
        brand.setExtraKerningFactor (0.08f);
        line (g, "LUMBRIX", { 52.0f, 16.0f, 400.0f, 58.0f }, brand, cream);
        line (g, text.subtitle, { 54.0f, 74.0f, 600.0f, 30.0f }, fonts.text (24.0f), cream.withAlpha (0.8f));
        line (g, text.heading, { W - 452.0f, 24.0f, 400.0f, 46.0f }, fonts.title (38.0f), juce::Colour (0xffe6b552),
              juce::Justification::centredRight);
        line (g, "v1.0", { W - 452.0f, 72.0f, 400.0f, 28.0f }, fonts.text (21.0f), cream.withAlpha (0.7f),
              juce::Justification::centredRight);

        // The deck with numbered callouts above and below it.
        const auto deckWidth = 880.0f;
        // The height follows the deck's 800 x 450 shape: 880 wide gives 495, so the deck ends at y
        // 709. Keeping that ratio means the deck fills the area without margins, at a scale of
        // 1.1.
        const juce::Rectangle<float> deckArea ((W - deckWidth) * 0.5f, 214.0f, deckWidth, deckWidth * 450.0f / 800.0f);
        // Must be made from the same area that drawDeck gets, or the callout markers would drift
        // off the parts they point at.
        const auto toPage = deckTransform (deckArea);

        g.setColour (juce::Colour (0x22000000));
        // Painted before the deck, so only the offset and expanded rim stays visible as a shadow.
        g.fillRoundedRectangle (deckArea.translated (0.0f, 9.0f).expanded (4.0f), 14.0f);
        drawDeck (g, deckArea, DeckStage::complete, fonts);

        const auto topY = 136.0f, bottomY = deckArea.getBottom() + 16.0f;
        // Points in deck canvas units, stored as rectangles of zero size, because shrinking a part
        // about its centre turns its position into that centre. The translations then nudge some
        // markers away from the middle of their part.
        const juce::Rectangle<float> targets[] = {
            { 53.0f, 54.0f, 0.0f, 0.0f },                              // just under the left VU badge
            DeckParts::vuCal.withSizeKeepingCentre (0.0f, 0.0f).translated (0.0f, -12.0f),
            DeckParts::mainVolume.withSizeKeepingCentre (0.0f, 0.0f).translated (10.0f, -10.0f),
            DeckParts::loopbackKey.withSizeKeepingCentre (0.0f, 0.0f),
            { 619.0f, 211.0f, 0.0f, 0.0f },                            // right VU pivot
            DeckParts::levelMeter.withSizeKeepingCentre (0.0f, 0.0f).withY (258.0f).translated (-60.0f, 0.0f),
            DeckParts::panelKey (1).withSizeKeepingCentre (0.0f, 0.0f),
            DeckParts::playKey.withSizeKeepingCentre (0.0f, 0.0f),
            DeckParts::fullKey.withSizeKeepingCentre (0.0f, 0.0f),
            DeckParts::spectrum.withSizeKeepingCentre (0.0f, 0.0f).translated (30.0f, 0.0f),
        };
        const auto left = deckArea.getX();
        // Page positions in the same order as the targets. Both rows span the deck's 880 pixels,
        // for example 704 + 176 above and 735 + 145 below, so a wider box has to take its space
        // from a neighbour.
        const juce::Rectangle<float> boxes[] = {
            { left, topY, 180.0f, 62.0f }, { left + 186.0f, topY, 170.0f, 62.0f }, { left + 362.0f, topY, 160.0f, 62.0f },
            { left + 528.0f, topY, 170.0f, 62.0f }, { left + 704.0f, topY, 176.0f, 62.0f },
            { left, bottomY, 120.0f, 100.0f }, { left + 125.0f, bottomY, 235.0f, 100.0f }, { left + 365.0f, bottomY, 160.0f, 100.0f },
            { left + 530.0f, bottomY, 200.0f, 100.0f }, { left + 735.0f, bottomY, 145.0f, 100.0f },
        };

        // The count of ten is fixed and indexes both plain arrays without a bounds check, so a new
        // callout needs a box, a target, a title and a hint in each language as well as a higher
        // limit.
        for (int i = 0; i < 10; ++i)
        {
            const auto box = boxes[i];
            const auto above = i < 5;
            // Only the position is used. With the scale of 1.1, the pivot at (619, 211) lands
            // 680.9 pixels right of the deck's left edge and at y 446.1.
            const auto target = targets[i].getPosition().transformedBy (toPage);
            // Boxes below the deck lower their number disc by 14 pixels, which leaves room for the
            // leader line to rise from its top edge.
            const auto tag = juce::Rectangle<float> (28.0f, 28.0f).withPosition (box.getX(), box.getY() + (above ? 0.0f : 14.0f));
            const juce::Point<float> anchor (tag.getCentreX(), above ? box.getBottom() + 2.0f : tag.getY());
            // The leader first runs straight up or down to a point 8 pixels outside the deck and
            // slants to the target from there. Above, it goes from y 200 to 206; below, from y 739
            // to 717.
            const auto elbow = juce::Point<float> (anchor.x, above ? deckArea.getY() - 8.0f : deckArea.getBottom() + 8.0f);

            juce::Path leader;
            leader.startNewSubPath (above ? anchor.translated (0.0f, 0.0f) : anchor);
            leader.lineTo (elbow);
            leader.lineTo (target);
            g.setColour (navy.withAlpha (0.8f));
            g.strokePath (leader, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            g.setColour (juce::Colours::white.withAlpha (0.7f));
            // Three discs of shrinking size make a ringed marker. They come after the leader so
            // that they cover its end, and the light outer ring sets the marker off from the deck
            // behind it.
            g.fillEllipse (juce::Rectangle<float> (13.0f, 13.0f).withCentre (target));
            g.setColour (navy);
            g.fillEllipse (juce::Rectangle<float> (9.0f, 9.0f).withCentre (target));
            g.setColour (juce::Colour (0xffe6b552));
            g.fillEllipse (juce::Rectangle<float> (4.0f, 4.0f).withCentre (target));

            g.setColour (navy);
            g.fillEllipse (tag);
            line (g, juce::String (i + 1), tag, fonts.title (16.0f), cream, juce::Justification::centred);
            // The title gets what the number disc leaves of the box, 145 of 180 pixels for the
            // first one. A longer title is squeezed by line and does not run into the next box.
            line (g, text.calloutTitles[i], { tag.getRight() + 7.0f, tag.getY() - 1.0f, box.getRight() - tag.getRight() - 7.0f, 30.0f },
                  fonts.title (20.5f), ink);
            paragraph (g, text.calloutHints[i], { box.getX(), tag.getBottom() + 3.0f, box.getWidth(), 80.0f },
                       fonts.text (19.5f), softInk);
        }

        // Keyboard and mouse.
        const auto sectionTop = bottomY + 122.0f;
        // This area has no height and serves only as the column's left edge and width; rowY
        // carries the vertical position.
        const juce::Rectangle<float> keyboardArea (60.0f, sectionTop, 500.0f, 0.0f);
        sectionTitle (g, text.keyboardTitle, { keyboardArea.getX(), sectionTop, keyboardArea.getWidth(), 38.0f }, fonts);

        auto rowY = sectionTop + 50.0f;
        const auto rowHeight = 29.0f;

        for (const auto& entry : text.keys)
        {
            // Measured at size 20 while keyCap draws at 21 with 8 pixels of padding per side, and
            // the extra 22 pixels absorb the difference. Text 100 wide gives a 122 cap with 106
            // inside, enough for about 105. The minimum of 52 keeps single letters from getting
            // narrow caps.
            const auto capWidth = juce::jmax (52.0f, fonts.textBold (20.0f).getStringWidthFloat (entry.key) + 22.0f);
            keyCap (g, entry.key, { keyboardArea.getX(), rowY, capWidth, rowHeight - 4.0f }, fonts);
            line (g, entry.action, { keyboardArea.getX() + capWidth + 14.0f, rowY - 2.0f, keyboardArea.getWidth() - capWidth - 14.0f, rowHeight },
                  fonts.text (23.0f), ink);
            rowY += rowHeight + 2.0f;
        }

        // Saved before rowY is reused for the mouse list, because both the drop note and the
        // feature cards are placed from it.
        const auto keyboardBottom = rowY;
        const juce::Rectangle<float> mouseArea (600.0f, sectionTop, W - 660.0f, 0.0f);
        sectionTitle (g, text.mouseTitle, { mouseArea.getX(), sectionTop, mouseArea.getWidth(), 38.0f }, fonts);
        rowY = sectionTop + 50.0f;

        for (const auto& entry : text.mouse)
        {
            mouseIcon (g, { mouseArea.getX(), rowY + 5.0f, 22.0f, 32.0f });
            line (g, entry.key, { mouseArea.getX() + 34.0f, rowY - 2.0f, mouseArea.getWidth() - 34.0f, 25.0f }, fonts.textBold (21.0f), ink);
            line (g, juce::String (juce::CharPointer_UTF8 ("\xe2\x86\x92 ")) + entry.action,
                  { mouseArea.getX() + 34.0f, rowY + 21.0f, mouseArea.getWidth() - 34.0f, 25.0f }, fonts.text (21.5f), juce::Colour (0xff8a5a14));
            // Covers both text lines of an entry, the second of which starts 21 pixels below rowY,
            // plus a gap before the next.
            rowY += 53.0f;
        }

        // Drag and drop note under the mouse list.
        const juce::Rectangle<float> drop (mouseArea.getX(), rowY + 4.0f, mouseArea.getWidth(), keyboardBottom - rowY - 6.0f);
        g.setColour (navy.withAlpha (0.07f));
        g.fillRoundedRectangle (drop, 10.0f);
        g.setColour (navy.withAlpha (0.35f));
        g.drawRoundedRectangle (drop.reduced (1.0f), 10.0f, 1.6f);
        line (g, text.dropTitle, { drop.getX() + 16.0f, drop.getY() + 6.0f, drop.getWidth() - 32.0f, 28.0f }, fonts.title (19.5f), navy);
        paragraph (g, text.dropText, { drop.getX() + 16.0f, drop.getY() + 36.0f, drop.getWidth() - 32.0f, drop.getHeight() - 38.0f },
                   fonts.text (20.5f), ink);

        // Loopback, playlist and Mini Desk.
        const auto featureTop = keyboardBottom + 14.0f;
        // Takes off 60 pixels of margin on each side and two gaps of 20, then splits the rest
        // between three cards.
        const auto featureWidth = (W - 120.0f - 40.0f) / 3.0f;

        for (int i = 0; i < 3; ++i)
        {
            // The height is whatever remains down to 14 pixels above the footer, so a longer
            // keyboard list makes the cards shorter while their text keeps its size.
            const juce::Rectangle<float> card (60.0f + (float) i * (featureWidth + 20.0f), featureTop, featureWidth, H - 58.0f - featureTop);
            g.setColour (juce::Colour (0x16000000));
            g.fillRoundedRectangle (card.translated (0.0f, 3.0f), 12.0f);
            g.setColour (juce::Colour (0xfffbf5e8));
            g.fillRoundedRectangle (card, 12.0f);
            g.setColour (navy.withAlpha (0.3f));
            g.drawRoundedRectangle (card.reduced (0.8f), 12.0f, 1.4f);
            featureIcon (g, i, { card.getX() + 12.0f, card.getY() + 10.0f, 32.0f, 32.0f });
            line (g, text.features[(size_t) i].title, { card.getX() + 54.0f, card.getY() + 10.0f, card.getWidth() - 64.0f, 32.0f },
                  fonts.title (21.0f), navy);
            // Trimming 48 pixels from the top starts the text below the icon and title, which end
            // 42 pixels into the card.
            paragraph (g, text.features[(size_t) i].text, card.withTrimmedTop (48.0f).reduced (14.0f, 0.0f),
                       fonts.text (20.0f), ink, juce::Justification::topLeft, 1.0f);
        }

        // Footer.
        g.setColour (navy);
        g.fillRect (0.0f, H - 44.0f, W, 44.0f);
        line (g, text.footer, { 40.0f, H - 44.0f, W - 80.0f, 44.0f }, fonts.text (18.5f), cream.withAlpha (0.9f),
              juce::Justification::centred);

        return image;
    }
}
