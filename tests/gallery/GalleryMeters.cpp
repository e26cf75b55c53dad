/*
 * Draws the VU meter, the stereo level meter and the calibration knob in a range of states and
 * saves each state as pictures. Each render function wraps a part in a Mount, which supplies size
 * and background, puts the part into a state through its setters, steps its animation by hand and
 * takes the snapshot. State carries over between snapshots of the same Mount, so the order of
 * setters and snapshots decides what a picture shows. The registrars at the end hand the three
 * functions to the gallery's main program.
 */
#include "gallery/Gallery.h"

#include "meters/AnalogVUMeter.h"
#include "meters/StereoLevelMeter.h"
#include "meters/VUCalibrationKnob.h"
#include "deck/ChassisThemeColours.h"

namespace
{
    // A deck panel behind the non-opaque meters, so the pictures show them as mounted: dark by
    // default, or the chassis a themed part is made for.
    template <typename Child>
    struct Mount : public juce::Component
    {
        // The trailing arguments go to the child's constructor, so "L" in Mount<AnalogVUMeter>
        // (326, 200, "L") reaches the meter. setSize calls resized() at once, which gives the
        // child its bounds before the first snapshot; the child must therefore be added and built
        // by then.
        template <typename... Args>
        explicit Mount (int w, int h, Args&&... args) : child (std::forward<Args> (args)...)
        {
            addAndMakeVisible (child);
            setSize (w, h);
        }

        void resized() override           { child.setBounds (getLocalBounds()); }
        void paint (juce::Graphics& g) override { g.fillAll (panel); }

        Child child;
        juce::Colour panel { 0xff1d2a30 };
    };

    // Feeds the meter 240 steps of 1/60 s, four seconds of needle movement, without waiting in
    // real time. The snapshot that follows then shows a needle that has had time to reach db.
    void settleNeedle (AnalogVUMeter& meter, float db)
    {
        meter.setTargetDb (db);

        for (int i = 0; i < 240; ++i)
            meter.advanceNeedle (1.0 / 60.0, false);
    }

    void renderVuMeters (const juce::File& folder)
    {
        const AnalogVUMeter::Skin skins[] = { AnalogVUMeter::Skin::ivory, AnalogVUMeter::Skin::amberDark,
                                              AnalogVUMeter::Skin::blackMagic };

        for (auto skin : skins)
        {
            const auto skinName = AnalogVUMeter::skinToName (skin);

            {
                Mount<AnalogVUMeter> left (326, 200, "L");
                left.child.setSkin (skin);
                settleNeedle (left.child, -3.0f);
                lumbrix::gallery::saveSnapshots (left, folder, "vu-" + skinName + "-L-idle");

                // Continues with the meter of the idle picture, so the skin stays set and the
                // needle travels on from -3 dB.
                left.child.setClipLatched (true);
                left.child.setMuteDim (true, true);
                left.child.setLoopbackGlow (true, 1.0f);
                settleNeedle (left.child, 3.0f);
                lumbrix::gallery::saveSnapshots (left, folder, "vu-" + skinName + "-L-clip-badges");
            }

            {
                Mount<AnalogVUMeter> right (326, 200, "R");
                right.child.setSkin (skin);
                right.child.setMuteDim (true, true);   // the right meter never shows badges
                settleNeedle (right.child, 0.0f);
                lumbrix::gallery::saveSnapshots (right, folder, "vu-" + skinName + "-R-0VU");
            }
        }

        // Letterboxed into a wide area, and at rest.
        Mount<AnalogVUMeter> wide (500, 200, "L");
        // Neither a skin nor a target level is set on this meter, so the picture shows the state
        // its constructor leaves.
        lumbrix::gallery::saveSnapshots (wide, folder, "vu-ivory-letterbox-rest");
    }

    void renderLevelMeters (const juce::File& folder)
    {
        {
            Mount<StereoLevelMeter> meter (326, 200);
            lumbrix::gallery::saveSnapshots (meter, folder, "level-empty");
        }

        {
            Mount<StereoLevelMeter> meter (326, 200);
            auto& m = meter.child;
            m.setSourceInfo ("Nocturne in E-flat major, Op. 9 No. 2 (remastered live recording)", "FLAC",
                             44100.0, 24, 2, "00:03:07", "00:04:31");
            m.setLevels (-6.5f, -13.0f);

            // One second of meter movement in 60 steps; without it the picture would be taken
            // before any time had passed for the new levels.
            for (int i = 0; i < 60; ++i)
                m.advanceLevels (1.0 / 60.0, false);

            m.setTransportIcon (StereoLevelMeter::TransportIcon::play);
            m.setClipLeds (false, true);
            lumbrix::gallery::saveSnapshots (meter, folder, "level-playing");

            // The same meter goes on, so the title, format and times set for the previous picture
            // stay in place.
            m.setLevels (0.0f, 0.0f);

            for (int i = 0; i < 60; ++i)
                m.advanceLevels (1.0 / 60.0, false);

            m.setClipLeds (true, true);
            m.setVolume (0.25f);
            m.setVolumeEnabled (false);
            m.setTransportIcon (StereoLevelMeter::TransportIcon::pause);
            lumbrix::gallery::saveSnapshots (meter, folder, "level-full-clip-fixed");
        }

        {
            Mount<StereoLevelMeter> meter (326, 200);
            auto& m = meter.child;
            m.setSourceInfo ("Mono", "WAV", 48000.0, 16, 1, "01:02:03", {});
            m.setLoopbackGlow (true, 0.8f);
            m.setLevels (-30.0f, -30.0f);

            for (int i = 0; i < 60; ++i)
                m.advanceLevels (1.0 / 60.0, false);

            lumbrix::gallery::saveSnapshots (meter, folder, "level-loopback-mono");
        }

        Mount<StereoLevelMeter> tall (326, 300);
        lumbrix::gallery::saveSnapshots (tall, folder, "level-letterbox");
    }

    void renderKnobs (const juce::File& folder)
    {
        // Scheme 0 keeps Mount's default panel; schemes 1 to 9 map to theme indexes 0 to 8.
        for (int scheme = 0; scheme <= 9; ++scheme)
        {
            Mount<VUCalibrationKnob> knob (104, 100);
            knob.child.setColourScheme (scheme);

            // Schemes 1..9 are the chassis themes' own: mount each on its chassis, or the light
            // chassis' dark print vanishes into the default panel.
            if (scheme > 0)
                knob.panel = chassisThemeColours (chassisThemeFromIndex (scheme - 1)).base;

            // Wraps the preset index into 0 to 5, so the ten schemes also go through six presets:
            // scheme 5 shows preset 5, scheme 6 starts again at 0 and scheme 9 shows 3.
            knob.child.setPresetIndex (scheme % 6, false);
            lumbrix::gallery::saveSnapshots (knob, folder, "vucal-scheme" + juce::String (scheme));
        }

        Mount<VUCalibrationKnob> compact (80, 80);
        compact.child.setPresetIndex (3, false);
        lumbrix::gallery::saveSnapshots (compact, folder, "vucal-compact");
    }

    // Constructing these objects is the whole registration; nothing else refers to them. The text
    // becomes the subfolder name, so it has to be unique among the sets: a second set with the
    // same name would replace the first in the map.
    const lumbrix::gallery::Registrar vuRegistrar ("meters-vu", renderVuMeters);
    const lumbrix::gallery::Registrar levelRegistrar ("meters-level", renderLevelMeters);
    const lumbrix::gallery::Registrar knobRegistrar ("meters-vucal", renderKnobs);
}
