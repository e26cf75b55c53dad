#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps the keyboard focus on the control a click gave it in a window that was not active.

    On X11 the window manager's focus-in comes after the click that activated the window, and
    JUCE answers it by giving the focus back to the component that had it when the window last lost
    it, taking it from the control just clicked. For every window whose own component has the
    property below set to true, and that has no native title bar, this puts the focus back on the
    clicked control. Where the window manager focuses the window before the click reaches it, the
    fault is the other way round: the click on a part that takes no focus (JUCE's title bar, a plain
    area) moves the focus from the control that had it to the window. Such a click gives that
    control the focus again. Nothing is done while any modal component is open. One keeper serves
    every window; message thread only.
*/
class ClickFocusKeeper final : private juce::MouseListener,
                               private juce::FocusChangeListener
{
public:
    static constexpr const char* propertyName = "lumbrixCompletePendingCaptionFocus";

    /** How long after a click a late focus-in is still answered. */
    static constexpr juce::uint32 lateFocusMilliseconds = 1000;

    ClickFocusKeeper();
    ~ClickFocusKeeper() override;

    /** True when the window asks for its clicked control to keep the focus. */
    static bool asksForIt (juce::Component& window);

    /** A control of the window that can hold the focus: a showing, enabled descendant on the window's
        own peer that wants keyboard focus. */
    static bool isFocusableControlOf (juce::Component* c, juce::Component& window);

private:
    void mouseDown (const juce::MouseEvent& event) override;
    void globalFocusChanged (juce::Component* focusedComponent) override;

    struct Pending
    {
        juce::Component::SafePointer<juce::Component> window, clicked, stale;
        juce::uint32 time = 0;
    };

    Pending pending;
    juce::Component::SafePointer<juce::Component> lastFocused;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClickFocusKeeper)
};
