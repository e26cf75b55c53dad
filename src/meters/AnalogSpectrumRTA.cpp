#include "meters/AnalogSpectrumRTA.h"

#include "meters/SpectrumFace.h"

#include <cmath>

const juce::String AnalogSpectrumRTA::titleText ("SPECTRUM  /  ANALOG RTA");

namespace
{
    constexpr int numCells = 12;
    constexpr float cellDb = 6.0f;

    struct LabelledBand { int band; const char* text; };

    constexpr LabelledBand bandLabels[] { { 0, "20" }, { 4, "50" }, { 7, "100" }, { 10, "200" }, { 14, "500" },
                                          { 17, "1k" }, { 20, "2k" }, { 24, "5k" }, { 27, "10k" }, { 30, "20k" } };

    // LED colours by cell row, bottom first: green to -24 dB, amber to -12 dB, red at the top.
    juce::Colour cellColour (int cell)
    {
        if (cell >= 10)
            return juce::Colour (0xffff5a3c);

        if (cell >= 8)
            return juce::Colour (0xffffbf3a);

        return juce::Colour (0xff66dc6a);
    }
}

AnalogSpectrumRTA::AnalogSpectrumRTA()
{
    levels.fill (floorDb);
    peaks.fill (floorDb);
    holds.fill (0.0f);
    setOpaque (false);
    repaint();
}

void AnalogSpectrumRTA::pushBands (const RtaBands& bands, double seconds)
{
    const auto dt = (float) juce::jlimit (0.001, 0.25, seconds);
    const auto release = std::exp (-dt / releaseSeconds);
    const auto fall = peakFallDbPerSecond * dt;

    for (int i = 0; i < numBands; ++i)
    {
        const auto x = juce::jlimit (floorDb, 0.0f, bands[i]);
        auto& level = levels[(size_t) i];
        auto& peak = peaks[(size_t) i];
        auto& hold = holds[(size_t) i];

        level = x >= level ? x : x + (level - x) * release;

        if (x >= peak)
        {
            peak = x;
            hold = holdSeconds;
        }
        else
        {
            hold -= dt;

            if (hold <= 0.0f)
                peak = juce::jmax (peak - fall, level);
        }
    }

    repaint();
}

void AnalogSpectrumRTA::reset()
{
    levels.fill (floorDb);
    peaks.fill (floorDb);
    holds.fill (0.0f);
    repaint();
}

void AnalogSpectrumRTA::setLoopbackGlow (bool active, float glow)
{
    glow = juce::jlimit (0.0f, 1.0f, glow);

    if (active == loopActive && std::abs (glow - loopGlow) < 0.01f)
        return;

    loopActive = active;
    loopGlow = glow;
    repaint();
}

void AnalogSpectrumRTA::setTitleClickable (bool clickable)
{
    if (clickable == titleClickable)
        return;

    titleClickable = clickable;

    if (! clickable)
    {
        titlePressed = false;
        titleHovered = false;
        setMouseCursor (juce::MouseCursor::NormalCursor);
    }

    repaint();
}

void AnalogSpectrumRTA::setPrimary (bool shouldBePrimary)
{
    if (std::exchange (primary, shouldBePrimary) != shouldBePrimary)
        repaint();
}

void AnalogSpectrumRTA::setCompact (bool shouldBeCompact)
{
    if (std::exchange (compact, shouldBeCompact) != shouldBeCompact)
        repaint();
}

juce::Rectangle<int> AnalogSpectrumRTA::getTitleBounds() const
{
    return SpectrumFace::getTitleBounds (getWidth(), getHeight(), titleText);
}

void AnalogSpectrumRTA::setTitleHovered (bool hovered)
{
    if (std::exchange (titleHovered, hovered) != hovered)
        repaint (getTitleBounds().expanded (2));
}

//==============================================================================
void AnalogSpectrumRTA::mouseMove (const juce::MouseEvent& e)
{
    const auto over = titleClickable && getTitleBounds().contains (e.getPosition());
    setMouseCursor (over ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    setTitleHovered (over);
}

void AnalogSpectrumRTA::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    setTitleHovered (false);

    if (titlePressed)
    {
        titlePressed = false;
        repaint();
    }
}

void AnalogSpectrumRTA::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || ! titleClickable)
        return;

    const auto title = getTitleBounds();
    const auto pressed = title.contains (e.getPosition());

    if (std::exchange (titlePressed, pressed) != pressed)
        repaint (title.expanded (2));
}

void AnalogSpectrumRTA::mouseUp (const juce::MouseEvent& e)
{
    const auto title = getTitleBounds();
    const auto counts = titleClickable && ! e.mods.isRightButtonDown() && e.getNumberOfClicks() == 1
                        && title.contains (e.getPosition());

    if (titlePressed)
    {
        titlePressed = false;
        repaint (title.expanded (2));
    }

    if (counts && onTitleClicked)
        onTitleClicked();
}

void AnalogSpectrumRTA::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    if (onDoubleClick)
        onDoubleClick (e);
}

//==============================================================================
void AnalogSpectrumRTA::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto layout = SpectrumFace::getLayout (width, height);

    SpectrumFace::TitleLook look;
    look.clickable = titleClickable;
    look.hovered = titleHovered;
    look.pressed = titlePressed;
    look.primary = primary;
    look.loopActive = loopActive;
    look.loopGlow = loopGlow;
    SpectrumFace::drawFace (g, width, height, layout, titleText, look);

    const auto& graph = layout.graph;

    if (graph.getWidth() < 1.0f || graph.getHeight() < 1.0f)
        return;

    SpectrumFace::drawLevelGrid (g, layout, height);

    const auto pitch = graph.getWidth() / (float) numBands;
    const auto columnWidth = pitch * (compact ? 0.74f : 0.64f);
    const auto cellHeight = graph.getHeight() / (float) numCells;
    const auto cellGap = juce::jlimit (0.6f, 3.0f, cellHeight * 0.2f);
    const auto corner = juce::jmin (1.2f, cellHeight * 0.15f);

    for (int band = 0; band < numBands; ++band)
    {
        const auto x = graph.getX() + pitch * (float) band + (pitch - columnWidth) * 0.5f;
        const auto level = levels[(size_t) band];

        for (int cell = 0; cell < numCells; ++cell)
        {
            const auto bottomDb = floorDb + cellDb * (float) cell;
            const auto yTop = SpectrumFace::levelToY (graph, bottomDb + cellDb);
            const juce::Rectangle<float> lens (x, yTop + cellGap * 0.5f, columnWidth, cellHeight - cellGap);
            const auto colour = cellColour (cell);

            // The top cell of a column glows in proportion to how far the level reached into it.
            const auto lit = juce::jlimit (0.0f, 1.0f, (level - bottomDb) / cellDb);
            const auto brightness = lit >= 1.0f ? 1.0f : lit * lit * 0.7f;

            g.setColour (colour.withMultipliedBrightness (0.16f).withMultipliedSaturation (0.55f));
            g.fillRoundedRectangle (lens, corner);

            if (brightness > 0.0f)
            {
                g.setColour (colour.withAlpha (0.18f * brightness));
                g.fillRoundedRectangle (lens.expanded (juce::jmin (2.0f, cellGap * 0.9f)), corner * 2.0f);

                g.setGradientFill (juce::ColourGradient (colour.brighter (0.45f).withAlpha (brightness), lens.getCentreX(), lens.getY(),
                                                         colour.darker (0.25f).withAlpha (brightness), lens.getCentreX(), lens.getBottom(),
                                                         false));
                g.fillRoundedRectangle (lens, corner);
            }

            // Gloss on the upper part of every lens, stronger when lit.
            g.setColour (juce::Colours::white.withAlpha (0.035f + 0.2f * brightness));
            g.fillRoundedRectangle (lens.reduced (columnWidth * 0.08f, 0.0f).withHeight (lens.getHeight() * 0.32f)
                                        .translated (0.0f, lens.getHeight() * 0.08f), corner);

            g.setColour (juce::Colour (0x38000000));
            g.drawRoundedRectangle (lens, corner, 0.5f);
        }

        // Peak-hold marker: a bright bar just above the cell it reached.
        const auto peak = peaks[(size_t) band];
        const auto markerY = SpectrumFace::levelToY (graph, juce::jlimit (floorDb + cellDb, 0.0f, peak));
        const auto markerH = juce::jlimit (1.0f, 2.4f, cellHeight * 0.22f);
        const auto active = peak > floorDb + 0.5f;

        g.setColour (active ? juce::Colour (0xfffff0c6) : juce::Colour (0x30fff0c6));
        g.fillRect (x - 0.5f, markerY - markerH * 0.5f, columnWidth + 1.0f, markerH);
    }

    // Frequency scale: a tick under every band, longer and labelled at the decades' steps.
    const auto& row = layout.labelRow;
    const auto font = SpectrumFace::getLabelFont (height);
    const auto tickTop = row.getY() + 1.5f;
    g.setFont (font);

    for (int band = 0; band < numBands; ++band)
    {
        const auto cx = graph.getX() + pitch * ((float) band + 0.5f);
        g.setColour (SpectrumFace::labelColour.withMultipliedAlpha (0.45f));
        g.fillRect (cx - 0.35f, tickTop, 0.7f, 2.0f);
    }

    for (const auto& label : bandLabels)
    {
        const auto cx = graph.getX() + pitch * ((float) label.band + 0.5f);
        g.setColour (SpectrumFace::labelColour);
        g.fillRect (cx - 0.4f, tickTop, 0.8f, 3.5f);
        g.drawText (label.text, juce::Rectangle<float> (cx - 20.0f, tickTop + 3.5f, 40.0f, font.getHeight() + 2.0f),
                    juce::Justification::centredTop, false);
    }
}
