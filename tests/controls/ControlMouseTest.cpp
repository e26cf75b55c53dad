/*
 * Sends presses, drags and clicks to controls inside an on-screen window and checks which of them
 * a control takes, ignores or lets through. A windowed test builds its control first, then the
 * Host that shows it, then the PeerMouse that works on that Host. Positions are relative to the
 * component named in the call, not to the window. Ignored clicks are paired with a click that must
 * succeed, so a test cannot pass merely because no event arrived.
 */
#include "common/MessagePump.h"
#include "common/PeerMouse.h"
#include "common/RequiredServices.h"
#include "controls/DeviceInfoLabel.h"
#include "controls/DigitalPanelButton.h"
#include "controls/HardwareSymbolButton.h"
#include "controls/LoopbackCheckboxOnlyToggle.h"
#include "controls/TopRoundedNameplateLabel.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using lumbrix::test::PeerMouse;

namespace
{
    constexpr auto leftButton = juce::ModifierKeys::leftButtonModifier;
    constexpr auto rightButton = juce::ModifierKeys::rightButtonModifier;

    /** A window with one control in it, and a backing component that records the clicks that
        fall through the control. */
    struct Host : public juce::Component
    {
        // JUCE does not hand a child's mouse events to its parent, so this count rises only when
        // the control on top refuses the point.
        struct Behind : public juce::Component
        {
            int mouseUps = 0;
            void mouseUp (const juce::MouseEvent&) override { ++mouseUps; }
        };

        lumbrix::test::ScreenSlot slot;
        Behind behind;

        // The control stays the caller's property. It becomes a child of behind and not of the
        // Host, so that a point its hitTest refuses lands on behind.
        explicit Host (juce::Component& control, juce::Rectangle<int> controlBounds)
        {
            behind.setBounds (0, 0, 320, 120);
            addAndMakeVisible (behind);
            control.setBounds (controlBounds);
            behind.addAndMakeVisible (control);
            lumbrix::test::putOnDesktop (*this, slot, { 320, 120 });
        }
    };

    class ControlMouse : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Checked before the test body runs, because Host opens a real window.
            if (! lumbrix::test::hasDisplay())
                LUMBRIX_SKIP_WITHOUT_SERVICE ("needs an X display");
        }
    };
}

TEST_F (ControlMouse, RightButtonNeverPressesClicksOrTogglesAPanelButton)
{
    DigitalPanelButton mute ("MUTE", 1);
    // With toggling on, a click that got through would change both the count and the toggle state,
    // and both are checked below.
    mute.setClickingTogglesState (true);
    int clicks = 0;
    mute.onClick = [&] { ++clicks; };

    Host host (mute, { 20, 20, 49, 28 });
    PeerMouse mouse (host);

    mouse.press (mute, { 20, 14 }, rightButton);
    EXPECT_NE (mute.getState(), juce::Button::buttonDown);
    // The right button is still down here. A JUCE button updates its state on drags as well as on
    // presses, so the state is checked after each.
    mouse.dragTo (mute, { 30, 14 });
    EXPECT_NE (mute.getState(), juce::Button::buttonDown) << "a right drag showed the key pressed";
    mouse.release (mute, { 30, 14 });
    mouse.click (mute, { 20, 14 }, rightButton);

    EXPECT_EQ (clicks, 0);
    EXPECT_FALSE (mute.getToggleState());

    // The left button still works, so the right-button checks above can fail.
    mouse.press (mute, { 20, 14 }, leftButton);
    EXPECT_EQ (mute.getState(), juce::Button::buttonDown);
    mouse.release (mute, { 20, 14 });
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (mute.getToggleState());
}

TEST_F (ControlMouse, RightClickOnASymbolButtonCallsBackWithItsPositionButADragDoesNot)
{
    HardwareSymbolButton open;
    open.setClickingTogglesState (true);
    int clicks = 0;
    std::vector<juce::Point<int>> rightClicks;
    open.onClick = [&] { ++clicks; };

    Host host (open, { 30, 20, 43, 43 });
    PeerMouse mouse (host);

    // No callback set: a right click does nothing at all.
    mouse.click (open, { 10, 10 }, rightButton);
    EXPECT_EQ (clicks, 0);

    open.onRightClick = [&] (juce::Point<int> p) { rightClicks.push_back (p); };

    // The button sits at (30, 20) in the window, so a callback that reported window coordinates
    // would give (37, 29) and not (7, 9).
    mouse.press (open, { 7, 9 }, rightButton);
    EXPECT_NE (open.getState(), juce::Button::buttonDown);
    mouse.release (open, { 7, 9 });

    ASSERT_EQ (rightClicks.size(), 1u);
    EXPECT_EQ (rightClicks[0], juce::Point<int> (7, 9));
    EXPECT_EQ (clicks, 0);
    EXPECT_FALSE (open.getToggleState());

    // Both ends of this 33-pixel drag lie inside the 43-pixel key, so a release over the key is
    // not enough to make a right click.
    mouse.drag (open, { 5, 20 }, { 38, 20 }, rightButton);
    EXPECT_EQ (rightClicks.size(), 1u) << "a right drag called back";
    EXPECT_NE (open.getState(), juce::Button::buttonDown);

    mouse.click (open, { 20, 20 }, leftButton);
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (open.getToggleState());
    EXPECT_EQ (rightClicks.size(), 1u);
}

TEST (LoopbackCheckboxOnlyToggle, HitAreaIsTheTickBoxWithItsMargin)
{
    // The area is the box grown by 6 in each direction, with its left edge at x 1: for height 30,
    // 1 + 16.5 + 6 = 23.5, so pixel 23 hits and 24 misses. Left and top edges belong to the area,
    // right and bottom edges do not: at height 0, y -3 hits and y 3 misses.
    struct Case { int height, x, y; bool hits; };

    // Height 30: box 16.5, top 3.75, area x 1..23.5, y 3.75..26.25.
    // Height 12: box 9.9, top -1.95, area x 1..16.9, y -1.95..13.95.
    // Height 0: box 0, top -3, area x 1..7, y -3..3.
    const Case cases[] = {
        { 30, 0, 15, false }, { 30, 1, 15, true },   { 30, 23, 15, true },  { 30, 24, 15, false },
        { 30, 10, 3, false }, { 30, 10, 4, true },   { 30, 10, 26, true },  { 30, 10, 27, false },
        { 30, 120, 15, false },
        { 12, 16, 0, true },  { 12, 17, 6, false },  { 12, 5, 13, true },   { 12, 5, -1, true },  { 12, 5, -2, false },
        { 0, 6, 2, true },    { 0, 7, 0, false },    { 0, 3, 3, false },    { 0, 3, -3, true },
    };

    for (const auto& c : cases)
    {
        // hitTest is called directly, so points outside the component, such as y -1, can be asked
        // about too; for a real click JUCE checks the component's bounds first.
        LoopbackCheckboxOnlyToggle box ("LOOPBACK  OFF");
        box.setSize (240, c.height);
        EXPECT_EQ (box.hitTest (c.x, c.y), c.hits) << "height " << c.height << " at " << c.x << ", " << c.y;
    }
}

TEST_F (ControlMouse, CheckBoxCaptionClickFallsThroughAndTheBoxToggles)
{
    LoopbackCheckboxOnlyToggle box ("LOOPBACK  OFF");
    int clicks = 0;
    box.onClick = [&] { ++clicks; };

    Host host (box, { 10, 40, 240, 30 });
    PeerMouse mouse (host);

    // x 120 is far right of the hit area, which ends at 23.5 for this height, so the click goes to
    // the component behind.
    mouse.click (box, { 120, 15 }, leftButton);
    EXPECT_FALSE (box.getToggleState());
    EXPECT_EQ (clicks, 0);
    EXPECT_EQ (host.behind.mouseUps, 1) << "the caption click did not reach the component behind";

    // x 12 lies within 1..23.5, so the box keeps this click and the count behind it stays at 1.
    mouse.click (box, { 12, 15 }, leftButton);
    EXPECT_TRUE (box.getToggleState());
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (host.behind.mouseUps, 1);
}

TEST_F (ControlMouse, LabelsReportLeftClicksOnly)
{
    TopRoundedNameplateLabel nameplate ("nameplate", "LUMBRIX");
    DeviceInfoLabel device ("device", "ALSA default");

    // The callback is held by reference, so assigning to it in the loop sets the label's own
    // onClick.
    struct Target { juce::Label& label; std::function<void (const juce::MouseEvent&)>& callback; };
    Target targets[] = { { nameplate, nameplate.onClick }, { device, device.onClick } };

    for (auto& t : targets)
    {
        SCOPED_TRACE (t.label.getName().toStdString());
        std::vector<juce::Point<int>> clicks;
        Host host (t.label, { 40, 30, 92, 31 });
        PeerMouse mouse (host);

        // Without a callback nothing happens.
        mouse.click (t.label, { 30, 15 }, leftButton);

        t.callback = [&] (const juce::MouseEvent& e) { clicks.push_back (e.getPosition()); };

        mouse.click (t.label, { 30, 15 }, rightButton);
        EXPECT_TRUE (clicks.empty()) << "a right click called back";

        // The drag starts and ends inside the 92-pixel label, so the 70 pixels travelled must be
        // what rules it out as a click.
        mouse.drag (t.label, { 10, 15 }, { 80, 15 }, leftButton);
        EXPECT_TRUE (clicks.empty()) << "a drag called back";

        mouse.click (t.label, { 30, 15 }, leftButton);
        ASSERT_EQ (clicks.size(), 1u);
        EXPECT_EQ (clicks[0], juce::Point<int> (30, 15));

        // The labels outlive each pass but clicks and the Host do not: drop the callback that
        // captured clicks, then detach the label from the Host's backing component.
        t.callback = nullptr;
        t.label.getParentComponent()->removeChildComponent (&t.label);
    }
}

TEST_F (ControlMouse, DeviceLabelTakesItsPointerColourWhileTheMouseIsOver)
{
    DeviceInfoLabel device ("device", "ALSA default");
    const juce::Colour normal (0xffd2ad69), over (0xffffdca0);
    device.setTextColours (normal, over);

    Host host (device, { 20, 20, 234, 17 });
    PeerMouse mouse (host);

    EXPECT_EQ (device.findColour (juce::Label::textColourId), normal);
    mouse.move (device, { 40, 8 });
    EXPECT_EQ (device.findColour (juce::Label::textColourId), over);
    // y 100 is inside the window but below the label, which covers y 20 to 37, so the pointer
    // leaves the label without leaving the window.
    mouse.move (host, { 10, 100 });
    EXPECT_EQ (device.findColour (juce::Label::textColourId), normal);

    // New colours take effect at once, in the state the pointer leaves them in.
    mouse.move (device, { 40, 8 });
    // The pointer is still over the label, so the second of the new colours must show without
    // another mouse move.
    device.setTextColours (juce::Colour (0xff43c994), juce::Colour (0xff72ddb5));
    EXPECT_EQ (device.findColour (juce::Label::textColourId), juce::Colour (0xff72ddb5));
    mouse.leave();
}
