#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace lumbrix::test
{
    /** Drives a component on the desktop with real mouse events, fed through its window's peer, so
        JUCE's own dispatch builds the MouseEvents: hit tests, the component under the mouse, click
        and drag detection and the button flags of mouseUp. Positions are local to the component
        the call names. The X pointer is warped along, as JUCE reads it back. Each gesture is stamped well apart in time so clicks never merge. */
    class PeerMouse
    {
    public:
        explicit PeerMouse (juce::Component& componentOnDesktop);

        void move (juce::Component& c, juce::Point<float> local);
        void press (juce::Component& c, juce::Point<float> local, juce::ModifierKeys::Flags button);
        void dragTo (juce::Component& c, juce::Point<float> local);
        void release (juce::Component& c, juce::Point<float> local);

        /** Press and release at one point. */
        void click (juce::Component& c, juce::Point<float> local, juce::ModifierKeys::Flags button);

        /** Press at one point, drag to another and release there. */
        void drag (juce::Component& c, juce::Point<float> from, juce::Point<float> to,
                   juce::ModifierKeys::Flags button);

        /** Moves the pointer out of the window, so no component stays under it. */
        void leave();

    private:
        void send (juce::Component& c, juce::Point<float> local, juce::ModifierKeys mods);

        juce::Component& root;
        juce::ModifierKeys held;
        juce::int64 time;
    };

    /** A place on the screen that no other test process uses while this object lives.

        Test processes run in parallel on one X display and share its pointer: windows of
        different processes must not overlap, or one's pointer warps reach the other's window.
        A slot is claimed with an inter-process lock. */
    class ScreenSlot
    {
    public:
        ScreenSlot();
        ~ScreenSlot();

        /** The slot's window area: up to 320 x 120 pixels. */
        juce::Rectangle<int> getBounds() const noexcept  { return bounds; }

    private:
        std::unique_ptr<juce::InterProcessLock> lock;
        juce::Rectangle<int> bounds;
    };

    /** A block of adjacent screen slots, claimed together, for a window larger than one slot.
        The gaps between the slots of the block belong to it as well. */
    class ScreenArea
    {
    public:
        /** Claims the smallest block of slots that holds a window of this size. */
        explicit ScreenArea (juce::Point<int> windowSize);
        ~ScreenArea();

        juce::Rectangle<int> getBounds() const noexcept  { return bounds; }

    private:
        std::vector<std::unique_ptr<juce::InterProcessLock>> locks;
        juce::Rectangle<int> bounds;
    };

    /** Shows c as an unmanaged top-level window in the slot's area (at most 320 x 120), and parks
        the pointer just outside it once any stale pointer events are handled. */
    void putOnDesktop (juce::Component& c, const ScreenSlot& slot, juce::Point<int> size);
}
