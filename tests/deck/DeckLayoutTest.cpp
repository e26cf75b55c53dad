/*
 * Checks the rectangles, scale and font heights that DeckLayout::compute returns for a deck size,
 * a view mode and the swap flag. Two tests pin the 800 x 450 design table, one for each view;
 * others take its numbers through scaling, centring and rounding to whole pixels. compute is
 * called without building a deck, so a failure points at the arithmetic and not at painting. The
 * last test ties the result to StereoLevelMeter, which works out the same key slots from its own
 * size, so the two calculations must change together.
 */
#include "deck/DeckLayout.h"
#include "meters/StereoLevelMeter.h"

#include <gtest/gtest.h>

using DeckLayout::Frame;
using R = juce::Rectangle<int>;

namespace
{
    // One row of an expected layout: the pointer to member picks the rectangle out of whichever
    // Frame is tested, so a single table can drive the comparison, and the name serves only the
    // failure message.
    struct Placed
    {
        const char* name;
        R Frame::* member;
        R expected;
    };

    // Uses EXPECT rather than ASSERT, so one wrong rectangle does not hide the rows after it.
    void expectPlaced (const Frame& f, std::initializer_list<Placed> table)
    {
        for (const auto& row : table)
            EXPECT_EQ (f.*(row.member), row.expected) << row.name;
    }

    // Gathers parts for a size check. The first group goes in unconditionally, as both views show
    // those parts; the second depends on the view and is filtered. The loudness cells are not in
    // the list, so the caller checks them separately.
    std::vector<R> everyRectangle (const Frame& f)
    {
        std::vector<R> all { f.nameplate, f.openKey, f.playlistKey, f.playKey, f.stopKey, f.previousKey, f.swapKey,
                             f.nextKey, f.proViewKey, f.fullscreenKey, f.settingsKey, f.trackTitle, f.miniVolume,
                             f.lowerSpectrum };

        // Only a fully default rectangle (0, 0, 0, 0) is dropped. One that collapsed to zero width
        // at some other position still gets in, and then fails the caller's one-pixel check.
        for (auto r : { f.vuLeft, f.vuRight, f.vuCal, f.mainVolume, f.volumeCaption, f.volumeValue, f.loopbackKey,
                        f.deviceLabel, f.levelMeter, f.primarySpectrum, f.loudness.panel, f.loudness.bars,
                        f.loudness.scope, f.loudness.grid })
            if (r != R())    // a part the view does not show
                all.push_back (r);

        return all;
    }
}

// At the design size every rectangle is the design table itself.
TEST (DeckLayout, DefaultViewAtTheDesignSizeIsTheTable)
{
    const auto f = DeckLayout::compute (800, 450, ViewMode::defaultView, false);
    EXPECT_FLOAT_EQ (f.scale, 1.0f);
    EXPECT_EQ (f.canvas, R (0, 0, 800, 450));

    expectPlaced (f, {
        { "nameplate", &Frame::nameplate, { 354, 228, 92, 31 } },
        { "Open", &Frame::openKey, { 354, 267, 43, 24 } },
        { "Playlist", &Frame::playlistKey, { 403, 267, 43, 24 } },
        { "Play / Pause", &Frame::playKey, { 354, 299, 43, 43 } },
        { "Stop", &Frame::stopKey, { 403, 299, 43, 43 } },
        { "Previous", &Frame::previousKey, { 354, 350, 28, 30 } },
        { "Swap", &Frame::swapKey, { 386, 350, 28, 30 } },
        { "Next", &Frame::nextKey, { 418, 350, 28, 30 } },
        { "PRO VIEW", &Frame::proViewKey, { 354, 398, 28, 30 } },
        { "Fullscreen", &Frame::fullscreenKey, { 386, 398, 28, 30 } },
        { "Audio Setting", &Frame::settingsKey, { 418, 398, 28, 30 } },
        { "track title", &Frame::trackTitle, { 350, 0, 322, 20 } },
        { "mini volume", &Frame::miniVolume, { 690, 0, 100, 20 } },
        { "VU L", &Frame::vuLeft, { 18, 20, 326, 200 } },
        { "VU R", &Frame::vuRight, { 456, 20, 326, 200 } },
        { "VU CAL", &Frame::vuCal, { 348, 25, 104, 100 } },
        { "Main Volume", &Frame::mainVolume, { 354, 129, 92, 66 } },
        { "VOL", &Frame::volumeCaption, { 371, 197, 24, 18 } },
        { "volume value", &Frame::volumeValue, { 397, 197, 32, 18 } },
        { "Loopback", &Frame::loopbackKey, { 424, 111, 22, 35 } },
        { "device label", &Frame::deviceLabel, { 522, 34, 234, 17 } },
        { "level meter", &Frame::levelMeter, { 18, 228, 326, 200 } },
        { "spectrum", &Frame::lowerSpectrum, { 456, 228, 326, 200 } },
        { "no wide view", &Frame::primarySpectrum, {} },
    });

    EXPECT_TRUE (f.loudness.panel.isEmpty());

    // Inside the 326 x 200 level meter the panel keys and the seek strip are their canvas values.
    const R keys[] = { { 11, 164, 49, 28 }, { 63, 164, 49, 28 }, { 115, 164, 64, 28 }, { 183, 164, 64, 28 }, { 250, 164, 64, 28 } };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (f.panelKeys[(size_t) i], keys[i]) << "panel key " << i;
    EXPECT_EQ (f.seekStrip, R (21, 149, 167, 9));

    EXPECT_FLOAT_EQ (f.titleFontHeight, 10.5f);
    EXPECT_FLOAT_EQ (f.nameplateFontHeight, 13.5f);
    EXPECT_EQ (f.loudnessFontHeight, 34);
    EXPECT_EQ (f.timeFontHeight, 23);
}

// PRO VIEW: the wide view on top, the LUFS panel and the second view below, swapped on request.
TEST (DeckLayout, ProViewPlacesTheLoudnessPanelAndSwapsTheLowerPanels)
{
    // The loudness panel and the lower spectrum trade the x positions 18 and 456, the same left
    // edges the two VU meters have in the default view.
    struct Case { bool swapped; int panelX, secondaryX; };

    for (const auto& c : { Case { false, 18, 456 }, Case { true, 456, 18 } })
    {
        const auto f = DeckLayout::compute (800, 450, ViewMode::proView, c.swapped);
        SCOPED_TRACE (c.swapped ? "swapped" : "unswapped");

        EXPECT_EQ (f.primarySpectrum, R (18, 20, 764, 200));
        EXPECT_EQ (f.lowerSpectrum, R (c.secondaryX, 228, 326, 200));
        // Parts that belong to the default view come back empty, which is what lets everyRectangle
        // tell a hidden part from a shown one.
        EXPECT_TRUE (f.vuLeft.isEmpty() && f.levelMeter.isEmpty() && f.loopbackKey.isEmpty() && f.deviceLabel.isEmpty());

        const auto& lp = f.loudness;
        const auto x = c.panelX;
        EXPECT_EQ (lp.panel, R (x, 228, 326, 200));
        EXPECT_EQ (lp.bars, R (x, 228, 52, 200));         // 51.63 wide
        EXPECT_EQ (lp.scope.getWidth(), 80);               // 79.87 at offset 45.64
        // The offset is added before rounding: 18 + 45.64 = 63.64 gives 64, and 456 + 45.64 =
        // 501.64 gives 502. The bars run from 18 to 70, so the two areas overlap by design of the
        // table and share no edge.
        EXPECT_EQ (lp.scope.getX(), x == 18 ? 64 : 502);
        // The grid starts 126 px into the panel, 18 + 126 = 144 or 456 + 126 = 582, and its 200 px
        // end flush with the panel's right edge.
        EXPECT_EQ (lp.grid, R (x == 18 ? 144 : 582, 228, 200, 200));

        // Cells 88.245 x 88: S and I on top, M and TIME below; readouts inset 3 px, 21 from the top, 16 from the bottom.
        const auto gx = x == 18 ? 0 : 438;
        // gx is the distance between the two panel positions, 456 - 18 = 438. Unswapped, the first
        // cell sits 8 px inside the grid, at 144 + 8 = 152 and 228 + 8 = 236; the lower row
        // follows after another 8 px, at 236 + 88 + 8 = 332.
        const R cells[] = { { 152 + gx, 236, 88, 88 }, { 248 + gx, 236, 88, 88 }, { 152 + gx, 332, 88, 88 }, { 248 + gx, 332, 88, 88 } };
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ (lp.cells[i], cells[i]) << "cell " << i;
            // The insets leave 88 - 2 * 3 = 82 px of width and 88 - 21 - 16 = 51 px of height.
            EXPECT_EQ (lp.readouts[i], R (cells[i].getX() + 3, cells[i].getY() + 21, 82, 51)) << "readout " << i;
        }
    }
}

// A wide deck centres the canvas sideways, a tall one up and down; the scale is the smaller ratio.
TEST (DeckLayout, ExtraRoomCentresTheCanvas)
{
    struct Case { int w, h; float e; R canvas; R playKey; };
    // The expected key is the design value times the scale, plus the canvas origin, rounded. At
    // 1281 x 720 the ratios are 1.60125 and 1.6, so 1.6 wins; the one spare pixel halves to an
    // origin of 0, and 354, 299 and 43 become 566.4, 478.4 and 68.8, hence 566, 478 and 69.
    const Case cases[] = {
        { 1600, 450, 1.0f, { 400, 0, 800, 450 }, { 754, 299, 43, 43 } },
        { 800, 900, 1.0f, { 0, 225, 800, 450 }, { 354, 524, 43, 43 } },
        { 1920, 1080, 2.4f, { 0, 0, 1920, 1080 }, { 850, 718, 103, 103 } },
        { 1281, 720, 1.6f, { 0, 0, 1280, 720 }, { 566, 478, 69, 69 } },
    };

    for (const auto& c : cases)
    {
        const auto f = DeckLayout::compute (c.w, c.h, ViewMode::defaultView, false);
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        EXPECT_FLOAT_EQ (f.scale, c.e);
        EXPECT_EQ (f.canvas, c.canvas);
        EXPECT_EQ (f.playKey, c.playKey);
    }
}

// Below 80 x 45 the scale stops at 0.1, the origin goes negative and nothing collapses to nothing.
TEST (DeckLayout, ATinyDeckKeepsEveryPartAtLeastOnePixel)
{
    for (auto view : { ViewMode::defaultView, ViewMode::proView })
    {
        const auto f = DeckLayout::compute (70, 40, view, false);
        EXPECT_FLOAT_EQ (f.scale, 0.1f);
        // The ratios 0.0875 and about 0.089 are both under the floor, so the canvas is larger than
        // the deck. Its origin is half the shortfall: -10 / 2 = -5 across, and -5 / 2 = -2.5 down,
        // expected as -2 and not -3.
        EXPECT_EQ (f.canvas, R (-5, -2, 80, 45));

        for (const auto& r : everyRectangle (f))
            EXPECT_TRUE (r.getWidth() >= 1 && r.getHeight() >= 1) << r.toString();

        if (view == ViewMode::proView)
            for (const auto& r : f.loudness.cells)
                EXPECT_TRUE (r.getWidth() >= 1 && r.getHeight() >= 1) << r.toString();
    }
}

TEST (DeckLayout, PopupMenusGrowOnlyAboveTwoPointFourAndStopAtOnePointThree)
{
    struct Case { float e, scale; };
    const Case cases[] = { { 0.1f, 1.0f }, { 1.0f, 1.0f }, { 2.4f, 1.0f }, { 2.8f, 1.075f }, { 3.2f, 1.15f },
                           { 4.0f, 1.225f }, { 4.8f, 1.3f }, { 9.0f, 1.3f } };

    for (const auto& c : cases)
        EXPECT_NEAR (DeckLayout::popupMenuScaleFor (c.e), c.scale, 1.0e-5f) << "e = " << c.e;

    // The frame must carry the same value: 3840 / 800 and 2160 / 450 are both 4.8, the point where
    // the cap is reached.
    EXPECT_NEAR (DeckLayout::compute (3840, 2160, ViewMode::defaultView, false).popupMenuScale, 1.3f, 1.0e-5f);
}

// The deck places the level meter's keys itself: they must land where the meter paints their slots.
TEST (DeckLayout, PanelKeysMatchTheLevelMetersOwnSlotsAtEverySize)
{
    StereoLevelMeter meter;

    // Writing std::pair in the first entry fixes the element type for the rest. 333 x 187 has a
    // scale of about 0.416, which leaves fractions to round, and there two separate calculations
    // would part first.
    for (auto [w, h] : { std::pair { 800, 450 }, { 1280, 720 }, { 1920, 1080 }, { 1000, 450 }, { 333, 187 } })
    {
        const auto f = DeckLayout::compute (w, h, ViewMode::defaultView, true);
        // The one meter is reused for each size, so it must be resized from the frame before it is
        // asked for its slots. Both sides then count from the meter's own top left corner.
        meter.setSize (f.levelMeter.getWidth(), f.levelMeter.getHeight());

        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (f.panelKeys[(size_t) i], meter.getPanelButtonBounds (i)) << w << " x " << h << " key " << i;

        EXPECT_EQ (f.seekStrip, meter.getStripBounds()) << w << " x " << h;
    }
}
