#include "windows/LUMBRIXAboutComponent.h"

#include <LumbrixPictures.h>
#include <gtest/gtest.h>

#include <map>

namespace
{
    using Picture = LUMBRIXAboutComponent::Picture;

    // Indexed by the picture's enum value for the three frames. They are bright enough that
    // darkPixelsIn counts none of their pixels. Frames 1 and 2 share the same green, so a fade
    // between them shows in red and blue only.
    const juce::Colour frameColours[] = { juce::Colour (0xffe0d0b0), juce::Colour (0xffb0d0e0), juce::Colour (0xffd0e0b0) };

    juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> position)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys(),
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &c, &c, now, position, now, 1, false);
    }

    /** An about box on a clock the test steps, with plain-coloured stand-in pictures. */
    struct SteppedAbout
    {
        // The callbacks capture this, and the box calls the loader while it is being constructed.
        // They may therefore use only members declared before about.
        explicit SteppedAbout (bool withFrames = true)
            : about ([this] { return nowMs; },
                     [this, withFrames] (Picture p)
                     {
                         // Counted before the image is chosen, so a request answered with a null
                         // image counts too.
                         ++loads[p];
                         const auto index = (int) p;

                         if (index > 2)
                             return juce::Image (juce::Image::ARGB, 40, 40, true);

                         if (! withFrames)
                             return juce::Image();

                         juce::Image image (juce::Image::RGB, 167, 94, true);
                         juce::Graphics (image).fillAll (frameColours[index]);
                         return image;
                     })
        {
            about.onOpenQuickGuide = [this] { ++guidesOpened; };
        }

        /** Sets the clock to t seconds after construction and runs one timer tick. */
        void at (double seconds)
        {
            // Time is counted from construction, not from the previous call: at (0.38) sets the
            // clock to 5380 ms. The start is not 0, so a box that forgot to subtract it would be 5
            // s ahead.
            nowMs = startMs + seconds * 1000.0;
            about.timerCallback();
        }

        // Scales x and y separately, as the panel may be stretched. At 1280 x 360 the canvas point
        // (177, 209) becomes (354, 209). The event goes straight to mouseUp, without a press
        // before it.
        void click (juce::Point<float> canvasPoint)
        {
            const auto sx = (float) about.getWidth() / 640.0f, sy = (float) about.getHeight() / 360.0f;
            about.mouseUp (mouseAt (about, { canvasPoint.x * sx, canvasPoint.y * sy }));
        }

        // Taking the snapshot paints the box, which can itself load a picture. One test below
        // calls this for that effect alone.
        juce::Colour pixel (juce::Point<float> canvasPoint)
        {
            const auto sx = (float) about.getWidth() / 640.0f, sy = (float) about.getHeight() / 360.0f;
            return about.createComponentSnapshot (about.getLocalBounds(), true, 1.0f)
                        .getPixelAt (juce::roundToInt (canvasPoint.x * sx), juce::roundToInt (canvasPoint.y * sy));
        }

        // Counts text pixels by brightness. The rectangle is used as pixel coordinates without
        // scaling, so this is right only while the box has its 640 x 360 size.
        int darkPixelsIn (juce::Rectangle<float> canvasRect)
        {
            const auto image = about.createComponentSnapshot (about.getLocalBounds(), true, 1.0f);
            int dark = 0;

            for (int y = (int) canvasRect.getY(); y < (int) canvasRect.getBottom(); ++y)
                for (int x = (int) canvasRect.getX(); x < (int) canvasRect.getRight(); ++x)
                    dark += image.getPixelAt (x, y).getBrightness() < 0.45f ? 1 : 0;

            return dark;
        }

        static constexpr double startMs = 5000.0;
        double nowMs = startMs;
        std::map<Picture, int> loads;
        int guidesOpened = 0;
        // Has to stay the last member. Members are built in order of declaration, and the
        // constructor of the box already uses the clock and the load counts.
        LUMBRIXAboutComponent about;
    };

    // Canvas centres of the hot spots: (413, 170), (177, 209) and (545, 90).
    const juce::Point<float> centreOfA (413.0f, 170.0f);
    const juce::Point<float> centreOfB (177.0f, 209.0f);
    const juce::Point<float> centreOfBack (545.0f, 90.0f);
}

TEST (AboutBox, FramesAreLoadedAndDroppedOnTheClock)
{
    SteppedAbout s;
    auto& a = s.about;
    EXPECT_EQ (a.getWidth(), 640);
    EXPECT_EQ (a.getHeight(), 360);

    struct Step { double t; bool f1, f2, f3; };
    // The times come in pairs just before and exactly at a change. Frame 2 arrives at 0.20, frame
    // 3 replaces frame 1 at 0.46, and frame 2 goes at 0.64, so no more than two frames are held at
    // a time.
    const Step steps[] = {
        { 0.00, true, false, false }, { 0.19, true, false, false }, { 0.20, true, true, false },
        { 0.45, true, true, false },  { 0.46, false, true, true },  { 0.63, false, true, true },
        { 0.64, false, false, true }, { 1.82, false, false, true },
    };

    for (const auto& step : steps)
    {
        s.at (step.t);
        SCOPED_TRACE (step.t);
        EXPECT_EQ (a.isIntroFrameLoaded (1), step.f1);
        EXPECT_EQ (a.isIntroFrameLoaded (2), step.f2);
        EXPECT_EQ (a.isIntroFrameLoaded (3), step.f3);
    }

    // The ticks above pass each limit several times, so a count of 1 shows that a loaded frame is
    // not fetched again.
    EXPECT_EQ (s.loads[Picture::introFrame1], 1);
    EXPECT_EQ (s.loads[Picture::introFrame2], 1);
    EXPECT_EQ (s.loads[Picture::introFrame3], 1);
    EXPECT_EQ (s.loads[Picture::badge], 1);
    EXPECT_EQ (s.loads[Picture::aboutPage], 0);  // only when the about page is painted
}

TEST (AboutBox, CrossFadesWithoutShowingThePanelBehind)
{
    SteppedAbout s;
    // A spot away from the texts and the hot spots, where the frame colour shows alone.
    const juce::Point<float> wall (60.0f, 300.0f);
    s.at (0.1);
    EXPECT_EQ (s.pixel (wall), frameColours[0]);

    // Half way through the first cross-fade (g = 0.5) the two frames mix evenly.
    s.at (0.38);
    const auto mid = s.pixel (wall);
    // Red runs from 224 to 176, so an even mix is 200. Drawing both frames half transparent over a
    // panel with red 16 would give about 148, far outside the tolerance of 2.
    EXPECT_NEAR (mid.getRed(), (frameColours[0].getRed() + frameColours[1].getRed()) / 2, 2);
    EXPECT_NEAR (mid.getBlue(), (frameColours[0].getBlue() + frameColours[1].getBlue()) / 2, 2);

    s.at (0.55);
    const auto second = s.pixel (wall);
    // The second fade is half way at 0.55, midway between 0.46 and 0.64: (176 + 208) / 2 = 192.
    EXPECT_NEAR (second.getRed(), (frameColours[1].getRed() + frameColours[2].getRed()) / 2, 2);

    s.at (0.7);
    EXPECT_EQ (s.pixel (wall), frameColours[2]);
}

TEST (AboutBox, IntroTextsTypeThemselvesOut)
{
    struct Case { int length; double t, start, end; int expected; };
    // The count grows evenly and is rounded down: 7 characters at 1.12 give 7 * 0.30 / 0.60 = 3.5,
    // so 3. When start equals end there is no span to divide by; the text is absent at that moment
    // and complete right after it.
    const Case cases[] = {
        { 7, 0.81, 0.82, 1.42, 0 }, { 7, 0.82, 0.82, 1.42, 0 }, { 7, 1.12, 0.82, 1.42, 3 },
        { 7, 1.42, 0.82, 1.42, 7 }, { 7, 1.82, 0.82, 1.42, 7 },
        { 4, 1.49, 1.5, 1.82, 0 },  { 4, 1.66, 1.5, 1.82, 2 },  { 4, 1.82, 1.5, 1.82, 4 },
        { 0, 1.82, 1.5, 1.82, 0 },  { 3, 0.5, 0.5, 0.5, 0 },  { 3, 0.501, 0.5, 0.5, 3 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (LUMBRIXAboutComponent::typedCharacters (c.length, c.t, c.start, c.end), c.expected)
            << c.length << " characters at " << c.t;

    // On the panel: nothing before 0.82 s, the name from then on, the version last.
    SteppedAbout s;
    const juce::Rectangle<float> nameArea (182.0f, 78.0f, 210.0f, 34.0f), versionArea (183.0f, 112.0f, 150.0f, 22.0f);

    for (auto t : { 0.2, 0.46, 0.64, 0.81 })
    {
        s.at (t);
        EXPECT_EQ (s.darkPixelsIn (nameArea), 0) << t;
    }

    s.at (1.12);
    // The same moment as the 3 of 7 case above. It serves as the measure for the full name, which
    // must have over one and a half times as many dark pixels.
    const auto threeLetters = s.darkPixelsIn (nameArea);
    EXPECT_GT (threeLetters, 20);
    EXPECT_EQ (s.darkPixelsIn (versionArea), 0);

    s.at (1.82);
    EXPECT_GT (s.darkPixelsIn (nameArea), threeLetters * 3 / 2);
    EXPECT_GT (s.darkPixelsIn (versionArea), 10);
}

TEST (AboutBox, TimerStopsAfterTheIntroUnlessSomethingIsPending)
{
    SteppedAbout s;
    EXPECT_TRUE (s.about.isTimerRunning());
    s.at (1.0);
    s.at (1.81);
    EXPECT_TRUE (s.about.isTimerRunning());
    s.at (1.82);
    EXPECT_FALSE (s.about.isTimerRunning());
    // The intro clock stands at its end value once the timer has stopped, and the check at the end
    // of this test finds it unchanged after the click.
    EXPECT_DOUBLE_EQ (s.about.getIntroClock(), 1.82);

    // A click restarts it; it runs through the flash and the page fade, then stops again.
    s.at (2.0);
    s.click (centreOfA);
    EXPECT_TRUE (s.about.isTimerRunning());
    // The flash lasts 0.12 s, so the page turns at 2.00 + 0.12. The page fade then takes 0.48 s
    // and ends at 2.60, when the timer stops.
    s.at (2.12);
    EXPECT_EQ (s.about.getPage(), 1);
    EXPECT_TRUE (s.about.isTimerRunning());
    s.at (2.59);
    EXPECT_TRUE (s.about.isTimerRunning());
    s.at (2.60);
    EXPECT_FALSE (s.about.isTimerRunning());
    EXPECT_DOUBLE_EQ (s.about.getIntroClock(), 1.82);
}

TEST (AboutBox, HotSpotBOpensTheGuideOnlyFromTheLastPicture)
{
    SteppedAbout s;
    // Frame 3 is still fading in at 0.5, so the click must start nothing. Had it counted, its
    // flash would be over by 0.62 and the guide open at 0.8.
    s.at (0.5);
    s.click (centreOfB);
    EXPECT_FALSE (s.about.isFlashing());
    s.at (0.8);
    EXPECT_EQ (s.guidesOpened, 0);

    s.at (0.64 + 0.36);
    s.click (centreOfB);
    EXPECT_TRUE (s.about.isFlashing());
    s.at (1.05);
    s.click (centreOfB);  // a second click during the flash is ignored
    // The first click came at 1.0, so its flash ends at 1.12. If the click at 1.05 had restarted
    // it, the guide would not open before 1.17.
    s.at (1.119);
    EXPECT_EQ (s.guidesOpened, 0);
    s.at (1.12);
    EXPECT_EQ (s.guidesOpened, 1);
    EXPECT_FALSE (s.about.isFlashing());
    EXPECT_EQ (s.about.getPage(), 0);
    // A later tick must not open the guide again for the same click.
    s.at (1.5);
    EXPECT_EQ (s.guidesOpened, 1);
}

TEST (AboutBox, HotSpotATurnsToTheAboutPageAndBackDoesNotReplay)
{
    SteppedAbout s;
    s.at (0.3);
    // Unlike B, spot A works while the intro is still running.
    s.click (centreOfA);
    s.click (centreOfA);  // ignored: the flash runs
    s.at (0.41);
    EXPECT_EQ (s.about.getPage(), 0);
    s.at (0.42);
    EXPECT_EQ (s.about.getPage(), 1);

    // The about page loads its picture when painted; the credit line is ours.
    s.at (0.9);
    (void) s.pixel (centreOfBack);
    EXPECT_TRUE (s.about.isAboutPictureLoaded());
    EXPECT_EQ (s.loads[Picture::aboutPage], 1);
    EXPECT_EQ (s.loads[Picture::back], 1);

    // Clicks outside the back spot do nothing; the back spot returns to the intro's last picture.
    s.click (centreOfA);
    EXPECT_EQ (s.about.getPage(), 1);
    s.click (centreOfBack);
    EXPECT_EQ (s.about.getPage(), 0);
    EXPECT_FALSE (s.about.isAboutPictureLoaded());
    // The return shows frame 3 at once and drops the about picture. Frame 1 staying unloaded,
    // checked below, shows that the intro does not start over.
    EXPECT_EQ (s.pixel ({ 60.0f, 300.0f }), frameColours[2]);
    const auto clockAfterReturn = s.about.getIntroClock();
    s.at (0.95);
    EXPECT_GE (s.about.getIntroClock(), clockAfterReturn);
    EXPECT_TRUE (s.about.isIntroFrameLoaded (3));
    EXPECT_FALSE (s.about.isIntroFrameLoaded (1));
}

TEST (AboutBox, HotSpotsFollowThePaintedScale)
{
    // The panel painted at other sizes: a click lands where the spot is drawn, not at its canvas pixels.
    for (auto size : { juce::Point<int> (1280, 720), juce::Point<int> (1280, 360), juce::Point<int> (320, 180) })
    {
        SteppedAbout s;
        s.about.setSize (size.x, size.y);
        SCOPED_TRACE (size.toString());
        // Past 0.64 the last picture stands alone, so spot B accepts clicks.
        s.at (0.7);

        // The unscaled canvas position of B's centre lies outside the drawn spot when scaled up.
        if (size.x > 640)
        {
            // At a width of 1280 this point corresponds to canvas x = 88.5, half of B's 177.
            s.about.mouseUp (mouseAt (s.about, centreOfB));
            EXPECT_FALSE (s.about.isFlashing());
        }

        s.click (centreOfB);
        EXPECT_TRUE (s.about.isFlashing());
        // The flash ends at 0.82, so the guide has opened by now.
        s.at (0.9);
        EXPECT_EQ (s.guidesOpened, 1);

        // Cursor: hand over A as drawn, normal just outside it.
        const auto sx = (float) size.x / 640.0f, sy = (float) size.y / 360.0f;
        s.about.mouseMove (mouseAt (s.about, { centreOfA.x * sx, centreOfA.y * sy }));
        EXPECT_TRUE (s.about.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
        // Canvas x = 510 lies 2 units past A's right edge at 508. The offset is scaled too, so it
        // stays outside at the small size.
        s.about.mouseMove (mouseAt (s.about, { (508.0f + 2.0f) * sx, centreOfA.y * sy }));
        EXPECT_TRUE (s.about.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NormalCursor));
    }
}

TEST (AboutBox, WithoutFramesThePanelIsDarkAndFlashesStillShow)
{
    // The loader answers with null images for the three frames, as if they could not be loaded.
    SteppedAbout s (false);
    s.at (1.82);
    const juce::Colour dark (0xff101513);
    // At 1.82 the name would be complete, so a plain dark pixel here means the texts are left out
    // when there is no frame.
    EXPECT_EQ (s.pixel ({ 300.0f, 95.0f }), dark);  // where the name would be typed
    EXPECT_EQ (s.pixel (centreOfA), dark);

    s.click (centreOfA);
    s.nowMs += 60.0;  // the flash is brightest half way
    // The clock moved without a tick, so the brightness has to come from painting at the present
    // time.
    const auto lit = s.pixel (centreOfA);
    EXPECT_GT (lit.getBrightness(), dark.getBrightness() + 0.05f);

    // Another 60 ms completes the 120 ms flash. This time a tick follows, and it is the tick that
    // turns the page.
    s.nowMs += 60.0;
    s.about.timerCallback();
    EXPECT_EQ (s.about.getPage(), 1);
}

TEST (AboutBox, EmbeddedPicturesDecodeAtTheirSizes)
{
    struct Entry { const char* data; int size; int width, height; bool jpeg; };
    const Entry entries[] = {
        { LumbrixPictures::about_intro_1_jpg, LumbrixPictures::about_intro_1_jpgSize, 1672, 941, true },
        { LumbrixPictures::about_intro_2_jpg, LumbrixPictures::about_intro_2_jpgSize, 1672, 941, true },
        { LumbrixPictures::about_intro_3_jpg, LumbrixPictures::about_intro_3_jpgSize, 1672, 941, true },
        { LumbrixPictures::about_page_png, LumbrixPictures::about_page_pngSize, 1088, 584, false },
        { LumbrixPictures::about_back_png, LumbrixPictures::about_back_pngSize, 236, 236, false },
        { LumbrixPictures::about_badge_png, LumbrixPictures::about_badge_pngSize, 84, 54, false },
        { LumbrixPictures::quick_guide_english_png, LumbrixPictures::quick_guide_english_pngSize, 1055, 1491, false },
        { LumbrixPictures::quick_guide_korean_png, LumbrixPictures::quick_guide_korean_pngSize, 1055, 1491, false },
    };

    for (const auto& e : entries)
    {
        // The stream reads the embedded data in place instead of copying it.
        juce::MemoryInputStream stream (e.data, (size_t) e.size, false);
        juce::JPEGImageFormat jpeg;
        juce::PNGImageFormat png;
        // The cast gives both branches the common base type, which the conditional needs to yield
        // a reference to one of the two decoders.
        juce::ImageFileFormat& format = e.jpeg ? static_cast<juce::ImageFileFormat&> (jpeg) : png;
        ASSERT_TRUE (format.canUnderstand (stream)) << e.width << " x " << e.height;
        // Recognising the format reads from the stream, so decoding has to start again from the
        // beginning.
        stream.setPosition (0);
        const auto image = format.decodeImage (stream);
        EXPECT_EQ (image.getWidth(), e.width);
        EXPECT_EQ (image.getHeight(), e.height);
    }

    // The real loader feeds the box: frame 1 and the badge at construction.
    LUMBRIXAboutComponent about;
    EXPECT_TRUE (about.isIntroFrameLoaded (1));
    // Construction starts the timer, and here no test clock would bring the intro to its end.
    about.stopTimer();
}
