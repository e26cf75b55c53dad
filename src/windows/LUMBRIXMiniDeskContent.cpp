/*
 * Shows two existing meters side by side, scaled to fit, in a panel that can be dragged to move
 * its window. Painting and hit-testing share layoutMeters() and meterTransform(), so a click on a
 * skin badge lands where the badge is drawn. The timer only repaints, and runs while
 * setRepainting() has it switched on.
 */
#include "windows/LUMBRIXMiniDeskContent.h"

namespace
{
    constexpr float margin = 4.0f;
    constexpr float faceWidth = 326.0f;
    constexpr float faceHeight = 200.0f;
    constexpr float badgeGrowPixels = 4.0f;

    // Keeps a meter with no size yet from causing a division by zero in the scale.
    float usableDimension (int d) noexcept
    {
        return d < 2 ? 1.0f : (float) d;
    }
}

LUMBRIXMiniDeskContent::LUMBRIXMiniDeskContent (AnalogVUMeter* left, AnalogVUMeter* right)
    : leftMeter (left), rightMeter (right)
{
    setOpaque (true);
}

LUMBRIXMiniDeskContent::~LUMBRIXMiniDeskContent()
{
    stopTimer();
}

// Fits the design area whole and centres it, leaving equal strips on the two spare sides. The
// right face starts 326 + 4 = 330 design units after the left.
LUMBRIXMiniDeskContent::MeterRects LUMBRIXMiniDeskContent::layoutMeters (float width, float height)
{
    const auto s = juce::jmin (height / (float) designHeight, width / (float) designWidth);
    const auto canvasX = (width - (float) designWidth * s) * 0.5f;
    const auto canvasY = (height - (float) designHeight * s) * 0.5f;

    const juce::Rectangle<float> left (canvasX + margin * s, canvasY + margin * s, faceWidth * s, faceHeight * s);
    return { left, left.translated ((faceWidth + margin) * s, 0.0f) };
}

LUMBRIXMiniDeskContent::MeterRects LUMBRIXMiniDeskContent::layoutMeters() const
{
    return layoutMeters ((float) getWidth(), (float) getHeight());
}

// Fits the meter inside rect without distortion and centres it. A 652 x 200 meter in a 326 x 200
// rect gets scale 0.5 and sits 50 below the top.
juce::AffineTransform LUMBRIXMiniDeskContent::meterTransform (juce::Rectangle<float> rect, int meterWidth, int meterHeight)
{
    const auto mw = usableDimension (meterWidth);
    const auto mh = usableDimension (meterHeight);
    const auto scale = juce::jmin (rect.getHeight() / mh, rect.getWidth() / mw);

    return juce::AffineTransform::scale (scale)
               .translated (rect.getCentreX() - mw * scale * 0.5f, rect.getCentreY() - mh * scale * 0.5f);
}

bool LUMBRIXMiniDeskContent::hitsSkinBadge (juce::Point<float> position) const
{
    const auto rects = layoutMeters();

    auto hits = [position] (const AnalogVUMeter* meter, juce::Rectangle<float> rect)
    {
        if (meter == nullptr)
            return false;

        const auto mw = usableDimension (meter->getWidth());
        const auto mh = usableDimension (meter->getHeight());

        if (juce::jmin (rect.getHeight() / mh, rect.getWidth() / mw) <= 0.0f)
            return false;

        // Grown before the transform, so the extra 4 units shrink with the meter: at scale 0.5
        // they add 2 pixels.
        const auto badge = meter->getSkinButtonBounds().expanded (badgeGrowPixels)
                               .transformedBy (meterTransform (rect, meter->getWidth(), meter->getHeight()));
        return badge.contains (position);
    };

    return hits (leftMeter.getComponent(), rects.left) || hits (rightMeter.getComponent(), rects.right);
}

void LUMBRIXMiniDeskContent::setRepainting (bool shouldRepaint)
{
    if (shouldRepaint)
    {
        // Starting a running timer resets its countdown, so repeated calls could otherwise hold
        // back the next repaint.
        if (! isTimerRunning())
            startTimerHz (refreshHz);
    }
    else
    {
        stopTimer();
    }
}

void LUMBRIXMiniDeskContent::paint (juce::Graphics& g)
{
    // An opaque component must cover all its pixels, including the strips around the meters.
    g.fillAll (backgroundColour);

    const auto rects = layoutMeters();

    auto paintMeter = [&g] (AnalogVUMeter* meter, juce::Rectangle<float> rect)
    {
        if (meter == nullptr)
            return;

        juce::Graphics::ScopedSaveState state (g);
        // Clipped before the transform, because rect is in this component's coordinates. The saved
        // state undoes both for the second meter.
        g.reduceClipRegion (rect.toNearestInt());
        g.addTransform (meterTransform (rect, meter->getWidth(), meter->getHeight()));
        meter->paintEntireComponent (g, true);
    };

    paintMeter (leftMeter.getComponent(), rects.left);
    paintMeter (rightMeter.getComponent(), rects.right);
}

void LUMBRIXMiniDeskContent::mouseDown (const juce::MouseEvent& e)
{
    dragging = false;

    if (e.mods.isRightButtonDown() || e.getNumberOfClicks() != 1)
        return;

    // Tested before the drag, so pressing a badge never moves the window. The click count above
    // keeps a double click from cycling twice.
    if (hitsSkinBadge (e.position))
    {
        if (onSkinCycle)
            onSkinCycle();

        return;
    }

    if (e.mods.isLeftButtonDown())
    {
        // Screen positions, since local ones shift as the window moves. Pressed at (500, 300) with
        // the window at (100, 80), a drag to (530, 310) puts it at (130, 90).
        dragStartMouse = e.getScreenPosition();
        dragStartWindow = getTopLevelComponent()->getPosition();
        dragging = true;
    }
}

void LUMBRIXMiniDeskContent::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging && e.mods.isLeftButtonDown())
        getTopLevelComponent()->setTopLeftPosition (dragStartWindow + (e.getScreenPosition() - dragStartMouse));
}

void LUMBRIXMiniDeskContent::mouseUp (const juce::MouseEvent& e)
{
    dragging = false;

    // Requiring the right button excludes Ctrl-click, which JUCE also counts as a popup click on
    // macOS.
    if (e.mods.isPopupMenu() && e.mods.isRightButtonDown() && onMenuRequested)
        onMenuRequested (e.getScreenPosition());
}

void LUMBRIXMiniDeskContent::timerCallback()
{
    repaint();
}
