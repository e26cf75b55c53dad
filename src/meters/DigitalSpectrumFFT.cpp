/*
 * Smooths each incoming FFT curve into one level per point with a held peak, and draws both over a
 * cached grid. pushBins moves the ballistics and asks for a repaint of the graph; paint changes
 * neither levels nor peaks, so extra repaints do not speed up the motion. Grid, labels and curve
 * all get their horizontal place from frequencyToX, which keeps them aligned.
 */
#include "meters/DigitalSpectrumFFT.h"

#include "meters/SpectrumFace.h"

#include <cmath>

const juce::String DigitalSpectrumFFT::titleText ("SPECTRUM  /  DIGITAL FFT");

namespace
{
    struct FrequencyLabel { double hz; const char* text; };

    constexpr FrequencyLabel frequencyLabels[] { { 20, "20" }, { 50, "50" }, { 100, "100" }, { 200, "200" },
                                                 { 500, "500" }, { 1000, "1k" }, { 2000, "2k" }, { 5000, "5k" },
                                                 { 10000, "10k" }, { 20000, "20k" } };

    const juce::Colour traceColour (0xff8fe6ff);
    const juce::Colour peakColour (0xffffc46b);
}

DigitalSpectrumFFT::DigitalSpectrumFFT()
    : SpectrumViewFrame (titleText, false)
{
    // The arrays start at 0, which is the top of the dB scale, so they must go to the floor before
    // the first paint.
    reset();
    setOpaque (false);
}

float DigitalSpectrumFFT::frequencyToX (double frequency, float x0, float w) noexcept
{
    // The clamp keeps zero and negative frequencies away from the logarithm. The axis spans three
    // decades, so 200 Hz lands at x0 + w / 3.
    const auto lo = std::log10 (20.0);
    const auto hi = std::log10 (20000.0);
    const auto f = juce::jlimit (20.0, 20000.0, frequency);
    return x0 + w * (float) ((std::log10 (f) - lo) / (hi - lo));
}

void DigitalSpectrumFFT::pushBins (const FftCurve& curve, double seconds)
{
    // Each factor is the share of the old distance left after dt. At 1/60 s, rise is about 0.87
    // and fall about 0.95, so a level covers 13% of the way up but under 5% of the way down. The
    // exponential makes the motion independent of the frame rate.
    const auto dt = (float) juce::jlimit (0.001, 0.25, seconds);
    const auto rise = std::exp (-dt / riseSeconds);
    const auto fall = std::exp (-dt / fallSeconds);
    const auto peakFall = peakFallDbPerSecond * dt;

    for (int i = 0; i < numPoints; ++i)
    {
        const auto x = juce::jlimit (floorDb, 0.0f, curve[i]);
        auto& level = levels[(size_t) i];

        // From -72 towards -12 with rise 0.87, the level becomes -12 - 60 * 0.87 = -64.2 dB.
        level = x + (level - x) * (x >= level ? rise : fall);
        holdPeak (x, level, peaks[(size_t) i], holds[(size_t) i], dt, holdSeconds, peakFall);
    }

    // A curve without a usable top, such as 0 from a non-positive sample rate, keeps the previous
    // one; otherwise its points would collapse onto the left edge.
    if (curve.maxFrequency > FftCurve::minFrequency)
        curveTopFrequency = curve.maxFrequency;

    // The curve is drawn clipped to the graph (a pixel deeper above and below): the scale round it is still.
    repaint (SpectrumFace::getLayout (getWidth(), getHeight()).graph.expanded (1.0f, 2.0f).getSmallestIntegerContainer());
}

void DigitalSpectrumFFT::reset()
{
    levels.fill (floorDb);
    peaks.fill (floorDb);
    holds.fill (0.0f);
    repaint();
}

//==============================================================================
void DigitalSpectrumFFT::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto layout = SpectrumFace::getLayout (width, height);
    const auto& graph = layout.graph;
    const auto hasGraph = graph.getWidth() >= 1.0f && graph.getHeight() >= 1.0f;
    const auto x0 = graph.getX();
    const auto w = graph.getWidth();

    // The still face: panel, log-frequency and level grids, labels.
    background.prepare (g, width, height, isCompact() ? 1 : 0, [&] (juce::Graphics& lg)
    {
        SpectrumFace::drawPanel (lg, width, height, layout);

        if (! hasGraph)
            return;

        // The labelled lines, and in the wide slot the steps between them.
        if (! isCompact())
        {
            lg.setColour (SpectrumFace::gridColour.withMultipliedAlpha (0.5f));

            // The multiples 1, 2 and 5 are left to the labelled lines. Decade 10 gives 30, 40, 60,
            // 70, 80 and 90 Hz; decade 10000 gives nothing, since 30 kHz is already off the axis.
            for (double decade = 10.0; decade <= 10000.0; decade *= 10.0)
                for (int m = 3; m <= 9; ++m)
                    if (const auto f = decade * m; f > 20.0 && f < 20000.0 && m != 5)
                        lg.fillRect (frequencyToX (f, x0, w) - 0.3f, graph.getY(), 0.6f, graph.getHeight());
        }

        for (const auto& label : frequencyLabels)
        {
            lg.setColour (label.hz == 1000.0 ? SpectrumFace::gridColour.withMultipliedAlpha (1.7f) : SpectrumFace::gridColour);
            lg.fillRect (frequencyToX (label.hz, x0, w) - 0.35f, graph.getY(), 0.7f, graph.getHeight());
        }

        SpectrumFace::drawLevelGrid (lg, layout, height);

        // Frequency labels, each under its line; the outer two are kept inside the face.
        const auto font = SpectrumFace::getLabelFont (height);
        const auto row = layout.labelRow;
        lg.setFont (font);
        lg.setColour (SpectrumFace::labelColour);

        for (const auto& label : frequencyLabels)
        {
            const auto x = frequencyToX (label.hz, x0, w);
            const auto textW = font.getStringWidthFloat (label.text) + 2.0f;
            const auto left = juce::jlimit (layout.face.getX() + 2.0f, layout.face.getRight() - 2.0f - textW, x - textW * 0.5f);
            // The tick stays at the true frequency even where the text beside the edge was shifted
            // inwards.
            lg.fillRect (x - 0.4f, row.getY() + 1.5f, 0.8f, 3.5f);
            lg.drawText (label.text, juce::Rectangle<float> (left, row.getY() + 5.0f, textW, font.getHeight() + 2.0f),
                         juce::Justification::centredTop, false);
        }
    });

    background.draw (g);

    const auto look = getTitleLook();
    SpectrumFace::drawTitleAndLamps (g, width, height, layout, titleText, look);

    if (! hasGraph)
        return;

    // The curve and the peak line, one vertex per point; the paths keep their storage between frames.
    trace.clear();
    peakLine.clear();
    // A path vertex takes three floats, a marker and two coordinates; the 12 extra leave room for
    // closing the fill below.
    trace.preallocateSpace (3 * numPoints + 12);
    peakLine.preallocateSpace (3 * numPoints);

    for (int i = 0; i < numPoints; ++i)
    {
        // The last point lies at the curve's own top: at a 32 kHz sample rate that is 15680 Hz, so
        // the trace ends short of the right edge.
        const auto x = frequencyToX (FftCurve::getPointFrequency (i, curveTopFrequency), x0, w);
        const auto y = SpectrumFace::levelToY (graph, levels[(size_t) i]);
        const auto py = SpectrumFace::levelToY (graph, peaks[(size_t) i]);

        if (i == 0)
        {
            trace.startNewSubPath (x, y);
            peakLine.startNewSubPath (x, py);
        }
        else
        {
            trace.lineTo (x, y);
            peakLine.lineTo (x, py);
        }
    }

    juce::Graphics::ScopedSaveState clip (g);
    // This clip must stay inside the area pushBins repaints, or strokes outside it would leave
    // stale pixels.
    g.reduceClipRegion (graph.expanded (0.0f, 1.0f).toNearestInt());

    const auto stroke = juce::jlimit (0.9f, 2.0f, (float) height / 140.0f);
    g.setColour (peakColour.withAlpha (0.75f));
    g.strokePath (peakLine, juce::PathStrokeType (stroke * 0.7f));

    g.setColour (traceColour.withAlpha (0.2f));
    g.strokePath (trace, juce::PathStrokeType (stroke * 2.6f));

    g.setColour (traceColour);
    g.strokePath (trace, juce::PathStrokeType (stroke));

    // The corners are added only after both strokes, so the sides and bottom of the filled shape
    // get no outline.
    trace.lineTo (frequencyToX (curveTopFrequency, x0, w), graph.getBottom());
    trace.lineTo (x0, graph.getBottom());
    trace.closeSubPath();
    g.setGradientFill (juce::ColourGradient (traceColour.withAlpha (0.3f), 0.0f, graph.getY(),
                                             traceColour.withAlpha (0.03f), 0.0f, graph.getBottom(), false));
    g.fillPath (trace);
}
