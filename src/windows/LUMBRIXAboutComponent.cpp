/*
 * Plays a 1.82 second picture intro with typed-in text and lets clicks on it open the quick guide
 * or turn to an about page. A 60 Hz timer moves the state on (intro clock, held frames, click
 * flashes, page fade) and asks for a repaint; painting reads that state and uses the current time
 * only for the glow and the fade. A click on the intro merely starts a flash, and the timer
 * carries out the action when the flash ends. The timer stops once nothing moves, so code that
 * starts a new animation must start it again.
 */
#include "windows/LUMBRIXAboutComponent.h"

#include "windows/LUMBRIXQuickGuideComponent.h"

#include <LumbrixPictures.h>

#include <cmath>

namespace
{
    // Also the moment the version text is fully typed in paintIntro(), so the intro comes to rest
    // with the whole text showing.
    constexpr double clockEnd = 1.82;
    // Seconds on the intro clock. Frame 2 is loaded 0.10 s before paintIntro() begins to fade it
    // in at 0.30. The drop times match the literals 0.46 and 0.64 there, so a frame is released
    // just as its last phase ends; change one and the other must follow.
    constexpr double frame2LoadTime = 0.20, frame1DropTime = 0.46, frame2DropTime = 0.64;
    constexpr double flashMs = 120.0;
    // The 0.18 s delay plus the 0.3 s ramp in paintAboutPage(), which also uses this value as the
    // elapsed time when no fade runs. At 0.40 the picture would settle at 0.72 * 0.733 = 0.53
    // opacity instead of 0.72.
    constexpr double pageFadeSeconds = 0.48;

    const juce::Colour navy (0xff0d2e44);

    // Eases from 0 to 1 with a level start and finish; input outside that range is clamped. For h
    // = 0.25 it gives 0.0625 * 2.5 = 0.156.
    float smoothstep (double h)
    {
        const auto x = (float) juce::jlimit (0.0, 1.0, h);
        return x * x * (3.0f - 2.0f * x);
    }

    juce::Image loadEmbedded (LUMBRIXAboutComponent::Picture which)
    {
        using P = LUMBRIXAboutComponent::Picture;
        const char* data = nullptr;
        int size = 0;

        switch (which)
        {
            case P::introFrame1: data = LumbrixPictures::about_intro_1_jpg; size = LumbrixPictures::about_intro_1_jpgSize; break;
            case P::introFrame2: data = LumbrixPictures::about_intro_2_jpg; size = LumbrixPictures::about_intro_2_jpgSize; break;
            case P::introFrame3: data = LumbrixPictures::about_intro_3_jpg; size = LumbrixPictures::about_intro_3_jpgSize; break;
            case P::aboutPage:   data = LumbrixPictures::about_page_png;    size = LumbrixPictures::about_page_pngSize; break;
            case P::back:        data = LumbrixPictures::about_back_png;    size = LumbrixPictures::about_back_pngSize; break;
            case P::badge:       data = LumbrixPictures::about_badge_png;   size = LumbrixPictures::about_badge_pngSize; break;
        }

        return juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }
}

// Canvas units, not pixels. A spans x 318 to 508 and B x 138 to 216, so they cannot both be hit; A
// and the back spot do overlap, which is why the mouse handlers look at the page first.
const juce::Rectangle<float> LUMBRIXAboutComponent::hotSpotA { 318.0f, 60.0f, 190.0f, 220.0f };
const juce::Rectangle<float> LUMBRIXAboutComponent::hotSpotB { 138.0f, 146.0f, 78.0f, 126.0f };
const juce::Rectangle<float> LUMBRIXAboutComponent::backHotSpot { 486.0f, 31.0f, 118.0f, 118.0f };

LUMBRIXAboutComponent::LUMBRIXAboutComponent (Clock clockToUse, PictureLoader loaderToUse)
    : clock (std::move (clockToUse)), loader (std::move (loaderToUse))
{
    // Both fallbacks must be in place before the first load() or now() below, since calling an
    // empty std::function throws.
    if (! clock)
        clock = [] { return juce::Time::getMillisecondCounterHiRes(); };

    if (! loader)
        loader = loadEmbedded;

    onOpenQuickGuide = [this] { showQuickGuide (this); };

    frame1 = load (Picture::introFrame1);
    setSize (designWidth, designHeight);
    // Kept for the component's whole life, unlike the other about page pictures, which are loaded
    // when that page is painted and dropped on leaving it.
    badgeLogo = load (Picture::badge);

    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff242a27));
    closeButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff353d38));
    closeButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffddd7c8));
    closeButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xfff4efe2));
    closeButton.onClick = [this]
    {
        // Outside a DialogWindow there is no modal state to end, and the button does nothing.
        if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
            dialog->exitModalState (0);
    };
    addAndMakeVisible (closeButton);

    // Taken after the pictures are loaded, so the time spent decoding them does not eat into the
    // intro.
    startMs = now();
    startTimerHz (60);
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

LUMBRIXAboutComponent::~LUMBRIXAboutComponent()
{
    stopTimer();
}

double LUMBRIXAboutComponent::now() const
{
    return clock();
}

juce::Image LUMBRIXAboutComponent::load (Picture which) const
{
    return loader (which);
}

bool LUMBRIXAboutComponent::isIntroFrameLoaded (int frame) const noexcept
{
    return frame == 1 ? frame1.isValid() : (frame == 2 ? frame2.isValid() : (frame == 3 && frame3.isValid()));
}

// Example: in a 1280 x 720 component the scales are 2, so a click at (700, 200) becomes (350,
// 100), inside hot spot A.
juce::Point<float> LUMBRIXAboutComponent::toCanvas (juce::Point<float> p) const noexcept
{
    const auto sx = (float) getWidth() / (float) designWidth;
    const auto sy = (float) getHeight() / (float) designHeight;

    // Avoids dividing by zero in an empty component; (-1, -1) lies outside all three hot spots.
    if (sx <= 0.0f || sy <= 0.0f)
        return { -1.0f, -1.0f };

    return { p.x / sx, p.y / sy };
}

bool LUMBRIXAboutComponent::hitsSpot (const juce::Rectangle<float>& spot, juce::Point<float> p) const noexcept
{
    return spot.contains (toCanvas (p));
}

// Inverse direction of toCanvas(), rounded to whole pixels. x and y scale separately, so a
// component of another shape stretches the rectangle.
juce::Rectangle<int> LUMBRIXAboutComponent::canvasToPixels (juce::Rectangle<float> r) const noexcept
{
    const auto sx = (float) getWidth() / (float) designWidth;
    const auto sy = (float) getHeight() / (float) designHeight;
    return juce::Rectangle<float> (r.getX() * sx, r.getY() * sy, r.getWidth() * sx, r.getHeight() * sy).toNearestInt();
}

int LUMBRIXAboutComponent::typedCharacters (int length, double t, double start, double end) noexcept
{
    if (length <= 0 || t < start)
        return 0;

    // The floor of 0.001 s keeps an empty or reversed span from dividing by zero.
    const auto p = juce::jlimit (0.0, 1.0, (t - start) / juce::jmax (0.001, end - start));
    // The small addition keeps a product that rounding left just under a whole number from losing
    // a character.
    return juce::jmin (length, (int) std::floor ((double) length * p + 0.0001));
}

//==============================================================================
void LUMBRIXAboutComponent::resized()
{
    // The button is placed in plain pixels and does not scale with the canvas: 74 x 20, 18 from
    // the right edge and 12 from the bottom.
    closeButton.setBounds (getWidth() - 92, getHeight() - 32, 74, 20);
}

void LUMBRIXAboutComponent::timerCallback()
{
    const auto nowMs = now();

    // Measured from the start time rather than summed per tick, so a late tick skips ahead instead
    // of making the intro longer. Once it reaches clockEnd it stays there, even when a later click
    // restarts the timer.
    if (introClock < clockEnd)
        introClock = juce::jmin (clockEnd, (nowMs - startMs) / 1000.0);

    // A tick that comes too late for this window skips frame 2 altogether. A failed load is tried
    // again on the next tick inside the window.
    if (introClock >= frame2LoadTime && introClock < frame1DropTime && ! frame2.isValid())
        frame2 = load (Picture::introFrame2);

    // Frame 1 is released as frame 3 comes in, so the three large pictures are not held together.
    // Frame 3 is never released, because the resting intro and a return from the about page draw
    // it.
    if (introClock >= frame1DropTime)
    {
        frame1 = {};

        if (! frame3.isValid())
            frame3 = load (Picture::introFrame3);
    }

    if (introClock >= frame2DropTime)
        frame2 = {};

    if (flashB.running && nowMs - flashB.startMs >= flashMs)
    {
        flashB.running = false;

        // The flags are cleared before the callback runs, so a tick arriving while it is still
        // busy cannot open the guide a second time. This runs on either page: a flash on B still
        // opens the guide if A turned the page meanwhile.
        if (flashB.pending)
        {
            flashB.pending = false;

            if (onOpenQuickGuide)
                onOpenQuickGuide();
        }
    }

    if (flashA.running && nowMs - flashA.startMs >= flashMs)
    {
        flashA.running = false;

        if (flashA.pending)
        {
            flashA.pending = false;
            // The page turns only here, 120 ms or more after the click. Starting the fade in the
            // same tick keeps the stop test below from ending the timer too early.
            page = 1;
            pageFadeRunning = true;
            pageFadeStartMs = nowMs;
            setMouseCursor (juce::MouseCursor::NormalCursor);
        }
    }

    if (pageFadeRunning && (nowMs - pageFadeStartMs) / 1000.0 >= pageFadeSeconds)
        pageFadeRunning = false;

    // The repaint below still runs after the stop and shows the final state.
    if (introClock >= clockEnd && ! flashA.running && ! flashB.running && ! flashA.pending && ! flashB.pending
        && ! pageFadeRunning)
        stopTimer();

    repaint();
}

void LUMBRIXAboutComponent::mouseUp (const juce::MouseEvent& e)
{
    const auto position = e.position;

    if (page == 0)
    {
        Flash* started = nullptr;

        // B answers only once frame 3 stands alone, while A answers from the first moment. A spot
        // that is already flashing ignores further clicks, so one flash gives one action.
        if (introClock >= frame2DropTime && hitsSpot (hotSpotB, position) && ! flashB.running && ! flashB.pending)
            started = &flashB;
        else if (hitsSpot (hotSpotA, position) && ! flashA.running && ! flashA.pending)
            started = &flashA;

        if (started != nullptr)
        {
            started->running = started->pending = true;
            started->startMs = now();
            // The timer has usually stopped by now; without this the flash would never end and its
            // action would never run.
            startTimerHz (60);
            repaint();
        }
    }
    else if (hitsSpot (backHotSpot, position))
    {
        // Back acts at once, without a flash. The intro clock is not reset, so a finished intro
        // shows its last frame rather than playing again. The two pictures are freed here and
        // loaded anew on the next visit.
        page = 0;
        aboutPicture = {};
        backPicture = {};
        pageFadeRunning = false;
        repaint();
        setMouseCursor (juce::MouseCursor::NormalCursor);
    }
}

void LUMBRIXAboutComponent::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.position;
    // The same conditions as in mouseUp(), so the hand does not appear over B before B can be
    // clicked.
    const auto overSpot = page == 0 ? (hitsSpot (hotSpotA, p) || (introClock >= frame2DropTime && hitsSpot (hotSpotB, p)))
                                    : hitsSpot (backHotSpot, p);
    setMouseCursor (overSpot ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void LUMBRIXAboutComponent::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

//==============================================================================
void LUMBRIXAboutComponent::paint (juce::Graphics& g)
{
    const auto nowMs = now();
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    if (page == 0)
        paintIntro (g, nowMs);
    else
        paintAboutPage (g, nowMs);

    g.setColour (juce::Colour (0xff5f665f));
    g.drawRect (juce::Rectangle<float> (0.5f, 0.5f, (float) juce::jmax (0, getWidth() - 1), (float) juce::jmax (0, getHeight() - 1)), 1.0f);
    g.setColour (juce::Colour (0xff343b37));
    g.drawRect (juce::Rectangle<float> (8.5f, 8.5f, (float) juce::jmax (0, getWidth() - 17), (float) juce::jmax (0, getHeight() - 17)), 1.0f);
}

void LUMBRIXAboutComponent::paintIntro (juce::Graphics& g, double nowMs)
{
    // The clock set by the last tick, not the current time: the frames held were chosen for this
    // value, and a fresher one could ask for a frame not yet loaded.
    const auto t = introClock;
    const auto bounds = getLocalBounds();

    auto drawFrame = [&] (const juce::Image& frame, float opacity)
    {
        if (! frame.isValid() || opacity <= 0.001f)
            return;

        // Opacity stays set on the graphics context, so it is put back to 1 for the drawing that
        // follows.
        g.setOpacity (juce::jlimit (0.0f, 1.0f, opacity));
        g.drawImageWithin (frame, 0, 0, bounds.getWidth(), bounds.getHeight(), juce::RectanglePlacement::fillDestination);
        g.setOpacity (1.0f);
    };

    // Each cross-fade lays the outgoing frame down whole and the incoming one over it at g:
    // the frames are opaque, so that is (1 - g) old + g new without the panel behind showing through.
    if (! frame1.isValid() && ! frame2.isValid() && ! frame3.isValid())
    {
        g.fillAll (juce::Colour (0xff101513));
    }
    else
    {
        if (t < 0.30)
        {
            drawFrame (frame1, 1.0f);
        }
        else if (t < 0.46)
        {
            // While frame 2 is absent, frame 1 stays up instead of fading to nothing.
            if (frame2.isValid())
            {
                const auto w = smoothstep ((t - 0.30) / 0.16);
                drawFrame (frame1, 1.0f);
                drawFrame (frame2, w);
            }
            else
            {
                drawFrame (frame1, 1.0f);
            }
        }
        else if (t < 0.64)
        {
            if (frame3.isValid())
            {
                const auto w = smoothstep ((t - 0.46) / 0.18);
                drawFrame (frame2, 1.0f);
                drawFrame (frame3, w);
            }
            else
            {
                drawFrame (frame2, 1.0f);
            }
        }
        else
        {
            if (frame3.isValid())
                drawFrame (frame3, 1.0f);
            else if (frame2.isValid())
                drawFrame (frame2, 1.0f);
            else
                drawFrame (frame1, 1.0f);
        }

        // Font heights take the smaller of the two scales, so letters keep their shape and fit
        // their boxes when the component is stretched one way.
        const auto s = juce::jmin ((float) getWidth() / (float) designWidth, (float) getHeight() / (float) designHeight);

        auto typeText = [&] (const juce::String& text, juce::Rectangle<float> canvasRect, double start, double end,
                             float height, float opacity)
        {
            const auto count = typedCharacters (text.length(), t, start, end);

            if (count <= 0)
                return;

            g.setColour (juce::Colour (0xff202423).withMultipliedAlpha (opacity));
            g.setFont (juce::Font (height * s, text == "LUMBRIX" ? juce::Font::bold : juce::Font::plain));
            g.drawText (text.substring (0, count), canvasToPixels (canvasRect), juce::Justification::centredLeft, false);
        };

        typeText ("LUMBRIX", { 182.0f, 78.0f, 210.0f, 34.0f }, 0.82, 1.42, 27.0f, 0.85f);
        typeText (version, { 183.0f, 110.0f, 150.0f, 24.0f }, 1.5, 1.82, 15.5f, 0.72f);
    }

    paintFlash (g, flashB, hotSpotB, 0.72f, nowMs);
    paintFlash (g, flashA, hotSpotA, 0.78f, nowMs);
}

void LUMBRIXAboutComponent::paintFlash (juce::Graphics& g, const Flash& flash, const juce::Rectangle<float>& spot,
                                        float factor, double nowMs)
{
    if (! flash.running)
        return;

    // One half sine wave over 120 ms: nothing at 0, full at 60 ms, nothing again at 120. The clamp
    // covers a paint that comes after the end but before the tick that clears the flag.
    const auto c = juce::jlimit (0.0, 1.0, (nowMs - flash.startMs) / flashMs);
    const auto d = (float) std::sin (juce::MathConstants<double>::pi * c);

    if (d <= 0.001f)
        return;

    const auto sx = (float) getWidth() / (float) designWidth;
    const auto sy = (float) getHeight() / (float) designHeight;
    const juce::Rectangle<float> pixels (spot.getX() * sx, spot.getY() * sy, spot.getWidth() * sx, spot.getHeight() * sy);
    // The glow is a circle sized by the shorter side: for A at scale 1, 0.78 * 190 = 148 pixels
    // across.
    const auto diameter = factor * juce::jmin (pixels.getWidth(), pixels.getHeight());
    const auto centre = pixels.getCentre();

    if (diameter <= 0.0f)
        return;

    juce::ColourGradient glow (juce::Colour::fromFloatRGBA (0.95f, 0.89f, 0.68f, 0.176f * d), centre,
                               juce::Colour::fromFloatRGBA (0.95f, 0.89f, 0.68f, 0.0f), centre.translated (diameter * 0.5f, 0.0f), true);
    glow.addColour (0.58, juce::Colour::fromFloatRGBA (1.0f, 0.95f, 0.78f, 0.198f * d));
    g.setGradientFill (glow);
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
}

void LUMBRIXAboutComponent::paintAboutPage (juce::Graphics& g, double nowMs)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto sx = w / (float) designWidth, sy = h / (float) designHeight;
    const auto s = juce::jmin (sx, sy);

    juce::ColourGradient background (juce::Colour (0xfff1e4c8), 0.0f, 0.0f, juce::Colour (0xffe8d8b9), w, h, false);
    background.addColour (0.45, juce::Colour (0xfff4e9d2));
    g.setGradientFill (background);
    g.fillAll();

    const juce::uint32 bandColours[] = { 0xffd9774e, 0xffd8a83e, 0xff8d9948, 0xff357f82 };
    const float offsets[] = { -36.0f, -12.0f, 12.0f, 36.0f };

    // One curve drawn four times, shifted sideways by 27.6 canvas units. The stroke is 33.35 wide,
    // so at equal scales neighbouring bands overlap and their 60% colours mix.
    for (int i = 0; i < 4; ++i)
    {
        const auto x = 1.15f * offsets[i];
        juce::Path band;
        band.startNewSubPath ((x + 207.0f) * sx, -18.0f * sy);
        band.cubicTo ((x + 300.0f) * sx, 74.0f * sy, (x + 423.0f) * sx, 195.0f * sy, (x + 528.0f) * sx, 268.0f * sy);
        band.cubicTo ((x + 580.0f) * sx, 304.0f * sy, (x + 616.0f) * sx, 318.0f * sy, (x + 666.0f) * sx, 321.0f * sy);
        g.setColour (juce::Colour (bandColours[i]).withAlpha (0.6f));
        g.strokePath (band, juce::PathStrokeType (1.15f * 29.0f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // Loaded at the first paint of the page; a picture that fails is tried again at each paint and
    // the rest is drawn without it.
    if (! aboutPicture.isValid())
        aboutPicture = load (Picture::aboutPage);

    if (aboutPicture.isValid())
    {
        const auto sincePage = pageFadeRunning ? (nowMs - pageFadeStartMs) / 1000.0 : pageFadeSeconds;
        // Invisible for 0.18 s, then up to 0.72 over 0.3 s. At 0.33 s: 0.15 / 0.3 = 0.5, so 0.36.
        const auto opacity = 0.72f * (float) juce::jlimit (0.0, 1.0, (sincePage - 0.18) / 0.3);

        if (opacity > 0.0f)
        {
            g.setOpacity (opacity);
            g.drawImage (aboutPicture, canvasToPixels ({ 110.0f, 50.0f, 544.0f, 292.0f }).toFloat(),
                         juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
            g.setOpacity (1.0f);
        }
    }

    auto text = [&] (const juce::String& str, juce::Rectangle<float> canvasRect, float height, bool bold, int lines,
                     float opacity, float minimumScale)
    {
        g.setColour (navy.withMultipliedAlpha (opacity));
        g.setFont (juce::Font (height * s, bold ? juce::Font::bold : juce::Font::plain));
        const auto area = canvasToPixels (canvasRect);

        // Only text on one line with no squeezing allowed takes the plain route; drawFittedText()
        // handles line breaks and may narrow the letters down to minimumScale.
        if (lines == 1 && minimumScale >= 1.0f)
            g.drawText (str, area, juce::Justification::centredLeft, false);
        else
            g.drawFittedText (str, area, juce::Justification::centredLeft, lines, minimumScale);
    };

    text ("A B O U T", { 29.0f, 34.0f, 170.0f, 22.0f }, 13.0f, false, 1, 0.94f, 1.0f);
    text ("LUMBRIX", { 29.0f, 57.0f, 225.0f, 36.0f }, 24.5f, true, 1, 1.0f, 0.98f);
    text ("3 seconds to learn,\ncharm that lasts.", { 29.0f, 96.0f, 190.0f, 40.0f }, 16.5f, true, 2, 1.0f, 1.0f);

    const char* taglines[] = { "Analog deck character", "meets modern audio metering", "in a desktop audio player." };

    for (int i = 0; i < 3; ++i)
        text (taglines[i], { 29.0f, 142.0f + 20.14f * (float) i, 345.0f, 20.0f }, 14.0f, false, 1, 0.98f, 1.0f);

    // Drops the leading letter: "v1.0" gives "VERSION 1.0", so the string must keep a
    // one-character prefix.
    text ("VERSION " + version.substring (1), { 29.0f, 242.0f, 250.0f, 18.0f }, 11.6f, false, 1, 0.9f, 1.0f);
    text ("LUMBRIX contributors", { 29.0f, 260.0f, 280.0f, 18.0f }, 11.6f, false, 1, 0.9f, 1.0f);
    text ("ASIO is a trademark of Steinberg Media Technologies GmbH,\nregistered in Europe and other countries.",
          { 83.0f, 316.0f, 420.0f, 32.0f }, 10.0f, false, 2, 0.94f, 0.9f);

    // The plate leaves a border of 2 units at the sides and 1.5 above and below the badge area,
    // and is drawn even without a badge.
    g.setColour (navy);
    g.fillRoundedRectangle (29.0f * sx, 318.0f * sy, 46.0f * sx, 30.0f * sy, 3.0f * s);

    if (badgeLogo.isValid())
        g.drawImage (badgeLogo, { 31.0f * sx, 319.5f * sy, 42.0f * sx, 27.0f * sy },
                     juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);

    if (! backPicture.isValid())
        backPicture = load (Picture::back);

    // Drawn inside the hot spot's own rectangle, so picture and click area move together.
    if (backPicture.isValid())
        g.drawImage (backPicture, { backHotSpot.getX() * sx, backHotSpot.getY() * sy, backHotSpot.getWidth() * sx, backHotSpot.getHeight() * sy },
                     juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}
