#include "common/PeerMouse.h"

#include "common/MessagePump.h"

namespace lumbrix::test
{
    PeerMouse::PeerMouse (juce::Component& componentOnDesktop)
        : root (componentOnDesktop), time (juce::Time::currentTimeMillis())
    {
        jassert (root.getPeer() != nullptr);
    }

    void PeerMouse::send (juce::Component& c, juce::Point<float> local, juce::ModifierKeys mods)
    {
        auto* peer = root.getPeer();

        if (peer == nullptr)
            return;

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

    void PeerMouse::drag (juce::Component& c, juce::Point<float> from, juce::Point<float> to,
                          juce::ModifierKeys::Flags button)
    {
        press (c, from, button);
        dragTo (c, from + (to - from) * 0.5f);
        dragTo (c, to);
        release (c, to);
    }

    void PeerMouse::leave()
    {
        held = {};
        send (root, { -50.0f, -50.0f }, held);
    }

    ScreenSlot::ScreenSlot()
    {
        constexpr int columns = 5, rows = 8;

        for (int attempt = 0; attempt < 400 && lock == nullptr; ++attempt)
        {
            for (int i = 0; i < columns * rows; ++i)
            {
                auto candidate = std::make_unique<juce::InterProcessLock> ("lumbrix_test_screen_slot_" + juce::String (i));

                if (candidate->enter (0))
                {
                    lock = std::move (candidate);
                    bounds = { 20 + (i % columns) * 380, 20 + (i / columns) * 132, 320, 120 };
                    break;
                }
            }

            if (lock == nullptr)
                juce::Thread::sleep (25);
        }

        jassert (lock != nullptr);
    }

    ScreenSlot::~ScreenSlot() = default;

    void putOnDesktop (juce::Component& c, const ScreenSlot& slot, juce::Point<int> size)
    {
        const auto area = slot.getBounds();
        c.setBounds (area.getX(), area.getY(), juce::jmin (size.x, area.getWidth()), juce::jmin (size.y, area.getHeight()));
        c.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        c.setVisible (true);
        pumpUntil ([&c] { return c.getPeer() != nullptr && c.isShowing(); }, 2000);

        juce::Desktop::setMousePosition (c.getScreenBounds().getBottomRight() + juce::Point<int> (20, 6));
        pumpMessages (60);
        PeerMouse (c).leave();
    }
}
