#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "meters/AnalogVUMeter.h"

#include <functional>

/** The Mini Desk's face: the deck's own two VU meters painted side by side on a 664 x 208 canvas,
    scaled uniformly into the component and centred. A click on either meter's skin badge cycles the
    skin, a left-button press elsewhere drags the window, a right click asks for the context menu.
    It draws the live meters (it does not own them) and repaints them at 60 Hz while it is running. */
class LUMBRIXMiniDeskContent : public juce::Component,
                               public juce::Timer
{
public:
    static constexpr int designWidth = 664;
    static constexpr int designHeight = 208;
    static constexpr int refreshHz = 60;

    /** The dark ground round the meters; the window's own background uses it too. */
    static inline const juce::Colour backgroundColour { 0xff121716 };

    /** Where the two meters are drawn, in component pixels. */
    struct MeterRects
    {
        juce::Rectangle<float> left, right;
    };

    LUMBRIXMiniDeskContent (AnalogVUMeter* leftMeter, AnalogVUMeter* rightMeter);
    ~LUMBRIXMiniDeskContent() override;

    /** Next skin for both meters; set by the window. */
    std::function<void()> onSkinCycle;

    /** Shows the context menu at a screen position; set by the window. */
    std::function<void (juce::Point<int>)> onMenuRequested;

    /** The two meter rectangles for a content size: 4-unit margins on the centred canvas. */
    static MeterRects layoutMeters (float width, float height);
    MeterRects layoutMeters() const;

    /** The scale and offset that draw a meter of its own size centred in a rectangle.
        A meter dimension below 2 counts as 1. */
    static juce::AffineTransform meterTransform (juce::Rectangle<float> rect, int meterWidth, int meterHeight);

    /** True when a content position falls on a meter's skin badge as drawn here (with the meter's
        own 4-pixel click tolerance, scaled like the drawing). */
    bool hitsSkinBadge (juce::Point<float> position) const;

    /** Starts or stops the 60 Hz repaint (stopped while the window is hidden). */
    void setRepainting (bool shouldRepaint);

    bool isDragging() const noexcept { return dragging; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void timerCallback() override;

private:
    // The deck owns the meters; a safe pointer keeps a stray repaint harmless during shut-down.
    juce::Component::SafePointer<AnalogVUMeter> leftMeter, rightMeter;

    bool dragging = false;
    juce::Point<int> dragStartMouse, dragStartWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LUMBRIXMiniDeskContent)
};
