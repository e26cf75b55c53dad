#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace lumbrix::test
{
    /** A real juce::MouseEvent for a component, from the desktop's main mouse source. */
    inline juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<float> position,
                                            juce::ModifierKeys mods, int numberOfClicks = 1,
                                            juce::Point<float> mouseDownPosition = {}, bool wasDragged = false)
    {
        const auto now = juce::Time::getCurrentTime();
        const auto downAt = wasDragged ? mouseDownPosition : position;

        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &component, &component, now, downAt, now,
                                 numberOfClicks, wasDragged);
    }

    inline juce::ModifierKeys leftButton()    { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }
    inline juce::ModifierKeys rightButton()   { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }

    /** Delivers a press to whichever component is hit at the point, as the window would; returns it.
        The root is made visible, since hidden components take no clicks. */
    inline juce::Component* pressAt (juce::Component& root, juce::Point<float> position, juce::ModifierKeys mods,
                                     int numberOfClicks = 1)
    {
        root.setVisible (true);
        auto* target = root.getComponentAt (position.roundToInt());

        if (target == nullptr)
        {
            ADD_FAILURE() << "nothing hit at " << position.toString();
            return nullptr;
        }

        const auto local = target->getLocalPoint (&root, position);
        target->mouseDown (makeMouseEvent (*target, local, mods, numberOfClicks));
        target->mouseUp (makeMouseEvent (*target, local, juce::ModifierKeys(), numberOfClicks));
        return target;
    }

    /** A full double-click as JUCE delivers it: down, up, down (2 clicks), up, double-click. */
    inline void doubleClickAt (juce::Component& component, juce::Point<float> position)
    {
        component.mouseDown (makeMouseEvent (component, position, leftButton(), 1));
        component.mouseUp (makeMouseEvent (component, position, juce::ModifierKeys(), 1));
        component.mouseDown (makeMouseEvent (component, position, leftButton(), 2));
        component.mouseUp (makeMouseEvent (component, position, juce::ModifierKeys(), 2));
        component.mouseDoubleClick (makeMouseEvent (component, position, juce::ModifierKeys(), 2));
    }
}
