/*
 * Holds the title, Loopback and layout state of a spectrum view and turns mouse events on the
 * title into hover, press and click feedback. The setters repaint only when a value changes, and
 * getTitleLook gathers the state for whoever draws the title. A click runs through mouseDown,
 * which marks the press, and mouseUp, which clears it and then calls onTitleClicked; both test the
 * rectangle from getTitleBounds.
 */
#include "meters/SpectrumViewFrame.h"

#include <cmath>
#include <utility>

SpectrumViewFrame::SpectrumViewFrame (const juce::String& titleText, bool ignoresRightButton)
    : title (titleText), rightButtonIgnored (ignoresRightButton)
{
}

void SpectrumViewFrame::setLoopbackGlow (bool active, float glow)
{
    glow = juce::jlimit (0.0f, 1.0f, glow);

    // The comparison is with the last glow that was stored, so small steps add up: after 0.500, a
    // call with 0.506 is skipped and one with 0.512 repaints.
    if (active == loopActive && std::abs (glow - loopGlow) < 0.01f)
        return;

    loopActive = active;
    loopGlow = glow;
    repaint();
}

void SpectrumViewFrame::setTitleClickable (bool clickable)
{
    if (clickable == titleClickable)
        return;

    titleClickable = clickable;

    if (! clickable)
    {
        // The mouse may rest on the title at this moment and send no event, so the looks and the
        // hand cursor are dropped here.
        titlePressed = false;
        titleHovered = false;
        setMouseCursor (juce::MouseCursor::NormalCursor);
    }

    repaint();
}

void SpectrumViewFrame::setPrimary (bool shouldBePrimary)
{
    if (std::exchange (primary, shouldBePrimary) != shouldBePrimary)
        repaint();
}

void SpectrumViewFrame::setCompact (bool shouldBeCompact)
{
    if (std::exchange (compact, shouldBeCompact) != shouldBeCompact)
        repaint();
}

juce::Rectangle<int> SpectrumViewFrame::getTitleBounds() const
{
    return SpectrumFace::getTitleBounds (getWidth(), getHeight(), title);
}

void SpectrumViewFrame::holdPeak (float x, float level, float& peak, float& hold, float dt, float holdSeconds,
                                  float fall) noexcept
{
    // An equal value also restarts the hold. The fall is per call and not scaled by dt: with the
    // hold used up, a peak of -10, a fall of 0.5 and a level of -30 give -10.5.
    if (x >= peak)
    {
        peak = x;
        hold = holdSeconds;
        return;
    }

    hold -= dt;

    if (hold <= 0.0f)
        peak = juce::jmax (peak - fall, level);
}

SpectrumFace::TitleLook SpectrumViewFrame::getTitleLook() const noexcept
{
    SpectrumFace::TitleLook look;
    look.clickable = titleClickable;
    look.hovered = titleHovered;
    look.pressed = titlePressed;
    look.primary = primary;
    look.loopActive = loopActive;
    look.loopGlow = loopGlow;
    return look;
}

void SpectrumViewFrame::setTitleHovered (bool hovered)
{
    if (std::exchange (titleHovered, hovered) != hovered)
        repaint (getTitleBounds().expanded (2));
}

bool SpectrumViewFrame::ignores (const juce::MouseEvent& e) const noexcept
{
    return rightButtonIgnored && e.mods.isRightButtonDown();
}

//==============================================================================
void SpectrumViewFrame::mouseMove (const juce::MouseEvent& e)
{
    const auto over = titleClickable && getTitleBounds().contains (e.getPosition());
    setMouseCursor (over ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    setTitleHovered (over);
}

void SpectrumViewFrame::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    setTitleHovered (false);

    if (titlePressed)
    {
        titlePressed = false;
        repaint();
    }
}

void SpectrumViewFrame::mouseDown (const juce::MouseEvent& e)
{
    if (ignores (e) || ! titleClickable)
        return;

    const auto bounds = getTitleBounds();
    const auto pressed = bounds.contains (e.getPosition());

    if (std::exchange (titlePressed, pressed) != pressed)
        repaint (bounds.expanded (2));
}

void SpectrumViewFrame::mouseUp (const juce::MouseEvent& e)
{
    const auto bounds = getTitleBounds();
    // The second release of a double-click has a click count of 2, so it does not run
    // onTitleClicked again.
    const auto counts = titleClickable && ! ignores (e) && e.getNumberOfClicks() == 1
                        && bounds.contains (e.getPosition());

    if (titlePressed)
    {
        titlePressed = false;
        repaint (bounds.expanded (2));
    }

    // The callback comes last, when the pressed look is already cleared.
    if (counts && onTitleClicked)
        onTitleClicked();
}

void SpectrumViewFrame::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! ignores (e) && onDoubleClick)
        onDoubleClick (e);
}
