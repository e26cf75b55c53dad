/*
 * Paints a label as an enamelled plate on a rail, back to front: rail, plate, engraved border,
 * rim, screws and finally the text. The label's own colours are mixed with those of the current
 * chassis theme on each paint, so a theme change needs only a repaint. Clicks that pass
 * isLabelClick() go to the onClick callback.
 */
#include "controls/TopRoundedNameplateLabel.h"

#include "controls/HardwareSymbolButton.h"
#include "controls/LabelClick.h"

namespace
{
    // The four flags stand for top left, top right, bottom left and bottom right; the lower
    // corners stay square so the plate sits flat on its rail.
    juce::Path topRoundedPlate (juce::Rectangle<float> r, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), corner, corner,
                               true, true, false, false);
        return p;
    }

    void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius)
    {
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillEllipse (centre.x - radius, centre.y - radius + 0.35f * radius, 2.0f * radius, 2.0f * radius);

        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe9e6dc), centre.x - 0.6f * radius, centre.y - 0.7f * radius,
                                                 juce::Colour (0xff6c6a62), centre.x + 0.6f * radius, centre.y + 0.8f * radius,
                                                 false));
        g.fillEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);

        g.setColour (juce::Colour (0xff3d3b35));
        g.drawEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius, juce::jmax (0.4f, 0.18f * radius));

        // A slot at a slant, as real screws never line up.
        const auto dx = 0.72f * radius * 0.8f;
        // The factors 0.8 and 0.6 form a direction of length 1, so the slot reaches 0.72 of the
        // radius each way and stays inside the head.
        const auto dy = 0.72f * radius * 0.6f;
        g.drawLine (centre.x - dx, centre.y + dy, centre.x + dx, centre.y - dy, juce::jmax (0.5f, 0.32f * radius));
    }
}

TopRoundedNameplateLabel::TopRoundedNameplateLabel (const juce::String& componentName, const juce::String& labelText)
    : juce::Label (componentName, labelText)
{
}

void TopRoundedNameplateLabel::setThemeIndex (ChassisTheme theme)
{
    if (themeIndex != theme)
    {
        themeIndex = theme;
        repaint();
    }
}

// juce::Label::mouseUp is not called, and that is where a label starts its single-click editing,
// so a single click here only runs the callback. With no callback set, the click does nothing.
void TopRoundedNameplateLabel::mouseUp (const juce::MouseEvent& e)
{
    if (isLabelClick (e) && onClick != nullptr)
        onClick (e);
}

void TopRoundedNameplateLabel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (bounds.isEmpty())
        return;

    // Unit for the plate's details, equal to 1 at a height of 31 pixels.
    const auto k = juce::jmax (bounds.getHeight() / 31.0f, 0.05f);
    // Entries 2, 3 and 4 are read below, so the result must hold at least five colours for each
    // theme.
    const auto theme = HardwareSymbolButton::getFaceColours ((int) themeIndex);

    auto enamel = findColour (juce::Label::backgroundColourId);
    auto rim = findColour (juce::Label::outlineColourId);

    // A fully transparent colour counts as unset. The fallback has to come before the theme mix,
    // since mixing from transparent would leave the plate see-through.
    if (enamel.isTransparent())
        enamel = juce::Colour (0xffd9cfad);

    if (rim.isTransparent())
        rim = juce::Colour (0xff65583b);

    // The enamel and its rim take on the chassis: a plate cast for that panel, not one plate for all.
    enamel = enamel.interpolatedWith (theme[3], 0.3f);
    rim = rim.interpolatedWith (theme[4], 0.45f);

    // Mounting rail along the foot, in the chassis' own dark rim colour.
    const auto railHeight = juce::jmax (1.0f, 2.6f * k);
    const auto rail = bounds.withTop (bounds.getBottom() - railHeight);
    g.setGradientFill (juce::ColourGradient (theme[2].darker (0.25f), 0.0f, rail.getY(),
                                             theme[4].darker (0.5f), 0.0f, rail.getBottom(), false));
    g.fillRect (rail);

    // At height 31 the plate spans y = 0.5 to 28.4 and the rail fills the last 2.6. The small gap
    // at the top and sides makes room for the rim's stroke, which is centred on the plate's edge.
    const auto plate = bounds.withTrimmedBottom (railHeight).reduced (0.5f * k, 0.0f).withTrimmedTop (0.5f * k);
    // Half the width caps the radius, so the two round corners cannot overlap on a narrow plate.
    const auto corner = juce::jmin (0.3f * plate.getHeight(), 0.5f * plate.getWidth());
    const auto outline = topRoundedPlate (plate, corner);

    g.setGradientFill (juce::ColourGradient (enamel.brighter (0.1f), 0.0f, plate.getY(),
                                             enamel.darker (0.1f), 0.0f, plate.getBottom(), false));
    g.fillPath (outline);

    // Engraved border a little inside the edge, with its light lower lip.
    const auto inset = 2.4f * k;
    // The negative trim moves the lower edge back down, leaving 1.44 k there against 2.4 k on the
    // other sides. Taking the inset off the radius keeps the inner curve parallel to the outer
    // one.
    const auto inner = topRoundedPlate (plate.reduced (inset).withTrimmedBottom (-0.4f * inset),
                                        juce::jmax (0.0f, corner - inset));
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    // Drawn before the darker line and slightly lower, so only a light edge shows beneath it.
    g.strokePath (inner, juce::PathStrokeType (juce::jmax (0.5f, 0.6f * k)), juce::AffineTransform::translation (0.0f, 0.6f * k));
    g.setColour (rim.withMultipliedAlpha (0.55f));
    g.strokePath (inner, juce::PathStrokeType (juce::jmax (0.5f, 0.6f * k)));

    g.setColour (rim);
    g.strokePath (outline, juce::PathStrokeType (juce::jmax (0.8f, 1.1f * k)));

    // Screws in the two shoulders.
    const auto screwRadius = juce::jmax (1.0f, 2.3f * k);
    const auto screwY = plate.getCentreY() + 0.5f * k;
    // The head's far edge lies 8 k inside the plate; textArea below is cut by 9.4 k on each side,
    // so lettering stays clear of the screws.
    drawScrew (g, { plate.getX() + inset + 3.3f * k, screwY }, screwRadius);
    drawScrew (g, { plate.getRight() - inset - 3.3f * k, screwY }, screwRadius);

    // The label's editor shows the text during editing, and painting it here as well would put a
    // second copy behind it.
    if (isBeingEdited())
        return;

    // Stamped lettering: the ink with a light edge under it.
    const auto font = getFont();
    const auto textArea = getBorderSize().subtractedFrom (getLocalBounds())
                              .withTrimmedBottom (juce::roundToInt (railHeight))
                              .reduced (juce::roundToInt (inset + 7.0f * k), 0);
    // Only whole lines count: a height of 24 with an 11 pixel font allows 2. A plate lower than
    // one line still gets 1.
    const auto maxLines = juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight()));

    g.setFont (font);
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    // The offset is at least one pixel, because rounding would drop it to 0 on small plates and
    // the ink would hide the light copy. Both calls share the same fitting arguments, so their
    // lines break alike.
    g.drawFittedText (getText(), textArea.translated (0, juce::jmax (1, juce::roundToInt (0.7f * k))),
                      getJustificationType(), maxLines, getMinimumHorizontalScale());
    g.setColour (findColour (juce::Label::textColourId));
    g.drawFittedText (getText(), textArea, getJustificationType(), maxLines, getMinimumHorizontalScale());
}
