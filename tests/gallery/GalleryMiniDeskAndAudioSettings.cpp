/*
 * Draws the Mini Desk with two VU meters, and the Loopback audio settings panel in four deck
 * states. The Mini Desk pictures come from one desk and one pair of meters that are changed
 * between snapshots, so settings last until they are undone. The settings pictures build a new
 * panel per state, fed by callbacks that return fixed values in place of a running deck. Both
 * functions are registered as sets of their own.
 */
#include "gallery/Gallery.h"

#include "controls/LUMBRIXPalette.h"
#include "meters/AnalogVUMeter.h"
#include "windows/LUMBRIXMiniDeskContent.h"
#include "windows/LoopbackAudioSettingsComponent.h"

namespace
{
    // Runs 240 steps of 1/60 s, four seconds of needle time, so that the picture does not catch
    // the needle on its way.
    void settleNeedle (AnalogVUMeter& meter, float db)
    {
        meter.setTargetDb (db);

        for (int i = 0; i < 240; ++i)
            meter.advanceNeedle (1.0 / 60.0, false);
    }

    void renderMiniDesk (const juce::File& folder)
    {
        // The deck's two meters, at the size the deck gives them, drawn by the Mini Desk.
        AnalogVUMeter left ("L"), right ("R");
        left.setSize (326, 200);
        right.setSize (326, 200);

        // The desk gets pointers to the meters, which are declared first and so outlive it. Skin
        // and level are changed on the meters, while the snapshots are taken of the desk.
        LUMBRIXMiniDeskContent desk (&left, &right);
        desk.setSize (LUMBRIXMiniDeskContent::designWidth, LUMBRIXMiniDeskContent::designHeight);

        for (auto skin : { AnalogVUMeter::Skin::ivory, AnalogVUMeter::Skin::amberDark, AnalogVUMeter::Skin::blackMagic })
        {
            left.setSkin (skin);
            right.setSkin (skin);
            settleNeedle (left, -3.0f);
            settleNeedle (right, -1.0f);
            lumbrix::gallery::saveSnapshots (desk, folder, "mini_desk-" + AnalogVUMeter::skinToName (skin));
        }

        // Hot programme: clip lamp, MUTE and -20 DIM badges, Loopback glow.
        left.setSkin (AnalogVUMeter::Skin::amberDark);
        right.setSkin (AnalogVUMeter::Skin::amberDark);
        left.setClipLatched (true);
        left.setMuteDim (true, true);
        left.setLoopbackGlow (true, 1.0f);
        settleNeedle (left, 3.0f);
        settleNeedle (right, 2.0f);
        lumbrix::gallery::saveSnapshot (desk, folder, "mini_desk-amberDark-clip-badges");

        // Undoes the clip, badge and glow settings, which would otherwise show up in the size
        // pictures below.
        left.setClipLatched (false);
        left.setMuteDim (false, false);
        left.setLoopbackGlow (false, 0.0f);
        left.setSkin (AnalogVUMeter::Skin::ivory);
        right.setSkin (AnalogVUMeter::Skin::ivory);
        settleNeedle (left, -7.0f);
        settleNeedle (right, -9.0f);

        const std::pair<juce::Point<int>, const char*> sizes[] = {
            { { 420, 132 }, "mini_desk-min-420x132" },
            { { 1328, 416 }, "mini_desk-max-1328x416" },
            { { 800, 208 }, "mini_desk-letterbox-800x208" },
        };

        // The first two sizes have nearly the same shape, 420 / 132 = 3.18 and 1328 / 416 = 3.19.
        // The third is wider, 800 / 208 = 3.85, which leaves room beside the drawing.
        for (auto& [size, name] : sizes)
        {
            desk.setSize (size.x, size.y);
            lumbrix::gallery::saveSnapshot (desk, folder, name);
        }
    }

    // The dialog's background behind the panel, and JUCE's default look given the deck's palette, as
    // the deck does at start-up.
    struct SettingsDialogFace : public juce::Component
    {
        // p must not be null: the body dereferences it, and setSize reaches it again through
        // resized().
        explicit SettingsDialogFace (std::unique_ptr<LoopbackAudioSettingsComponent> p) : panel (std::move (p))
        {
            addAndMakeVisible (*panel);
            setSize (590, 450);
        }

        void resized() override                 { panel->setBounds (getLocalBounds()); }
        void paint (juce::Graphics& g) override { g.fillAll (LUMBRIXPalette::menuBackground); }

        std::unique_ptr<LoopbackAudioSettingsComponent> panel;
    };

    struct DeckState
    {
        bool on, capturing, exclusive;
        double rate;
        int channels;
        const char* name;
    };

    void renderAudioSettings (const juce::File& folder)
    {
        // Changes the look shared by the whole process; it is not put back afterwards.
        LUMBRIXPalette::applyTo (juce::LookAndFeel::getDefaultLookAndFeel());

        juce::AudioDeviceManager manager;
        // Asks for no inputs and up to two outputs, with no saved settings and with a fallback to
        // the default device.
        manager.initialise (0, 2, nullptr, true);

        const DeckState states[] = {
            { true, true, false, 48000.0, 2, "audio_settings-active" },
            { false, true, false, 44100.0, 6, "audio_settings-inactive" },
            { true, false, false, 0.0, 0, "audio_settings-unavailable" },
            { false, true, true, 96000.0, 1, "audio_settings-exclusive" },
        };

        for (auto& s : states)
        {
            // The callbacks capture this copy by value, so they do not depend on the loop's
            // reference.
            auto state = s;
            LoopbackAudioSettingsComponent::Callbacks cb;
            // Does nothing, so isLoopbackEnabled keeps reporting the value from the table.
            cb.setLoopbackEnabled = [] (bool) {};
            cb.isLoopbackEnabled = [state] { return state.on; };
            cb.isCapturing = [state] { return state.capturing; };
            cb.getCaptureSampleRate = [state] { return state.rate; };
            cb.getCaptureChannelCount = [state] { return state.channels; };
            cb.isExclusiveModeDevice = [state] { return state.exclusive; };
            SettingsDialogFace face (std::make_unique<LoopbackAudioSettingsComponent> (manager, state.on, std::move (cb)));

            // With the timer stopped, no periodic update can alter the panel between its
            // snapshots.
            face.panel->stopTimer();
            lumbrix::gallery::saveSnapshots (face, folder, s.name);

            // Compares addresses to pick out the first state. This works because s refers to the
            // array element itself; the copy in state would never match.
            if (&s == &states[0])
            {
                face.setSize (360, 300);
                lumbrix::gallery::saveSnapshot (face, folder, "audio_settings-small-360x300");
            }
        }

        // Each face is local to the loop body, so the panels that were given the manager are gone
        // by now.
        manager.closeAudioDevice();
    }

    const lumbrix::gallery::Registrar miniDesk ("mini_desk", renderMiniDesk);
    const lumbrix::gallery::Registrar audioSettings ("audio_settings", renderAudioSettings);
}
