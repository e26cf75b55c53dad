/*
 * Feeds the analogue band view and the digital curve view frames of known level, then checks what
 * they keep, paint and ask to repaint. Level tests pass each frame's duration in, so decay and
 * peak hold follow from those numbers and no test waits on a clock. Title tests run one body on
 * both views, first by calling the mouse handlers directly, then through a window's peer, where
 * JUCE counts the clicks itself. Pixel tests compare snapshots; levels carry over from push to
 * push, so two views match only after the same pushes.
 */
#include "common/MessagePump.h"
#include "common/PeerMouse.h"
#include "common/RepaintRecorder.h"
#include "common/RequiredServices.h"
#include "meters/AnalogSpectrumRTA.h"
#include "meters/DigitalSpectrumFFT.h"
#include "meters/SpectrumFace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // The expected decays below are worked out for this step. Changing it moves the tick counts at
    // which the peak holds run out, 45 ticks for 0.75 s and 33 for 0.55 s.
    constexpr double tick = 1.0 / 60.0;

    // Gives every band the same level, so a test may read back whichever index it likes.
    RtaBands bandsAt (float db)
    {
        RtaBands b;
        b.levels.fill (db);
        return b;
    }

    FftCurve curveAt (float db)
    {
        FftCurve c;
        c.levels.fill (db);
        return c;
    }

    /** Real mouse events on a view, at positions in its own coordinates. */
    struct Mouse
    {
        juce::Component& target;

        // The press position and press time equal the event's own, and the last argument says the
        // mouse was not dragged. A handler therefore sees a still click, whatever events came
        // before it.
        juce::MouseEvent event (juce::Point<int> at, juce::ModifierKeys mods, int clicks) const
        {
            const auto now = juce::Time::getCurrentTime();
            return { juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), mods,
                     juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                     juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                     juce::MouseInputSource::defaultTiltY, &target, &target, now, at.toFloat(), now, clicks, false };
        }

        // These call the view's handlers directly, with no JUCE dispatch between. The view sees
        // just the calls a test makes, in that order, and the click count is whatever the test
        // passes.
        void move (juce::Point<int> at) const    { target.mouseMove (event (at, {}, 0)); }
        void exit (juce::Point<int> at) const    { target.mouseExit (event (at, {}, 0)); }

        // JUCE hands mouseUp the buttons that were down, so a release still names its button.
        void down (juce::Point<int> at, juce::ModifierKeys button, int clicks = 1) const  { target.mouseDown (event (at, button, clicks)); }
        void up (juce::Point<int> at, juce::ModifierKeys button, int clicks = 1) const    { target.mouseUp (event (at, button, clicks)); }
        void doubleClick (juce::Point<int> at, juce::ModifierKeys button) const           { target.mouseDoubleClick (event (at, button, 2)); }

        void click (juce::Point<int> at, juce::ModifierKeys button) const
        {
            down (at, button);
            up (at, button);
        }
    };

    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);
}

TEST (AnalogSpectrumRTA, InstantRiseReleaseAndPeakHold)
{
    AnalogSpectrumRTA rta;
    rta.pushBands (bandsAt (6.0f), tick);   // above 0 dB reads as 0 dB
    EXPECT_EQ (rta.getLevel (0), 0.0f);
    EXPECT_EQ (rta.getPeak (0), 0.0f);
    // The push that raises a peak starts a full hold; its own duration is not taken off.
    EXPECT_FLOAT_EQ (rta.getHold (0), 0.75f);

    rta.pushBands (bandsAt (-100.0f), tick);   // below -72 dB reads as -72 dB
    // The level closes in on the clamped floor with a 0.3 s time constant: exp (-(1/60) / 0.3) =
    // 0.946, so 68.1 of the 72 dB remain and the level is -3.89. Heading for the raw -100 dB
    // instead would give about -5.4.
    const auto expected = -72.0f + 72.0f * std::exp (-(float) tick / 0.3f);
    EXPECT_NEAR (rta.getLevel (5), expected, 1e-4f);
    EXPECT_NEAR (rta.getLevel (5), -3.89f, 0.01f);

    // The peak holds for 0.75 s, then falls 0.3 dB per tick and never below the level.
    for (int i = 1; i < 44; ++i)
        rta.pushBands (bandsAt (-72.0f), tick);

    // One push above and 43 in the loop make 44 ticks, or 0.733 s, just short of the 0.75 s hold.
    EXPECT_EQ (rta.getPeak (5), 0.0f);

    // Tick 45 lands exactly on 0.75 s, where float rounding may decide either way. The second push
    // goes clearly past it, so the peak must have begun to fall.
    rta.pushBands (bandsAt (-72.0f), tick);
    rta.pushBands (bandsAt (-72.0f), tick);
    EXPECT_LT (rta.getPeak (5), 0.0f);

    auto previous = rta.getPeak (5);
    rta.pushBands (bandsAt (-72.0f), tick);
    // 0.3 dB per tick is 18 dB per second. The level is near -67 dB by now, so the fall rate
    // decides here and not the level.
    EXPECT_NEAR (rta.getPeak (5), juce::jmax (previous - 0.3f, rta.getLevel (5)), 1e-4f);

    for (int i = 0; i < 400; ++i)
    {
        // A fall of 72 dB at 18 dB per second takes 4 s, or 240 ticks. 400 pushes follow the peak
        // all the way down to where it meets the level.
        rta.pushBands (bandsAt (-72.0f), tick);
        ASSERT_GE (rta.getPeak (5), rta.getLevel (5));
    }

    // A fresh rise is instant.
    rta.pushBands (bandsAt (-20.0f), tick);
    EXPECT_EQ (rta.getLevel (30), -20.0f);

    rta.reset();
    EXPECT_EQ (rta.getLevel (30), -72.0f);
    EXPECT_EQ (rta.getPeak (30), -72.0f);
    EXPECT_EQ (rta.getHold (30), 0.0f);
}

// A band that never held a level shows no peak marker: an empty analyser must not show a row of them.
TEST (AnalogSpectrumRTA, AnEmptyAnalyserShowsNoPeakMarkers)
{
    AnalogSpectrumRTA rta;
    rta.setSize (326, 200);
    rta.reset();
    const auto image = rta.createComponentSnapshot (rta.getLocalBounds(), true, 1.0f);
    const auto graph = SpectrumFace::getLayout (326, 200).graph;

    // The boundary between the two lowest cells and the one two cells up look alike when nothing is lit.
    const auto rowBrightness = [&] (float db)
    {
        // The snapshot was taken at scale 1, so a y in component units is also the pixel row.
        const auto y = juce::roundToInt (SpectrumFace::levelToY (graph, db));
        float sum = 0.0f;

        for (int x = (int) graph.getX(); x < (int) graph.getRight(); ++x)
            sum += image.getPixelAt (x, y).getBrightness();

        return sum;
    };

    // The sum grows with the width of the graph, and so does the tolerance: 0.02 of brightness per
    // column on average.
    EXPECT_NEAR (rowBrightness (-66.0f), rowBrightness (-54.0f), 0.02f * graph.getWidth());

    // A real peak still draws its marker there.
    auto bands = bandsAt (-100.0f);
    // The other bands clamp to the floor, so band 10 is the only one that rises. Rises are
    // instant, which puts its peak at -66 dB after a single push.
    bands.levels[10] = -66.0f;
    rta.pushBands (bands, tick);
    const auto lit = rta.createComponentSnapshot (rta.getLocalBounds(), true, 1.0f);
    const auto markerRow = juce::roundToInt (SpectrumFace::levelToY (graph, -66.0f));
    int differing = 0;

    for (int x = (int) graph.getX(); x < (int) graph.getRight(); ++x)
        differing += lit.getPixelAt (x, markerRow) != image.getPixelAt (x, markerRow) ? 1 : 0;

    EXPECT_GT (differing, 3);
}

TEST (AnalogSpectrumRTA, FrameTimeIsClamped)
{
    struct Case { double seconds; float dt; };
    // Frame times are held between 0.001 and 0.25 s. A 1 s frame therefore decays as 0.25 s: exp
    // (-0.25 / 0.3) = 0.435 leaves the level at -40.7 dB and the hold at 0.5 s. Unclamped, one
    // late frame would drop the level to about -69 dB and use up the hold.
    const Case cases[] = { { 1.0, 0.25f }, { 0.0, 0.001f }, { -3.0, 0.001f }, { 0.1, 0.1f } };

    for (const auto& c : cases)
    {
        AnalogSpectrumRTA rta;
        // Sets the level to 0 dB and the hold to a full 0.75 s, so the second push alone shows the
        // effect of its duration.
        rta.pushBands (bandsAt (0.0f), tick);
        rta.pushBands (bandsAt (-72.0f), c.seconds);
        EXPECT_NEAR (rta.getLevel (0), -72.0f + 72.0f * std::exp (-c.dt / 0.3f), 1e-4f) << c.seconds;
        EXPECT_NEAR (rta.getHold (0), 0.75f - c.dt, 1e-6f) << c.seconds;
    }
}

TEST (DigitalSpectrumFFT, SmoothedBothWaysWithPeakHold)
{
    DigitalSpectrumFFT fft;
    fft.pushBins (curveAt (0.0f), tick);
    // Unlike the band view, a rise is smoothed too, with a 0.12 s time constant: exp (-(1/60) /
    // 0.12) = 0.870, so after one tick the level has only come up from -72 to -62.7 dB.
    EXPECT_NEAR (fft.getLevel (10), -72.0f * std::exp (-(float) tick / 0.12f), 1e-3f);
    EXPECT_NEAR (fft.getLevel (10), -62.7f, 0.05f);
    // The peak takes the incoming value and not the smoothed level, so it is at 0 dB at once.
    EXPECT_EQ (fft.getPeak (10), 0.0f);
    EXPECT_FLOAT_EQ (fft.getHold (10), 0.55f);

    for (int i = 0; i < 400; ++i)
        fft.pushBins (curveAt (0.0f), 0.25);

    ASSERT_NEAR (fft.getLevel (10), 0.0f, 1e-5f);

    fft.pushBins (curveAt (-72.0f), tick);
    // Falling is slower than rising: 72 * (1 - exp (-(1/60) / 0.35)) = 3.35, a time constant of
    // 0.35 s. The 0.12 s of the rise would have given about -9.3 dB.
    EXPECT_NEAR (fft.getLevel (10), -3.35f, 0.01f);

    // Hold 0.55 s from the last 0 dB push (0.25 s ago counts as that push's time only): 33 ticks.
    for (int i = 1; i < 32; ++i)
        fft.pushBins (curveAt (-72.0f), tick);

    // The push before the loop counts as well, so this is tick 32, at 0.533 s of the 0.55 s hold.
    EXPECT_EQ (fft.getPeak (10), 0.0f);

    for (int i = 0; i < 3; ++i)
        fft.pushBins (curveAt (-72.0f), tick);

    // Tick 35 by now. Tick 33 sits exactly on the end of the hold, so the two beyond it make the
    // start of the fall independent of rounding.
    auto previous = fft.getPeak (10);
    ASSERT_LT (previous, 0.0f);
    fft.pushBins (curveAt (-72.0f), tick);
    // The digital view's peak falls at 28 dB per second, about 0.47 dB a tick, and stops at the
    // level.
    EXPECT_NEAR (fft.getPeak (10), juce::jmax (previous - 28.0f / 60.0f, fft.getLevel (10)), 1e-4f);

    for (int i = 0; i < 400; ++i)
    {
        fft.pushBins (curveAt (-72.0f), tick);
        ASSERT_GE (fft.getPeak (10), fft.getLevel (10));
    }

    fft.reset();
    EXPECT_EQ (fft.getLevel (191), -72.0f);
    EXPECT_EQ (fft.getPeak (191), -72.0f);
}

TEST (DigitalSpectrumFFT, FrequencyAxisIsLogAndClamped)
{
    EXPECT_FLOAT_EQ (DigitalSpectrumFFT::frequencyToX (20.0, 10.0f, 300.0f), 10.0f);
    EXPECT_FLOAT_EQ (DigitalSpectrumFFT::frequencyToX (5.0, 10.0f, 300.0f), 10.0f);
    EXPECT_FLOAT_EQ (DigitalSpectrumFFT::frequencyToX (20000.0, 10.0f, 300.0f), 310.0f);
    EXPECT_FLOAT_EQ (DigitalSpectrumFFT::frequencyToX (96000.0, 10.0f, 300.0f), 310.0f);
    // The axis spans three decades, 20 Hz to 20 kHz, so 300 pixels give 100 per decade. 632.46 /
    // 20 is 10 to the power 1.5, which makes 150 pixels from the left edge at 10.
    EXPECT_NEAR (DigitalSpectrumFFT::frequencyToX (632.455532, 10.0f, 300.0f), 160.0f, 1e-3f);   // geometric middle

    // The view places its last point where the curve it was given ends.
    DigitalSpectrumFFT fft;
    FftCurve c;
    c.maxFrequency = FftCurve::getMaxFrequency (32000.0);
    fft.pushBins (c, tick);
    // 15680 is 0.49 of the 32 kHz rate, below the axis's 20 kHz end. The top frequency arrives
    // with the curve, so the view follows a change of rate through pushBins alone.
    EXPECT_DOUBLE_EQ (fft.getCurveTopFrequency(), 15680.0);
}

TEST (SpectrumFace, TitleBoundsFollowTheHeight)
{
    // Text width depends on the fonts of the machine, so it is measured here with the title font
    // for this height instead of being written as a number.
    const auto textWidth = juce::roundToInt (SpectrumFace::getTitleFont (200).getStringWidthFloat (AnalogSpectrumRTA::titleText));
    EXPECT_EQ (SpectrumFace::getTitleBounds (326, 200, AnalogSpectrumRTA::titleText),
               juce::Rectangle<int> (10, 5, textWidth + 6, 12));

    // A narrow view cuts the title at its right edge less 4 pixels.
    EXPECT_EQ (SpectrumFace::getTitleBounds (40, 200, AnalogSpectrumRTA::titleText), juce::Rectangle<int> (10, 5, 26, 12));

    const auto tall = SpectrumFace::getTitleBounds (1200, 400, DigitalSpectrumFFT::titleText);
    EXPECT_EQ (tall.getPosition(), juce::Point<int> (20, 10));
    EXPECT_EQ (tall.getHeight(), 25);
    EXPECT_EQ (SpectrumFace::getTitleFont (400).getHeight(), 14.0f);
}

//==============================================================================
// Title clicks: the same cases on both views; only the right button is treated differently.
template <typename View>
struct SpectrumTitle : public ::testing::Test
{
    View view;
    // Keeps a reference to this fixture's own view, so events reach the same object whose
    // callbacks SetUp connects.
    Mouse mouse { view };
    int titleClicks = 0, doubleClicks = 0;
    juce::Point<int> onTitle, offTitle;

    // Leaves the title's clickable state untouched: a test that needs clicks has to switch it on
    // itself, and the first one relies on it being off.
    void SetUp() override
    {
        view.setSize (326, 200);
        view.onTitleClicked = [this] { ++titleClicks; };
        view.onDoubleClick = [this] (const juce::MouseEvent&) { ++doubleClicks; };
        onTitle = view.getTitleBounds().getCentre();
        offTitle = { 160, 120 };
    }

    bool pointingHand() { return view.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor); }
};

using SpectrumViews = ::testing::Types<AnalogSpectrumRTA, DigitalSpectrumFFT>;
// Each test below runs once per view. The fixture is a template base class, so its members have to
// be reached through this-> inside the bodies.
TYPED_TEST_SUITE (SpectrumTitle, SpectrumViews);

TYPED_TEST (SpectrumTitle, AnUnclickableTitleOnlyPassesDoubleClicks)
{
    this->mouse.move (this->onTitle);
    EXPECT_FALSE (this->pointingHand());

    this->mouse.down (this->onTitle, left);
    EXPECT_FALSE (this->view.isTitlePressed());
    this->mouse.up (this->onTitle, left);
    EXPECT_EQ (this->titleClicks, 0);

    this->mouse.doubleClick (this->onTitle, left);
    EXPECT_EQ (this->doubleClicks, 1);
}

TYPED_TEST (SpectrumTitle, AClickCountsWhenReleasedOnTheTitle)
{
    this->view.setTitleClickable (true);

    this->mouse.move (this->onTitle);
    EXPECT_TRUE (this->pointingHand());
    this->mouse.move (this->offTitle);
    EXPECT_FALSE (this->pointingHand());

    this->mouse.down (this->onTitle, left);
    EXPECT_TRUE (this->view.isTitlePressed());
    this->mouse.up (this->onTitle, left);
    EXPECT_FALSE (this->view.isTitlePressed());
    EXPECT_EQ (this->titleClicks, 1);

    // Pressed on the title, released off it.
    this->mouse.down (this->onTitle, left);
    // No drag is sent in between, so the position of the release alone has to rule out the click.
    this->mouse.up (this->offTitle, left);
    EXPECT_EQ (this->titleClicks, 1);

    // A press elsewhere is no title press.
    this->mouse.down (this->offTitle, left);
    EXPECT_FALSE (this->view.isTitlePressed());

    // The second release of a double-click is not another click; the double-click goes to the deck.
    this->mouse.down (this->onTitle, left, 2);
    // Both the press and the release carry a click count of 2. titleClicks must stay at the 1 it
    // got from the first plain click.
    this->mouse.doubleClick (this->onTitle, left);
    this->mouse.up (this->onTitle, left, 2);
    EXPECT_EQ (this->titleClicks, 1);
    EXPECT_EQ (this->doubleClicks, 1);

    // Leaving the view ends a press.
    this->mouse.down (this->onTitle, left);
    // No release follows: the exit by itself has to clear the press and bring back the normal
    // cursor.
    this->mouse.exit (this->offTitle);
    EXPECT_FALSE (this->view.isTitlePressed());
    EXPECT_FALSE (this->pointingHand());
}

TYPED_TEST (SpectrumTitle, TheRightButtonCountsOnlyOnTheDigitalView)
{
    // Known at compile time from the view under test, so one body states both expectations: the
    // digital view takes the right button for title clicks and double-clicks, the analogue one for
    // neither.
    constexpr bool takesRightButton = std::is_same_v<TypeParam, DigitalSpectrumFFT>;
    this->view.setTitleClickable (true);

    this->mouse.down (this->onTitle, right);
    EXPECT_EQ (this->view.isTitlePressed(), takesRightButton);
    this->mouse.up (this->onTitle, right);
    EXPECT_EQ (this->titleClicks, takesRightButton ? 1 : 0);

    this->mouse.doubleClick (this->offTitle, right);
    EXPECT_EQ (this->doubleClicks, takesRightButton ? 1 : 0);
}

TYPED_TEST (SpectrumTitle, LoopbackGlowIsClampedAndIgnoresTinySteps)
{
    this->view.setLoopbackGlow (true, 1.7f);
    EXPECT_TRUE (this->view.isLoopActive());
    EXPECT_EQ (this->view.getLoopGlow(), 1.0f);

    this->view.setLoopbackGlow (true, 0.5f);
    // A step of 0.005 with the same active flag is dropped, so the stored glow stays at 0.5.
    this->view.setLoopbackGlow (true, 0.505f);
    EXPECT_EQ (this->view.getLoopGlow(), 0.5f);

    // The same 0.505 is taken this time, because the active flag changes with it. Filtering on the
    // glow alone would leave the view looking active.
    this->view.setLoopbackGlow (false, 0.505f);
    EXPECT_FALSE (this->view.isLoopActive());
    EXPECT_EQ (this->view.getLoopGlow(), 0.505f);
}

//==============================================================================
namespace
{
    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        // Sizes are compared first, so the loops never read outside the smaller image, and a
        // picture at the wrong scale counts as different.
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    // One name for both views lets the typed test feed either of them without knowing which it
    // has.
    void push (AnalogSpectrumRTA& v, float db)   { v.pushBands (bandsAt (db), tick); }
    void push (DigitalSpectrumFFT& v, float db)  { v.pushBins (curveAt (db), tick); }
}

// The views keep their still layers as images; a view that was painted at another size, pixel
// scale or slot must look exactly like one painted for the first time.
TYPED_TEST (SpectrumTitle, CachedLayersFollowSizeScaleAndSlot)
{
    const auto snap = [] (juce::Component& c, float scale) { return c.createComponentSnapshot (c.getLocalBounds(), true, scale); };
    const auto paintedFresh = [&] (int width, bool compact, float scale)
    {
        TypeParam fresh;
        fresh.setSize (width, 200);
        fresh.setCompact (compact);
        // Exactly one push, like the view under test has had. The digital curve is smoothed, so a
        // second push would move it and the pictures would differ for a reason unrelated to the
        // cached layers.
        push (fresh, -30.0f);
        return snap (fresh, scale);
    };

    auto& view = this->view;
    push (view, -30.0f);
    const auto first = snap (view, 1.0f);

    // The view has already been painted at scale 1, so this is the first chance for an outdated
    // layer to show. Size and slot change next, one at a time, and the last step returns to the
    // starting state. The fixture never calls setCompact before this, so the comparison also
    // requires compact to be the default.
    EXPECT_TRUE (samePixels (snap (view, 2.0f), paintedFresh (326, true, 2.0f)));
    view.setSize (764, 200);
    EXPECT_TRUE (samePixels (snap (view, 2.0f), paintedFresh (764, true, 2.0f)));
    view.setCompact (false);
    EXPECT_TRUE (samePixels (snap (view, 2.0f), paintedFresh (764, false, 2.0f)));
    view.setSize (326, 200);
    view.setCompact (true);
    EXPECT_TRUE (samePixels (snap (view, 1.0f), first));

    // A new picture changes the display window and nothing outside it.
    push (view, -6.0f);
    const auto louder = snap (view, 1.0f);
    EXPECT_FALSE (samePixels (louder, first));

    const auto plot = SpectrumFace::getLayout (326, 200).plot.getSmallestIntegerContainer();
    // Compares the full-width strip above the plot, where the title is. The parts beside and below
    // the plot are not looked at.
    const auto outside = [&] (const juce::Image& image) { return image.getClippedImage ({ 0, 0, 326, plot.getY() }).createCopy(); };
    EXPECT_TRUE (samePixels (outside (louder), outside (first)));
}

//==============================================================================
namespace
{
    /** Mouse events through the window's peer with times of our choosing, so JUCE's own
        dispatch decides click counts, double-clicks and the buttons that mouseUp names. */
    struct PeerGestures
    {
        juce::Component& window;
        // Each send moves this on by its own interval, so gaps of a second are simulated and not
        // waited for.
        juce::int64 time = juce::Time::currentTimeMillis() + 1000;

        // The flags name the buttons held after the event. JUCE works out the kind of event from
        // the change: none to left is a press, left to left at a new place is a drag, left to none
        // is a release.
        void send (juce::Point<int> at, juce::ModifierKeys::Flags buttons, int millisecondsLater)
        {
            juce::Desktop::setMousePosition (window.localPointToGlobal (at));
            time += millisecondsLater;
            window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(),
                                                juce::ModifierKeys (buttons), juce::MouseInputSource::defaultPressure,
                                                juce::MouseInputSource::defaultOrientation, time);
        }

        /** Clicks well apart in time never merge; a double-click is two clicks 60 ms apart. */
        void click (juce::Point<int> at, juce::ModifierKeys::Flags button, bool twice = false)
        {
            // Moving there with no button down, a second after the last event, puts the pointer
            // over the target and keeps this press from joining an earlier click.
            send (at, juce::ModifierKeys::noModifiers, 1000);
            send (at, button, 20);
            send (at, juce::ModifierKeys::noModifiers, 20);

            // The second press comes without that pause, so JUCE counts it as click 2 and calls
            // mouseDoubleClick.
            if (twice)
            {
                send (at, button, 20);
                send (at, juce::ModifierKeys::noModifiers, 20);
            }
        }
    };
}

template <typename View>
struct SpectrumTitleOnScreen : public ::testing::Test
{
    // Only a component on the desktop has a peer to send events through, so the check for a
    // display comes before the body runs.
    void SetUp() override
    {
        if (! lumbrix::test::hasDisplay())
            LUMBRIX_SKIP_WITHOUT_SERVICE ("needs an X display");
    }
};

TYPED_TEST_SUITE (SpectrumTitleOnScreen, SpectrumViews);

TYPED_TEST (SpectrumTitleOnScreen, ClicksAndDoubleClicksAsTheWindowDeliversThem)
{
    constexpr bool takesRightButton = std::is_same_v<TypeParam, DigitalSpectrumFFT>;
    constexpr auto leftButton = juce::ModifierKeys::leftButtonModifier;
    constexpr auto rightButton = juce::ModifierKeys::rightButtonModifier;

    lumbrix::test::ScreenSlot slot;
    TypeParam view;
    int titleClicks = 0, doubleClicks = 0;
    view.onTitleClicked = [&] { ++titleClicks; };
    view.onDoubleClick = [&] (const juce::MouseEvent&) { ++doubleClicks; };
    view.setTitleClickable (true);
    lumbrix::test::putOnDesktop (view, slot, { 320, 120 });
    ASSERT_NE (view.getPeer(), nullptr);

    PeerGestures mouse { view };
    // The title's bounds follow the view's size, so they are read once the view is on the desktop.
    const auto title = view.getTitleBounds().getCentre();
    const juce::Point<int> plot { 160, 70 };

    mouse.send (title, juce::ModifierKeys::noModifiers, 1000);
    EXPECT_EQ (view.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    mouse.click (title, leftButton);
    EXPECT_EQ (titleClicks, 1);
    EXPECT_FALSE (view.isTitlePressed());

    mouse.click (title, rightButton);
    EXPECT_EQ (titleClicks, takesRightButton ? 2 : 1);

    // A double-click on the title: its first click counts, its second one does not.
    titleClicks = 0;
    // The count so far depends on the view, 2 for the digital and 1 for the analogue. Starting
    // again from zero lets the next expectations hold for both.
    mouse.click (title, leftButton, true);
    EXPECT_EQ (titleClicks, 1);
    EXPECT_EQ (doubleClicks, 1);

    mouse.click (plot, rightButton, true);
    EXPECT_EQ (doubleClicks, takesRightButton ? 2 : 1);
    EXPECT_EQ (titleClicks, 1);

    // Pressed on the title, dragged off and released there.
    mouse.send (title, juce::ModifierKeys::noModifiers, 1000);
    mouse.send (title, leftButton, 20);
    EXPECT_TRUE (view.isTitlePressed());
    // The left button is still down at the new place, which makes this a drag; the next event lets
    // go of it.
    mouse.send (plot, leftButton, 20);
    mouse.send (plot, juce::ModifierKeys::noModifiers, 20);
    EXPECT_FALSE (view.isTitlePressed());
    EXPECT_EQ (titleClicks, 1);
}

TEST (SpectrumViewsPixels, NewPicturesRepaintWhereTheyChanged)
{
    // Columns and curves rising, falling and held, in the slot of each view and a large one: every
    // pixel a new picture changes lies in what it asked to repaint, which leaves out the scale.
    for (const auto size : { juce::Point<int> (480, 240), juce::Point<int> (1400, 380) })
    {
        SCOPED_TRACE (size.toString());
        AnalogSpectrumRTA rta;
        DigitalSpectrumFFT fft;

        for (juce::Component* view : { (juce::Component*) &rta, (juce::Component*) &fft })
        {
            view->setSize (size.x, size.y);
            // JUCE ignores repaint requests from a component that is not visible, and the
            // recorders would then stay empty.
            view->setVisible (true);
        }

        auto* rtaRepaints = new lumbrix::test::RepaintRecorder (rta);
        auto* fftRepaints = new lumbrix::test::RepaintRecorder (fft);
        // The view takes ownership of the recorder and deletes it, so the raw pointer is valid
        // only while the view lives and must not be deleted here.
        rta.setCachedComponentImage (rtaRepaints);
        fft.setCachedComponentImage (fftRepaints);

        for (int frame = 0; frame < 24; ++frame)
        {
            RtaBands bands;
            FftCurve curve;
            // Loud at first (to 0 dB, the top of the scale), then silence at the floor.
            const auto loud = frame < 12;

            // Steps of 2.4 dB: in frame 0 band 10 gives 70 % 31 = 8, or -52.8 dB. Each frame
            // shifts a band by 5 steps with wrap-around, so some columns rise while others fall.
            for (int i = 0; i < RtaBands::numBands; ++i)
                bands[i] = loud ? -72.0f + 72.0f * (float) ((i * 7 + frame * 5) % 31) / 30.0f : -90.0f;

            // The same idea in steps of 0.75 dB: point 1 in frame 0 is at 13 steps, or -62.25 dB.
            for (int i = 0; i < FftCurve::numPoints; ++i)
                curve[i] = loud ? -72.0f + 72.0f * (float) ((i * 13 + frame * 17) % 97) / 96.0f : -90.0f;

            const auto rtaBefore = rta.createComponentSnapshot (rta.getLocalBounds(), true, 1.0f);
            const auto fftBefore = fft.createComponentSnapshot (fft.getLocalBounds(), true, 1.0f);
            // Cleared after the snapshots and right before the pushes, so the recorded areas
            // belong to this frame's new picture alone.
            rtaRepaints->clear();
            fftRepaints->clear();
            rta.pushBands (bands, 0.05);
            // The twelve silent frames last 0.6 s at 0.05 s each. That outlasts the digital view's
            // 0.55 s hold, so falling peaks are covered along with falling levels.
            fft.pushBins (curve, 0.05);

            EXPECT_EQ (rtaRepaints->countStalePixels (rtaBefore, rta.createComponentSnapshot (rta.getLocalBounds(), true, 1.0f)), 0)
                << "RTA, frame " << frame;
            EXPECT_EQ (fftRepaints->countStalePixels (fftBefore, fft.createComponentSnapshot (fft.getLocalBounds(), true, 1.0f)), 0)
                << "FFT, frame " << frame;

            const auto layout = SpectrumFace::getLayout (size.x, size.y);
            // The top 6 pixels of the label row may be repainted; the rest of the row must stay
            // out of every request.
            const auto labels = layout.labelRow.withTrimmedTop (6.0f).getSmallestIntegerContainer();
            EXPECT_FALSE (rtaRepaints->areas.intersectsRectangle (labels));
            EXPECT_FALSE (fftRepaints->areas.intersectsRectangle (labels));
        }
    }
}
