/*
 * Tests the quick guide from its scale arithmetic up to the dialog that hosts it. The component
 * tests mostly build a guide from two plain coloured images, so that one pixel of a snapshot tells
 * which page was painted. The buttons are found by their text among the guide's children, and
 * clicks and closing are asynchronous, so those tests pump the message loop before they look. The
 * dialog test needs a display and is skipped without one.
 */
#include "common/MessagePump.h"
#include "common/RequiredServices.h"
#include "windows/LUMBRIXQuickGuideComponent.h"

#include <gtest/gtest.h>

namespace
{
    juce::Image solidImage (juce::Colour colour, int w = 200, int h = 300)
    {
        juce::Image image (juce::Image::RGB, w, h, true);
        // The temporary Graphics is gone at the end of this statement, so the fill is complete
        // before the image is returned.
        juce::Graphics (image).fillAll (colour);
        return image;
    }

    juce::Colour pixelAt (juce::Component& c, int x, int y)
    {
        // Renders the whole component again on each call, at scale 1.0 so that image pixels and
        // component coordinates are the same.
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f).getPixelAt (x, y);
    }

    juce::TextButton* findButton (juce::Component& parent, const juce::String& text)
    {
        // Looks at direct children only; a button nested deeper gives nullptr, which the tests
        // assert against before using the pointer.
        for (auto* child : parent.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                if (button->getButtonText() == text)
                    return button;

        return nullptr;
    }

    const juce::Colour red (0xffc03020), blue (0xff2040c0);
}

struct GuideScaleCase
{
    juce::Rectangle<int> area;
    float scale;
    int width, height;
};

TEST (QuickGuide, ScaleFollowsTheDisplayAndNeverEnlarges)
{
    // The smaller of the height and width limits wins, capped at 1. For 1024 x 600 the height
    // limit is 0.88 * 600 / 610 = 0.866, so 415 x 610 becomes 359 x 528; for 300 x 1080 the width
    // limit is 0.665, and 405.7 rounds to 406.
    const GuideScaleCase cases[] = {
        { { 0, 0, 1920, 1080 }, 1.0f, 415, 610 },                                  // tall enough: design size
        { { 0, 0, 3840, 2160 }, 1.0f, 415, 610 },                                  // never larger
        { { 0, 0, 1024, 600 }, 0.88f * 600.0f / 610.0f, 359, 528 },                // short display
        { { 0, 0, 300, 1080 }, 0.92f * 300.0f / 415.0f, 276, 406 },                // narrow display
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.area.toString());
        EXPECT_NEAR (getQuickGuideScale (c.area), c.scale, 1.0e-6f);
        const auto size = getQuickGuideSize (c.area);
        EXPECT_EQ (size.getWidth(), c.width);
        EXPECT_EQ (size.getHeight(), c.height);
    }

    // With no display area known, the design size is used.
    EXPECT_EQ (getQuickGuideSize (std::nullopt), juce::Rectangle<int> (0, 0, 415, 610));
}

TEST (QuickGuide, ButtonStripFollowsTheSize)
{
    LUMBRIXQuickGuideComponent guide (solidImage (red), solidImage (blue));
    auto* eng = findButton (guide, "ENG");
    auto* kor = findButton (guide, "KOR");
    ASSERT_NE (eng, nullptr);
    ASSERT_NE (kor, nullptr);

    EXPECT_EQ (guide.getStripHeight(), 24);
    // KOR ends at 403, 12 px from the right edge of 415; ENG ends at 357, leaving a gap of 4 px.
    EXPECT_EQ (kor->getBounds(), juce::Rectangle<int> (361, 3, 42, 18));
    EXPECT_EQ (eng->getBounds(), juce::Rectangle<int> (315, 3, 42, 18));

    // Small: the minimum sizes take over.
    guide.setSize (359, 528);
    EXPECT_EQ (guide.getStripHeight(), 21);
    EXPECT_EQ (kor->getBounds(), juce::Rectangle<int> (311, 1, 38, 18));
    EXPECT_EQ (eng->getBounds(), juce::Rectangle<int> (269, 1, 38, 18));
}

TEST (QuickGuide, ButtonsSwitchThePage)
{
    LUMBRIXQuickGuideComponent guide (solidImage (red), solidImage (blue));
    auto* eng = findButton (guide, "ENG");
    auto* kor = findButton (guide, "KOR");
    ASSERT_NE (eng, nullptr);
    ASSERT_NE (kor, nullptr);

    const auto centre = guide.getLocalBounds().getCentre();
    EXPECT_EQ (guide.getLanguage(), 0);
    EXPECT_TRUE (eng->getToggleState());
    EXPECT_FALSE (kor->getToggleState());
    EXPECT_EQ (pixelAt (guide, centre.x, centre.y), red);
    EXPECT_EQ (eng->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff183f5d));
    EXPECT_EQ (kor->findColour (juce::TextButton::buttonColourId), juce::Colour (0xffefe3cc));

    // triggerClick only posts the click, so the language changes once messages have been pumped;
    // setLanguage below takes effect at once.
    kor->triggerClick();
    lumbrix::test::pumpUntil ([&] { return guide.getLanguage() == 1; }, 1000);
    EXPECT_EQ (guide.getLanguage(), 1);
    EXPECT_TRUE (kor->getToggleState());
    EXPECT_FALSE (eng->getToggleState());
    EXPECT_EQ (pixelAt (guide, centre.x, centre.y), blue);
    EXPECT_EQ (kor->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff183f5d));
    EXPECT_EQ (kor->findColour (juce::TextButton::textColourOffId), juce::Colour (0xfff3ead7));
    EXPECT_EQ (eng->findColour (juce::TextButton::textColourOffId), juce::Colour (0xff183f5d));

    guide.setLanguage (0);
    EXPECT_EQ (pixelAt (guide, centre.x, centre.y), red);

    // The strip stays page-free, and the page is never enlarged: a 200 x 300 page sits centred.
    EXPECT_EQ (pixelAt (guide, 5, 5), juce::Colour (0xfff3ead7));
    // The page is 200 wide, so 105 px left of the centre is just outside it and shows the
    // background.
    EXPECT_EQ (pixelAt (guide, centre.x - 105, centre.y), juce::Colour (0xfff3ead7));
}

TEST (QuickGuide, KoreanShowsWhenTheEnglishPageIsMissing)
{
    // An empty image stands for a missing page: language 0 must then fall back to the Korean one.
    LUMBRIXQuickGuideComponent guide ({}, solidImage (blue));
    const auto centre = guide.getLocalBounds().getCentre();

    for (auto language : { 0, 1 })
    {
        guide.setLanguage (language);
        EXPECT_EQ (pixelAt (guide, centre.x, centre.y), blue) << "language " << language;
    }

    LUMBRIXQuickGuideComponent neither ({}, {});
    // Reuses the first guide's centre, which holds because both guides start at the same size.
    EXPECT_EQ (pixelAt (neither, centre.x, centre.y), juce::Colour (0xfff3ead7));
}

TEST (QuickGuide, EmbeddedPagesDecodeAtTheirSize)
{
    LUMBRIXQuickGuideComponent guide;

    for (auto language : { 0, 1 })
    {
        guide.setLanguage (language);
        const auto& page = guide.getShownPage();
        EXPECT_EQ (page.getWidth(), 1055) << "language " << language;
        EXPECT_EQ (page.getHeight(), 1491) << "language " << language;
    }

    // The two pages differ (a language switch is visible).
    guide.setLanguage (0);
    const auto english = guide.createComponentSnapshot (guide.getLocalBounds());
    guide.setLanguage (1);
    const auto korean = guide.createComponentSnapshot (guide.getLocalBounds());
    int differing = 0;

    // Starts at y = 30, below the 24 px strip, so the changed button colours don't count as a page
    // difference. At 415 x 610 this samples 83 rows of 60 points.
    for (int y = 30; y < guide.getHeight(); y += 7)
        for (int x = 0; x < guide.getWidth(); x += 7)
            differing += english.getPixelAt (x, y) != korean.getPixelAt (x, y) ? 1 : 0;

    EXPECT_GT (differing, 50);
}

TEST (QuickGuide, DialogOpensAndEscapeClosesIt)
{
    if (! lumbrix::test::hasDisplay())
        LUMBRIX_SKIP_WITHOUT_SERVICE ("needs an X display");

    // The SafePointer turns null when the dialog is deleted, which is how the last line sees that
    // it closed.
    juce::Component::SafePointer<juce::DialogWindow> dialog (showQuickGuide (nullptr));
    ASSERT_NE (dialog.getComponent(), nullptr);
    EXPECT_EQ (dialog->getName(), "LUMBRIX Quick Guide");
    EXPECT_FALSE (dialog->isUsingNativeTitleBar());
    EXPECT_FALSE (dialog->isResizable());
    ASSERT_NE (dynamic_cast<LUMBRIXQuickGuideComponent*> (dialog->getContentComponent()), nullptr);
    EXPECT_EQ (dialog->getContentComponent()->getWidth(), 415);
    EXPECT_EQ (dialog->getContentComponent()->getHeight(), 610);

    lumbrix::test::pumpMessages (50);
    // Called through the Component base, where keyPressed is public; virtual dispatch still
    // reaches the dialog's own handling of the key.
    static_cast<juce::Component*> (dialog.getComponent())->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (lumbrix::test::pumpUntil ([&] { return dialog.getComponent() == nullptr; }, 3000));
}
