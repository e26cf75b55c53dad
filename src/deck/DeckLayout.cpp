/*
 * Turns a window size into the deck's rectangles and font heights, using one uniform scale and one
 * centring origin. compute derives both and map applies them to the design rectangles. The panel
 * keys and the seek strip go through mapOnMeter instead, which works in the level meter's own
 * pixels, so the meter has to be placed first. Nothing is kept between calls.
 */
#include "deck/DeckLayout.h"

#include <cmath>

namespace DeckLayout
{
    namespace
    {
        // Round to nearest, ties to even, on the single-precision value.
        int roundEven (float v)
        {
            return (int) std::nearbyint (v);
        }

        constexpr float panelKeyWidths[] = { 49.0f, 49.0f, 64.5f, 64.5f, 64.5f };
        constexpr float panelKeyGap = 3.07f;
        constexpr float panelKeyFirstX = 11.11f;
        constexpr float panelKeyY = 163.865f;
        constexpr float panelKeyHeight = 27.635f;

        LoudnessPanel layOutLoudness (juce::Rectangle<float> p, float e, juce::Point<int> origin)
        {
            const auto x = p.getX(), y = p.getY(), w = p.getWidth(), h = p.getHeight();
            LoudnessPanel lp;
            lp.panel = map (p, e, origin);
            // The strip extends past the scope's left edge by 7.5 % of the scope's width, the
            // inset that paintLoudnessLive leaves empty there.
            lp.bars = map ({ x, y, juce::jmax (5.0f, w * 0.245f * 0.075f) + w * 0.14f, h }, e, origin);
            lp.scope = map ({ x + w * 0.14f, y, w * 0.245f, h }, e, origin);

            const auto gx = x + w * 0.385f;
            lp.grid = map ({ gx, y, w * 0.615f, h }, e, origin);

            // 24 is three gutters of 8: before, between and after the two cells. With w = 400 the
            // grid is 246 wide and a cell 111; the second column runs from gx + 127 to gx + 238.
            const auto cw = (w * 0.615f - 24.0f) / 2.0f;
            const auto ch = (h - 24.0f) / 2.0f;
            lp.cells[shortTermCell] = map ({ gx + 8.0f, y + 8.0f, cw, ch }, e, origin);
            lp.cells[integratedCell] = map ({ gx + 16.0f + cw, y + 8.0f, cw, ch }, e, origin);
            lp.cells[momentaryCell] = map ({ gx + 8.0f, y + 16.0f + ch, cw, ch }, e, origin);
            lp.cells[timeCell] = map ({ gx + 16.0f + cw, y + 16.0f + ch, cw, ch }, e, origin);

            for (size_t i = 0; i < lp.cells.size(); ++i)
            {
                const auto c = lp.cells[i];
                // Worked out on the mapped pixels to stay clear of the painted captions: a 100 px
                // cell keeps 24 above and 18 below, leaving a readout of 58.
                const auto top = juce::jmax (12, roundEven ((float) c.getHeight() * 0.24f));
                const auto bottom = juce::jmax (10, roundEven ((float) c.getHeight() * 0.18f));
                lp.readouts[i] = { c.getX() + 3, c.getY() + top, juce::jmax (1, c.getWidth() - 6),
                                   juce::jmax (1, c.getHeight() - top - bottom) };
            }

            return lp;
        }
    }

    juce::Rectangle<float> design::panelKeyOnMeter (int index)
    {
        const auto i = juce::jlimit (0, 4, index);
        auto x = panelKeyFirstX;

        // Adds up the keys to the left, as their widths differ: index 2 starts at 11.11 + 2 *
        // 52.07 = 115.25.
        for (int j = 0; j < i; ++j)
            x += panelKeyWidths[j] + panelKeyGap;

        return { x, panelKeyY, panelKeyWidths[i], panelKeyHeight };
    }

    juce::Rectangle<float> design::panelKey (int index)
    {
        return panelKeyOnMeter (index).translated (lowerLeft.getX(), lowerLeft.getY());
    }

    float scaleFor (int width, int height)
    {
        // The smaller ratio wins, so the whole canvas fits and the other direction gets empty
        // borders.
        return juce::jmax (0.1f, juce::jmin ((float) width / canvasWidth, (float) height / canvasHeight));
    }

    float popupMenuScaleFor (float e)
    {
        if (! (e > 2.4f))
            return 1.0f;

        // Two slopes that meet at 1.15 when e is 3.2: 2.8 gives 1.075 and 4.0 gives 1.225. The
        // limit of 1.3 is reached at 4.8.
        const auto f = e <= 3.2f ? 1.0f + (e - 2.4f) * 0.1875f : 1.15f + (e - 3.2f) * 0.09375f;
        return juce::jmax (0.1f, juce::jlimit (1.0f, 1.3f, f));
    }

    // Position and size are rounded separately, so touching design rectangles may overlap or part
    // by a pixel. With e = 1.5, x = 1 and width 1 give 2 to 4, while a neighbour at x = 2 starts
    // at 3.
    juce::Rectangle<int> map (juce::Rectangle<float> r, float e, juce::Point<int> origin)
    {
        return { roundEven (e * r.getX()) + origin.x, roundEven (e * r.getY()) + origin.y,
                 juce::jmax (1, roundEven (e * r.getWidth())), juce::jmax (1, roundEven (e * r.getHeight())) };
    }

    juce::Rectangle<int> meterInterior (juce::Rectangle<int> meterBounds, float e)
    {
        // The widest rounded margin is the VU face's, about 5 canvas units.
        return meterBounds.reduced ((int) std::ceil (5.5f * e) + 1);
    }

    juce::Rectangle<int> mapOnMeter (juce::Rectangle<float> r, int meterWidth, int meterHeight)
    {
        // The meters' own faceplate rule, so a child lands where the meter paints its slot.
        const auto w = (float) meterWidth, h = (float) meterHeight;
        // Fits the meter's design size at one scale and centres the rest. The results are relative
        // to the meter's top left corner, not to the window.
        const auto s = juce::jmax (0.01f, juce::jmin (h / design::meterHeight, w / design::meterWidth));
        const auto ox = (w - design::meterWidth * s) * 0.5f, oy = (h - design::meterHeight * s) * 0.5f;

        return { juce::roundToInt (ox + s * r.getX()), juce::roundToInt (oy + s * r.getY()),
                 juce::roundToInt (s * r.getWidth()), juce::roundToInt (s * r.getHeight()) };
    }

    Frame compute (int width, int height, ViewMode view, bool swapped)
    {
        Frame f;
        const auto e = scaleFor (width, height);
        const auto W = roundEven (canvasWidth * e), H = roundEven (canvasHeight * e);
        // Uses the rounded canvas size, so the borders differ by at most a pixel.
        const juce::Point<int> origin ((width - W) / 2, (height - H) / 2);
        const auto d = [e, origin] (juce::Rectangle<float> r) { return map (r, e, origin); };

        f.scale = e;
        f.canvas = { origin.x, origin.y, W, H };
        f.popupMenuScale = popupMenuScaleFor (e);

        f.nameplate = d (design::nameplate);
        f.openKey = d (design::openKey);
        f.playlistKey = d (design::playlistKey);
        f.playKey = d (design::playKey);
        f.stopKey = d (design::stopKey);
        f.previousKey = d (design::previousKey);
        f.swapKey = d (design::swapKey);
        f.nextKey = d (design::nextKey);
        f.proViewKey = d (design::proViewKey);
        f.fullscreenKey = d (design::fullscreenKey);
        f.settingsKey = d (design::settingsKey);
        f.trackTitle = d (design::trackTitle);
        f.miniVolume = d (design::miniVolume);

        const auto& leftSlot = swapped ? design::lowerRight : design::lowerLeft;
        const auto& rightSlot = swapped ? design::lowerLeft : design::lowerRight;

        // Each branch fills only its own view's rectangles; those of the other view keep the
        // defaults of Frame.
        if (view == ViewMode::proView)
        {
            f.primarySpectrum = d (design::wideSpectrum);
            f.lowerSpectrum = d (rightSlot);
            f.loudness = layOutLoudness (leftSlot, e, origin);
        }
        else
        {
            f.vuLeft = d (design::vuLeft);
            f.vuRight = d (design::vuRight);
            f.vuCal = d (design::vuCal);
            f.mainVolume = d (design::mainVolume);
            f.volumeCaption = d (design::volumeCaption);
            f.volumeValue = d (design::volumeValue);
            f.loopbackKey = d (design::loopbackKey);
            f.deviceLabel = d (design::deviceLabel);
            f.levelMeter = d (leftSlot);
            f.lowerSpectrum = d (rightSlot);

            // Needs levelMeter from above, since only its size enters here.
            for (int i = 0; i < 5; ++i)
                f.panelKeys[(size_t) i] = mapOnMeter (design::panelKeyOnMeter (i), f.levelMeter.getWidth(),
                                                      f.levelMeter.getHeight());

            f.seekStrip = mapOnMeter (design::seekStripOnMeter, f.levelMeter.getWidth(), f.levelMeter.getHeight());
            // mapOnMeter has no lower limit on sizes, unlike map, so a tiny meter could round the
            // width to 0.
            f.seekStrip.setWidth (juce::jmax (1, f.seekStrip.getWidth()));
        }

        // Only the title is limited: it stops growing at 16, from a scale of about 1.52.
        f.titleFontHeight = juce::jlimit (8.0f, 16.0f, e * 10.5f);
        f.deviceFontHeight = e * 9.0f;
        f.nameplateFontHeight = e * 13.5f;
        f.volumeFontHeight = e * 9.8f;
        f.loudnessFontHeight = roundEven (e * 34.0f);
        f.timeFontHeight = roundEven (e * 23.0f);
        return f;
    }
}
