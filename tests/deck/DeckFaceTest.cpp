#include "controls/AnalysisVolumeLookAndFeel.h"
#include "controls/GlobalLookAndFeels.h"
#include "controls/MainVolumeKnobLookAndFeel.h"
#include "controls/LUMBRIXPopupMenuLookAndFeel.h"
#include "controls/LUMBRIXTooltipLookAndFeel.h"
#include "deck/DeckFacePainter.h"
#include "deck/DeckProgramme.h"
#include "deck/DeckTestEnvironment.h"
#include "common/MessagePump.h"

#include <gtest/gtest.h>

using lumbrix::test::DeckProgramme;
using lumbrix::test::DeckTestEnvironment;

namespace
{
    juce::Image snapshot (MainComponent& deck)
    {
        return deck.createComponentSnapshot (deck.getLocalBounds(), true, 1.0f);
    }

    int channelDistance (juce::Colour a, juce::Colour b)
    {
        return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                           std::abs (a.getBlue() - b.getBlue()));
    }

    ::testing::AssertionResult near (const juce::Image& image, int x, int y, juce::uint32 expected, int tolerance = 0)
    {
        const auto actual = image.getPixelAt (x, y);

        if (channelDistance (actual, juce::Colour (expected)) <= tolerance)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (true)
                                             << ", expected " << juce::Colour (expected).toDisplayString (true);
    }

    /** Rows in the area holding a pixel that is not the background: how tall the drawn text is. */
    int inkRows (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
    {
        int rows = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (channelDistance (image.getPixelAt (x, y), background) > 40)
                {
                    ++rows;
                    break;
                }

        return rows;
    }

    struct Deck
    {
        explicit Deck (int w = 800, int h = 450)
        {
            deck.setSize (w, h);
        }

        DeckTestEnvironment env;
        MainComponent deck { env.make() };
    };

    // At 800 x 450 (b = 1) the left LUFS panel's bars: RMS L spans x 21.45..30.43, PEAK L 31.63..38.81;
    // the bars run from y 256 (0 dB) to 400 (-60 dB): -3 dB at 263.2, -6 dB at 270.4, -12 dB at 284.8.
    constexpr int rmsLeftX = 25, peakLeftX = 35;
    const juce::Rectangle<int> peakValueRow { 22, 230, 44, 6 };
    constexpr juce::uint32 panelInside = 0xff090b0a;
}

// Between the panels only the chassis shows: the theme's middle stop halfway down, its top colour at the top.
TEST (DeckFace, EachThemePaintsItsOwnChassis)
{
    struct Row { ChassisTheme theme; int middleY; juce::uint32 middle, top; };
    const Row rows[] = {
        { ChassisTheme::fieldGreen, 225, 0xff4a5940, 0xff59684e },
        { ChassisTheme::prussianBlue, 225, 0xff17364a, 0xff294c60 },
        { ChassisTheme::deepTeal, 225, 0xff24585a, 0xff376c6e },
        { ChassisTheme::dustyWine, 225, 0xff653e46, 0xff78515a },
        { ChassisTheme::burgundyDeep, 225, 0xff55142a, 0xff6b2340 },
        { ChassisTheme::midnightPurple, 225, 0xff48405d, 0xff5b526f },
        { ChassisTheme::burntOrange, 225, 0xffa05d37, 0xffb36f49 },
        { ChassisTheme::warmIvory, 225, 0xffc9bea6, 0xffd9d0bd },
        { ChassisTheme::flatBlack, 234, 0xff252a2d, 0xff343a3e },
    };

    Deck d;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (chassisThemeToName (row.theme));
        d.deck.setChassisTheme (row.theme);
        const auto image = snapshot (d.deck);
        EXPECT_TRUE (near (image, 8, row.middleY, row.middle, 1));
        EXPECT_TRUE (near (image, 8, 2, row.top, 2));
        EXPECT_EQ (d.env.readSettings()->getValue ("chassisTheme"), chassisThemeToName (row.theme));
    }
}

// A theme reaches every part that carries it: label texts, the knobs' styles, the keys, the plate, the slider's palette.
TEST (DeckFace, AThemeReachesEveryThemedPart)
{
    struct Row { ChassisTheme theme; juce::uint32 title, caption, value, palette0, palette2; };
    const Row rows[] = {
        { ChassisTheme::fieldGreen, 0xffd9dfdc, 0xffd9d7cb, 0xffedc15f, 0xff70806b, 0xffe2b85a },
        { ChassisTheme::prussianBlue, 0xffd9dfdc, 0xffd9d7cb, 0xffe6b552, 0xff5f8190, 0xffd9a84b },
        { ChassisTheme::burntOrange, 0xffd9dfdc, 0xffd9d7cb, 0xfff0c15b, 0xffd09269, 0xffffd07a },
        { ChassisTheme::warmIvory, 0xff1b1b18, 0xff2c2a25, 0xff9a6118, 0xff756d61, 0xffa96f20 },
        { ChassisTheme::flatBlack, 0xffd9dfdc, 0xffd9d7cb, 0xffe6b552, 0xff667177, 0xffd9a84b },
    };

    Deck d;
    auto& c = d.deck.getControls();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (chassisThemeToName (row.theme));
        d.deck.setChassisTheme (row.theme);
        EXPECT_EQ (c.trackTitleLabel.findColour (juce::Label::textColourId), juce::Colour (row.title));
        EXPECT_EQ (c.volumeCaption.findColour (juce::Label::textColourId), juce::Colour (row.caption));
        EXPECT_EQ (c.volumePercentLabel.findColour (juce::Label::textColourId), juce::Colour (row.value));
        EXPECT_EQ (c.vuCalKnob.getColourScheme(), (int) row.theme + 1);
        EXPECT_EQ (GlobalLookAndFeels::mainVolumeKnobLookAndFeel().getKnobStyle(), (int) row.theme + 1);
        EXPECT_EQ (GlobalLookAndFeels::analysisVolumeLookAndFeel().getTrackFill(), juce::Colour (row.palette0));
        EXPECT_EQ (GlobalLookAndFeels::analysisVolumeLookAndFeel().getThumbFill(), juce::Colour (row.palette2));
        EXPECT_EQ (c.loopbackButton.hasLightChassisLook(), row.theme == ChassisTheme::warmIvory);
        EXPECT_EQ (c.nameplate.getThemeIndex(), row.theme);

        for (auto* key : c.getSymbolButtons())
            EXPECT_EQ (key->getThemeIndex(), row.theme);
    }
}

// A programme at -6 dBFS fills the RMS bar's two lower zones and leaves the top zone empty.
TEST (DeckFace, RmsBarShowsMinusSixInItsZones)
{
    auto programme = DeckProgramme::constant (0.5f);
    Deck d;
    programme.startOn (d.deck);
    programme.pull (d.deck, 2.0);
    d.deck.setViewMode (ViewMode::proView);
    ASSERT_NEAR (d.deck.getAudioChain().getMetering().getRmsDb (0), -6.02f, 0.05f);

    const auto image = snapshot (d.deck);
    EXPECT_TRUE (near (image, rmsLeftX, 380, 0xff386f72));   // bottom zone, to the -12 dB line
    EXPECT_TRUE (near (image, rmsLeftX, 290, 0xff386f72));
    EXPECT_TRUE (near (image, rmsLeftX, 278, 0xff4b8c91));   // middle zone, -12 up to -6 dB
    EXPECT_TRUE (near (image, rmsLeftX, 272, 0xff4b8c91));
    EXPECT_TRUE (near (image, rmsLeftX, 268, 0xff0c110e));   // above -6 dB: the empty well
    EXPECT_TRUE (near (image, rmsLeftX, 262, 0xff0c110e));   // the top zone stays empty

    // The PEAK bar beside it: lit up to -6 dB, greenest at the bottom, empty above.
    EXPECT_TRUE (near (image, peakLeftX, 268, 0xff111713));
    EXPECT_TRUE (near (image, peakLeftX, 399, 0xff405a2a, 3));
    EXPECT_GT (image.getPixelAt (peakLeftX, 275).getGreen(), image.getPixelAt (peakLeftX, 395).getGreen() + 60);

    // While it plays the values print in digits: taller than dashes.
    EXPECT_GE (inkRows (image, peakValueRow, juce::Colour (panelInside)), 4);
}

// Stopped, the value rows are empty; in Loopback with nothing playing they read "---".
TEST (DeckFace, ValuesAreBlankWhenStoppedAndDashesForSilenceInLoopback)
{
    Deck d;
    d.deck.setViewMode (ViewMode::proView);
    EXPECT_EQ (inkRows (snapshot (d.deck), peakValueRow, juce::Colour (panelInside)), 0);

    d.deck.getAudioChain().getRouter().setMode (LUMBRIXSourceRouter::loopback);
    d.deck.repaint();
    const auto rows = inkRows (snapshot (d.deck), peakValueRow, juce::Colour (panelInside));
    EXPECT_GE (rows, 1);
    EXPECT_LE (rows, 2);
}

// The badge belongs to Loopback, and only PRO VIEW has the panel it sits on.
TEST (DeckFace, LoopBadgeOnlyInLoopback)
{
    Deck d;
    constexpr int x = 303, y = 240;   // inside the badge, left of its text: 35 x 13 at (301, 234)

    d.deck.setViewMode (ViewMode::proView);
    EXPECT_TRUE (near (snapshot (d.deck), x, y, 0xff020302));

    d.deck.getAudioChain().getRouter().setMode (LUMBRIXSourceRouter::loopback);
    d.deck.repaint();
    EXPECT_TRUE (near (snapshot (d.deck), x, y, 0xff173026));

    d.deck.setViewMode (ViewMode::defaultView);
    const auto image = snapshot (d.deck);
    EXPECT_FALSE (near (image, x, y, 0xff173026, 8));
}

// A clipped file lights both lamps; in Loopback they stay dark though the file's flags are still set.
TEST (DeckFace, ClipLampsAreUnlitInLoopback)
{
    auto programme = DeckProgramme::constant (1.0f);
    Deck d;
    programme.startOn (d.deck);
    programme.pull (d.deck, 0.1);
    d.deck.setViewMode (ViewMode::proView);
    ASSERT_TRUE (d.deck.getAudioChain().getClipSource().isClipped (0));

    constexpr int lampY = 254, rightLampX = 52;
    auto image = snapshot (d.deck);
    EXPECT_TRUE (near (image, peakLeftX, lampY, 0xffdf4b38));
    EXPECT_TRUE (near (image, rightLampX, lampY, 0xffdf4b38));

    d.deck.getAudioChain().getRouter().setMode (LUMBRIXSourceRouter::loopback);
    d.deck.repaint();
    image = snapshot (d.deck);
    EXPECT_TRUE (d.deck.getAudioChain().getClipSource().isClipped (0));
    EXPECT_TRUE (near (image, peakLeftX, lampY, 0xff3a211e));
    EXPECT_TRUE (near (image, rightLampX, lampY, 0xff3a211e));
}

// The deck's children take the layout's rectangles, and each view shows only its own parts.
TEST (DeckFace, ViewsPlaceAndShowTheirOwnParts)
{
    Deck d;
    auto& c = d.deck.getControls();

    EXPECT_EQ (c.vuCalKnob.getBounds(), juce::Rectangle<int> (348, 25, 104, 100));
    EXPECT_EQ (c.levelMeter.getBounds(), juce::Rectangle<int> (18, 228, 326, 200));
    EXPECT_EQ (c.rta.getBounds(), juce::Rectangle<int> (456, 228, 326, 200));
    EXPECT_EQ (c.fft.getBounds(), c.rta.getBounds());
    EXPECT_TRUE (c.rta.isVisible() && ! c.fft.isVisible() && c.rta.isCompact());
    EXPECT_EQ (c.matchRateButton.getBounds(), juce::Rectangle<int> (115, 164, 64, 28));
    EXPECT_TRUE (c.deviceLabel.isVisible() && c.loopbackButton.isVisible() && ! c.timeReadout.isVisible());

    // PRO VIEW, swapped: the LUFS panel moves right, the second view left, the wide view stays.
    d.deck.setViewMode (ViewMode::proView);
    d.deck.toggleLowerPanelsSwap();
    EXPECT_TRUE (c.proViewButton.getToggleState() && c.swapButton.getToggleState());
    EXPECT_EQ (c.rta.getBounds(), juce::Rectangle<int> (18, 20, 764, 200));
    EXPECT_TRUE (c.rta.isPrimary() && ! c.rta.isCompact());
    EXPECT_EQ (c.fft.getBounds(), juce::Rectangle<int> (18, 228, 326, 200));
    EXPECT_TRUE (c.fft.isVisible() && c.fft.isCompact());
    EXPECT_EQ (d.deck.getLayout().loudness.panel, juce::Rectangle<int> (456, 228, 326, 200));
    EXPECT_EQ (c.timeReadout.getBounds(), juce::Rectangle<int> (689, 353, 82, 51));
    EXPECT_TRUE (c.timeReadout.isVisible() && c.miniVolumeSlider.isVisible());
    EXPECT_FALSE (c.levelMeter.isVisible() || c.vuLeft.isVisible() || c.deviceLabel.isVisible()
                  || c.loopbackButton.isVisible() || c.mainVolumeKnob.isVisible());
    EXPECT_TRUE (c.loopbackButton.getBounds().isEmpty());
    EXPECT_EQ (d.env.readSettings()->getValue ("lowerPanelsSwapped"), "1");
}

// The PRO VIEW key switches to PRO VIEW (with no file loaded it shows no title); a double-click on a spectrum view switches back.
TEST (DeckFace, TheProViewKeyAndADoubleClickOnASpectrumViewSwitchViews)
{
    Deck d;
    auto& c = d.deck.getControls();

    c.proViewButton.triggerClick();
    lumbrix::test::pumpMessages (20);
    EXPECT_EQ (d.deck.getViewMode(), ViewMode::proView);
    EXPECT_TRUE (c.proViewButton.getToggleState());
    EXPECT_FALSE (c.trackTitleLabel.isVisible());
    EXPECT_TRUE (c.trackTitleLabel.getText().isEmpty());

    // The second view sits bottom right in PRO VIEW; a double-click on its plot.
    const auto centre = c.fft.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    c.fft.mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, {}, 0.0f, 0.0f, 0.0f,
                                              0.0f, 0.0f, &c.fft, &c.fft, now, centre, now, 2, false));
    EXPECT_EQ (d.deck.getViewMode(), ViewMode::defaultView);
    EXPECT_FALSE (c.proViewButton.getToggleState());
    EXPECT_TRUE (c.levelMeter.isVisible());
}

// A deck far below its design size still gives every control it shows a pixel at least.
TEST (DeckFace, ATinyDeckLeavesNoShownControlWithoutAPixel)
{
    Deck d (70, 40);

    for (auto view : { ViewMode::defaultView, ViewMode::proView })
    {
        d.deck.setViewMode (view);

        for (auto* child : d.deck.getChildren())
            if (child->isVisible())
                EXPECT_TRUE (child->getWidth() >= 1 && child->getHeight() >= 1)
                    << (int) view << " " << child->getName() << " " << child->getBounds().toString();
    }
}

// A title click on the view that is already wide changes nothing and writes nothing; the other title does both.
TEST (DeckFace, TitleClickOnThePrimaryViewDoesNotSave)
{
    Deck d;
    auto& c = d.deck.getControls();
    d.deck.setViewMode (ViewMode::proView);
    const auto storedVolume = d.env.readSettings()->getDoubleValue ("volume");

    // A volume the deck holds but has not written yet: any save would carry it to the file.
    c.mainVolumeKnob.setValue (0.3, juce::dontSendNotification);
    ASSERT_NE (storedVolume, 0.3);

    c.rta.onTitleClicked();
    EXPECT_EQ (d.deck.getAnalysisPrimary(), SpectrumMode::rta);
    EXPECT_EQ (d.env.readSettings()->getDoubleValue ("volume"), storedVolume);

    c.fft.onTitleClicked();
    EXPECT_EQ (d.deck.getAnalysisPrimary(), SpectrumMode::fft);
    EXPECT_EQ (c.fft.getBounds(), juce::Rectangle<int> (18, 20, 764, 200));
    EXPECT_EQ (d.env.readSettings()->getValue ("analysisPrimary"), "fft");
    EXPECT_EQ (d.env.readSettings()->getDoubleValue ("volume"), 0.3);
}

// The deck's menus and tooltips grow with it.
TEST (DeckFace, ResizingScalesTheMenusAndTooltips)
{
    struct Case { int w, h; float popup, tooltip; };
    Deck d;

    for (const auto& c : { Case { 800, 450, 1.0f, 1.0f }, Case { 2560, 1440, 1.15f, 3.2f }, Case { 3840, 2160, 1.3f, 4.8f } })
    {
        d.deck.setSize (c.w, c.h);
        EXPECT_NEAR (GlobalLookAndFeels::popupMenuLookAndFeel().getScale(), c.popup, 1.0e-5f) << c.w;
        EXPECT_NEAR (GlobalLookAndFeels::tooltipLookAndFeel().getScale(), c.tooltip, 1.0e-5f) << c.w;
    }
}

// A long name keeps its start and its end around "...", as much of both as fits.
TEST (DeckFace, TrackTitlesAreShortenedInTheMiddle)
{
    const juce::Font font (10.5f);
    const juce::String name ("01 The Longest Night Drive Through The Old Town (Extended Version)");
    const auto full = font.getStringWidthFloat (name);

    struct Case { float width; bool shortened; };

    for (const auto& c : { Case { full + 1.0f, false }, Case { full * 0.6f, true }, Case { full * 0.25f, true }, Case { 1.0f, false } })
    {
        const auto shown = DeckFacePainter::middleEllipsis (name, font, c.width);
        SCOPED_TRACE (shown);

        if (! c.shortened)
        {
            EXPECT_EQ (shown, name);
            continue;
        }

        ASSERT_TRUE (shown.contains ("..."));
        const auto head = shown.upToFirstOccurrenceOf ("...", false, false);
        const auto tail = shown.fromLastOccurrenceOf ("...", false, false);
        EXPECT_TRUE (name.startsWith (head) && name.endsWith (tail));
        EXPECT_LE (font.getStringWidthFloat (shown), c.width);
        EXPECT_LE (std::abs (head.length() - tail.length()), 1);
        // The longest that fits: the candidate with one more character, tried before it, did not.
        const auto longerHead = name.substring (0, head.length() + 1) + "..." + tail;
        const auto longerTail = head + "..." + name.substring (name.length() - tail.length() - 1);
        EXPECT_TRUE (font.getStringWidthFloat (longerHead) > c.width || font.getStringWidthFloat (longerTail) > c.width);
    }
}

// The deck skips its chassis under the meters' interiors, so every pixel there must be the meter's own.
TEST (DeckFace, MetersPaintEveryPixelOfTheirInteriors)
{
    auto programme = DeckProgramme::music();
    Deck d;
    programme.startOn (d.deck);
    auto& c = d.deck.getControls();

    for (auto [w, h] : { std::pair { 800, 450 }, { 1280, 720 }, { 1920, 1080 }, { 1000, 451 } })
        for (auto view : { ViewMode::defaultView, ViewMode::proView })
            for (auto skin : { AnalogVUMeter::Skin::ivory, AnalogVUMeter::Skin::amberDark, AnalogVUMeter::Skin::blackMagic })
            {
                d.deck.setSize (w, h);
                d.deck.setViewMode (view);
                d.deck.setVuSkin (skin, false);
                programme.tick (d.deck, 2);

                for (juce::Component* meter : { (juce::Component*) &c.vuLeft, (juce::Component*) &c.vuRight,
                                                (juce::Component*) &c.levelMeter, (juce::Component*) &c.rta,
                                                (juce::Component*) &c.fft })
                {
                    if (! meter->isVisible())
                        continue;

                    const auto alone = meter->createComponentSnapshot (meter->getLocalBounds(), false, 1.0f);
                    const auto inside = DeckLayout::meterInterior (meter->getLocalBounds(), d.deck.getLayout().scale);
                    int seeThrough = 0;

                    for (int y = inside.getY(); y < inside.getBottom(); ++y)
                        for (int x = inside.getX(); x < inside.getRight(); ++x)
                            seeThrough += alone.getPixelAt (x, y).getAlpha() < 255 ? 1 : 0;

                    EXPECT_EQ (seeThrough, 0) << w << " x " << h << " view " << (int) view << " skin " << (int) skin
                                              << " meter at " << meter->getBounds().toString();
                }
            }
}
