/*
 * Draws band levels as columns of LED lenses with peak-hold markers. pushBands limits and smooths
 * new values into levels, peaks and holds and asks for a repaint of the graph; paint only reads
 * those arrays. paint works with two layers of the same geometry, a still face with unlit lenses
 * and a set of lit lenses, and copies from the lit one just the part each column has reached.
 * reset puts the arrays back to the floor.
 */
#include "meters/AnalogSpectrumRTA.h"

#include "meters/SpectrumFace.h"

#include <cmath>

const juce::String AnalogSpectrumRTA::titleText ("SPECTRUM  /  ANALOG RTA");

namespace
{
    // Twelve cells of 6 dB make up the 72 dB between the floor and 0 dB, so the cell count, cellDb
    // and the floor have to change together.
    constexpr int numCells = 12;
    constexpr float cellDb = 6.0f;

    struct LabelledBand { int band; const char* text; };

    // The band numbers fit steps of a third of an octave from 20: 20 * 2^(17/3) is about 1016, so
    // band 17 carries "1k".
    constexpr LabelledBand bandLabels[] { { 0, "20" }, { 4, "50" }, { 7, "100" }, { 10, "200" }, { 14, "500" },
                                          { 17, "1k" }, { 20, "2k" }, { 24, "5k" }, { 27, "10k" }, { 30, "20k" } };

    // LED colours by cell row, bottom first: green to -24 dB, amber to -12 dB, red at the top.
    juce::Colour cellColour (int cell)
    {
        // Cell c starts at -72 + 6 * c dB, which puts cell 10 at -12 dB and cell 8 at -24 dB.
        // These limits depend on cellDb and the floor.
        if (cell >= 10)
            return juce::Colour (0xffff5a3c);

        if (cell >= 8)
            return juce::Colour (0xffffbf3a);

        return juce::Colour (0xff66dc6a);
    }
}

AnalogSpectrumRTA::AnalogSpectrumRTA()
    : SpectrumViewFrame (titleText, true)
{
    // At the floor no cell is lit and no peak marker is drawn, so the first paint shows a dark
    // scale.
    levels.fill (floorDb);
    peaks.fill (floorDb);
    holds.fill (0.0f);
    setOpaque (false);
    repaint();
}

void AnalogSpectrumRTA::pushBands (const RtaBands& bands, double seconds)
{
    // A zero or negative interval counts as 1 ms and a long pause as 250 ms, so the columns do not
    // drop all at once after a stall.
    const auto dt = (float) juce::jlimit (0.001, 0.25, seconds);
    // The release depends on time and not on the number of calls: two steps of 10 ms shrink the
    // distance as much as one of 20 ms.
    const auto release = std::exp (-dt / releaseSeconds);
    const auto fall = peakFallDbPerSecond * dt;

    for (int i = 0; i < numBands; ++i)
    {
        const auto x = juce::jlimit (floorDb, 0.0f, bands[i]);
        auto& level = levels[(size_t) i];

        // Rises at once and falls gradually. With x = -60, level = -20 and release = 0.9, the new
        // level is -60 + 40 * 0.9 = -24 dB.
        level = x >= level ? x : x + (level - x) * release;
        holdPeak (x, level, peaks[(size_t) i], holds[(size_t) i], dt, holdSeconds, fall);
    }

    // Only the graph changes with a new picture: the columns reach a cell gap below it, the peak
    // markers half their height above it. The scale round it is still.
    const auto layout = SpectrumFace::getLayout (getWidth(), getHeight());
    // The intersection keeps the enlarged area inside the plot, and rounding outwards takes in
    // pixels that are only partly covered.
    repaint (layout.graph.expanded (2.0f, 4.0f).getIntersection (layout.plot).getSmallestIntegerContainer());
}

void AnalogSpectrumRTA::reset()
{
    levels.fill (floorDb);
    peaks.fill (floorDb);
    holds.fill (0.0f);
    repaint();
}

//==============================================================================
namespace
{
    /** Where columns, cells and lenses lie for a layout. */
    struct CellGeometry
    {
        // Later members are computed from earlier ones, and C++ initialises them in the order they
        // are declared, so pitch and cellHeight must stay ahead of the fields that use them. A 10
        // px cell gets a 2 px gap and a 1.2 px corner.
        CellGeometry (const juce::Rectangle<float>& graphArea, bool compact)
            : graph (graphArea),
              pitch (graph.getWidth() / (float) AnalogSpectrumRTA::numBands),
              columnWidth (pitch * (compact ? 0.74f : 0.64f)),
              cellHeight (graph.getHeight() / (float) numCells),
              cellGap (juce::jlimit (0.6f, 3.0f, cellHeight * 0.2f)),
              corner (juce::jmin (1.2f, cellHeight * 0.15f))
        {
        }

        float columnX (int band) const    { return graph.getX() + pitch * (float) band + (pitch - columnWidth) * 0.5f; }
        float centreX (int band) const    { return graph.getX() + pitch * ((float) band + 0.5f); }

        // Cell boundaries lie in the middle of the gaps between lenses.
        float cellTop (int cell) const    { return SpectrumFace::levelToY (graph, floorDb + cellDb * (float) (cell + 1)); }
        float cellBottom (int cell) const { return SpectrumFace::levelToY (graph, floorDb + cellDb * (float) cell); }

        juce::Rectangle<float> lens (int band, int cell) const
        {
            const auto top = cellTop (cell);
            // Half a gap comes off the top and half off the bottom, so a 10 px cell with a 2 px
            // gap holds an 8 px lens.
            return { columnX (band), top + cellGap * 0.5f, columnWidth, cellBottom (cell) - top - cellGap };
        }

        juce::Rectangle<int> area (int band, float top, float bottom) const
        {
            // Spans the whole pitch and not just the column, so the glow beside a lens is copied
            // too. Neighbouring bands round to a common edge.
            const auto left = graph.getX() + pitch * (float) band;
            return juce::Rectangle<float>::leftTopRightBottom (left, top, left + pitch, bottom).toNearestIntEdges();
        }

        // With twelve cells of 6 dB above this floor, the top of cell 11 lies at 0 dB.
        static constexpr float floorDb = -72.0f;

        juce::Rectangle<float> graph;
        float pitch, columnWidth, cellHeight, cellGap, corner;
    };

    void drawLens (juce::Graphics& g, const CellGeometry& geo, int band, int cell, bool lit)
    {
        const auto lens = geo.lens (band, cell);
        const auto colour = cellColour (cell);

        if (lit)
        {
            // The halo is drawn first, so the lens covers its middle. It grows by at most 0.9 of
            // the gap and stops short of the next lens above or below.
            g.setColour (colour.withAlpha (0.18f));
            g.fillRoundedRectangle (lens.expanded (juce::jmin (2.0f, geo.cellGap * 0.9f)), geo.corner * 2.0f);

            g.setGradientFill (juce::ColourGradient (colour.brighter (0.45f), lens.getCentreX(), lens.getY(),
                                                     colour.darker (0.25f), lens.getCentreX(), lens.getBottom(), false));
        }
        else
        {
            g.setColour (colour.withMultipliedBrightness (0.16f).withMultipliedSaturation (0.55f));
        }

        g.fillRoundedRectangle (lens, geo.corner);

        // Gloss on the upper part of the lens, stronger when lit.
        g.setColour (juce::Colours::white.withAlpha (lit ? 0.235f : 0.035f));
        g.fillRoundedRectangle (lens.reduced (geo.columnWidth * 0.08f, 0.0f).withHeight (lens.getHeight() * 0.32f)
                                    .translated (0.0f, lens.getHeight() * 0.08f), geo.corner);

        g.setColour (juce::Colour (0x38000000));
        g.drawRoundedRectangle (lens, geo.corner, 0.5f);
    }
}

void AnalogSpectrumRTA::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto layout = SpectrumFace::getLayout (width, height);
    const CellGeometry geo (layout.graph, isCompact());
    // With a graph under one pixel wide or high, the panel and title are still drawn, but grid,
    // lenses, scale and markers are left out.
    const auto hasGraph = layout.graph.getWidth() >= 1.0f && layout.graph.getHeight() >= 1.0f;

    // The still face: panel, grid, every lens unlit and the frequency scale.
    background.prepare (g, width, height, isCompact() ? 1 : 0, [&] (juce::Graphics& lg)
    {
        SpectrumFace::drawPanel (lg, width, height, layout);

        if (! hasGraph)
            return;

        SpectrumFace::drawLevelGrid (lg, layout, height);

        for (int band = 0; band < numBands; ++band)
            for (int cell = 0; cell < numCells; ++cell)
                drawLens (lg, geo, band, cell, false);

        const auto& row = layout.labelRow;
        const auto font = SpectrumFace::getLabelFont (height);
        const auto tickTop = row.getY() + 1.5f;
        lg.setFont (font);

        // Each band gets a short faint tick first; the labelled bands then get a longer one in
        // full colour on top.
        for (int band = 0; band < numBands; ++band)
        {
            lg.setColour (SpectrumFace::labelColour.withMultipliedAlpha (0.45f));
            lg.fillRect (geo.centreX (band) - 0.35f, tickTop, 0.7f, 2.0f);
        }

        for (const auto& label : bandLabels)
        {
            const auto cx = geo.centreX (label.band);
            lg.setColour (SpectrumFace::labelColour);
            lg.fillRect (cx - 0.4f, tickTop, 0.8f, 3.5f);
            lg.drawText (label.text, juce::Rectangle<float> (cx - 20.0f, tickTop + 3.5f, 40.0f, font.getHeight() + 2.0f),
                         juce::Justification::centredTop, false);
        }
    });

    background.draw (g);

    // Drawn on each paint and not into the still face, because the look is asked for anew every
    // time.
    const auto look = getTitleLook();
    SpectrumFace::drawTitleAndLamps (g, width, height, layout, titleText, look);

    if (! hasGraph)
        return;

    // Every lens lit; each column shows the part of it up to its level.
    litCells.prepare (g, width, height, isCompact() ? 1 : 0, [&] (juce::Graphics& lg)
    {
        for (int band = 0; band < numBands; ++band)
            for (int cell = 0; cell < numCells; ++cell)
                drawLens (lg, geo, band, cell, true);
    });

    // The glow of the lowest lens reaches below the graph, so the copied area goes one gap further
    // down.
    const auto graphBottom = layout.graph.getBottom() + geo.cellGap;
    const auto markerH = juce::jlimit (1.0f, 2.4f, geo.cellHeight * 0.22f);

    for (int band = 0; band < numBands; ++band)
    {
        // The level measured in cells: with a floor of -72 dB, -33 dB gives 39 / 6 = 6.5, which is
        // six full cells and half of the seventh.
        const auto reach = (levels[(size_t) band] - floorDb) / cellDb;
        const auto full = juce::jlimit (0, numCells, (int) std::floor (reach));

        // One copy takes in all the full cells of the column, from the top of the highest one
        // down. The lit lenses land exactly on their unlit twins.
        if (full > 0)
            litCells.drawArea (g, geo.area (band, geo.cellTop (full - 1), graphBottom));

        // The top cell glows in proportion to how far the level reached into it.
        if (full < numCells)
        {
            const auto part = juce::jlimit (0.0f, 1.0f, reach - (float) full);

            // Squaring keeps a cell that was barely reached dim: a part of 0.5 gives an opacity of
            // 0.175. It stays below 0.7 until the cell counts as full and is copied at full
            // strength.
            if (part > 0.0f)
                litCells.drawArea (g, geo.area (band, geo.cellTop (full), geo.cellBottom (full)), part * part * 0.7f);
        }

        // Peak-hold marker: a bright bar at the top of the cell it reached.
        const auto peak = peaks[(size_t) band];
        // A peak inside the lowest cell is lifted to that cell's top: with a floor of -72 dB, a
        // peak of -70 dB is drawn at -66 dB.
        const auto markerY = SpectrumFace::levelToY (layout.graph, juce::jlimit (floorDb + cellDb, 0.0f, peak));
        // A band that has held nothing shows no marker: a faint one read as a row of phantom peaks.
        if (peak <= floorDb + 0.5f)
            continue;

        g.setColour (juce::Colour (0xfffff0c6));
        g.fillRect (geo.columnX (band) - 0.5f, markerY - markerH * 0.5f, geo.columnWidth + 1.0f, markerH);
    }
}
