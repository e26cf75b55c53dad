/*
 * Turns the bounds a resize asks for into a 16:9 client plus its frame. checkBounds reads the
 * frame afresh, hands it to the static constrain for the snap, then passes the result through
 * JUCE's own checks, which have the last word. constrain works in client pixels: the frame comes
 * off first and goes back on before the position is worked out.
 */
#include "app/ClientAspectConstrainer.h"

ClientAspectConstrainer::ClientAspectConstrainer (FrameSource source)
    : frameSource (std::move (source))
{
}

juce::BorderSize<int> ClientAspectConstrainer::getFrame() const
{
    // Calling an empty std::function would throw, so it is tested first.
    return frameSource != nullptr ? frameSource() : juce::BorderSize<int>();
}

juce::Rectangle<int> ClientAspectConstrainer::constrain (juce::Rectangle<int> bounds, juce::Rectangle<int> previousBounds,
                                                         juce::BorderSize<int> frame, bool top, bool left,
                                                         bool bottom, bool right)
{
    auto w = juce::jmax (1, bounds.getWidth() - frame.getLeftAndRight());
    auto h = juce::jmax (1, bounds.getHeight() - frame.getTopAndBottom());

    // Both candidates are worked out before either side changes, since a corner or a move compares
    // them: 960 x 600 offers a width of 1067 or a height of 540, a change of 107 against 60, so
    // the client becomes 960 x 540.
    const auto widthFromHeight = juce::roundToInt (h * aspect);
    const auto heightFromWidth = juce::roundToInt (w / aspect);

    const bool verticalEdgeOnly = (top || bottom) && ! (left || right);
    const bool horizontalEdgeOnly = (left || right) && ! (top || bottom);

    if (verticalEdgeOnly)
        w = widthFromHeight;
    else if (horizontalEdgeOnly)
        h = heightFromWidth;
    else if (std::abs (w - widthFromHeight) < std::abs (h - heightFromWidth))
        w = widthFromHeight;
    else
        h = heightFromWidth;

    // Both sides are replaced together, as the limits are 16:9 themselves: a client 700 wide snaps
    // to 700 x 394 and ends at 800 x 450.
    if (w < minimumClientWidth || h < minimumClientHeight)
    {
        w = minimumClientWidth;
        h = minimumClientHeight;
    }
    else if (w > maximumClientWidth || h > maximumClientHeight)
    {
        w = maximumClientWidth;
        h = maximumClientHeight;
    }

    const auto outerW = w + frame.getLeftAndRight();
    const auto outerH = h + frame.getTopAndBottom();

    // The edge the user is not dragging stays where it was.
    const auto x = (left && ! right) ? previousBounds.getRight() - outerW : bounds.getX();
    const auto y = (top && ! bottom) ? previousBounds.getBottom() - outerH : bounds.getY();

    return { x, y, outerW, outerH };
}

void ClientAspectConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                           const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                           bool isStretchingBottom, bool isStretchingRight)
{
    bounds = constrain (bounds, previousBounds, getFrame(), isStretchingTop, isStretchingLeft,
                        isStretchingBottom, isStretchingRight);

    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);
}
