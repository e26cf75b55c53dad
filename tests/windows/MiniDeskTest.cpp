/*
 * Tests the Mini Desk from the inside out: layout functions as plain arithmetic, then painting and
 * hand-made mouse events, then a real X window observed through xprop and moved by xdotool. The
 * window draws two meters that belong to a fake deck and asks for changes through callbacks, so a
 * test acts on the window and reads the deck, or sets the deck and reads the window's menu. Tests
 * that show the window first claim a screen area, which is released only after the window is gone.
 * Menu results and window manager replies arrive later, so they are waited for by pumping
 * messages.
 */
#include "windows/LUMBRIXMiniDeskWindow.h"

#include "common/MessagePump.h"
#include "common/PeerMouse.h"
#include "controls/GlobalLookAndFeels.h"
#include "platform/X11WindowState.h"

#include <gtest/gtest.h>

#include <optional>
#include <type_traits>
#include <vector>

// Filled by name only: a positional brace list of the four callbacks must not compile.
static_assert (! std::is_aggregate_v<LUMBRIXMiniDeskWindow::Callbacks>);

namespace
{
    using Skin = AnalogVUMeter::Skin;

    // The position is in c's own coordinates, and c is both the event's component and its
    // originator. downPosition defaults to the origin, so a drag meant to move the window has to
    // pass the real press point.
    juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods,
                                 int clicks = 1, juce::Point<float> downPosition = {})
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &c, &c, now, downPosition, now, clicks, false);
    }

    const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
    const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };

    // The tolerance absorbs float rounding and the six-decimal literals used for the scaled cases.
    void expectRect (juce::Rectangle<float> r, float x, float y, float w, float h)
    {
        EXPECT_NEAR (r.getX(), x, 1.0e-3f);
        EXPECT_NEAR (r.getY(), y, 1.0e-3f);
        EXPECT_NEAR (r.getWidth(), w, 1.0e-3f);
        EXPECT_NEAR (r.getHeight(), h, 1.0e-3f);
    }

    /** The deck's side: two meters kept on one skin, a VU CAL level, and what the Mini Desk asked for. */
    struct FakeDeck
    {
        FakeDeck()
        {
            // The size of one meter in the 664 x 208 design, so at that size the content draws the
            // meters at scale 1.
            left.setSize (326, 200);
            right.setSize (326, 200);
        }

        void setSkin (Skin s)
        {
            // Counts calls, not changes, so setting the same skin again would also show up.
            ++skinSets;
            left.setSkin (s);
            right.setSkin (s);
        }

        AnalogVUMeter left { "L" }, right { "R" };
        int skinSets = 0;
        float level = -9.0f;
        std::vector<float> levelsSet;
    };

    class MiniDeskWindowTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // GoogleTest still runs TearDown() after a skip here, with window and area both null.
            if (! lumbrix::test::hasDisplay())
                GTEST_SKIP() << "needs an X display";

            window = makeWindow();
        }

        void TearDown() override
        {
            // Menus are desktop windows of their own and go first. The pump after the reset lets
            // posted messages run while the area is still claimed, and only then may another test
            // process have that part of the screen.
            juce::PopupMenu::dismissAllActiveMenus();
            window.reset();
            lumbrix::test::pumpMessages (10);
            area.reset();
        }

        /** Shows the window at the top left of a screen area claimed for the given size, so that no
            other test process's pointer reaches it while it is up. */
        void showInArea (juce::Point<int> areaSize = { 672, 216 })
        {
            // Claimed once per test: a later call keeps the first area and ignores its own size,
            // so showing a replacement window with the default size does not shrink a larger
            // claim. The default is 8 pixels more each way than the 664 x 208 content.
            if (area == nullptr)
                area = std::make_unique<lumbrix::test::ScreenArea> (areaSize);

            // Moved before it is made visible, so it first appears inside the claimed area.
            window->setTopLeftPosition (area->getBounds().getPosition());
            window->setVisible (true);
            ASSERT_TRUE (lumbrix::test::pumpUntil ([this] { return window->isShowing(); }, 2000));
        }

        // In "window = makeWindow()" the new window is built before the old one is destroyed, so
        // two exist for a moment. A test that needs none in between has to reset first.
        std::unique_ptr<LUMBRIXMiniDeskWindow> makeWindow (bool withLevelGetter = true)
        {
            LUMBRIXMiniDeskWindow::Callbacks cb;
            cb.setSkin = [this] (Skin s) { deck.setSkin (s); };
            cb.getSkin = [this] { return deck.left.getSkin(); };
            // Applies the level as well as recording it, so a menu built afterwards reads the new
            // value.
            cb.setReferenceLevel = [this] (float db) { deck.levelsSet.push_back (db); deck.level = db; };

            if (withLevelGetter)
                cb.getReferenceLevel = [this] { return deck.level; };

            return std::make_unique<LUMBRIXMiniDeskWindow> (&deck.left, &deck.right, std::move (cb));
        }

        juce::Rectangle<int> contentSize() const
        {
            // Local bounds start at (0, 0), so tests can compare with a whole rectangle wherever
            // the window stands.
            return window->getMiniDeskContent().getLocalBounds();
        }

        /** The item id of every ticked entry, submenus included. */
        static std::vector<int> tickedItems (const juce::PopupMenu& menu)
        {
            std::vector<int> ticked;

            // The true makes the iterator enter submenus, each after its parent entry, so the ids
            // come out in the order a reader sees them.
            for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
                if (it.getItem().isTicked)
                    ticked.push_back (it.getItem().itemID);

            return ticked;
        }

        // Declared before the window and so destroyed after it, because the window is given
        // pointers to this deck's meters and callbacks that use it.
        FakeDeck deck;
        std::unique_ptr<LUMBRIXMiniDeskWindow> window;
        std::unique_ptr<lumbrix::test::ScreenArea> area;
    };

    juce::String hexWindowId (unsigned long window)
    {
        // Written as xprop prints ids, in lower case without leading zeros, because
        // isManagedClient() compares whole strings.
        return "0x" + juce::String::toHexString ((juce::int64) window);
    }

    juce::String runXprop (const juce::StringArray& arguments)
    {
        juce::ChildProcess xprop;

        juce::StringArray command ("xprop");
        command.addArray (arguments);

        // The text returned on failure holds neither a "#" nor a state name, so both queries below
        // then read as "not there".
        if (! xprop.start (command))
            return "(xprop did not start)";

        // Blocks until xprop exits, and no JUCE messages are dispatched meanwhile.
        return xprop.readAllProcessOutput();
    }

    /** The window's _NET_WM_STATE as xprop prints it. */
    juce::String xpropWindowState (unsigned long window)
    {
        return runXprop ({ "-id", hexWindowId (window), "_NET_WM_STATE" });
    }

    /** True when the window manager lists the window among its clients. */
    bool isManagedClient (unsigned long window)
    {
        // The ids follow a "#" and are separated by commas. Comparing whole tokens keeps 0x1a0000
        // from matching 0x1a00003, and output without a "#" gives an empty list, hence false.
        const auto list = runXprop ({ "-root", "_NET_CLIENT_LIST" }).fromFirstOccurrenceOf ("#", false, false);
        return juce::StringArray::fromTokens (list, ", \n", "").contains (hexWindowId (window));
    }
}

TEST (MiniDeskLayout, MeterRectanglesAtSeveralSizes)
{
    {
        // The design is 4 + 326 + 4 + 326 + 4 = 664 wide and 4 + 200 + 4 = 208 high. Other sizes
        // scale it by the smaller of width / 664 and height / 208.
        const auto r = LUMBRIXMiniDeskContent::layoutMeters (664.0f, 208.0f);
        expectRect (r.left, 4.0f, 4.0f, 326.0f, 200.0f);
        expectRect (r.right, 334.0f, 4.0f, 326.0f, 200.0f);
    }
    {
        const auto r = LUMBRIXMiniDeskContent::layoutMeters (1328.0f, 416.0f);
        expectRect (r.left, 8.0f, 8.0f, 652.0f, 400.0f);
        expectRect (r.right, 668.0f, 8.0f, 652.0f, 400.0f);
    }
    {
        // Limited by the width: the canvas is centred vertically.
        const auto r = LUMBRIXMiniDeskContent::layoutMeters (420.0f, 132.0f);
        // The scale is 420 / 664 = 0.63253, so the canvas is 131.566 high and (132 - 131.566) / 2
        // = 0.2169 is left above it. The margin of 4 becomes 2.5301, and the step of 330 between
        // the meters becomes 208.7349.
        expectRect (r.left, 2.530120f, 0.216867f + 2.530120f, 206.204819f, 126.506024f);
        expectRect (r.right, 2.530120f + 208.734940f, 0.216867f + 2.530120f, 206.204819f, 126.506024f);
    }
    {
        // Wider than the proportion: centred horizontally at the height's scale.
        const auto r = LUMBRIXMiniDeskContent::layoutMeters (1000.0f, 208.0f);
        // The height allows a scale of 1, so (1000 - 664) / 2 = 168 is left on each side: 168 + 4
        // = 172 and 168 + 334 = 502.
        expectRect (r.left, 172.0f, 4.0f, 326.0f, 200.0f);
        expectRect (r.right, 502.0f, 4.0f, 326.0f, 200.0f);
    }
    {
        // Taller than the proportion.
        const auto r = LUMBRIXMiniDeskContent::layoutMeters (664.0f, 400.0f);
        // The width limits the scale to 1, and (400 - 208) / 2 = 96 above the canvas plus the
        // margin of 4 gives 100.
        expectRect (r.left, 4.0f, 100.0f, 326.0f, 200.0f);
    }
    {
        const auto r = LUMBRIXMiniDeskContent::layoutMeters (0.0f, 0.0f);
        // A content without a size yet must give empty rectangles, not NaN.
        expectRect (r.left, 0.0f, 0.0f, 0.0f, 0.0f);
        expectRect (r.right, 0.0f, 0.0f, 0.0f, 0.0f);
    }
}

TEST (MiniDeskLayout, MeterIsScaledAndCentredInItsRectangle)
{
    const juce::Rectangle<float> rect (8.0f, 8.0f, 652.0f, 400.0f);

    // A meter of the face's own proportion fills the rectangle.
    auto t = LUMBRIXMiniDeskContent::meterTransform (rect, 326, 200);
    // mat00 is the scale, here 652 / 326 = 400 / 200 = 2; mat02 and mat12 are the x and y offsets.
    EXPECT_FLOAT_EQ (t.mat00, 2.0f);
    EXPECT_FLOAT_EQ (t.mat02, 8.0f);
    EXPECT_FLOAT_EQ (t.mat12, 8.0f);

    // A wider meter is letterboxed: scale 652 / 400, centred vertically.
    t = LUMBRIXMiniDeskContent::meterTransform (rect, 400, 200);
    // The smaller of 652 / 400 = 1.63 and 400 / 200 = 2 wins. The meter is then 200 x 1.63 = 326
    // high, which leaves 37 above it: 8 + 37 = 45.
    EXPECT_FLOAT_EQ (t.mat00, 1.63f);
    EXPECT_FLOAT_EQ (t.mat02, 8.0f);
    EXPECT_FLOAT_EQ (t.mat12, 8.0f + (400.0f - 326.0f) * 0.5f);

    // A collapsed meter counts as 1 x 1 rather than dividing by zero.
    t = LUMBRIXMiniDeskContent::meterTransform (rect, 0, 1);
    // For a 1 x 1 meter the smaller of 652 and 400 is the scale.
    EXPECT_FLOAT_EQ (t.mat00, 400.0f);
    EXPECT_TRUE (std::isfinite (t.mat02) && std::isfinite (t.mat12));
}

TEST (MiniDeskContent, PaintsTheLiveMetersIntoTheirRectangles)
{
    FakeDeck deck;
    // Different skins on the two sides, so drawing one meter twice or swapping them would show in
    // the comparison.
    deck.right.setSkin (Skin::blackMagic);

    LUMBRIXMiniDeskContent content (&deck.left, &deck.right);

    for (const int scale : { 1, 2 })
    {
        // The faces as the meters draw themselves at that scale.
        const auto leftFace = deck.left.createComponentSnapshot (deck.left.getLocalBounds(), true, (float) scale);
        const auto rightFace = deck.right.createComponentSnapshot (deck.right.getLocalBounds(), true, (float) scale);

        // At this size the layout scale equals the snapshot scale, so the pixels of the faces and
        // of the content can be compared one to one.
        content.setSize (664 * scale, 208 * scale);
        const auto image = content.createComponentSnapshot (content.getLocalBounds(), true, 1.0f);

        // Both points lie outside the meters: (1, 1) in the outer margin, and x = 332 in the gap
        // between the left meter's end at 330 and the right one's start at 334.
        EXPECT_EQ (image.getPixelAt (1, 1), juce::Colour (0xff121716)) << scale;
        EXPECT_EQ (image.getPixelAt (332 * scale, 100 * scale), juce::Colour (0xff121716)) << scale;

        // Every seventh pixel is sampled. At scale 1 that is 29 rows of 47 points, 1363 in all,
        // and 1363 / 100 gives 13, so at most 12 may differ.
        int compared = 0, differing = 0;

        for (int y = 0; y < 200 * scale; y += 7)
        {
            for (int x = 0; x < 326 * scale; x += 7)
            {
                const auto l = image.getPixelAt (4 * scale + x, 4 * scale + y);
                const auto r = image.getPixelAt (334 * scale + x, 4 * scale + y);
                ++compared;

                // The meters are not opaque: their margins show the Mini Desk's background.
                const auto el = juce::Colour (0xff121716).overlaidWith (leftFace.getPixelAt (x, y));
                const auto er = juce::Colour (0xff121716).overlaidWith (rightFace.getPixelAt (x, y));

                // A point counts once even if both meters are off there. The brightness margin of
                // 0.08 passes small rendering differences.
                if (std::abs (l.getBrightness() - el.getBrightness()) > 0.08f
                    || std::abs (r.getBrightness() - er.getBrightness()) > 0.08f)
                    ++differing;
            }
        }

        // Only the needle, which moves between snapshots, may differ.
        EXPECT_LT (differing, compared / 100) << scale;

        EXPECT_GT (std::abs (leftFace.getPixelAt (60 * scale, 120 * scale).getBrightness()
                             - rightFace.getPixelAt (60 * scale, 120 * scale).getBrightness()), 0.3f)
            << "the two skins should look different for the checks above to mean anything";
    }
}

TEST (MiniDeskContent, MetersGoneFirstLeaveOnlyTheBackground)
{
    auto deck = std::make_unique<FakeDeck>();
    LUMBRIXMiniDeskContent content (&deck->left, &deck->right);
    content.setSize (664, 208);
    // Deletes the meters while the content still lives, so the pointers it was given must not be
    // used blindly from here on.
    deck.reset();

    const auto image = content.createComponentSnapshot (content.getLocalBounds(), true, 1.0f);
    // This point is inside the left meter's rectangle, so the background colour there means that
    // no face was drawn.
    EXPECT_EQ (image.getPixelAt (200, 100), juce::Colour (0xff121716));
    // The centre of the left meter's badge, which BadgeClickCyclesTheSkinOfBothMeters presses with
    // success; with no meter there is no badge to hit.
    EXPECT_FALSE (content.hitsSkinBadge ({ 38.9f, 26.0f }));
}

TEST_F (MiniDeskWindowTest, StartsAtTheDesignSizeWithItsTitleAndNoTitleBar)
{
    EXPECT_EQ (window->getName(), "LUMBRIX Mini Desk");
    EXPECT_EQ (contentSize(), juce::Rectangle<int> (0, 0, 664, 208));
    EXPECT_EQ (window->getTitleBarHeight(), 0);
    EXPECT_FALSE (window->isUsingNativeTitleBar());
    EXPECT_TRUE (window->isMiniDeskAlwaysOnTop());
    EXPECT_FALSE (window->isVisible());
    EXPECT_TRUE (window->getMiniDeskContent().isOpaque());

    const auto screen = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getBounds())->userArea;
    // The window has to be centred in the user area of its display, within a pixel for rounding.
    EXPECT_NEAR (window->getBounds().getCentreX(), screen.getCentreX(), 1);
    EXPECT_NEAR (window->getBounds().getCentreY(), screen.getCentreY(), 1);
}

TEST_F (MiniDeskWindowTest, ConstrainerKeepsTheProportionWithinTheLimits)
{
    const std::pair<int, int> requests[] = {
        { 900, 282 }, { 1000, 200 }, { 500, 400 }, { 100, 100 }, { 5000, 3000 },
        { 2000, 300 }, { 430, 60 }, { 1400, 416 }, { 700, 700 },
    };

    for (auto [w, h] : requests)
    {
        // Each request starts from the size the previous one left, so which side follows the other
        // can vary. The checks below accept either.
        window->setBoundsConstrained ({ 100, 100, w, h });
        const auto size = contentSize();

        EXPECT_GE (size.getWidth(), LUMBRIXMiniDeskWindow::minimumWidth) << w << "x" << h;
        EXPECT_LE (size.getWidth(), LUMBRIXMiniDeskWindow::maximumWidth) << w << "x" << h;
        EXPECT_GE (size.getHeight(), LUMBRIXMiniDeskWindow::minimumHeight) << w << "x" << h;
        EXPECT_LE (size.getHeight(), LUMBRIXMiniDeskWindow::maximumHeight) << w << "x" << h;
        // One side follows the other, rounded to whole pixels.
        const auto r = 664.0 / 208.0;
        // One side is exact and the other is rounded by up to half a pixel. 420 x 132 passes by
        // its height, as 420 / 3.1923 = 131.57, but not by its width, as 132 x 3.1923 = 421.38, so
        // testing one side alone would reject a good size.
        EXPECT_TRUE (std::abs (size.getWidth() - size.getHeight() * r) <= 0.51 || std::abs (size.getHeight() - size.getWidth() / r) <= 0.51)
            << w << "x" << h << " gave " << size.getWidth() << "x" << size.getHeight();
    }

    window->setBoundsConstrained ({ 100, 100, 10000, 10000 });
    // The largest content is twice the design: 2 x 664 and 2 x 208.
    EXPECT_EQ (contentSize().getWidth(), 1328);
    EXPECT_EQ (contentSize().getHeight(), 416);
}

TEST_F (MiniDeskWindowTest, ResetSizeKeepsTheCentre)
{
    // One window larger than the design and one smaller, so the reset has to shrink once and grow
    // once about the centre.
    for (const auto bounds : { juce::Rectangle<int> (200, 150, 1336, 424), juce::Rectangle<int> (50, 300, 429, 141) })
    {
        window->setBounds (bounds);
        const auto centre = window->getBounds().getCentre();

        window->handleMenuResult (LUMBRIXMiniDeskWindow::resetSizeItem);

        EXPECT_EQ (contentSize(), juce::Rectangle<int> (0, 0, 664, 208));
        EXPECT_NEAR (window->getBounds().getCentreX(), centre.x, 1);
        EXPECT_NEAR (window->getBounds().getCentreY(), centre.y, 1);
    }
}

TEST_F (MiniDeskWindowTest, VuCalTicksOnlyAnExactlyEqualLevel)
{
    // An empty optional means that no level is ticked. -9.0001 and -8.9999 are distinct floats
    // next to the entry for -9, so a comparison with rounding or a tolerance would fail.
    const std::pair<float, std::optional<int>> cases[] = {
        { -18.0f, 10 }, { -14.0f, 11 }, { -12.0f, 12 }, { -9.0f, 13 }, { -6.0f, 14 }, { -4.0f, 15 },
        { -10.0f, {} }, { -9.0001f, {} }, { -8.9999f, {} }, { 0.0f, {} },
    };

    for (auto [level, item] : cases)
    {
        deck.level = level;
        auto ticked = tickedItems (window->createContextMenu());

        // Always on Top is ticked in every case here.
        ASSERT_FALSE (ticked.empty());
        // The entry comes after the VU CAL submenu, so its id is last and can be taken off before
        // the levels are compared.
        EXPECT_EQ (ticked.back(), LUMBRIXMiniDeskWindow::alwaysOnTopItem);
        ticked.pop_back();

        if (item)
            EXPECT_EQ (ticked, std::vector<int> { *item }) << level;
        else
            EXPECT_TRUE (ticked.empty()) << level;
    }

    // Turned off, it loses its tick, and the level's id stands alone.
    window->handleMenuResult (LUMBRIXMiniDeskWindow::alwaysOnTopItem);
    deck.level = -6.0f;
    EXPECT_EQ (tickedItems (window->createContextMenu()), std::vector<int> { 14 });
}

TEST_F (MiniDeskWindowTest, WithoutALevelGetterMinusNineIsTicked)
{
    // The deck also holds -9, but this window cannot ask it; the tick has to come from the
    // window's own default.
    window = makeWindow (false);
    window->handleMenuResult (LUMBRIXMiniDeskWindow::alwaysOnTopItem);
    EXPECT_EQ (tickedItems (window->createContextMenu()), std::vector<int> { 13 });
}

TEST_F (MiniDeskWindowTest, MenuHasItsItemsInOrder)
{
    std::vector<std::pair<int, juce::String>> items;

    const auto menu = window->createContextMenu();

    // A separator is given "--" here to make its place in the list visible.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        items.emplace_back (it.getItem().itemID, it.getItem().isSeparator ? juce::String ("--") : it.getItem().text);

    // Separators and the parent of a submenu carry id 0, the same number JUCE reports for a menu
    // dismissed without a choice, so handling a result of 0 must do nothing.
    const std::vector<std::pair<int, juce::String>> expected = {
        { 0, "VU CAL" }, { 10, "-18 dBFS" }, { 11, "-14 dBFS" }, { 12, "-12 dBFS" }, { 13, "-9 dBFS" },
        { 14, "-6 dBFS" }, { 15, "-4 dBFS" }, { 0, "--" }, { 20, "Always on Top" }, { 21, "Reset Size" },
        { 0, "--" }, { 22, "Close Mini Desk" },
    };
    EXPECT_EQ (items, expected);
}

TEST_F (MiniDeskWindowTest, HandleMenuResultPerItem)
{
    for (int id = 10; id <= 15; ++id)
        window->handleMenuResult (id);

    EXPECT_EQ (deck.levelsSet, (std::vector<float> { -18.0f, -14.0f, -12.0f, -9.0f, -6.0f, -4.0f }));

    showInArea ({ 900, 290 });
    // A size other than the default, so that a wrongly accepted id that resets the size would show
    // in the bounds.
    window->setBounds (window->getBounds().withSize (900, 290));
    const auto bounds = window->getBounds();

    // The ids just outside the used ranges 10 to 15 and 20 to 22, the 0 of a dismissed menu, and a
    // negative and a large one.
    for (const int id : { 0, -1, 9, 16, 19, 23, 1000 })
        window->handleMenuResult (id);

    EXPECT_EQ (deck.levelsSet.size(), 6u);
    EXPECT_TRUE (window->isMiniDeskAlwaysOnTop());
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getBounds(), bounds);

    window->handleMenuResult (LUMBRIXMiniDeskWindow::alwaysOnTopItem);
    EXPECT_FALSE (window->isMiniDeskAlwaysOnTop());
    window->handleMenuResult (LUMBRIXMiniDeskWindow::alwaysOnTopItem);
    EXPECT_TRUE (window->isMiniDeskAlwaysOnTop());

    window->handleMenuResult (LUMBRIXMiniDeskWindow::closeItem);
    EXPECT_FALSE (window->isVisible());
    EXPECT_NE (window->getPeer(), nullptr);   // hidden, not destroyed

    window = makeWindow();
    // Cleared after construction, so the window must test the callback each time it uses it. The
    // level count stays at the six from the loop above.
    window->callbacks.setReferenceLevel = nullptr;
    window->handleMenuResult (10);
    EXPECT_EQ (deck.levelsSet.size(), 6u);
}

TEST_F (MiniDeskWindowTest, ShowingTheMenuScalesItsLookAndAGoneWindowIgnoresTheResult)
{
    showInArea ({ 1336, 424 });
    auto& look = GlobalLookAndFeels::miniDeskPopupMenuLookAndFeel();

    // The request is cut to the maximum content of 1328 x 416, and the menu's look follows the
    // width: 1328 / 664 = 2.
    window->setBoundsConstrained (area->getBounds().withSize (4000, 4000));
    window->showContextMenu (window->getScreenBounds().getCentre());
    EXPECT_FLOAT_EQ (look.getScale(), 2.0f);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    lumbrix::test::pumpMessages (200);   // nothing may happen: time for a wrongly taken result to show
    EXPECT_TRUE (window->isVisible());   // a dismissed menu does nothing

    // Cut to the minimum width of 420 this time. The same look object is read again, so opening a
    // menu has to set the scale anew.
    window->setBoundsConstrained (area->getBounds().withSize (10, 10));
    window->showContextMenu (window->getScreenBounds().getCentre());
    EXPECT_NEAR (look.getScale(), 420.0f / 664.0f, 2.0e-3f);
    juce::PopupMenu::dismissAllActiveMenus();

    // showContextMenu() returns with the menu still open, so the window can be destroyed under it.
    // Dismissing the menu then produces a result that has no window to go to.
    window->showContextMenu (window->getScreenBounds().getCentre());
    window.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    lumbrix::test::pumpMessages (200);   // nothing may happen: time for a result sent to the gone window to show
    EXPECT_TRUE (deck.levelsSet.empty());
}

TEST_F (MiniDeskWindowTest, AChosenItemReachesTheWindowOnlyWhileItExists)
{
    showInArea ({ 672, 516 });

    // Opens the menu and presses keys on its newest window (a submenu opens above its parent).
    // JUCE closes its menus when the program loses the focus, which other test programs can take:
    // false when the menu was gone before the last key.
    auto choose = [this] (std::initializer_list<int> keys, const std::function<void()>& beforeLastKey)
    {
        window->toFront (true);

        // Keys are passed to the menu by a direct call, but JUCE would close the menu if the
        // program were in the background, so the foreground is waited for first.
        if (! lumbrix::test::pumpUntil ([] { return juce::Process::isForegroundProcess(); }, 3000))
            return false;

        window->showContextMenu (window->getScreenBounds().getTopLeft() + juce::Point<int> (20, 20));
        int pressed = 0;

        auto newestMenu = [this]
        {
            // Counts down from the end of the desktop's list so that a submenu is found before its
            // parent. The Mini Desk itself is passed over.
            for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
                if (auto* c = juce::Desktop::getInstance().getComponent (i); c != window.get() && c->isShowing())
                    return c;

            // The cast gives both returns the same type; a lambda without a declared return type
            // cannot mix a Component pointer with a plain nullptr.
            return static_cast<juce::Component*> (nullptr);
        };

        for (const int key : keys)
        {
            auto* menu = newestMenu();

            if (menu == nullptr)
                return false;

            // Runs after the menu was found and before it gets the key, so the hook can destroy
            // the window while its menu is still open.
            if (++pressed == (int) keys.size() && beforeLastKey)
                beforeLastKey();

            menu->keyPressed (juce::KeyPress (key));

            // The next key goes to the submenu this one opens.
            if (key == juce::KeyPress::rightKey
                && ! lumbrix::test::pumpUntil ([&] { return newestMenu() != menu && newestMenu() != nullptr; }, 3000))
                return false;
        }

        return true;
    };

    auto chooseWithRetries = [&] (std::initializer_list<int> keys, const std::function<void()>& beforeLastKey = {})
    {
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            if (window == nullptr)
            {
                window = makeWindow();
                showInArea();
            }

            // A menu left from a failed attempt would be taken for the newest one and receive the
            // keys.
            juce::PopupMenu::dismissAllActiveMenus();

            if (choose (keys, beforeLastKey))
                return true;
        }

        return false;
    };

    // Down to "Always on Top" (past "VU CAL" and the separator) and choose it.
    ASSERT_TRUE (chooseWithRetries ({ juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::returnKey }));
    // Choosing an entry only posts its result, so the effect is waited for.
    EXPECT_TRUE (lumbrix::test::pumpUntil ([this] { return ! window->isMiniDeskAlwaysOnTop(); }, 5000));

    // "VU CAL" > "-18 dBFS".
    ASSERT_TRUE (chooseWithRetries ({ juce::KeyPress::downKey, juce::KeyPress::rightKey, juce::KeyPress::returnKey }));
    EXPECT_TRUE (lumbrix::test::pumpUntil ([this] { return deck.levelsSet == std::vector<float> { -18.0f }; }, 5000));

    // The same choice made after the window is gone reaches nothing.
    ASSERT_TRUE (chooseWithRetries ({ juce::KeyPress::downKey, juce::KeyPress::rightKey, juce::KeyPress::returnKey },
                                    [this] { window.reset(); }));
    lumbrix::test::pumpMessages (200);   // nothing may arrive: time for a result sent to the gone window to show
    // Still the single entry from the choice before: a result that reached the deck would have
    // added a second -18.
    EXPECT_EQ (deck.levelsSet, std::vector<float> { -18.0f });
}

TEST_F (MiniDeskWindowTest, BadgeClickCyclesTheSkinOfBothMeters)
{
    auto& content = window->getMiniDeskContent();

    // The skin badge's centre on the face is (34.9, 22.0); the content adds the 4-unit margin.
    const std::tuple<int, juce::Point<float>, Skin> presses[] = {
        { 1, { 4.0f + 34.9f, 4.0f + 22.0f }, Skin::amberDark },
        { 1, { 334.0f + 34.9f, 4.0f + 22.0f }, Skin::blackMagic },
        { 1, { 334.0f + 19.71f - 3.0f, 4.0f + 13.76f - 3.0f }, Skin::ivory },   // inside the 4-pixel tolerance
        { 2, { 4.0f + 34.9f, 4.0f + 22.0f }, Skin::ivory },                     // second click of a double click
    };

    // The skins run ivory, amberDark, blackMagic and back to ivory. The first three presses go
    // once round, and the press with a click count of 2 leaves ivory, so a double click advances
    // one step and not two.
    for (auto [clicks, point, expected] : presses)
    {
        content.mouseDown (mouseEvent (content, point, leftButton, clicks));
        content.mouseUp (mouseEvent (content, point, leftButton, clicks));
        EXPECT_EQ (deck.left.getSkin(), expected);
        EXPECT_EQ (deck.right.getSkin(), expected);
        EXPECT_FALSE (content.isDragging());
    }

    const auto point = juce::Point<float> (4.0f + 34.9f, 4.0f + 22.0f);
    content.mouseDown (mouseEvent (content, point, leftButton, 2));
    EXPECT_EQ (deck.left.getSkin(), Skin::ivory);
    content.mouseDown (mouseEvent (content, point, rightButton));
    EXPECT_EQ (deck.left.getSkin(), Skin::ivory);
    // One change for each of the three single left presses. The double-click and right-button
    // presses added none.
    EXPECT_EQ (deck.skinSets, 3);

    // Twice the size: the badge moves with the drawing.
    window->setBoundsConstrained ({ 0, 0, 4000, 4000 });
    // At this width the drawing scale is 1328 / 664 = 2, on which the next two presses depend.
    ASSERT_EQ (content.getWidth(), 1328);
    content.mouseDown (mouseEvent (content, point * 2.0f, leftButton));
    EXPECT_EQ (deck.left.getSkin(), Skin::amberDark);
    // At scale 2 this point is (19.45, 13) in design units and (15.45, 9) on the face. The
    // tolerance reaches only to (19.71 - 4, 13.76 - 4) = (15.71, 9.76), so the press misses the
    // badge and starts a drag.
    content.mouseDown (mouseEvent (content, point, leftButton));   // now off the badge
    EXPECT_EQ (deck.left.getSkin(), Skin::amberDark);
    EXPECT_TRUE (content.isDragging());
}

TEST_F (MiniDeskWindowTest, SkinCycleNeedsBothCallbacks)
{
    // Without the current skin there is nothing to step on from, so setSkin must not be called
    // either.
    window->callbacks.getSkin = nullptr;
    window->cycleSkin();
    EXPECT_EQ (deck.skinSets, 0);

    window = makeWindow();
    // Only the left meter changes, and that is the one getSkin reads: blackMagic steps to ivory
    // for both. Stepping from the right meter's ivory would give amberDark.
    deck.left.setSkin (Skin::blackMagic);
    window->cycleSkin();
    EXPECT_EQ (deck.right.getSkin(), Skin::ivory);
}

TEST_F (MiniDeskWindowTest, PressElsewhereDragsTheWindow)
{
    auto& content = window->getMiniDeskContent();
    window->setTopLeftPosition (300, 200);
    const auto start = window->getPosition();

    const auto pressAt = juce::Point<float> (200.0f, 150.0f);
    // Kept in screen coordinates from before the first move. The offsets below are measured from
    // this fixed point.
    const auto pressScreen = content.localPointToGlobal (pressAt);
    content.mouseDown (mouseEvent (content, pressAt, leftButton));
    ASSERT_TRUE (content.isDragging());

    // The content moves with the window, so each event's position is taken afresh from the screen.
    for (const auto offset : { juce::Point<float> (25.0f, 10.0f), juce::Point<float> (-40.0f, 60.0f) })
    {
        const auto local = content.getLocalPoint (nullptr, pressScreen + offset);
        content.mouseDrag (mouseEvent (content, local, leftButton, 1, pressAt));
        // Offsets count from the press and do not add up: the second drag ends at start + (-40,
        // 60), whatever the first one did.
        EXPECT_EQ (window->getPosition(), start + offset.toInt());
    }

    content.mouseUp (mouseEvent (content, content.getLocalPoint (nullptr, pressScreen), leftButton));
    EXPECT_FALSE (content.isDragging());

    const auto moved = window->getPosition();
    content.mouseDrag (mouseEvent (content, pressAt + juce::Point<float> (50.0f, 50.0f), leftButton));
    EXPECT_EQ (window->getPosition(), moved);   // no drag after the release

    // A right press must not start a drag, so the drag event after it leaves the window where it
    // was.
    content.mouseDown (mouseEvent (content, pressAt, rightButton));
    EXPECT_FALSE (content.isDragging());
    content.mouseDrag (mouseEvent (content, pressAt + juce::Point<float> (50.0f, 50.0f), rightButton));
    EXPECT_EQ (window->getPosition(), moved);
}

TEST_F (MiniDeskWindowTest, RightClickOpensTheMenu)
{
    showInArea();
    auto& content = window->getMiniDeskContent();

    content.mouseUp (mouseEvent (content, { 200.0f, 150.0f }, leftButton));
    // dismissAllActiveMenus() returns whether a menu was open, so it serves as the check and as
    // the clean-up.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());

    content.mouseDown (mouseEvent (content, { 200.0f, 150.0f }, rightButton));
    content.mouseUp (mouseEvent (content, { 200.0f, 150.0f }, rightButton));
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
}

TEST_F (MiniDeskWindowTest, RepaintsOnlyWhileShown)
{
    auto& content = window->getMiniDeskContent();
    EXPECT_FALSE (content.isTimerRunning());

    showInArea();
    EXPECT_TRUE (content.isTimerRunning());
    // Integer division, so the timer runs every 16 ms.
    EXPECT_EQ (content.getTimerInterval(), 1000 / 60);

    window->closeButtonPressed();
    EXPECT_FALSE (window->isVisible());
    EXPECT_FALSE (content.isTimerRunning());

    window->setVisible (true);
    // The menu's close entry has to stop the timer just as closeButtonPressed() does.
    window->handleMenuResult (LUMBRIXMiniDeskWindow::closeItem);
    EXPECT_FALSE (content.isTimerRunning());

    // Minimised by the window manager and restored: the needles still move.
    window->setVisible (true);
    ASSERT_TRUE (lumbrix::test::pumpUntil ([this] { return window->isShowing(); }, 2000));
    window->setMinimised (true);
    EXPECT_TRUE (lumbrix::test::pumpUntil ([this] { return window->isMinimised(); }, 3000));
    window->setMinimised (false);
    EXPECT_TRUE (lumbrix::test::pumpUntil ([this] { return ! window->isMinimised(); }, 3000));
    lumbrix::test::handlePendingWindowEvents();
    lumbrix::test::pumpMessages (200);   // nothing may stop the timer: time for a late minimise notice to show
    EXPECT_TRUE (content.isTimerRunning());
}

TEST_F (MiniDeskWindowTest, KeptAboveOnTheSameNativeWindow)
{
    showInArea();
    // The X id is kept for the whole test; a native window created anew would have a different
    // one.
    const auto native = X11WindowState::getNativeWindow (*window);
    ASSERT_NE (native, 0ul);

    // The window manager adds the window to its list some time after it is shown, so this waits
    // before deciding to skip.
    if (! lumbrix::test::pumpUntil ([native] { return isManagedClient (native); }, 5000))
        GTEST_SKIP() << "no EWMH window manager on this display";

    // Read by xprop, apart from our own X code; the window manager keeps managing the same window.
    auto above = [native] (bool present)
    {
        // Waits for the state to appear or to go, depending on present, and runs xprop anew on
        // each try.
        return lumbrix::test::pumpUntil ([&] { return xpropWindowState (native).contains ("_NET_WM_STATE_ABOVE") == present; }, 3000);
    };

    auto sameWindow = [this, native]
    {
        // JUCE makes a new native window when the existing one cannot change its always-on-top
        // state in place. An unchanged id shows that this did not happen.
        EXPECT_EQ (X11WindowState::getNativeWindow (*window), native);
        EXPECT_TRUE (lumbrix::test::pumpUntil ([native] { return isManagedClient (native); }, 3000));
    };

    EXPECT_TRUE (above (true)) << xpropWindowState (native);
    sameWindow();

    window->handleMenuResult (LUMBRIXMiniDeskWindow::alwaysOnTopItem);
    EXPECT_TRUE (above (false)) << xpropWindowState (native);
    sameWindow();

    window->handleMenuResult (LUMBRIXMiniDeskWindow::alwaysOnTopItem);
    EXPECT_TRUE (above (true)) << xpropWindowState (native);
    sameWindow();

    // Hidden and shown again: the window manager forgets a withdrawn window's state; it comes back.
    window->setVisible (false);
    // Shown again too early, the window might still have its old state; waiting until it is
    // unlisted makes the test cover a true restart.
    ASSERT_TRUE (lumbrix::test::pumpUntil ([native] { return ! isManagedClient (native); }, 5000));
    window->setVisible (true);
    EXPECT_TRUE (above (true)) << xpropWindowState (native);
    sameWindow();

    // Turned off while hidden: it stays off when shown.
    window->handleMenuResult (LUMBRIXMiniDeskWindow::closeItem);
    window->handleMenuResult (LUMBRIXMiniDeskWindow::alwaysOnTopItem);
    ASSERT_TRUE (lumbrix::test::pumpUntil ([native] { return ! isManagedClient (native); }, 5000));
    window->setVisible (true);
    // A window not yet managed has no keep-above state either, so the check for its absence means
    // something only after this wait.
    ASSERT_TRUE (lumbrix::test::pumpUntil ([native] { return isManagedClient (native); }, 5000));
    lumbrix::test::pumpMessages (200);   // nothing may set it: time for a wrong keep-above request to show
    EXPECT_FALSE (xpropWindowState (native).contains ("_NET_WM_STATE_ABOVE")) << xpropWindowState (native);
    sameWindow();
}

TEST_F (MiniDeskWindowTest, DialogsOpenedMeanwhileStayAboveIt)
{
    // JUCE makes its alert and dialog windows always-on-top only while it knows of such a window.
    auto makeAlert = [] { return std::make_unique<juce::AlertWindow> ("t", "m", juce::MessageBoxIconType::NoIcon); };
    // The fixture's own window is always on top, so it has to go before the plain case can be
    // tested.
    window.reset();
    EXPECT_FALSE (makeAlert()->isAlwaysOnTop());

    // Never shown here: its existence is enough. JUCE decides when an alert is constructed, so a
    // new alert is made for each check.
    window = makeWindow();
    EXPECT_TRUE (makeAlert()->isAlwaysOnTop());
}

TEST_F (MiniDeskWindowTest, RealMouseOnTheWindow)
{
    // Room for the longest drag: 672 + 300 = 972 wide and 216 + 60 = 276 high.
    showInArea ({ 1060, 300 });
    auto& content = window->getMiniDeskContent();
    lumbrix::test::PeerMouse mouse (*window);
    // The left meter's badge. The right meter lies 334 - 4 = 330 further along, which the click
    // below adds.
    const auto badge = juce::Point<float> (4.0f + 34.9f, 4.0f + 22.0f);

    // A click on the right meter's badge changes both meters.
    mouse.click (content, badge + juce::Point<float> (330.0f, 0.0f), juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (deck.left.getSkin(), Skin::amberDark);
    EXPECT_EQ (deck.right.getSkin(), Skin::amberDark);
    EXPECT_EQ (deck.skinSets, 1);

    // A press on the face elsewhere drags the window along with the pointer.
    const auto start = window->getPosition();
    const auto from = juce::Point<float> (200.0f, 150.0f);
    const auto fromScreen = content.localPointToGlobal (from);
    mouse.press (content, from, juce::ModifierKeys::leftButtonModifier);
    EXPECT_TRUE (content.isDragging());

    for (const auto offset : { juce::Point<int> (120, 30), juce::Point<int> (300, 60) })
    {
        // Recomputed after each move, because the content has moved with the window and the same
        // screen point now has other local coordinates.
        mouse.dragTo (content, content.getLocalPoint (nullptr, fromScreen + offset.toFloat()));
        EXPECT_EQ (window->getPosition(), start + offset);
    }

    mouse.release (content, content.getLocalPoint (nullptr, fromScreen + juce::Point<float> (300.0f, 60.0f)));
    EXPECT_FALSE (content.isDragging());
    EXPECT_EQ (deck.skinSets, 1);

    // A right click opens the menu and neither drags nor changes the skin.
    const auto moved = window->getPosition();
    mouse.click (content, from, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_EQ (window->getPosition(), moved);
    EXPECT_EQ (deck.skinSets, 1);

    // Dragging the right edge of the frame resizes in proportion.
    window->setTopLeftPosition (area->getBounds().getPosition());
    // Two pixels inside the right edge, on the frame, and half way down, so only the width is
    // dragged. It becomes 864, and the height has to follow to 864 x 208 / 664 = 270.65.
    const auto edge = juce::Point<float> ((float) window->getWidth() - 2.0f, (float) window->getHeight() * 0.5f);
    mouse.drag (*window, edge, edge + juce::Point<float> (200.0f, 0.0f), juce::ModifierKeys::leftButtonModifier);
    const auto size = content.getLocalBounds();
    EXPECT_NEAR (size.getWidth(), 664 + 200, 1);
    EXPECT_NEAR (size.getHeight(), (664 + 200) * 208.0 / 664.0, 1);
    mouse.leave();
}

TEST_F (MiniDeskWindowTest, AltDragResizesByTheWindowManagerStayWithinTheLimitsAndTheProportion)
{
    // The window manager resizes a frameless window on Alt + right drag, from the corner nearest the
    // pointer; it sees only the size hints, never the constrainer.
    showInArea ({ 1400, 440 });
    const auto native = X11WindowState::getNativeWindow (*window);
    ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return isManagedClient (native); }, 5000));

    // The first drag asks for 664 - 500 = 164 wide, below the minimum; the second for far more
    // height than the maximum; the third mixes directions. Each starts from the size the one
    // before left.
    const juce::Point<int> drags[] = { { -500, -300 }, { 900, 500 }, { 300, -40 } };

    for (auto drag : drags)
    {
        // Six pixels in from the bottom right, so the pointer is on the window and this is its
        // nearest corner.
        const auto corner = window->getScreenBounds().getBottomRight() - juce::Point<int> (6, 6);
        const auto to = corner + drag;

        juce::ChildProcess xdotool;
        // The move goes by way of the half-way point, with pauses, so the window manager sees a
        // drag in steps and not a single jump.
        ASSERT_TRUE (xdotool.start (juce::StringArray { "xdotool", "mousemove", juce::String (corner.x), juce::String (corner.y),
                                                        "keydown", "alt", "mousedown", "3", "sleep", "0.1",
                                                        "mousemove", juce::String ((corner.x + to.x) / 2), juce::String ((corner.y + to.y) / 2), "sleep", "0.1",
                                                        "mousemove", juce::String (to.x), juce::String (to.y), "sleep", "0.2",
                                                        "mouseup", "3", "keyup", "alt" }));
        // This wait blocks the message loop, so the window takes in its new size during the pump
        // that follows.
        ASSERT_TRUE (xdotool.waitForProcessToFinish (5000));
        lumbrix::test::pumpMessages (500);

        const auto size = contentSize();
        const auto r = 664.0 / 208.0;
        EXPECT_GE (size.getWidth(), LUMBRIXMiniDeskWindow::minimumWidth) << drag.toString();
        EXPECT_LE (size.getWidth(), LUMBRIXMiniDeskWindow::maximumWidth) << drag.toString();
        EXPECT_GE (size.getHeight(), LUMBRIXMiniDeskWindow::minimumHeight) << drag.toString();
        EXPECT_LE (size.getHeight(), LUMBRIXMiniDeskWindow::maximumHeight) << drag.toString();
        // A height rounded by half a pixel shifts the matching width by 0.5 x 3.19 = 1.6, hence
        // the tolerance of 2.
        EXPECT_NEAR (size.getWidth(), size.getHeight() * r, 2.0) << drag.toString() << " gave " << size.toString();
    }
}
