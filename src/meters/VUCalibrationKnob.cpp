/*
 * Turns mouse gestures into one of six preset indices and draws the knob face that shows it.
 * Clicks, drags, double-clicks and the wheel go through selectFromUser into setPresetIndex, which
 * clamps, stores, repaints and then reports through onChange; setReferenceDb first snaps a dBFS
 * value to its nearest preset. presetIndex is the state behind the angle, the texts and the
 * reported value. Painting goes through a cached layer, so paintFace may depend on nothing but
 * preset, scheme and size. Label rectangles come from one function for both drawing and hit
 * testing, which keeps the two aligned.
 */
#include "meters/VUCalibrationKnob.h"

#include <cmath>

namespace
{
    constexpr float degreesToRadians = 0.017453292f;
    // Drag distance for one preset. Because steps are rounded, the first change comes after 7 px,
    // and 63 px (4.5 steps, rounded to 5) crosses the full range.
    constexpr int dragPixelsPerStep = 14;

    // Text colours as 0xAARRGGBB, one row per scheme, so the row number is the scheme number.
    struct SchemeText
    {
        juce::uint32 title, label, selected;
    };

    const SchemeText schemeText[] = {
        { 0xffffd49a, 0xff9ca79f, 0xffffa31a },
        { 0xfff1f2ea, 0xffc7cec0, 0xffedc15f },
        { 0xffeef3f3, 0xffc0cdd3, 0xffe6b552 },
        { 0xffeef3f1, 0xffc0cdd3, 0xffe6b552 },
        { 0xfff4eff0, 0xffd7c4c8, 0xffe6b552 },
        { 0xfffff1f4, 0xffd9b5c1, 0xffe6b552 },
        { 0xfff2eff6, 0xffd0c9dc, 0xffe6b552 },
        { 0xfffff4ec, 0xffead1c0, 0xfff0c15b },
        { 0xff33342f, 0xff615d54, 0xff9a6118 },
        { 0xffeef1ef, 0xffb8c0c4, 0xffe6b552 },
    };

    // Row n belongs to scheme n + 1; scheme 0 has no row because paintFace draws it with gradients
    // instead.
    struct SchemeBody
    {
        juce::uint32 body, outline, cap, pointer;
    };

    // Flat bodies of schemes 1..9.
    const SchemeBody schemeBody[] = {
        { 0xff394631, 0xff2b3526, 0xff738168, 0xffe2b85a },
        { 0xff102a3a, 0xff0b2230, 0xff486d7d, 0xffd9a84b },
        { 0xff183f41, 0xff123234, 0xff4f7d7e, 0xffd9a84b },
        { 0xff432830, 0xff341e24, 0xff875f68, 0xffd9a84b },
        { 0xff350b1a, 0xff280713, 0xff7d3551, 0xffd9a84b },
        { 0xff302a40, 0xff241f31, 0xff6d6382, 0xffd9a84b },
        { 0xff6f3e24, 0xff55301d, 0xffc17b55, 0xffd9a84b },
        { 0xff9f947f, 0xff817765, 0xffe0d6c1, 0xffa96f20 },
        { 0xff191d20, 0xff5b656b, 0xff41494e, 0xffd9a84b },
    };

    juce::Colour argb (juce::uint32 c)    { return juce::Colour (c); }

    // Takes a diameter, not a radius: a call with 2.16f * R gives a circle reaching 1.08 R from
    // the centre.
    juce::Rectangle<float> circle (juce::Point<float> centre, float diameter)
    {
        return juce::Rectangle<float> (diameter, diameter).withCentre (centre);
    }
}

VUCalibrationKnob::VUCalibrationKnob()
{
    // The face leaves parts of its bounds undrawn, so the parent has to be painted underneath.
    setOpaque (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Together with the next call this leaves the keyboard focus where it was when the knob is
    // clicked.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

VUCalibrationKnob::~VUCalibrationKnob() = default;

//==============================================================================
int VUCalibrationKnob::nearestVuReferencePreset (float dbfs)
{
    int best = 0;
    auto bestDistance = std::abs (dbfs - kVuReferencePresets[0]);

    for (int i = 1; i < numPresets; ++i)
    {
        const auto distance = std::abs (dbfs - kVuReferencePresets[(size_t) i]);

        // Strictly less keeps the earlier index on a tie: -13 is 1 dB from both -14 and -12 and
        // gives index 1. A NaN input fails each comparison and gives index 0.
        if (distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }

    return best;
}

float VUCalibrationKnob::presetIndexToAngle (int index)
{
    // Five equal gaps of 47.2 degrees, whatever the dB distance between presets: index 1 lies at
    // -70.8 degrees, index 2 at -23.6.
    return ((float) index / 5.0f * 236.0f - 118.0f) * degreesToRadians;
}

juce::String VUCalibrationKnob::presetText (float dbfs)
{
    // The cast drops the fraction towards zero, so -17.6 would read -17; the presets are whole
    // numbers and lose nothing.
    return juce::String ((int) dbfs);
}

bool VUCalibrationKnob::isCompact() const noexcept
{
    return getHeight() < 82 || getWidth() < 88;
}

float VUCalibrationKnob::getReferenceDb() const noexcept
{
    return kVuReferencePresets[(size_t) juce::jlimit (0, numPresets - 1, presetIndex)];
}

void VUCalibrationKnob::setReferenceDb (float dbfs, bool notify)
{
    const auto index = nearestVuReferencePreset (dbfs);

    // A changed preset is reported by setPresetIndex, hence the return: falling through would call
    // onChange twice. The callback gets the preset, not the argument, so -13.4 is reported as -14.
    if (index != presetIndex)
    {
        setPresetIndex (index, notify);
        return;
    }

    if (notify && onChange)
        onChange (getReferenceDb());

    repaint();
}

void VUCalibrationKnob::setPresetIndex (int index, bool notify)
{
    const auto clamped = juce::jlimit (0, numPresets - 1, index);

    // Repeated requests for the current preset end here, so a drag that stays within one step
    // sends no further callbacks.
    if (clamped == presetIndex)
        return;

    // Stored before onChange runs, so a callback that reads the knob already sees the new preset.
    presetIndex = clamped;
    repaint();

    if (notify && onChange)
        onChange (getReferenceDb());
}

void VUCalibrationKnob::setColourScheme (int scheme)
{
    // The limit of 9 also keeps the scheme below 16, which paint needs for a unique cache key:
    // preset 2 with scheme 3 gives 35, and no other pair does.
    const auto clamped = juce::jlimit (0, 9, scheme);

    if (clamped != colourScheme)
    {
        colourScheme = clamped;
        repaint();
    }
}

void VUCalibrationKnob::selectFromUser (int index)
{
    setPresetIndex (index, true);
}

juce::Rectangle<float> VUCalibrationKnob::getPresetLabelBounds (int index) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto a = presetIndexToAngle (index);
    const bool compact = isCompact();

    // Label centres lie on a circle around the knob. At 104 x 100 the radius is min(32.5, 45.24) =
    // 32.5 around (52, 60), and the label of index 0 gets its top left corner near (11.9, 70.3).
    const auto r = compact ? juce::jmin (0.46f * h, 0.46f * w) : juce::jmin (0.325f * h, 0.435f * w);
    const juce::Point<float> centre (w * 0.5f, (compact ? 0.53f : 0.6f) * h);
    // The minimum sizes keep the values legible and clickable when the knob is small.
    const auto lw = compact ? juce::jmax (0.19f * w, 16.0f) : juce::jmax (0.22f * w, 20.0f);
    const auto lh = compact ? juce::jmax (0.13f * h, 9.0f) : juce::jmax (0.095f * h, 10.0f);

    return { centre.x + r * std::sin (a) - lw * 0.5f, centre.y - r * std::cos (a) - lh * 0.5f, lw, lh };
}

//==============================================================================
void VUCalibrationKnob::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    for (int i = 0; i < numPresets; ++i)
    {
        // The click area is larger than the drawn label by 4 px left and right and 3 px above and
        // below. Where two such areas overlap, the lower index wins because the loop stops at the
        // first hit.
        const auto r = getPresetLabelBounds (i).expanded (4.0f, 3.0f);

        if (r.contains (e.position))
        {
            selectFromUser (i);
            break;
        }
    }

    // Recorded after the label test, so a drag that begins on a value continues from that value. A
    // press beside the labels changes no preset but still starts a drag.
    dragStartIndex = presetIndex;
    dragStartY = e.getPosition().y;
}

void VUCalibrationKnob::mouseDrag (const juce::MouseEvent& e)
{
    // A right press recorded no start, so its drag must not move the knob.
    if (e.mods.isRightButtonDown())
        return;

    // Measured from the press, not from the previous event, so rounding errors don't add up.
    // Upwards is positive: from index 2, 30 px up is 2.14 steps, rounded to 2, giving index 4.
    const auto steps = (int) std::lround ((float) (dragStartY - e.getPosition().y) / (float) dragPixelsPerStep);
    selectFromUser (juce::jlimit (0, numPresets - 1, dragStartIndex + steps));
}

void VUCalibrationKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    selectFromUser (0);
}

void VUCalibrationKnob::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Horizontal movement counts only when the vertical part is negligible.
    const auto value = std::abs (wheel.deltaY) <= 1.0e-4f ? wheel.deltaX : wheel.deltaY;

    // Written as a negated comparison so that NaN is rejected along with tiny movements.
    if (! (std::abs (value) > 1.0e-4f))
        return;

    // One preset per event, however large the delta.
    selectFromUser (juce::jlimit (0, numPresets - 1, presetIndex + (value > 0.0f ? 1 : -1)));
}

juce::String VUCalibrationKnob::getTooltip()
{
    // The double-click text is fixed and has to agree with the first entry of kVuReferencePresets.
    return "VU CAL\n0 VU = " + presetText (getReferenceDb()) + " dBFS\nDrag / Wheel / Click value\nDouble-click: -18 dBFS";
}

//==============================================================================
void VUCalibrationKnob::paint (juce::Graphics& g)
{
    if (getWidth() < 8 || getHeight() < 8)
        return;

    // The face depends only on the preset, the scheme and the size: render it once per combination.
    faceCache.draw (g, getWidth(), getHeight(), presetIndex * 16 + colourScheme,
                    [this] (juce::Graphics& layer) { paintFace (layer); });
}

void VUCalibrationKnob::paintFace (juce::Graphics& g) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    // Scale for fonts and small offsets, 1 at 104 x 100. It stops shrinking at 0.65, so a 52 x 50
    // knob uses 0.65 rather than 0.5.
    const auto k = juce::jmax (juce::jmin (h / 100.0f, w / 104.0f), 0.65f);
    const bool compact = isCompact();
    const auto scheme = juce::jlimit (0, 9, colourScheme);
    const auto titleColour = argb (schemeText[scheme].title);
    const auto labelColour = argb (schemeText[scheme].label);
    const auto selectedColour = argb (schemeText[scheme].selected);

    // 1. Titles.
    if (! compact)
    {
        g.setColour (titleColour);
        g.setFont (juce::Font (9.8f * k, juce::Font::bold));
        g.drawText ("VU CAL", juce::Rectangle<float> (0.0f, 0.0f, w, 0.12f * h), juce::Justification::centred, true);
        g.setColour (labelColour);
        g.setFont (juce::Font (8.0f * k, juce::Font::bold));
        g.drawText ("0 VU REF", juce::Rectangle<float> (0.0f, 0.105f * h, w, 0.11f * h),
                    juce::Justification::centred, true);
    }

    const auto radiusFactor = compact ? 0.225f : 0.205f;
    const auto R = juce::jmin (radiusFactor * h, 0.205f * w);
    // Must stay the same centre as in getPresetLabelBounds, or ticks and values drift apart.
    const juce::Point<float> centre (w * 0.5f, (compact ? 0.53f : 0.6f) * h);
    // Point at a distance from the centre, with the angle clockwise from straight up; the cosine
    // is negated because y grows downwards.
    auto along = [&] (float angle, float distance)
    {
        return centre + juce::Point<float> (distance * std::sin (angle), -distance * std::cos (angle));
    };

    // 2. Ticks and preset values.
    g.setFont (juce::Font ((compact ? 7.2f : 8.6f) * k, juce::Font::bold));

    for (int i = 0; i < numPresets; ++i)
    {
        const bool selected = i == presetIndex;
        const auto a = presetIndexToAngle (i);
        g.setColour (selected ? selectedColour : labelColour);
        // The ticks start outside the body, whose edge is at 1.08 R.
        g.drawLine ({ along (a, (compact ? 1.16f : 1.22f) * R), along (a, (compact ? 1.31f : 1.38f) * R) },
                    selected ? 1.35f : 0.75f);
        // Each value leans away from the knob inside its box, so the tick ends short of the text.
        const auto away = i == 0 ? juce::Justification::bottomLeft : i == 1 ? juce::Justification::centredLeft
                        : i == 4 ? juce::Justification::centredRight : i == 5 ? juce::Justification::bottomRight
                        : juce::Justification::centredTop;
        g.drawFittedText (presetText (kVuReferencePresets[(size_t) i]), getPresetLabelBounds (i).toNearestInt(), away, 1);
    }

    const auto selectedAngle = presetIndexToAngle (presetIndex);
    const auto rotation = juce::AffineTransform::rotation (selectedAngle, centre.x, centre.y);

    // 3. Knob body.
    if (scheme == 0)
    {
        // Drawn before the body, which covers it except for a thin crescent at the lower right.
        g.setColour (argb (0x50000000));
        g.fillEllipse (circle (centre + juce::Point<float> (1.2f, 2.0f), 2.12f * R));

        g.setColour (argb (0xff232622));
        g.fillEllipse (circle (centre, 2.16f * R));
        g.setColour (argb (0xff706b5f));
        g.drawEllipse (circle (centre, 2.16f * R), juce::jmax (0.035f * R, 0.8f));

        g.setGradientFill (juce::ColourGradient (argb (0xffe4ddca), centre.x - 0.7f * R, centre.y - 0.78f * R,
                                                 argb (0xff918b7d), centre.x + 0.76f * R, centre.y + 0.82f * R,
                                                 false));
        g.fillEllipse (circle (centre, 2.0f * R));

        g.setColour (argb (0xff5b584f));
        g.drawEllipse (circle (centre, 1.76f * R), juce::jmax (0.026f * R, 0.7f));

        juce::Path highlight;
        // Angles run clockwise from the top, so this arc covers the left side, from about 205 to
        // 315 degrees.
        highlight.addCentredArc (centre.x, centre.y, 0.82f * R, 0.82f * R, 0.0f, 3.5779f, 5.4978f, true);
        g.setColour (argb (0x66fff9e8));
        g.strokePath (highlight, juce::PathStrokeType (juce::jmax (0.025f * R, 0.7f), juce::PathStrokeType::curved,
                                                       juce::PathStrokeType::rounded));

        // Pointer bar, upright in knob space, then turned to the selected preset.
        const juce::Rectangle<float> bar (centre.x - 0.1f * R, centre.y - 0.78f * R, 0.2f * R, 0.5f * R);
        const auto corner = juce::jmax (0.055f * R, 0.8f);
        juce::Path barPath;
        barPath.addRoundedRectangle (bar, corner);

        g.setColour (argb (0xff2b2b27));
        // The translation is applied after the rotation, so the shadow falls right and down at
        // each preset instead of turning with the bar.
        g.fillPath (barPath, rotation.translated (0.7f, 0.8f));

        // The transform passed to fillPath moves the path but not the gradient, so the gradient's
        // end points are rotated by hand.
        const auto topLeft = bar.getTopLeft().transformedBy (rotation);
        const auto bottomRight = bar.getBottomRight().transformedBy (rotation);
        g.setGradientFill (juce::ColourGradient (argb (0xff5c5a52), topLeft.x, topLeft.y,
                                                 argb (0xff1c1d1a), bottomRight.x, bottomRight.y, false));
        g.fillPath (barPath, rotation);

        const auto lineX = bar.getX() + 0.26f * bar.getWidth();
        juce::Path light;
        light.startNewSubPath (lineX, bar.getY() + 0.12f * bar.getHeight());
        light.lineTo (lineX, bar.getY() + 0.88f * bar.getHeight());
        g.setColour (argb (0x99f2ead6));
        g.strokePath (light, juce::PathStrokeType (juce::jmax (0.022f * R, 0.6f)), rotation);
    }
    else
    {
        const auto& body = schemeBody[scheme - 1];
        g.setColour (argb (body.body));
        g.fillEllipse (circle (centre, 2.16f * R));
        g.setColour (argb (body.outline));
        g.drawEllipse (circle (centre, 2.16f * R), juce::jmax (0.035f * R, 0.8f));
        g.setColour (argb (body.cap));
        g.fillEllipse (circle (centre, 1.68f * R));
        g.setColour (argb (body.pointer));
        g.drawLine ({ along (selectedAngle, 0.34f * R), along (selectedAngle, 0.72f * R) },
                    juce::jmax (0.095f * R, 1.25f));
    }

    // 4. "dBFS" engraved on the cap, turning with the pointer; the shadow falls right and down.
    {
        const auto box = juce::Rectangle<float> (1.68f * R, 0.76f * R).withCentre (centre).toNearestInt();
        g.setFont (juce::Font (10.6f * k, juce::Font::bold));

        {
            // Restores the graphics state at the end of the block; otherwise the next addTransform
            // would add a second rotation to this one.
            juce::Graphics::ScopedSaveState state (g);
            g.addTransform (rotation.translated (0.55f * k, 0.55f * k));
            g.setColour (argb (0x66000000));
            g.drawFittedText ("dBFS", box, juce::Justification::centred, 1);
        }

        // Lasts until the end of step 4, so the selected value below is drawn upright.
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (rotation);
        g.setColour (scheme == 0 ? selectedColour : titleColour);
        g.drawFittedText ("dBFS", box, juce::Justification::centred, 1);
    }

    // 5. Selected value.
    g.setColour (selectedColour);
    g.setFont (juce::Font ((compact ? 8.8f : 10.0f) * k, juce::Font::bold));
    // Both boxes end 1 percent of the height above the bottom edge: at a height of 100 the full
    // layout uses 87 to 99.
    const auto valueBox = compact ? juce::Rectangle<float> (0.0f, h - 0.17f * h, w, 0.16f * h)
                                  : juce::Rectangle<float> (0.0f, h - 0.13f * h, w, 0.12f * h);
    g.drawText (presetText (getReferenceDb()), valueBox, juce::Justification::centred, true);
}
