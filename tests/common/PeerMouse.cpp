/*
 * Feeds mouse events into a window's JUCE peer as the window system would, and shares out screen
 * space so that windows of tests running in parallel do not overlap. Each PeerMouse gesture goes
 * through send(), which uses the held buttons and a clock of its own that only moves forward. The
 * screen is a grid of slots, each guarded by a named lock between processes; ScreenSlot takes one
 * and ScreenArea a rectangle of them. putOnDesktop() shows a component inside a slot and leaves
 * the pointer outside it.
 */
#include "common/PeerMouse.h"

#include "common/MessagePump.h"

#include <gtest/gtest.h>

namespace lumbrix::test
{
    // The clock starts at the present time and then advances by fixed steps, so click timing does
    // not depend on how fast the test runs.
    PeerMouse::PeerMouse (juce::Component& componentOnDesktop)
        : root (componentOnDesktop), time (juce::Time::currentTimeMillis())
    {
        if (root.getPeer() == nullptr)
            ADD_FAILURE() << "PeerMouse needs a component on the desktop: " << root.getName();
    }

    void PeerMouse::send (juce::Component& c, juce::Point<float> local, juce::ModifierKeys mods)
    {
        auto* peer = root.getPeer();

        // Checked on each event, since a handler for an earlier one may have closed the window.
        if (peer == nullptr)
        {
            ADD_FAILURE() << "mouse event for a component that has left the desktop: " << root.getName();
            return;
        }

        // The peer expects coordinates relative to root. They are worked out afresh for each
        // event, so if c moves during a drag, the next local point follows its new position.
        const auto inPeer = root.getLocalPoint (&c, local);

        // JUCE asks the X server where the pointer is (isMouseOver), so put the real one there too.
        juce::Desktop::setMousePosition (c.localPointToGlobal (local).roundToInt());

        time += 20;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, mods,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);
    }

    void PeerMouse::move (juce::Component& c, juce::Point<float> local)
    {
        send (c, local, held);
    }

    void PeerMouse::press (juce::Component& c, juce::Point<float> local, juce::ModifierKeys::Flags button)
    {
        // The one-second jump keeps this press from joining an earlier one as a double-click. The
        // first send() moves the pointer there with the buttons unchanged, and the second, with
        // the button held, is seen as the press.
        time += 1000;
        send (c, local, held);
        held = juce::ModifierKeys (button);
        send (c, local, held);
    }

    void PeerMouse::dragTo (juce::Component& c, juce::Point<float> local)
    {
        send (c, local, held);
    }

    void PeerMouse::release (juce::Component& c, juce::Point<float> local)
    {
        held = {};
        send (c, local, held);
    }

    void PeerMouse::click (juce::Component& c, juce::Point<float> local, juce::ModifierKeys::Flags button)
    {
        press (c, local, button);
        release (c, local);
    }

    // The second press skips press(), whose one-second jump would split the pair. Counting from
    // the start, the presses fall at 1040 and 1080 ms and the releases at 1060 and 1100 ms.
    void PeerMouse::doubleClick (juce::Component& c, juce::Point<float> local, juce::ModifierKeys::Flags button)
    {
        click (c, local, button);
        held = juce::ModifierKeys (button);
        send (c, local, held);
        release (c, local);
    }

    void PeerMouse::drag (juce::Component& c, juce::Point<float> from, juce::Point<float> to,
                          juce::ModifierKeys::Flags button)
    {
        press (c, from, button);
        // A stop halfway gives the component two drag steps: from (10, 10) to (30, 10) it passes
        // (20, 10).
        dragTo (c, from + (to - from) * 0.5f);
        dragTo (c, to);
        release (c, to);
    }

    void PeerMouse::leave()
    {
        held = {};
        // Clearing held first means that a button still down is released here. For a window at a
        // slot's corner, 50 pixels to the left falls in the gap between columns, so the pointer
        // lands on no other slot.
        send (root, { -50.0f, -50.0f }, held);
    }

    namespace
    {
        constexpr int slotColumns = 5, slotRows = 8;
        constexpr int slotWidth = 320, slotHeight = 120, slotPitchX = 380, slotPitchY = 132;

        // Slots are numbered row by row. Slot 7 is column 2, row 1, at (780, 152); the last slot
        // ends at (1860, 1064).
        juce::Rectangle<int> slotBounds (int i)
        {
            return { 20 + (i % slotColumns) * slotPitchX, 20 + (i / slotColumns) * slotPitchY, slotWidth, slotHeight };
        }

        // A timeout of 0 makes enter() return at once. Destroying the returned lock frees the
        // slot; null means that it is taken.
        std::unique_ptr<juce::InterProcessLock> tryClaimSlot (int i)
        {
            auto candidate = std::make_unique<juce::InterProcessLock> ("lumbrix_test_screen_slot_" + juce::String (i));
            return candidate->enter (0) ? std::move (candidate) : nullptr;
        }

        // Each slot after the first adds one pitch, because the gap between slots is usable too.
        // Two columns cover 380 + 320 = 700 pixels, so a width of 700 needs 2 slots and 701 needs
        // 3.
        int slotsFor (int length, int size, int pitch)
        {
            return length <= size ? 1 : 1 + (length - size + pitch - 1) / pitch;
        }
    }

    ScreenSlot::ScreenSlot()
    {
        for (int attempt = 0; attempt < 400 && lock == nullptr; ++attempt)
        {
            for (int i = 0; i < slotColumns * slotRows; ++i)
            {
                if (auto claimed = tryClaimSlot (i))
                {
                    lock = std::move (claimed);
                    bounds = slotBounds (i);
                    break;
                }
            }

            if (lock == nullptr)
                juce::Thread::sleep (25);
        }

        if (lock == nullptr)
            ADD_FAILURE() << "no free screen slot after 10 s";
    }

    ScreenSlot::~ScreenSlot() = default;

    // The slot counts are capped at the grid's 5 by 8, so for a larger window the area is smaller
    // than the size asked for.
    ScreenArea::ScreenArea (juce::Point<int> windowSize)
    {
        const auto columns = juce::jmin (slotColumns, slotsFor (windowSize.x, slotWidth, slotPitchX));
        const auto rows = juce::jmin (slotRows, slotsFor (windowSize.y, slotHeight, slotPitchY));

        // All or nothing, never waiting while holding a slot, so two areas cannot block each other.
        for (int attempt = 0; attempt < 800 && locks.empty(); ++attempt)
        {
            for (int row = 0; row + rows <= slotRows && locks.empty(); ++row)
            {
                for (int column = 0; column + columns <= slotColumns && locks.empty(); ++column)
                {
                    std::vector<std::unique_ptr<juce::InterProcessLock>> claimed;

                    for (int r = row; r < row + rows; ++r)
                        for (int c = column; c < column + columns; ++c)
                            if (auto lock = tryClaimSlot (r * slotColumns + c))
                                claimed.push_back (std::move (lock));

                    // If any slot was taken, claimed goes out of scope here and frees the rest
                    // before the next position is tried.
                    if ((int) claimed.size() == rows * columns)
                    {
                        locks = std::move (claimed);
                        // The union of the first and last slots includes the gaps between them, so
                        // two columns by one row give 700 x 120.
                        bounds = slotBounds (row * slotColumns + column)
                                     .getUnion (slotBounds ((row + rows - 1) * slotColumns + column + columns - 1));
                    }
                }
            }

            if (locks.empty())
                juce::Thread::sleep (25);
        }

        if (locks.empty())
            ADD_FAILURE() << "no free screen area of " << columns << " x " << rows << " slots after 20 s";
    }

    ScreenArea::~ScreenArea() = default;

    void putOnDesktop (juce::Component& c, const ScreenSlot& slot, juce::Point<int> size)
    {
        const auto area = slot.getBounds();
        // The size is cut to the slot: 400 x 100 becomes 320 x 100. The slot must outlive the
        // window, since its lock is what keeps the place reserved.
        c.setBounds (area.getX(), area.getY(), juce::jmin (size.x, area.getWidth()), juce::jmin (size.y, area.getHeight()));
        c.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        c.setVisible (true);
        if (! pumpUntil ([&c] { return c.getPeer() != nullptr && c.isShowing(); }, 5000))
            ADD_FAILURE() << "the window did not show: " << c.getName();

        // This point is outside the window, and next to a full-size one it lies in the gaps
        // between slots. Pumping then delivers any real pointer events before leave() ends the
        // hover, so a test starts with the mouse away.
        juce::Desktop::setMousePosition (c.getScreenBounds().getBottomRight() + juce::Point<int> (20, 6));
        pumpMessages (60);
        PeerMouse (c).leave();
    }
}
