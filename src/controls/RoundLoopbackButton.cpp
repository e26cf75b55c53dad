/*
 * Paints a round toggle key in layers, from collar through lamp ring to domed cap, with its legend
 * in the strip left below. getKeyCircle() fixes the circle, and both the key and the legend are
 * placed from it. The toggle state lights the lamp and tints the legend, while hover and press
 * alter only the cap.
 */
#include "controls/RoundLoopbackButton.h"

#include "controls/ControlFont.h"

RoundLoopbackButton::RoundLoopbackButton (const juce::String& buttonName)
    : juce::Button (buttonName)
{
}

void RoundLoopbackButton::setLightChassisLook (bool shouldUseLightLook)
{
    if (lightChassis != shouldUseLightLook)
    {
        lightChassis = shouldUseLightLook;
        repaint();
    }
}

juce::Rectangle<float> RoundLoopbackButton::getKeyCircle() const
{
    const auto bounds = getLocalBounds().toFloat();
    // The circle takes at most 64% of the height, less a pixel for the margin. A 40 by 50 button
    // gets a diameter of 31 and a circle from y = 0.5 to 31.5, which leaves 18.5 for the legend.
    const auto d = juce::jmax (0.0f, juce::jmin (bounds.getWidth(), bounds.getHeight() * 0.64f) - 1.0f);
    return { bounds.getCentreX() - 0.5f * d, 0.5f, d, d };
}

void RoundLoopbackButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto circle = getKeyCircle();

    // A button too small for a circle paints nothing, not even its legend.
    if (circle.getWidth() <= 0.0f)
        return;

    const auto d = circle.getWidth();
    // Unit for offsets and thin strokes, equal to 1 when the circle is 21 pixels across.
    const auto k = d / 21.0f;
    const auto enabled = isEnabled();
    const auto on = getToggleState();
    const auto pressed = enabled && isButtonDown;
    const auto a = enabled ? 1.0f : 0.45f;
    const auto centre = circle.getCentre();

    // Each disc takes its own centre so shadows and the sunken cap can be offset, and the disabled
    // fade is applied in one place.
    const auto fill = [&g, a] (juce::Colour colour, juce::Point<float> c, float radius)
    {
        g.setColour (colour.withMultipliedAlpha (a));
        g.fillEllipse (c.x - radius, c.y - radius, 2.0f * radius, 2.0f * radius);
    };

    // Bezel: a dark collar sunk into the chassis, lit from above.
    const auto R = 0.5f * d;
    fill (juce::Colours::black.withAlpha (lightChassis ? 0.22f : 0.4f), centre.translated (0.0f, 0.8f * k), R);
    g.setGradientFill (juce::ColourGradient ((lightChassis ? juce::Colour (0xff8a8272) : juce::Colour (0xff3c4144)).withMultipliedAlpha (a),
                                             centre.x, centre.y - R,
                                             (lightChassis ? juce::Colour (0xff3b372f) : juce::Colour (0xff0c0e0f)).withMultipliedAlpha (a),
                                             centre.x, centre.y + R, false));
    g.fillEllipse (circle.reduced (0.4f * k));

    // Lamp ring between collar and cap: green while Loopback runs.
    const auto ringR = 0.8f * R;

    // A disabled key shows a dark lamp even when toggled on; the legend's tint below follows the
    // same rule.
    if (on && enabled)
    {
        // The translucent halo comes first and is slightly larger, so only its rim shows around
        // the solid ring.
        fill (juce::Colour (0x6055ff8a), centre, ringR + 1.2f * k);
        fill (juce::Colour (0xff6fe49a), centre, ringR);
    }
    else
    {
        fill (juce::Colour (0xff16261c), centre, ringR);
    }

    // Domed cap; pressed it sinks and darkens.
    const auto capR = 0.64f * R;
    // Shadow, dome and highlight are all placed from capCentre, so they sink together.
    const auto capCentre = centre.translated (0.0f, pressed ? 0.6f * k : 0.0f);
    fill (juce::Colours::black.withAlpha (0.5f), capCentre.translated (0.0f, 0.7f * k), capR);

    auto capTop = juce::Colour (0xff5b6063);
    auto capBottom = juce::Colour (0xff1c1f21);

    if (isMouseOver && enabled)
    {
        capTop = capTop.brighter (0.12f);
        capBottom = capBottom.brighter (0.12f);
    }

    // Applied after the hover change, so a key pressed under the mouse is brightened first and
    // then darkened.
    if (pressed)
    {
        capTop = capTop.darker (0.2f);
        capBottom = capBottom.darker (0.2f);
    }

    // The final true makes the gradient radial, with its light centre near the cap's upper left
    // edge.
    g.setGradientFill (juce::ColourGradient (capTop.withMultipliedAlpha (a), capCentre.x - 0.5f * capR, capCentre.y - capR,
                                             capBottom.withMultipliedAlpha (a), capCentre.x + 0.4f * capR, capCentre.y + capR,
                                             true));
    g.fillEllipse (capCentre.x - capR, capCentre.y - capR, 2.0f * capR, 2.0f * capR);

    g.setColour (juce::Colours::white.withAlpha (0.22f * a));
    g.fillEllipse (capCentre.x - 0.55f * capR, capCentre.y - 0.78f * capR, 0.9f * capR, 0.5f * capR);

    g.setColour (juce::Colours::black.withAlpha (0.6f * a));
    g.drawEllipse (capCentre.x - capR, capCentre.y - capR, 2.0f * capR, 2.0f * capR, juce::jmax (0.6f, 0.5f * k));

    // Legend printed on the chassis under the key.
    const auto legendTop = circle.getBottom() + 0.5f * k;
    const auto legend = juce::Rectangle<float> (bounds.getX(), legendTop, bounds.getWidth(), bounds.getBottom() - legendTop);

    // Below 3 pixels the legend is left out, as it would be unreadable.
    if (legend.getHeight() >= 3.0f)
    {
        const auto ink = lightChassis ? juce::Colour (0xff2c2a25) : juce::Colour (0xffd9d7cb);
        const auto lit = on && enabled;
        // The strip's height or the key's size limits the font, whichever is smaller: in the 40 by
        // 50 button 9.5 * k gives about 14, below the 16.3 that the strip would allow.
        g.setFont (makeControlFont (juce::jmin (legend.getHeight() * 0.92f, 9.5f * k), "Bold"));
        g.setColour ((lit ? (lightChassis ? juce::Colour (0xff1e6b3e) : juce::Colour (0xff9ce8b6)) : ink).withMultipliedAlpha (a));
        g.drawText ("LP", legend, juce::Justification::centred, false);
    }
}
