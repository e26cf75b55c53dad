#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Keeps a window's client area at 16:9, between 800 x 450 and 7680 x 4320.

    The client is the window's bounds less a frame, which comes from a function so the rule can be
    checked without a window. The edge being dragged decides which side follows: a top or bottom edge
    sets the height, a left or right edge the width, and a corner or a move keeps the side that needs
    the smaller change. The edge opposite a dragged top or left edge stays put.
*/
class ClientAspectConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    using FrameSource = std::function<juce::BorderSize<int>()>;

    static constexpr double aspect = 1.7777777777777777;
    static constexpr int minimumClientWidth = 800, minimumClientHeight = 450;
    static constexpr int maximumClientWidth = 7680, maximumClientHeight = 4320;

    /** An empty source means no frame. */
    explicit ClientAspectConstrainer (FrameSource frameSource);

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    /** The frame the constrainer works with now. */
    juce::BorderSize<int> getFrame() const;

    /** The bounds a window would take: the rule alone, without the base class's limits. */
    static juce::Rectangle<int> constrain (juce::Rectangle<int> bounds, juce::Rectangle<int> previousBounds,
                                           juce::BorderSize<int> frame, bool isStretchingTop, bool isStretchingLeft,
                                           bool isStretchingBottom, bool isStretchingRight);

private:
    FrameSource frameSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClientAspectConstrainer)
};
