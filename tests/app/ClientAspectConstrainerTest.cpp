/*
 * Checks the 16:9 arithmetic of the window on plain rectangles, with no window opened. One table
 * feeds ClientAspectConstrainer a previous and a proposed rectangle plus the dragged edges, and a
 * sweep over widths feeds its results back in to show that they are stable. A second table gives
 * placeFullScreen display areas and compares the centred rectangle and its exact flag.
 */
#include "app/MainWindow.h"

#include <gtest/gtest.h>

namespace
{
    using Rect = juce::Rectangle<int>;
    using Border = juce::BorderSize<int>;

    enum Edge { none = 0, top = 1, left = 2, bottom = 4, right = 8 };

    // One resize: the rectangles are outer bounds, frame included, while the proportion and the
    // limits apply to what is left inside the frame.
    struct ConstrainCase
    {
        const char* name;
        Border frame;
        Rect previous, proposed;
        // Edge values or-ed together; none stands for a move or a size set by the program.
        int edges;
        Rect expected;
    };

    const Border noFrame;
    // Adds 8 to the width and 34 to the height, so an outer 808 x 484 holds a client of 800 x 450.
    // An outer width of 1032 leaves 1024, which needs a height of 576, or 610 with the frame.
    const Border titled { 30, 4, 4, 4 };   // top, left, bottom, right

    // At a corner the side that needs the smaller correction gives way. For 1100 x 600, keeping
    // the width moves the height by 19 (to 619) and keeping the height moves the width by 33 (to
    // 1067), so the width stays. For 1000 x 563 both corrections are 1 pixel, and the width stays
    // too.
    const ConstrainCase constrainCases[] = {
        { "right edge to 1024 gives 576",             noFrame, { 0, 0, 800, 450 }, { 0, 0, 1024, 450 }, right, { 0, 0, 1024, 576 } },
        { "right edge to 1000 rounds 562.5 to even",  noFrame, { 0, 0, 800, 450 }, { 0, 0, 1000, 450 }, right, { 0, 0, 1000, 562 } },
        { "left edge keeps the right edge",           noFrame, { 100, 100, 800, 450 }, { 0, 100, 900, 450 }, left, { 0, 100, 900, 506 } },
        { "bottom edge: width follows",               noFrame, { 0, 0, 800, 450 }, { 0, 0, 800, 600 }, bottom, { 0, 0, 1067, 600 } },
        { "top edge up keeps the bottom edge",        noFrame, { 100, 200, 800, 450 }, { 100, 100, 800, 550 }, top, { 100, 100, 978, 550 } },
        { "bottom-right corner: smaller change",      noFrame, { 0, 0, 800, 450 }, { 0, 0, 1100, 600 }, bottom | right, { 0, 0, 1100, 619 } },
        { "corner tie keeps the width",               noFrame, { 0, 0, 800, 450 }, { 0, 0, 1000, 563 }, bottom | right, { 0, 0, 1000, 562 } },
        { "top-left corner keeps bottom and right",   noFrame, { 100, 100, 800, 450 }, { 0, 0, 900, 550 }, top | left, { 0, 44, 900, 506 } },
        { "a move keeps position and size",           noFrame, { 0, 0, 800, 450 }, { 300, 200, 800, 450 }, none, { 300, 200, 800, 450 } },
        { "programmatic odd size snaps by width",     noFrame, { 0, 0, 800, 450 }, { 40, 50, 1280, 900 }, none, { 40, 50, 1280, 720 } },
        { "below the minimum: 800 x 450",             noFrame, { 0, 0, 800, 450 }, { 0, 0, 600, 450 }, right, { 0, 0, 800, 450 } },
        { "minimum from a top drag keeps the bottom", noFrame, { 0, 100, 800, 450 }, { 0, 300, 800, 250 }, top, { 0, 100, 800, 450 } },
        { "above the maximum: 7680 x 4320",           noFrame, { 0, 0, 800, 450 }, { 0, 0, 800, 5000 }, bottom, { 0, 0, 7680, 4320 } },
        { "frame: right edge to 1024 gives 576",      titled, { 0, 0, 808, 484 }, { 0, 0, 1032, 484 }, right, { 0, 0, 1032, 610 } },
        { "frame: right edge to 1000 gives 562",      titled, { 0, 0, 808, 484 }, { 0, 0, 1008, 484 }, right, { 0, 0, 1008, 596 } },
        { "frame: top edge keeps the bottom",         titled, { 0, 100, 808, 484 }, { 0, 50, 808, 534 }, top, { 0, 50, 897, 534 } },
        { "frame: minimum is of the client",          titled, { 0, 0, 808, 484 }, { 0, 0, 700, 484 }, right, { 0, 0, 808, 484 } },
    };
}

TEST (ClientAspectConstrainer, KeepsTheClientAt16By9WithinItsLimits)
{
    for (const auto& c : constrainCases)
    {
        ClientAspectConstrainer constrainer ([frame = c.frame] { return frame; });
        auto bounds = c.proposed;
        // The empty rectangle is the limits argument; the four flags follow in the order top,
        // left, bottom, right.
        constrainer.checkBounds (bounds, c.previous, {}, (c.edges & top) != 0, (c.edges & left) != 0,
                                 (c.edges & bottom) != 0, (c.edges & right) != 0);
        EXPECT_EQ (bounds, c.expected) << c.name << ": got " << bounds.toString() << ", want " << c.expected.toString();
    }
}

TEST (ClientAspectConstrainer, ItsOwnResultIsLeftAlone)
{
    // The window snaps after every resize by the window manager: a snapped size must not move again.
    ClientAspectConstrainer constrainer ({});

    for (int w = 800; w <= 2000; w += 7)
    {
        for (int edges : { (int) right, (int) bottom, bottom | right })
        {
            // Half the width is too flat or too low for 16:9, so the first pass has something to
            // correct: 1003 x 501 becomes 1003 x 564 by the right edge and 891 x 501 by the bottom
            // edge.
            auto once = Rect (0, 0, w, w / 2);
            constrainer.checkBounds (once, { 0, 0, 800, 450 }, {}, false, false, (edges & bottom) != 0, (edges & right) != 0);
            auto twice = once;
            // No edge is given here, as for a size set by the program, so the height is worked out
            // from the width again: 891 gives 501.19, which rounds back to 501.
            constrainer.checkBounds (twice, once, {}, false, false, false, false);
            ASSERT_EQ (twice, once) << w << " wide, edges " << edges;
        }
    }
}

namespace
{
    struct PlacementCase
    {
        const char* name;
        Rect area;
        std::optional<Rect> expected;
        // True when the rectangle counts as covering the area, with a pixel of rounding allowed:
        // at 1366 x 768 the width comes to 1365.33, so one column stays free and it is still
        // exact.
        bool exact;
    };

    // The spare space is halved on both sides and the area's own origin added: 1280 x 1024 at x =
    // 1920 leaves 1024 - 720 = 304 rows, hence y = 152.
    const PlacementCase placementCases[] = {
        { "1920 x 1080 is covered exactly",        { 0, 0, 1920, 1080 }, Rect (0, 0, 1920, 1080), true },
        { "1920 x 1200: bands of 60 above, below", { 0, 0, 1920, 1200 }, Rect (0, 60, 1920, 1080), false },
        { "2560 x 1080: bands left and right",     { 0, 0, 2560, 1080 }, Rect (320, 0, 1920, 1080), false },
        { "1366 x 768 is within a pixel",          { 0, 0, 1366, 768 }, Rect (1, 0, 1365, 768), true },
        { "a second display to the right",         { 1920, 0, 1280, 1024 }, Rect (1920, 152, 1280, 720), false },
        { "an empty area gives no rectangle",      { 0, 0, 0, 1080 }, std::nullopt, false },
    };
}

TEST (MainWindowFullScreen, TakesTheLargestCentred16By9Rectangle)
{
    for (const auto& c : placementCases)
    {
        const auto placement = LUMBRIXApplication::MainWindow::placeFullScreen (c.area);
        EXPECT_EQ (placement.bounds, c.expected) << c.name;
        EXPECT_EQ (placement.exact, c.exact) << c.name;
    }
}
