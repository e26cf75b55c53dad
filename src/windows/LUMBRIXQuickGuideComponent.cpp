/*
 * Shows one of two picture pages under a strip with two buttons, and opens that component in a
 * dialog sized to the screen. A button click goes through setLanguage, which stores the choice,
 * recolours both buttons and asks for a repaint; paint then draws what getShownPage returns.
 * resized and paint both take the strip height from getStripHeight, so the page starts where the
 * button strip ends. showQuickGuide settles the size before the dialog takes the guide over.
 */
#include "windows/LUMBRIXQuickGuideComponent.h"

#include <LumbrixPictures.h>

namespace
{
    const juce::Colour navy (0xff183f5d);
    const juce::Colour cream (0xffefe3cc);
    const juce::Colour paper (0xfff3ead7);

    // Data that JUCE cannot decode gives an invalid image rather than an error; getShownPage and
    // paint test for that.
    juce::Image loadPicture (const char* data, int size)
    {
        return juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }
}

LUMBRIXQuickGuideComponent::LUMBRIXQuickGuideComponent()
    : LUMBRIXQuickGuideComponent (loadPicture (LumbrixPictures::quick_guide_english_png, LumbrixPictures::quick_guide_english_pngSize),
                                  loadPicture (LumbrixPictures::quick_guide_korean_png, LumbrixPictures::quick_guide_korean_pngSize))
{
}

// Both parameters have the same type, so swapped arguments would still compile: English comes
// first here, although the members are declared Korean first.
LUMBRIXQuickGuideComponent::LUMBRIXQuickGuideComponent (juce::Image english, juce::Image korean)
    : koreanPage (std::move (korean)), englishPage (std::move (english))
{
    setSize (designWidth, designHeight);

    for (auto* button : { &engButton, &korButton })
        addAndMakeVisible (*button);

    engButton.onClick = [this] { setLanguage (0); };
    korButton.onClick = [this] { setLanguage (1); };

    setLanguage (0);
}

void LUMBRIXQuickGuideComponent::setLanguage (int value)
{
    language = value == 0 ? 0 : 1;
    // No notification: a click message from here would run onClick and enter setLanguage again.
    engButton.setToggleState (value == 0, juce::dontSendNotification);
    korButton.setToggleState (value != 0, juce::dontSendNotification);

    for (auto* button : { &engButton, &korButton })
    {
        // With value 1, ENG gives true == false, so not selected, and KOR gives false == false, so
        // selected.
        const auto selected = (button == &engButton) == (value == 0);
        button->setColour (juce::TextButton::buttonColourId, selected ? navy : cream);
        button->setColour (juce::TextButton::buttonOnColourId, navy);
        button->setColour (juce::TextButton::textColourOnId, paper);
        button->setColour (juce::TextButton::textColourOffId, selected ? paper : navy);
    }

    repaint();
}

const juce::Image& LUMBRIXQuickGuideComponent::getShownPage() const noexcept
{
    // Only English falls back: when Korean is chosen and its page is missing, the result is
    // invalid and paint leaves bare paper.
    return (language == 1 || ! englishPage.isValid()) ? koreanPage : englishPage;
}

int LUMBRIXQuickGuideComponent::getStripHeight() const noexcept
{
    const auto ky = (float) getHeight() / (float) designHeight;
    // 24 at the design height; at 305 the scaled 12 is raised to 20, which still holds the
    // 18-pixel minimum button.
    return juce::jmax (20, juce::roundToInt (24.0f * ky));
}

void LUMBRIXQuickGuideComponent::resized()
{
    const auto kx = (float) getWidth() / (float) designWidth;
    const auto ky = (float) getHeight() / (float) designHeight;

    const auto rightMargin = juce::jmax (10, juce::roundToInt (12.0f * kx));
    const auto gap = juce::jmax (4, juce::roundToInt (4.0f * kx));
    const auto buttonWidth = juce::jmax (38, juce::roundToInt (42.0f * kx));
    const auto stripHeight = getStripHeight();
    const auto buttonHeight = juce::jmax (18, juce::roundToInt (18.0f * ky));
    const auto buttonTop = juce::jmax (1, (stripHeight - buttonHeight) / 2);

    // KOR is placed first because ENG is measured from it. At 415 wide KOR starts at 415 - 12 - 42
    // = 361 and ENG at 361 - 4 - 42 = 315.
    korButton.setBounds (getWidth() - rightMargin - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    engButton.setBounds (korButton.getX() - gap - buttonWidth, buttonTop, buttonWidth, buttonHeight);
}

void LUMBRIXQuickGuideComponent::paint (juce::Graphics& g)
{
    g.fillAll (paper);

    const auto& page = getShownPage();

    if (! page.isValid())
        return;

    const auto strip = getStripHeight();
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (page, juce::Rectangle<int> (0, strip, getWidth(), getHeight() - strip).toFloat(),
                 juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

//==============================================================================
float getQuickGuideScale (juce::Rectangle<int> displayArea)
{
    // An area of 1366 x 600 gives 0.88 * 600 / 610 = 0.866 by height and about 3 by width, so the
    // guide becomes 359 x 528.
    return juce::jmin (1.0f,
                       0.88f * (float) displayArea.getHeight() / (float) LUMBRIXQuickGuideComponent::designHeight,
                       0.92f * (float) displayArea.getWidth() / (float) LUMBRIXQuickGuideComponent::designWidth);
}

juce::Rectangle<int> getQuickGuideSize (std::optional<juce::Rectangle<int>> displayArea)
{
    const auto scale = displayArea.has_value() ? getQuickGuideScale (*displayArea) : 1.0f;
    return { juce::roundToInt ((float) LUMBRIXQuickGuideComponent::designWidth * scale),
             juce::roundToInt ((float) LUMBRIXQuickGuideComponent::designHeight * scale) };
}

juce::DialogWindow* showQuickGuide (juce::Component* centreAround)
{
    auto guide = std::make_unique<LUMBRIXQuickGuideComponent>();

    // Stays empty without a component or a matching display, which leads to the design size.
    std::optional<juce::Rectangle<int>> area;

    if (centreAround != nullptr)
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (centreAround->getScreenBounds()))
            area = display->userArea;

    const auto size = getQuickGuideSize (area);
    // Sized before the launch, because the dialog fits itself to its content.
    guide->setSize (size.getWidth(), size.getHeight());

    juce::DialogWindow::LaunchOptions options;
    options.content.setOwned (guide.release());
    options.dialogTitle = "LUMBRIX Quick Guide";
    options.dialogBackgroundColour = juce::Colour (0xff1d2a30);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.componentToCentreAround = centreAround;
    return options.launchAsync();
}
