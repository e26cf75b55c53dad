/*
 * Draws a two-channel level meter with clip LEDs, source details, a time display and a volume
 * knob, and smooths the levels between updates. The plate and everything that changes rarely go
 * through paintPanel into a cached layer keyed by size and panelRevision; paint then draws lit
 * segments, numbers, lit LEDs and the LOOPBACK light over it. State shown on the cached layer must
 * therefore change through panelChanged, while live state needs a plain repaint. Levels enter
 * through setLevels as targets, and advanceLevels moves the shown values towards them and repaints
 * a bar when its look changes.
 */
#include "meters/StereoLevelMeter.h"

#include "meters/FaceplateCanvas.h"

#include <cmath>
#include <limits>

namespace
{
    // This is both the lowest level kept and the resting value. It lies under the first segment
    // threshold of -40, so a bar at the floor is dark.
    constexpr float floorDb = -60.0f;
    // These are component pixels, not canvas units, as mouseDown compares them with the event
    // position. The margin round an LED thus stays the same at each size of the meter.
    constexpr float clipLedGrowPixels = 5.0f;

    // The values must rise from left to right: countLitSegments returns how many are reached, and
    // the painter takes that count as a run starting at segment 0. A change here also affects the
    // scale labels in paintPanel, which name segments by index.
    const float segmentThresholds[StereoLevelMeter::numSegments] = {
        -40.0f, -35.0f, -30.0f, -25.0f, -20.0f, -17.0f, -14.0f, -12.0f, -10.0f,
        -8.0f,  -6.0f,  -5.0f,  -4.0f,  -3.0f,  -2.0f,  -1.0f,  -0.5f,  0.0f
    };

    // Canvas units, left channel first. Both bars share x and width, so their segments stand in
    // the same columns and one row of scale labels serves both.
    const juce::Rectangle<float> barCanvasRects[2] = { { -0.562f, 19.29f, 311.124f, 20.449f },
                                                       { -0.562f, 46.61f, 311.124f, 20.449f } };

    // The areas below are in the same units and follow the rules drawn in paintPanel: this one
    // runs from the rule at 93.631 to the one at 158.865, since 93.631 + 65.234 = 158.865.
    const juce::Rectangle<float> volumeAreaCanvas (3.5f, 93.631f, 319.0f, 65.234f);
    // Covers the information row and the time digits as well as the volume area, because one
    // source update can change both the row and the time.
    const juce::Rectangle<float> infoPanelCanvas (3.5f, 71.05f, 319.0f, 125.45f);
    const juce::Rectangle<float> infoLabelCanvas (3.5f, 71.05f, 140.36f, 22.581f);
    const juce::Rectangle<float> volumeSliderCanvas (275.65f, 94.631f, 45.85f, 63.234f);
    const juce::Rectangle<float> stripCanvas (21.08141f, 149.07224f, 167.43858f, 9.292755f);

    // Radians clockwise from twelve o'clock: 225 degrees to 495 degrees, a sweep of 270. The
    // slider and the painted knob both use them, so the drag and the pointer agree.
    constexpr float rotaryStart = 3.926991f, rotaryEnd = 8.63938f;
    // The name's cell is 140.36 wide, and 7 units are left free on either side: 140.36 - 14 =
    // 126.36.
    constexpr float nameMaxWidth = 126.36f;

    // Panel palette: amber legends on a near-black plate, warm white readouts.
    const juce::Colour legendAmber (0xffffc070);
    const juce::Colour readoutText (0xffd8d3c6);
    const juce::Colour captionGrey (0xff777d77);
    const juce::Colour ruleColour (0xff39433d);

    juce::Colour argb (juce::uint32 c)    { return juce::Colour (c); }

    float sanitiseLevel (float db)
    {
        // NaN has to be caught before the clamp, whose comparisons would let it through; once in a
        // smoothed level it would stay there for each later step. Infinities are handled by the
        // clamp and become -60 or 0.
        return std::isnan (db) ? floorDb : juce::jlimit (floorDb, 0.0f, db);
    }

    // Derives the segment, LED and corner measures from a bar's rectangle. Painting, the repaint
    // area and the LED hit test all build one from the same rectangle, which keeps them aligned.
    struct BarGeometry
    {
        float x0, pitch, segW, segH, segTop;

        explicit BarGeometry (juce::Rectangle<float> bar)
        {
            const auto f = 0.9f * bar.getWidth();
            // For a bar 311.124 wide, f is 280.01 and the pitch 12.174. A segment is then 6.70
            // wide and leaves a gap of about 5.48 to the next.
            pitch = 0.9f * f / 20.7f;
            segW = juce::jmax (0.55f * pitch, 1.0f);
            // Height follows the width until the bar is too low for it. Here 7.44 * 1.9 = 14.14
            // exceeds 0.62 * 20.449 = 12.68, so the segment is 12.68 high.
            segH = juce::jmax (1.0f, juce::jmin (juce::jmax (f / 20.7f * 0.55f, 1.0f) * 1.9f, 0.62f * bar.getHeight()));
            segTop = bar.getCentreY() - segH * 0.5f;
            x0 = bar.getX() + bar.getWidth() * 0.5f - f * 0.5f;
        }

        // Segment 0 starts 1.9 pitches in, which leaves room for the channel letter: 14.99 + 23.13
        // = 38.13. Segment 17 starts at 245.09.
        float segmentX (int j) const    { return x0 + 1.9f * pitch + (float) j * pitch; }
        // The LED follows the last segment after a gap of 0.7 pitch, at about 260.31. The 17 is
        // the last index of the 18 segments and has to move with their number.
        float ledX() const              { return segmentX (17) + segW + 0.7f * pitch; }
        float corner() const            { return juce::jmin (0.18f * segW, 1.2f); }
    };

    // Seven-segment masks, bit 6 = a down to bit 0 = g.
    const int sevenSegmentMasks[10] = { 0x7E, 0x30, 0x6D, 0x79, 0x33, 0x5B, 0x5F, 0x70, 0x7F, 0x7B };

    // One digit's segments a..g as bevelled bars inside (x, y, w, h) with stroke thickness t.
    void addSegment (juce::Path& p, int segment, float x, float y, float w, float h, float t)
    {
        // Each segment is a six-sided bar with pointed ends. With t = 2.5 the half stroke is 1.25
        // and the gap 0.45; the gap pulls the tips back so that neighbouring segments do not touch
        // at the corners.
        const auto half = t * 0.5f;
        const auto gap = t * 0.18f;
        const auto midY = y + h * 0.5f;

        auto horizontal = [&] (float cy)
        {
            const auto l = x + half + gap, r = x + w - half - gap;
            p.startNewSubPath (l, cy);
            p.lineTo (l + half, cy - half);
            p.lineTo (r - half, cy - half);
            p.lineTo (r, cy);
            p.lineTo (r - half, cy + half);
            p.lineTo (l + half, cy + half);
            p.closeSubPath();
        };

        auto vertical = [&] (float cx, float top, float bottom)
        {
            const auto t0 = top + gap, b0 = bottom - gap;
            p.startNewSubPath (cx, t0);
            p.lineTo (cx + half, t0 + half);
            p.lineTo (cx + half, b0 - half);
            p.lineTo (cx, b0);
            p.lineTo (cx - half, b0 - half);
            p.lineTo (cx - half, t0 + half);
            p.closeSubPath();
        };

        // The case number is the segment's bit in sevenSegmentMasks. The path gets the outline
        // only, so the caller chooses between lit and unlit by passing one path or the other.
        switch (segment)
        {
            case 6: horizontal (y + half); break;                            // a
            case 5: vertical (x + w - half, y + half, midY); break;          // b
            case 4: vertical (x + w - half, midY, y + h - half); break;      // c
            case 3: horizontal (y + h - half); break;                        // d
            case 2: vertical (x + half, midY, y + h - half); break;          // e
            case 1: vertical (x + half, y + half, midY); break;              // f
            case 0: horizontal (midY); break;                                // g
            default: break;
        }
    }

    // Builds the icon as fractions of r, so it scales with the box. Play alone is green and has a
    // halo; the other icons use the dimmed readout colour.
    void paintTransportIcon (juce::Graphics& g, StereoLevelMeter::TransportIcon icon, juce::Rectangle<float> r)
    {
        juce::Path p;
        const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();

        switch (icon)
        {
            case StereoLevelMeter::TransportIcon::play:
                p.addTriangle (x + 0.12f * w, y, x + 0.12f * w, y + h, x + w, y + 0.5f * h);
                break;
            case StereoLevelMeter::TransportIcon::pause:
                p.addRectangle (x + 0.1f * w, y, 0.3f * w, h);
                p.addRectangle (x + 0.6f * w, y, 0.3f * w, h);
                break;
            case StereoLevelMeter::TransportIcon::previous:
                p.addRectangle (x, y, 0.18f * w, h);
                p.addTriangle (x + w, y, x + w, y + h, x + 0.22f * w, y + 0.5f * h);
                break;
            case StereoLevelMeter::TransportIcon::next:
                p.addTriangle (x, y, x, y + h, x + 0.78f * w, y + 0.5f * h);
                p.addRectangle (x + 0.82f * w, y, 0.18f * w, h);
                break;
            // An icon value without a case of its own is drawn as the stop square.
            case StereoLevelMeter::TransportIcon::stop:
            default:
                p.addRectangle (r.reduced (0.06f * w));
                break;
        }

        const bool playing = icon == StereoLevelMeter::TransportIcon::play;
        const auto colour = playing ? argb (0xff8fd14f) : readoutText.withMultipliedAlpha (0.85f);

        if (playing)
        {
            // The halo goes first, so that the solid icon painted after it keeps a sharp edge.
            g.setColour (colour.withAlpha (0.18f));
            g.strokePath (p, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }

        g.setColour (colour);
        g.fillPath (p);
    }
}

//==============================================================================
StereoLevelMeter::StereoLevelMeter()
{
    // The plate has rounded corners, so the parent has to be painted behind them.
    setOpaque (false);

    // The name is painted on the plate; the label carries it for the tooltip of a shortened name.
    infoLabel.setColour (juce::Label::textColourId, juce::Colours::transparentBlack);
    infoLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    infoLabel.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    infoLabel.setEditable (false, false, false);
    addAndMakeVisible (infoLabel);

    volumeSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    volumeSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    volumeSlider.setRange (0.0, 1.0, 0.001);
    volumeSlider.setDoubleClickReturnValue (true, 1.0);
    volumeSlider.setMouseDragSensitivity (220);
    volumeSlider.setScrollWheelEnabled (true);
    volumeSlider.setRotaryParameters (rotaryStart, rotaryEnd, true);
    volumeSlider.setValue (0.8, juce::dontSendNotification);
    // A component with zero alpha is not drawn but still takes the mouse, so drags, wheel and
    // double-clicks keep working over the painted knob.
    volumeSlider.setAlpha (0.0f);   // the meter paints the knob face itself
    volumeSlider.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    volumeSlider.setTooltip ("Main Volume\nDrag / Wheel\nDouble-click: 100%");
    volumeSlider.onValueChange = [this]
    {
        // The field is updated before the panel is marked and the callback runs, so both the
        // repaint and the listener see the new value. Changes made by setVolume do not come
        // through here, as they send no notification.
        volume = juce::jlimit (0.0f, 1.0f, (float) volumeSlider.getValue());
        panelChanged (volumeAreaCanvas);

        if (onVolumeChanged)
            onVolumeChanged (volume);
    };
    addAndMakeVisible (volumeSlider);
}

StereoLevelMeter::~StereoLevelMeter() = default;

//==============================================================================
float StereoLevelMeter::getSegmentThreshold (int segment)
{
    return segmentThresholds[juce::jlimit (0, numSegments - 1, segment)];
}

int StereoLevelMeter::countLitSegments (float levelDb)
{
    // A threshold counts once the level is equal to it: -12 reaches -40 up to -12 and gives 8, and
    // the floor of -60 gives 0.
    int count = 0;

    for (auto threshold : segmentThresholds)
        if (threshold <= levelDb)
            ++count;

    return count;
}

juce::String StereoLevelMeter::makeSampleRateText (double sampleRate)
{
    // The negated comparison also rejects NaN, which a test for <= 0 would let pass. An unusable
    // rate gives an empty text, so its cell stays blank.
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        return {};

    // One decimal is kept and a zero one dropped: 44100 becomes "44.1 kHz", 48000 goes from "48.0"
    // to "48 kHz".
    auto text = juce::String (sampleRate / 1000.0, 1);

    if (text.endsWith (".0"))
        text = text.dropLastCharacters (2);

    return text + " kHz";
}

juce::String StereoLevelMeter::makeBitDepthText (int bitDepth)
{
    return bitDepth > 0 ? juce::String (bitDepth) + " BIT" : juce::String();
}

juce::String StereoLevelMeter::shortenToFit (const juce::String& text, const juce::Font& font, float maxWidth)
{
    // A text of one character is returned even when it is too wide, as there is nothing left to
    // drop.
    if (font.getStringWidthFloat (text) <= maxWidth || text.length() < 2)
        return text;

    // Shorten the base and add the ellipsis once, so the loop always ends.
    auto base = text;

    // At least one character goes, because the full text is known not to fit. The loop stops at
    // one character plus the dots, so for a very small maxWidth the result can still be too wide.
    do
        base = base.dropLastCharacters (1);
    while (base.length() >= 2 && font.getStringWidthFloat (base + "...") > maxWidth);

    return base + "...";
}

//==============================================================================
void StereoLevelMeter::setLevels (float leftDb, float rightDb, bool leftAtFullScale, bool rightAtFullScale)
{
    // Stores targets and nothing more: the shown levels move, and a repaint is asked for, in
    // advanceLevels. The full-scale flags are not smoothed and take effect on the next look or
    // paint.
    targetLevelL = sanitiseLevel (leftDb);
    targetLevelR = sanitiseLevel (rightDb);
    fullScaleL = leftAtFullScale;
    fullScaleR = rightAtFullScale;
}

bool StereoLevelMeter::isSegmentLit (int channel, int segment) const noexcept
{
    const auto level = getLevel (channel);

    // Integer full scale reads just under 0 dBFS (16 bits: -0.00027 dB); it lights the top segment all
    // the same, as a float peak of 1.0 does once the level has settled on it.
    if (segment == numSegments - 1 && (channel == 0 ? fullScaleL : fullScaleR) && level >= getTargetLevel (channel))
        return true;

    // A negative index gives false. An index past the last segment does too, since the count
    // cannot exceed numSegments.
    return segment >= 0 && segment < countLitSegments (level);
}

void StereoLevelMeter::advanceLevels (double dt, bool repaintNow)
{
    // Written so that NaN is refused as well as zero and negative steps.
    if (! (dt > 0.0))
        return;

    auto step = [dt] (float level, float target)
    {
        // Rises are fast and falls slow. The exponential makes the result independent of how the
        // time is sliced: a rise from -60 to 0 over dt = 0.035 reaches -22.1, a fall from 0 to -60
        // over dt = 0.1 reaches about -12.
        const auto tau = target > level ? 0.035 : 0.45;
        const auto next = level + (target - level) * (float) (1.0 - std::exp (-dt / tau));

        // Float steps stall one ulp short; a steady level must reach its own segment threshold.
        return std::abs (target - next) < 1.0e-4f ? target : next;
    };

    levelL = step (levelL, targetLevelL);
    levelR = step (levelR, targetLevelR);

    // The levels have moved but repaintedBar is untouched, so the next call that may repaint
    // compares with the last look asked for and catches up.
    if (! repaintNow)
        return;

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto look = getBarLook (channel);

        // Levels move in tiny steps while segments and the whole-number readout change rarely.
        // Comparing looks skips steps that would paint the same picture, such as -12.4 to -12.3,
        // which both light 7 segments and read -12.
        if (look == repaintedBar[channel])
            continue;

        // From the first segment on: the letter left of it is still, and the plate's soft edge
        // lies under the bar's left end.
        repaintedBar[channel] = look;
        const auto& bar = barCanvasRects[channel];
        repaint (FaceplateCanvas::mapFaceplateRect (bar.withLeft (BarGeometry (bar).segmentX (0) - 1.0f), (float) getWidth(),
                                                    (float) getHeight(), FaceplateCanvas::levelMeterScaleFloor)
                     .getSmallestIntegerContainer()
                     .expanded (1));
    }
}

StereoLevelMeter::BarLook StereoLevelMeter::getBarLook (int channel) const noexcept
{
    const auto level = getLevel (channel);
    // Whatever paintChannelBar draws from the level has to be part of this look; a detail left out
    // would go stale on screen until something else repainted the bar.
    BarLook look;
    look.lit = countLitSegments (level);
    look.topLit = isSegmentLit (channel, numSegments - 1);
    // The number as paintChannelBar writes it; none at the floor.
    look.number = level > -59.5f ? juce::roundToInt (level) : std::numeric_limits<int>::min();
    return look;
}

void StereoLevelMeter::setClipLeds (bool left, bool right)
{
    // Lit LEDs belong to the live layer, so a repaint is enough and the cached panel stays valid.
    if (clipLedL != left || clipLedR != right)
    {
        clipLedL = left;
        clipLedR = right;
        repaint();
    }
}

void StereoLevelMeter::reset()
{
    // Targets and shown levels are set together, so the bars drop at once instead of sinking
    // through the slow fall. Source details and volume are left as they are.
    targetLevelL = targetLevelR = levelL = levelR = floorDb;
    fullScaleL = fullScaleR = false;
    clipLedL = clipLedR = false;
    repaint();
}

void StereoLevelMeter::setSourceInfo (const juce::String& name, const juce::String& format, double sampleRate,
                                      int bitDepth, int channels, const juce::String& time,
                                      const juce::String& length)
{
    // The rate and depth are compared in the form they are shown. Values that round to the same
    // text, such as 44100 and 44101, do not cause a new panel to be drawn.
    const auto rateText = makeSampleRateText (sampleRate);
    const auto depthText = makeBitDepthText (bitDepth);
    // The name decides whether there is a source. With an empty name the other values are stored,
    // but paintPanel skips the information row, the time and the volume percentage.
    const bool source = name.isNotEmpty();

    if (name == sourceName && format == formatText && rateText == sampleRateText && depthText == bitDepthText
        && channels == channelCount && time == timeText && length == lengthText && source == hasSource)
        return;

    sourceName = name;
    formatText = format;
    sampleRateText = rateText;
    bitDepthText = depthText;
    channelCount = channels;
    timeText = time;
    lengthText = length;
    hasSource = source;

    infoLabel.setText (hasSource ? sourceName : juce::String(), juce::dontSendNotification);
    infoLabel.setTooltip (hasSource ? sourceName : juce::String());
    // The panel is redrawn when the time text changes too, so the elapsed time is as costly as the
    // most frequent text passed in; the early return above keeps repeated calls cheap.
    panelChanged (infoPanelCanvas);
}

void StereoLevelMeter::clearSourceInfo()
{
    // Each shown field is tested, as details can be present without a name. Repeated clears then
    // leave the cached panel alone.
    const bool anythingSet = sourceName.isNotEmpty() || formatText.isNotEmpty() || sampleRateText.isNotEmpty()
                             || bitDepthText.isNotEmpty() || timeText.isNotEmpty() || lengthText.isNotEmpty()
                             || channelCount != 0 || hasSource;

    if (! anythingSet)
        return;

    sourceName.clear();
    formatText.clear();
    sampleRateText.clear();
    bitDepthText.clear();
    timeText.clear();
    lengthText.clear();
    channelCount = 0;
    hasSource = false;

    infoLabel.setText ({}, juce::dontSendNotification);
    infoLabel.setTooltip ({});
    panelChanged (infoPanelCanvas);
}

void StereoLevelMeter::setVolume (float newVolume)
{
    if (std::isnan (newVolume))
        return;

    const auto v = juce::jlimit (0.0f, 1.0f, newVolume);
    // No notification is sent, so setting the volume from outside does not call onVolumeChanged
    // and cannot loop back to its sender.
    volumeSlider.setValue (v, juce::dontSendNotification);

    // The limit is half of the slider's 0.001 step. Smaller differences leave the field, and with
    // it the cached knob, unchanged.
    if (std::abs (v - volume) >= 0.0005f)
    {
        volume = v;
        panelChanged (volumeAreaCanvas);
    }
}

void StereoLevelMeter::setVolumeEnabled (bool enabled)
{
    // The slider's own enabled flag is the state; paintVolumeArea reads it to grey the ring and
    // veil the knob.
    if (volumeSlider.isEnabled() != enabled)
    {
        volumeSlider.setEnabled (enabled);
        panelChanged (volumeAreaCanvas);
    }
}

void StereoLevelMeter::setLoopbackGlow (bool on, float glow)
{
    // NaN is taken as no glow, since it would pass the clamp and then make each later comparison
    // with the stored glow fail.
    const auto clamped = std::isnan (glow) ? 0.0f : juce::jlimit (0.0f, 1.0f, glow);

    if (on == loopbackShown && std::abs (clamped - loopbackGlow) < 0.01f)
        return;

    loopbackShown = on;
    loopbackGlow = clamped;
    // The light is drawn live inside this area, so the panel revision stays as it is and a pulsing
    // glow does not redraw the cached layer.
    repaintCanvasArea (volumeAreaCanvas);
}

void StereoLevelMeter::setTransportIcon (TransportIcon icon)
{
    if (transportIcon != icon)
    {
        transportIcon = icon;
        panelChanged (volumeAreaCanvas);
    }
}

//==============================================================================
juce::Rectangle<int> StereoLevelMeter::getPanelButtonBounds (int index) const
{
    // Two narrow and three wide slots with equal gaps: 11.11 + 49 + 3.07 = 63.18, and 115.25 +
    // 64.5 + 3.07 = 182.82. An index outside 0 to 4 is clamped to the nearest slot.
    static const float slotX[] = { 11.11f, 63.18f, 115.25f, 182.82f, 250.39f };
    static const float slotW[] = { 49.0f, 49.0f, 64.5f, 64.5f, 64.5f };
    const auto i = juce::jlimit (0, 4, index);

    return FaceplateCanvas::mapFaceplateRectRounded ({ slotX[i], 163.865f, slotW[i], 27.635f },
                                                     (float) getWidth(), (float) getHeight());
}

juce::Rectangle<int> StereoLevelMeter::getStripBounds() const
{
    return FaceplateCanvas::mapFaceplateRectRounded (stripCanvas, (float) getWidth(), (float) getHeight());
}

juce::Rectangle<float> StereoLevelMeter::getClipLedCanvasRect (int channel) const
{
    // The same geometry places the painted LED, so the clickable spot follows it. A channel other
    // than 0 means the right one.
    const BarGeometry geo (barCanvasRects[channel == 0 ? 0 : 1]);
    return { geo.ledX(), geo.segTop, geo.segW, geo.segH };
}

juce::Rectangle<float> StereoLevelMeter::getClipLedBounds (int channel) const
{
    return FaceplateCanvas::mapFaceplateRect (getClipLedCanvasRect (channel), (float) getWidth(),
                                              (float) getHeight());
}

void StereoLevelMeter::panelChanged (juce::Rectangle<float> canvasArea)
{
    // The counter is part of the key paint hands to the cache. Without the step, the repaint would
    // blit the old panel again.
    ++panelRevision;
    repaintCanvasArea (canvasArea);
}

void StereoLevelMeter::repaintCanvasArea (juce::Rectangle<float> canvasRect)
{
    repaint (FaceplateCanvas::mapFaceplateRectRounded (canvasRect, (float) getWidth(), (float) getHeight()));
}

void StereoLevelMeter::resized()
{
    // The children follow the same canvas mapping as the painting, which keeps the tooltip over
    // the name and the slider over the knob face.
    const auto w = (float) getWidth(), h = (float) getHeight();
    infoLabel.setBounds (FaceplateCanvas::mapFaceplateRectRounded (infoLabelCanvas, w, h));
    volumeSlider.setBounds (FaceplateCanvas::mapFaceplateRectRounded (volumeSliderCanvas, w, h));
}

void StereoLevelMeter::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // The left LED is tested first and a hit ends the search, so where the grown areas overlap on
    // a small meter the left one wins.
    for (int channel = 0; channel < 2; ++channel)
    {
        if (! FaceplateCanvas::hitsGrown (getClipLedBounds (channel), clipLedGrowPixels, e.position))
            continue;

        // A listener takes over the click completely: the LED stays lit until setClipLeds or reset
        // changes it. Without one, the meter puts out the clicked LED itself.
        if (onClipClicked)
        {
            onClipClicked (channel);
        }
        else
        {
            auto& led = channel == 0 ? clipLedL : clipLedR;

            if (led)
            {
                led = false;
                repaint();
            }
        }

        return;
    }
}

//==============================================================================
void StereoLevelMeter::paintChannelBar (juce::Graphics& g, juce::Rectangle<float> bar, const juce::String& letter,
                                        float level, bool topLit, bool clipLit, bool liveLayer) const
{
    // Below this size the parts would run into each other, so nothing is drawn.
    if (bar.getWidth() < 40.0f || bar.getHeight() < 8.0f)
        return;

    // The cached layer holds the bar at rest (letter, dark segments and LED, readout box); the live layer
    // lights segments and the LED over it and writes the number. The dark segments' outlines stay visible
    // round the lit ones.
    const BarGeometry geo (bar);
    const auto y = bar.getY(), H = bar.getHeight();
    // The cached layer passes the floor and draws no lit parts. In the live layer topLit comes
    // separately, since a full-scale peak may light the last segment while the count from the
    // level is still 17.
    const auto lit = liveLayer ? countLitSegments (level) : 0;
    const juce::Rectangle<float> led (geo.ledX(), geo.segTop, geo.segW, geo.segH);
    const auto boxX = led.getRight() + 0.7f * geo.pitch;
    // What remains after the LED, less a margin of 2: the LED ends at 267.00, the box starts at
    // 275.53 and is about 33 wide.
    const auto boxW = bar.getRight() - 2.0f - boxX;
    const juce::Rectangle<float> box (boxX, y + 0.1f * H, boxW, 0.8f * H);
    const auto captionW = juce::jmin (13.0f, juce::jmax (0.0f, box.getWidth() - 2.0f));

    static const juce::uint32 segmentColours[3][2] = { { 0xff263425, 0xff78a83d },
                                                       { 0xff3b3020, 0xffd29632 },
                                                       { 0xff3a211e, 0xffb64332 } };

    // Segments 0 to 10 reach up to -6 and are green, 11 to 14 cover -5 to -2 in amber, and 15 to
    // 17 are the red ones from -1. The index picks the row of segmentColours, whose columns are
    // unlit and lit.
    auto groupOf = [] (int j) { return j >= 15 ? 2 : (j >= 11 ? 1 : 0); };

    if (! liveLayer)
    {
        // 1. Channel letter.
        g.setColour (legendAmber);
        g.setFont (juce::Font (juce::jlimit (7.0f, 10.0f, juce::jmax (H, 8.0f) * 0.48f), juce::Font::bold));
        g.drawText (letter, juce::Rectangle<float> (geo.x0, y, 0.9f * geo.pitch, H),
                    juce::Justification::centredRight, true);

        // 2. Segments, unlit, filled per colour and outlined in one stroke (they never overlap).
        juce::Path fills[3], outlines;

        for (int j = 0; j < numSegments; ++j)
            fills[groupOf (j)].addRoundedRectangle (geo.segmentX (j), geo.segTop, geo.segW, geo.segH, geo.corner());

        for (int group = 0; group < 3; ++group)
        {
            g.setColour (argb (segmentColours[group][0]));
            g.fillPath (fills[group]);
            outlines.addPath (fills[group]);
        }

        g.setColour (argb (0x22000000));
        g.strokePath (outlines, juce::PathStrokeType (0.5f));

        // 3. Clip LED, unlit.
        g.setColour (argb (0xff3a211e));
        g.fillRoundedRectangle (led, geo.corner());
        g.setColour (argb (0xff6f463b));
        g.drawRoundedRectangle (led, geo.corner(), 0.6f);

        // 4. Readout box and its caption.
        if (boxW > 8.0f)
        {
            g.setColour (argb (0xff111512));
            g.fillRoundedRectangle (box, 1.2f);
            g.setColour (argb (0xff465049));
            g.drawRoundedRectangle (box, 1.2f, 0.55f);

            g.setColour (captionGrey);
            g.setFont (juce::Font (6.8f, juce::Font::plain));
            g.drawText ("RUN", juce::Rectangle<float> (box.getX() + 2.0f, box.getY(), captionW, box.getHeight()),
                        juce::Justification::centredLeft, false);
        }

        return;
    }

    // 2. Lit segments.
    juce::Path fills[3];

    // For a level of -12, lit is 8 and segments 0 to 7 are added. With topLit, segment 17 can also
    // join when the count alone would leave it out.
    for (int j = 0; j < numSegments; ++j)
        if (j < lit || (j == numSegments - 1 && topLit))
            fills[groupOf (j)].addRoundedRectangle (geo.segmentX (j), geo.segTop, geo.segW, geo.segH, geo.corner());

    for (int group = 0; group < 3; ++group)
    {
        if (! fills[group].isEmpty())
        {
            g.setColour (argb (segmentColours[group][1]));
            g.fillPath (fills[group]);
        }
    }

    // 3. Clip LED, lit.
    if (clipLit)
    {
        g.setColour (argb (0xffdf4b38));
        g.fillRoundedRectangle (led, geo.corner());
        g.setColour (argb (0xff6f463b));
        g.drawRoundedRectangle (led, geo.corner(), 0.6f);
    }

    // 4. The level to the nearest whole dB; nothing at the floor.
    if (boxW > 8.0f && level > -59.5f)
    {
        // The number keeps clear of the RUN caption, which is already on the cached layer: 2 + 13
        // units are taken off the left, leaving about 16.5 for the digits.
        const auto numberArea = box.withLeft (box.getX() + 2.0f + captionW).withTrimmedRight (1.5f);
        g.setColour (readoutText);
        g.setFont (juce::Font (10.0f, juce::Font::plain));
        g.drawText (juce::String (juce::roundToInt (level)), numberArea, juce::Justification::centredRight, false);
    }
}

void StereoLevelMeter::paintInfoRow (juce::Graphics& g)
{
    // Source name, shortened to its cell.
    const juce::Font nameFont (7.9f, juce::Font::plain);

    // Shortening measures the text again for each dropped character, so the result is kept until
    // the name changes. The width is in canvas units, so resizing the meter does not make it
    // stale.
    if (shortenedNameSource != sourceName || shortenedName.isEmpty() != sourceName.isEmpty())
    {
        shortenedNameSource = sourceName;
        shortenedName = shortenToFit (sourceName, nameFont, nameMaxWidth);
    }

    const auto rowTop = 71.05f, rowH = 22.581f;
    const auto captionH = 8.0f;
    const juce::Font captionFont (5.4f, juce::Font::plain);

    // Sets colour and font on each call, so the code after a caption has to set its own again.
    auto drawCaption = [&] (const char* text, float x, float w)
    {
        g.setColour (captionGrey);
        g.setFont (captionFont);
        g.drawText (text, juce::Rectangle<float> (x, rowTop + 2.5f, w, captionH * 0.7f),
                    juce::Justification::centred, false);
    };

    drawCaption ("SOURCE", 10.5f, 24.0f);
    g.setColour (readoutText);
    g.setFont (nameFont);
    g.drawText (shortenedName, juce::Rectangle<float> (10.5f, rowTop + captionH, nameMaxWidth, rowH - captionH - 1.5f),
                juce::Justification::centredLeft, false);

    // Format, rate, depth and channel mode in the four cells between the separators.
    static const float cellX[] = { 143.86f, 188.52f, 233.18f, 277.84f };
    static const char* captions[] = { "FORMAT", "RATE", "DEPTH", "MODE" };
    // A count below 2 reads MONO, including 0; anything from 2 up reads STEREO.
    const juce::String values[] = { formatText, sampleRateText, bitDepthText,
                                    channelCount < 2 ? "MONO" : "STEREO" };

    for (int i = 0; i < 4; ++i)
    {
        // The cells begin at the separators drawn in paintPanel, so both lists must change
        // together. The last cell ends at the right edge: 322.5 - 277.84 = 44.66, as wide as the
        // others.
        const auto w = (i < 3 ? cellX[i + 1] : 322.5f) - cellX[i];
        drawCaption (captions[i], cellX[i], w);

        g.setColour (i == 3 ? legendAmber : readoutText);
        g.setFont (juce::Font (7.5f, juce::Font::bold));
        g.drawText (values[i], juce::Rectangle<float> (cellX[i] + 1.0f, rowTop + captionH, w - 2.0f, rowH - captionH - 1.5f),
                    juce::Justification::centred, false);
    }

    // Elapsed time as sheared seven-segment digits over their dark unlit segments, the length beneath.
    {
        const auto digitW = 11.6f, digitH = 22.0f, thickness = 2.5f, pitch = 14.6f, colonW = 6.4f;
        const auto top = 103.0f, right = 219.0f;
        const auto shown = timeText.isNotEmpty() ? timeText : juce::String ("00:00:00");

        // Right-aligned, so hours past 99 grow to the left, away from the volume readout.
        float blockW = 0.0f;

        // Eight characters such as "00:00:00" take 6 * 14.6 + 2 * 6.4 = 100.4, which puts the left
        // edge at 118.6. With three hour digits it moves to 104.
        for (auto ch : shown)
            blockW += ch == ':' ? colonW : pitch;

        const auto left = right - blockW;
        auto x = left;
        juce::Path litPath, ghostPath;

        for (auto ch : shown)
        {
            if (ch == ':')
            {
                // The two dots are squares of one stroke thickness, centred in the narrower colon
                // cell. Colons have no dark counterpart.
                const auto cx = x + colonW * 0.5f - thickness * 0.5f;
                litPath.addRectangle (cx, top + digitH * 0.3f, thickness, thickness);
                litPath.addRectangle (cx, top + digitH * 0.68f - thickness, thickness, thickness);
                x += colonW;
                continue;
            }

            // A character that is neither digit nor colon gets an empty mask: it keeps its place
            // with all seven segments dark.
            const auto mask = (ch >= '0' && ch <= '9') ? sevenSegmentMasks[ch - '0'] : 0;

            // Every segment goes into one of the two paths: for a 1 the mask 0x30 has bits 5 and 4
            // set, so b and c are lit and the other five stay dark.
            for (int seg = 0; seg < 7; ++seg)
                addSegment (((mask >> seg) & 1) != 0 ? litPath : ghostPath, seg, x, top, digitW, digitH, thickness);

            x += pitch;
        }

        // The shear is taken about the middle of the digits, so they lean without moving: the top
        // shifts 0.16 * 11 = 1.76 to the right and the bottom as far to the left.
        const auto shear = juce::AffineTransform::translation (0.0f, -(top + digitH * 0.5f))
                               .sheared (-0.16f, 0.0f)
                               .translated (0.0f, top + digitH * 0.5f);
        ghostPath.applyTransform (shear);
        litPath.applyTransform (shear);

        g.setColour (argb (0xff1e1a12));
        g.fillPath (ghostPath);

        // A faint halo, as a vacuum display glows round its lit segments.
        g.setColour (legendAmber.withAlpha (0.16f));
        g.strokePath (litPath, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (legendAmber);
        g.fillPath (litPath);

        if (lengthText.isNotEmpty())
        {
            g.setColour (captionGrey);
            g.setFont (juce::Font (6.8f, juce::Font::plain));
            // The 3 units are the empty space after the last digit, 14.6 - 11.6, so the length
            // ends under that digit's right edge.
            g.drawText ("/ " + lengthText, juce::Rectangle<float> (left, 128.5f, blockW - 3.0f, 10.0f),
                        juce::Justification::centredRight, false);
        }
    }

    // Volume readout beside the knob.
    g.setColour (legendAmber);
    g.setFont (juce::Font (7.5f, juce::Font::bold));
    g.drawText ("VOL", juce::Rectangle<float> (232.0f, 106.0f, 42.0f, 9.0f), juce::Justification::centred, false);
    g.setColour (readoutText);
    g.setFont (juce::Font (10.0f, juce::Font::plain));
    g.drawText (juce::String (juce::roundToInt (volume * 100.0f)) + "%",
                juce::Rectangle<float> (232.0f, 116.0f, 42.0f, 13.0f), juce::Justification::centred, false);
}

void StereoLevelMeter::paintVolumeArea (juce::Graphics& g) const
{
    paintTransportIcon (g, transportIcon, { 119.0f, 130.0f, 7.5f, 7.5f });   // under the time digits

    // Main Volume knob face, centred in the slider's area.
    const auto area = volumeSliderCanvas;
    const auto centre = area.getCentre();
    const auto radius = 15.0f;
    const bool enabled = volumeSlider.isEnabled();
    // A volume of 0.8 gives 225 + 0.8 * 270 = 441 degrees, which points 81 degrees clockwise from
    // the top.
    const auto angle = rotaryStart + volume * (rotaryEnd - rotaryStart);
    // The angle runs clockwise from the top, as the slider's does; y grows downwards, hence the
    // minus on the cosine.
    auto onArc = [&] (float a, float r) { return centre + juce::Point<float> (r * std::sin (a), -r * std::cos (a)); };

    // Scale ring: eleven ticks, the travel up to the value lit.
    for (int i = 0; i <= 10; ++i)
    {
        const auto a = rotaryStart + (float) i / 10.0f * (rotaryEnd - rotaryStart);
        const bool major = i % 5 == 0;
        // The small allowance keeps float rounding from leaving the tick at the value dark: 0.8
        // lights ticks 0 to 8. A disabled knob lights none.
        const bool reached = enabled && (float) i / 10.0f <= volume + 0.0005f;
        g.setColour (reached ? legendAmber.withAlpha (major ? 1.0f : 0.85f) : argb (0xff4a544d));
        g.drawLine ({ onArc (a, radius + 2.6f), onArc (a, radius + (major ? 6.0f : 4.6f)) }, major ? 1.1f : 0.8f);
    }

    // Skirt with its shadow, then the brushed cap.
    g.setColour (argb (0x60000000));
    g.fillEllipse (juce::Rectangle<float> (2.0f * radius + 1.0f, 2.0f * radius + 1.0f).withCentre (centre + juce::Point<float> (0.8f, 1.4f)));

    juce::ColourGradient skirt (argb (0xff3a3e3a), centre.x - radius, centre.y - radius,
                                argb (0xff111311), centre.x + radius, centre.y + radius, false);
    g.setGradientFill (skirt);
    g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));

    // Knurling round the skirt.
    g.setColour (argb (0x38000000));

    for (int i = 0; i < 48; ++i)
    {
        // The 48 lines are 7.5 degrees apart and run from radius 12 to 14.6, on the ring left free
        // by the cap, whose radius is 11.1.
        const auto a = (float) i * juce::MathConstants<float>::twoPi / 48.0f;
        g.drawLine ({ onArc (a, radius * 0.8f), onArc (a, radius - 0.4f) }, 0.45f);
    }

    g.setColour (argb (0xff5c615b));
    g.drawEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre), 0.6f);

    const auto capR = radius * 0.74f;
    juce::ColourGradient cap (argb (0xffd9d6cc), centre.x - 0.7f * capR, centre.y - 0.8f * capR,
                              argb (0xff7d7a72), centre.x + 0.8f * capR, centre.y + 0.85f * capR, false);
    g.setGradientFill (cap);
    g.fillEllipse (juce::Rectangle<float> (2.0f * capR, 2.0f * capR).withCentre (centre));
    g.setColour (argb (0x66fff9e8));
    g.drawEllipse (juce::Rectangle<float> (2.0f * capR - 1.0f, 2.0f * capR - 1.0f).withCentre (centre), 0.5f);

    // Pointer: an engraved line across the cap and a lit dot on the skirt.
    g.setColour (argb (0xff2a2a26));
    g.drawLine ({ onArc (angle, capR * 0.2f), onArc (angle, capR * 0.92f) }, 1.6f);
    g.setColour (enabled ? legendAmber : argb (0xff6d706a));
    // The dot sits midway between the cap's edge and the skirt's: (15 + 11.1) / 2 = 13.05.
    g.fillEllipse (juce::Rectangle<float> (2.4f, 2.4f).withCentre (onArc (angle, (radius + capR) * 0.5f)));

    if (! enabled)
    {
        // The dark veil lies over the finished knob. Its radius of 16 stops short of the ticks,
        // which begin at 17.6 and were greyed above.
        g.setColour (argb (0x70090b0a));
        g.fillEllipse (juce::Rectangle<float> (2.0f * radius + 2.0f, 2.0f * radius + 2.0f).withCentre (centre));
    }
}

void StereoLevelMeter::paint (juce::Graphics& g)
{
    // Plate, information row, knob face, title and scale change at most once a second (the time):
    // blit them and draw only the bars and the LOOPBACK light live.
    plateCache.draw (g, getWidth(), getHeight(), (int) (panelRevision & 0x7fffffff),
                     [this] (juce::Graphics& layer) { paintPanel (layer); });

    // The transform is added after the cached layer is drawn, since paintPanel applies the same
    // one itself. The coordinates from here on are canvas units.
    juce::Graphics::ScopedSaveState canvasState (g);
    g.addTransform (FaceplateCanvas::getFaceplateTransform ((float) getWidth(), (float) getHeight(),
                                                           FaceplateCanvas::levelMeterScaleFloor));

    // Nothing drawn live reaches the plate's rounded corners, so it needs no path clip (which is costly).

    // 5. LOOPBACK indicator.
    if (loopbackShown)
    {
        // The lower limit keeps the light visible while the glow is near 0: at 0.35 the halo
        // radius is 6.78, at 1 it is 7.76.
        const auto glow = juce::jlimit (0.35f, 1.0f, loopbackGlow);
        const auto haloR = 4.259f + 1.5f * glow + 2.0f;
        g.setColour (argb (0xff49d486).withAlpha (0.16f + 0.22f * glow));
        g.fillEllipse (juce::Rectangle<float> (2.0f * haloR, 2.0f * haloR).withCentre ({ 21.462f, 126.248f }));
        g.setColour (argb (0xff6cf0a4).withMultipliedAlpha (0.55f + 0.45f * glow));
        g.fillEllipse (17.203f, 121.989f, 8.517f, 8.517f);
        g.setColour (argb (0xff8ff0b3).withMultipliedAlpha (0.5f + 0.5f * glow));
        g.setFont (juce::Font (12.776f, juce::Font::bold));
        g.drawText ("LOOPBACK", juce::Rectangle<float> (31.0f, 100.0f, 184.0f, 53.0f),
                    juce::Justification::centredLeft, false);
    }

    // 7. Bars.
    paintChannelBar (g, barCanvasRects[0], "L", levelL, isSegmentLit (0, numSegments - 1), clipLedL, true);
    // Both bars draw lit parts alone, so a falling bar depends on the blit above to bring back its
    // dark segments and clear the old number.
    paintChannelBar (g, barCanvasRects[1], "R", levelR, isSegmentLit (1, numSegments - 1), clipLedR, true);
}

void StereoLevelMeter::paintPanel (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto s = FaceplateCanvas::getFaceplateScale (w, h, FaceplateCanvas::levelMeterScaleFloor);

    juce::Graphics::ScopedSaveState canvasState (g);
    g.addTransform (FaceplateCanvas::getFaceplateTransform (w, h, FaceplateCanvas::levelMeterScaleFloor));

    // 1. Faceplate.
    const juce::Rectangle<float> outer (1.5f, 1.5f, 323.0f, 197.0f);
    const juce::Rectangle<float> plate (2.5f, 2.5f, 321.0f, 195.0f);
    g.setColour (argb (0x38000000));
    g.fillRoundedRectangle (outer, 7.0f);
    g.setColour (argb (0xff090b0a));
    g.fillRoundedRectangle (plate, 6.0f);
    g.setColour (argb (0xff1b2420));
    g.drawRoundedRectangle (plate, 6.0f, 0.45f);

    juce::Path clip;
    clip.addRoundedRectangle (outer, 7.0f);
    // From here on nothing can spill over the rounded corners. The saved state ends the clip
    // together with the transform.
    g.reduceClipRegion (clip);

    // 2. Rules.
    g.setColour (argb (0xff46564b));
    g.drawLine (3.5f, 71.05f, 322.5f, 71.05f, 1.0f);
    g.setColour (ruleColour);
    g.drawLine (3.5f, 93.631f, 322.5f, 93.631f, 1.0f);
    g.drawLine (3.5f, 158.865f, 322.5f, 158.865f, 1.0f);

    for (auto x : { 143.86f, 188.52f, 233.18f, 277.84f })
        g.drawLine (x, 74.05f, x, 90.631f, 1.0f);

    // 3. Information row.
    if (hasSource)
        paintInfoRow (g);

    // 4. Transport icon and the Main Volume knob face.
    paintVolumeArea (g);

    // 7. The bars at rest; the live layer lights them.
    paintChannelBar (g, barCanvasRects[0], "L", floorDb, false, false, false);
    // Level, top segment and LED are passed at rest whatever the meter shows now, so level changes
    // never make this layer stale.
    paintChannelBar (g, barCanvasRects[1], "R", floorDb, false, false, false);

    // 6. Title on whole pixels (it shares no pixels with the LOOPBACK light drawn live before it).
    const auto titlePixels = (float) juce::roundToInt (7.0f * s);
    g.setColour (legendAmber);
    // The size is rounded in pixels and divided back: at a scale of 1.3, 9.1 becomes 9 pixels, or
    // 6.92 units. When it rounds to 0 the plain 7 units are used.
    g.setFont (juce::Font (titlePixels > 0.0f ? titlePixels / s : 7.0f, juce::Font::bold));
    g.drawText ("STEREO LEVEL", juce::Rectangle<float> (10.0f, 5.0f, 312.0f, 12.0f),
                juce::Justification::centredLeft, true);

    // 8. Scale labels, between the two bars' segments.
    g.setColour (argb (0xffaaa99f));
    g.setFont (juce::Font (6.0f, juce::Font::plain));

    // The first number is a segment index and the text has to match its entry in
    // segmentThresholds: index 4 is -20 and index 13 is -3.
    static const std::pair<int, const char*> labels[] = { { 4, "-20" }, { 8, "-10" }, { 10, "-6" },
                                                          { 13, "-3" }, { 17, "0" } };

    for (const auto& [i, text] : labels)
        g.drawFittedText (text, juce::Rectangle<int> (juce::roundToInt (12.174417f * (float) i + 25.6468f), 39, 32, 9),
                          juce::Justification::centred, 1);

    g.drawFittedText ("dBFS", juce::Rectangle<int> (245, 39, 37, 9), juce::Justification::centred, 1);
}
