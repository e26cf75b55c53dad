#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps a property of our own on a top-level component's native window.

    JUCE recreates the native window for some changes (always on top, the native title bar), and a
    new window carries none of the old one's properties: the mark is put on again whenever the
    component's peer changes.
*/
class X11WindowMark final : private juce::ComponentListener
{
public:
    X11WindowMark (juce::Component& topLevel, const char* propertyName);
    ~X11WindowMark() override;

    /** The native window that carries the mark now; 0 when none. */
    unsigned long getMarkedWindow() const noexcept    { return markedWindow; }

private:
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;
    void markCurrentWindow();

    juce::Component::SafePointer<juce::Component> component;
    const char* property;
    unsigned long markedWindow = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (X11WindowMark)
};
