/*
 * Paints a caption key whose look is chosen by a numeric style, and keeps the right mouse button
 * out of juce::Button's press handling. The mouse overrides drop right-button events before the
 * base class sees them and forward the rest, so pressing and toggling stay with juce::Button.
 * paintButton takes one scale from the key's height, settles face, outline and text colours from
 * style, toggle and enabled state, then draws from back to front: shadow, face, outline, LED if
 * the style has one, and caption.
 */
#include "controls/DigitalPanelButton.h"

#include "controls/ControlFont.h"
#include "controls/RightButtonRule.h"

namespace
{
    struct LedColours
    {
        // ARGB values: the first three serve a lit LED and the last three an unlit one. The glows
        // are mostly transparent, so the key face shows through the halo.
        juce::uint32 litGlow, litBody, litHighlight, unlitGlow, unlitBody, unlitOutline;
    };

    constexpr LedColours redLed   { 0x50ff4a45, 0xffff6962, 0xffffc0bc, 0x18ff4a45, 0xff351415, 0xff7d3a38 };
    constexpr LedColours greenLed { 0x5055ff73, 0xff91ed6e, 0xffd8ffb7, 0x1855ff73, 0xff17351d, 0xff4c7b53 };

    bool hasLed (int style)
    {
        return style >= 3 && style <= 5;
    }

    void fillCircle (juce::Graphics& g, juce::Point<float> centre, float radius)
    {
        g.fillEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
    }

    // maxGlow: how far the halo may reach from the centre before it would touch the caption.
    void drawLed (juce::Graphics& g, juce::Point<float> centre, float r, float k, const LedColours& c,
                  bool lit, bool enabled, float maxGlow)
    {
        // A disabled LED ignores the colour set, so red and green ones look alike.
        if (! enabled)
        {
            g.setColour (juce::Colour (0xff0b0d0c));
            fillCircle (g, centre, r);
            g.setColour (juce::Colour (0xff2c312d));
            g.drawEllipse (centre.x - r, centre.y - r, 2.0f * r, 2.0f * r, 0.7f * k);
            return;
        }

        if (lit)
        {
            g.setColour (juce::Colour (c.litGlow));
            // The halo goes down before the body, which covers its middle. For style 3 at k = 1, r
            // is 3.37 and maxGlow is 3.37 + 2.4 - 1 = 4.77, so the wanted 1.9 * 3.37 = 6.4 is cut
            // to 4.77.
            fillCircle (g, centre, juce::jmin (1.9f * r, maxGlow));
            g.setColour (juce::Colour (c.litBody));
            fillCircle (g, centre, r);
            g.setColour (juce::Colour (c.litHighlight));
            g.fillEllipse (centre.x - 0.35f * r, centre.y - 0.45f * r, 0.65f * r, 0.65f * r);
            return;
        }

        g.setColour (juce::Colour (c.unlitGlow));
        fillCircle (g, centre, juce::jmin (1.45f * r, maxGlow));
        g.setColour (juce::Colour (c.unlitBody));
        fillCircle (g, centre, r);
        g.setColour (juce::Colour (c.unlitOutline));
        g.drawEllipse (centre.x - r, centre.y - r, 2.0f * r, 2.0f * r, 0.7f * k);
    }
}

DigitalPanelButton::DigitalPanelButton (const juce::String& captionText, int styleCode)
    : juce::Button (captionText), caption (captionText), style (styleCode)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void DigitalPanelButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    juce::Button::mouseDown (e);
}

void DigitalPanelButton::mouseUp (const juce::MouseEvent& e)
{
    // JUCE's modifiers in mouseUp still include the button being released, so the same test works
    // here as on the press.
    if (e.mods.isRightButtonDown())
        return;

    juce::Button::mouseUp (e);
}

void DigitalPanelButton::mouseDrag (const juce::MouseEvent& e)
{
    // juce::Button shows itself pressed on any drag; a right drag must not.
    if (e.mods.isRightButtonDown())
        return;

    juce::Button::mouseDrag (e);
}

void DigitalPanelButton::focusGained (juce::Component::FocusChangeType cause)
{
    // A right press gives the key focus; it must not show it pressed.
    if (! keepUnpressedUnderRightPress (*this))
        juce::Button::focusGained (cause);
}

void DigitalPanelButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto bounds = getLocalBounds().toFloat();
    // Scale of all the drawing: 1 for a key 28 pixels high. The floor keeps font and stroke sizes
    // above zero on a key without height.
    const auto k = juce::jmax (bounds.getHeight() / 28.0f, 0.01f);
    const auto enabled = isEnabled();
    // A disabled key is drawn unlit even while its toggle state is on.
    const auto lit = enabled && getToggleState();

    juce::Colour face (0xff0d1110), outline (0xff46564b), text (style == 5 ? 0xfff3e6c5 : 0xffd8d6cc);

    if (lit)
    {
        // Only the colours that differ from the resting ones are set: style 5 keeps its dark face,
        // and a style outside 1 to 5 looks the same on or off.
        switch (style)
        {
            case 1:
            case 4:  face = juce::Colour (0xff351415); outline = juce::Colour (0xffe34a45); text = juce::Colour (0xffff6962); break;
            case 2:  face = juce::Colour (0xff122126); outline = juce::Colour (0xff78b9c8); text = juce::Colour (0xffb9e7ef); break;
            case 3:  face = juce::Colour (0xff142019); outline = juce::Colour (0xff58785e); text = juce::Colour (0xff91b596); break;
            case 5:  outline = juce::Colour (0xff9a7130); text = juce::Colour (0xfffff0cc); break;
            default: break;
        }
    }

    // Applied after the lit colours, so hover and press tint whichever set was chosen, while the
    // disabled colours replace it altogether.
    if (enabled)
    {
        if (isMouseOver)
            outline = outline.brighter (0.1f);

        if (isButtonDown)
            face = face.darker (0.12f);
    }
    else
    {
        face = juce::Colour (0xff070908);
        outline = juce::Colour (0xff242a26);
        text = juce::Colour (0xff535953);
    }

    const auto key = bounds.reduced (0.8f * k);
    const auto corner = 2.5f * k;

    g.setColour (juce::Colour (0xff050706));
    g.fillRoundedRectangle (key.translated (0.0f, k), corner);
    g.setColour (face);
    g.fillRoundedRectangle (key, corner);
    g.setColour (outline);
    g.drawRoundedRectangle (key, corner, k);

    const auto heightFactor = (style == 1 || style == 2) ? 0.86f : (style >= 3 && style <= 5) ? 0.85f : 1.0f;
    const juce::String fontStyle = (style >= 1 && style <= 4) ? "Semibold" : style == 5 ? "Regular" : "Bold";
    const auto font = makeControlFont (10.55f * k * heightFactor, fontStyle);
    g.setFont (font);

    juce::Rectangle<int> captionArea;

    if (hasLed (style))
    {
        const auto r = 3.37f * k;
        const auto gap = style == 3 ? 2.4f * k : 3.0f * k;
        // A wider fallback face must not push the caption off the key: it is squeezed instead.
        const auto room = bounds.getWidth() - 2.0f * (float) juce::roundToInt (3.0f * k) - 2.0f * r - gap;
        const auto captionWidth = juce::jmax (1.0f, juce::jmin (font.getStringWidthFloat (caption) + 2.0f * k, room));
        // LED, gap and caption are centred as one group. With a caption width of 62 on that key,
        // total is 71.14 and left is 50 - 35.57 = 14.43.
        const auto total = 2.0f * r + gap + captionWidth;
        const auto left = bounds.getCentreX() - total * 0.5f;

        drawLed (g, { left + r, bounds.getCentreY() }, r, k, style == 4 ? redLed : greenLed, lit, enabled,
                 r + gap - 1.0f * k);

        captionArea = juce::Rectangle<float> (left + 2.0f * r + gap, bounds.getY(), captionWidth, bounds.getHeight())
                          .getSmallestIntegerContainer()
                          .reduced (0, juce::roundToInt (k));
    }
    else
    {
        captionArea = getLocalBounds().reduced (juce::roundToInt (3.0f * k), juce::roundToInt (k));
    }

    if (style == 5 && enabled)
    {
        // A soft glow made of four faint copies of the caption, one to each side, under the real
        // text. The shift is in whole pixels and at least 1, since 0.55 * k rounds to 0 on small
        // keys and the copies would then coincide.
        const auto s = juce::jmax (juce::roundToInt (0.55f * k), 1);
        g.setColour (juce::Colour (0x38fff0cc));

        for (auto offset : { juce::Point<int> (-s, 0), juce::Point<int> (s, 0), juce::Point<int> (0, -s), juce::Point<int> (0, s) })
            g.drawFittedText (caption, captionArea + offset, juce::Justification::centred, 1, 0.78f);
    }

    g.setColour (text);
    // One line, squeezed to no less than 78 percent of its width before JUCE shortens the text.
    g.drawFittedText (caption, captionArea, juce::Justification::centred, 1, 0.78f);
}
