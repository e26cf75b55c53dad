/*
 * Paints the quick guide and the about box into named pictures in the folder the gallery passes
 * in. The about box takes its time from a lambda over a local variable and is ticked by hand, so
 * its intro pictures belong to chosen instants and not to the speed of the machine. The two
 * registrars at the end tie the render functions to their gallery names.
 */
#include "gallery/Gallery.h"
#include "windows/LUMBRIXAboutComponent.h"
#include "windows/LUMBRIXQuickGuideComponent.h"

namespace
{
    void renderQuickGuide (const juce::File& folder)
    {
        LUMBRIXQuickGuideComponent guide;
        lumbrix::gallery::saveSnapshots (guide, folder, "guide_english");
        guide.setLanguage (1);
        lumbrix::gallery::saveSnapshots (guide, folder, "guide_korean");
        guide.setSize (359, 528);
        lumbrix::gallery::saveSnapshot (guide, folder, "guide_korean_small");
    }

    void renderAbout (const juce::File& folder)
    {
        // Milliseconds. The about box holds a lambda that refers to this variable, so it must be
        // declared first and outlive the box.
        double nowMs = 0.0;
        LUMBRIXAboutComponent about ([&] { return nowMs; });
        about.onOpenQuickGuide = [] {};

        // Sets the clock before the tick, so the callback sees the new time: at (0.38) ticks at
        // 380 ms.
        auto at = [&] (double seconds)
        {
            nowMs = seconds * 1000.0;
            about.timerCallback();
        };

        auto mouseUpAt = [&] (juce::Point<float> p)
        {
            const auto when = juce::Time::getCurrentTime();
            about.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, {},
                                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                             juce::MouseInputSource::defaultTiltY, &about, &about, when, p, when, 1, false));
        };

        const std::pair<double, const char*> moments[] = {
            { 0.0, "intro_0.00_sketch" }, { 0.38, "intro_0.38_fade" }, { 0.55, "intro_0.55_fade" },
            { 1.12, "intro_1.12_typing" }, { 1.82, "intro_1.82_final" },
        };

        for (auto& [t, name] : moments)
        {
            at (t);
            lumbrix::gallery::saveSnapshots (about, folder, name);
        }

        mouseUpAt ({ 177.0f, 209.0f });
        // Moves the clock without a tick: the click fell at 1820 ms and the picture is painted at
        // 1880 ms.
        nowMs += 60.0;
        lumbrix::gallery::saveSnapshot (about, folder, "intro_flash_b");
        at (2.0);
        mouseUpAt ({ 413.0f, 170.0f });
        nowMs += 60.0;
        lumbrix::gallery::saveSnapshot (about, folder, "intro_flash_a");
        at (2.2);
        at (3.0);
        lumbrix::gallery::saveSnapshots (about, folder, "about_page");

        about.setSize (1280, 720);
        lumbrix::gallery::saveSnapshot (about, folder, "about_page_1280x720");
        about.stopTimer();
    }

    const lumbrix::gallery::Registrar quickGuide ("quick_guide", renderQuickGuide);
    const lumbrix::gallery::Registrar aboutBox ("about_box", renderAbout);
}
