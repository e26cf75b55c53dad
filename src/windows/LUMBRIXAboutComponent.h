#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The about box: a short cross-faded intro of three pictures with two hot spots (A turns to the
    about page, B opens the quick guide), and the about page with a back hot spot. Everything is
    drawn on a 640 x 360 canvas scaled to the component. Message thread only. */
class LUMBRIXAboutComponent : public juce::Component,
                              public juce::Timer
{
public:
    static constexpr int designWidth = 640;
    static constexpr int designHeight = 360;

    enum class Picture { introFrame1, introFrame2, introFrame3, aboutPage, back, badge };

    /** Milliseconds on a monotonic clock. */
    using Clock = std::function<double()>;

    /** Gives a picture on demand; an invalid image counts as one that failed to load. */
    using PictureLoader = std::function<juce::Image (Picture)>;

    /** Both default to JUCE's millisecond counter and the pictures held in the executable. */
    explicit LUMBRIXAboutComponent (Clock clock = {}, PictureLoader loader = {});
    ~LUMBRIXAboutComponent() override;

    /** Opens the quick guide when hot spot B fires; by default centred on this panel. */
    std::function<void()> onOpenQuickGuide;

    static const juce::Rectangle<float> hotSpotA, hotSpotB, backHotSpot;

    /** A position in component pixels on the canvas, through the same x and y scales as the painting. */
    juce::Point<float> toCanvas (juce::Point<float> componentPosition) const noexcept;

    int getPage() const noexcept { return page; }
    double getIntroClock() const noexcept { return introClock; }
    bool isIntroFrameLoaded (int frame) const noexcept;
    bool isAboutPictureLoaded() const noexcept { return aboutPicture.isValid(); }
    bool isFlashing() const noexcept { return flashA.running || flashB.running; }

    /** How many characters of the product name and of the version the intro shows at clock t. */
    static int typedCharacters (int length, double t, double start, double end) noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void timerCallback() override;

private:
    struct Flash
    {
        bool running = false, pending = false;
        double startMs = 0.0;
    };

    double now() const;
    juce::Image load (Picture which) const;
    bool hitsSpot (const juce::Rectangle<float>& spot, juce::Point<float> componentPosition) const noexcept;
    juce::Rectangle<int> canvasToPixels (juce::Rectangle<float> r) const noexcept;

    void paintIntro (juce::Graphics& g, double nowMs);
    void paintFlash (juce::Graphics& g, const Flash& flash, const juce::Rectangle<float>& spot, float factor, double nowMs);
    void paintAboutPage (juce::Graphics& g, double nowMs);

    Clock clock;
    PictureLoader loader;

    int page = 0;
    juce::Image frame1, frame2, frame3, aboutPicture, backPicture, badgeLogo;
    juce::TextButton closeButton { "CLOSE" };
    juce::String version { "v1.0" };

    double startMs = 0.0, introClock = 0.0;
    Flash flashA, flashB;
    bool pageFadeRunning = false;
    double pageFadeStartMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LUMBRIXAboutComponent)
};
