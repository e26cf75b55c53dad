// Pictures of the whole deck, to be looked at: both views, every chassis theme, the three VU skins,
// the lower panels swapped and not, at three window sizes, with a programme playing and stopped.
// Written as PNGs into the folder given (build/screens from CTest).

#include "audio/AudioFormatting.h"
#include "common/X11ErrorHandlers.h"
#include "deck/DeckFacePainter.h"
#include "deck/DeckLayout.h"
#include "deck/DeckProgramme.h"
#include "deck/DeckTestEnvironment.h"

#include <iostream>

namespace
{
    using lumbrix::test::DeckProgramme;
    using lumbrix::test::DeckTestEnvironment;

    // nameOf uses these values as indexes into its list of names, so both must keep the same
    // order.
    enum class State { playing, stopped, loopback };

    // The settings behind one picture. The list in shots() fills it by position, so reordering the
    // fields means reordering those entries.
    struct Shot
    {
        int width, height;
        ViewMode view;
        ChassisTheme theme;
        AnalogVUMeter::Skin skin;
        bool swapped;
        State state;
    };

    // Puts all the fields of the shot into the file name. render deletes an existing file of the
    // same name, so a field left out here could make one shot replace another.
    juce::String nameOf (const Shot& s)
    {
        const char* states[] = { "playing", "stopped", "loopback" };
        return juce::String (s.width) + "x" + juce::String (s.height) + "_" + viewModeToName (s.view) + "_"
             + chassisThemeToName (s.theme) + "_" + AnalogVUMeter::skinToName (s.skin)
             + (s.swapped ? "_swapped_" : "_") + states[(int) s.state];
    }

    // The deck's tick does not run here: the readouts and the track information get what it would give them.
    void showReadouts (MainComponent& deck, double seconds)
    {
        auto& c = deck.getControls();
        auto& m = deck.getAudioChain().getMetering();
        // Values of -90 or lower and values that are not finite become dashes. The second test is
        // needed for NaN, which compares false with -90. A value of -89.9 is still shown as a
        // number.
        const auto loudness = [] (float v) { return v <= -90.0f || ! std::isfinite (v) ? juce::String ("--.-") : juce::String (v, 1); };
        c.momentaryReadout.setText (loudness (m.getMomentaryLoudness()), juce::dontSendNotification);
        c.shortTermReadout.setText (loudness (m.getShortTermLoudness()), juce::dontSendNotification);
        c.integratedReadout.setText (loudness (m.getIntegratedLoudness()), juce::dontSendNotification);
        c.timeReadout.setText (formatHMS (seconds), juce::dontSendNotification);
    }

    // Shortens the name to the label's present width, so the deck must already have its size and
    // view mode. Outside the pro view the label is left alone.
    void showTitle (MainComponent& deck, const juce::String& name)
    {
        auto& label = deck.getControls().trackTitleLabel;

        if (deck.getViewMode() != ViewMode::proView)
            return;

        // The 12 pixels are kept free of text. The lower bound of 1 covers a label 12 pixels wide
        // or less, which would otherwise give a zero or negative width.
        label.setText (DeckFacePainter::middleEllipsis (name, label.getFont(), (float) juce::jmax (1, label.getWidth() - 12)),
                       juce::dontSendNotification);
        label.setVisible (true);
    }

    // Makes a fresh deck for one shot, brings it into the wanted state and saves a snapshot.
    // Locals are destroyed in reverse order, so the deck goes before the environment and the
    // programme declared above it.
    void render (const Shot& shot, const juce::File& folder)
    {
        auto programme = DeckProgramme::music();
        DeckTestEnvironment env;
        juce::StringPairArray stored;
        // The panel swap reaches the deck through stored settings, unlike theme, skin and view,
        // which have setters below. It therefore has to be written before the deck is made.
        stored.set ("lowerPanelsSwapped", shot.swapped ? "1" : "0");
        env.writeSettings (stored);

        MainComponent deck (env.make());
        deck.setSize (shot.width, shot.height);
        deck.setChassisTheme (shot.theme);
        deck.setVuSkin (shot.skin, false);
        deck.setViewMode (shot.view);

        auto& c = deck.getControls();

        // A stopped shot matches neither branch and shows the deck as it was set up above.
        if (shot.state == State::playing)
        {
            programme.startOn (deck);
            // The programme has to run before showReadouts, which takes the loudness figures from
            // the metering.
            programme.tick (deck, 150);
            c.levelMeter.setSourceInfo ("Night Drive Through The Old Town", "FLAC", 48000.0, 24, 2, "00:02:47", "00:05:12");
            c.levelMeter.setTransportIcon (StereoLevelMeter::TransportIcon::play);
            // 167 s is 2 * 60 + 47, matching the 00:02:47 given to the level meter.
            showReadouts (deck, 167.0);
            showTitle (deck, "01 Night Drive Through The Old Town and Far Beyond the Harbour Lights (Extended Version, 2026 Remaster)");
        }
        else if (shot.state == State::loopback)
        {
            deck.getAudioChain().getRouter().setMode (LUMBRIXSourceRouter::loopback);
            // The button is only made to look pressed. Without a notification its listeners do not
            // run, which is why the router mode and the output gain are set by direct calls.
            c.loopbackButton.setToggleState (true, juce::dontSendNotification);
            deck.updateOutputGain();
            showReadouts (deck, 12.0);
        }

        deck.repaint();
        // A scale of 1 gives the picture exactly the shot's size in pixels.
        const auto image = deck.createComponentSnapshot (deck.getLocalBounds(), true, 1.0f);
        const auto file = folder.getChildFile (nameOf (shot) + ".png");
        // The stream would otherwise append the new PNG after the old one's bytes.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;

        if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
            std::cerr << "could not write " << file.getFullPathName() << std::endl;
    }

    // The deck's tick marks the readouts live, which adds "LUFS" under three captions; it does not run
    // here, so that state is drawn by the painter itself, readouts included, at two sizes.
    void renderLiveLoudnessPanel (const juce::File& folder, int width, int height)
    {
        // The layout is computed for the whole canvas, though just the loudness panel is drawn, so
        // the panel gets the size and position it has in a full deck of this size.
        const auto frame = DeckLayout::compute (width, height, ViewMode::proView, false);
        const auto b = DeckFacePainter::paintScale (frame.canvas);
        const auto& lp = frame.loudness;
        // A margin of 12 pixels on each side makes the picture 24 pixels wider and taller than the
        // panel.
        const auto area = lp.panel.expanded (12);
        juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (image);
        // Moves the area's top left corner to pixel (0, 0), so the painters can go on using canvas
        // coordinates.
        g.setOrigin (-area.getPosition());
        // Painting goes from back to front: chassis, still parts, live parts, then the readout
        // texts. A later step covers an earlier one.
        DeckFacePainter::paintChassis (g, frame.canvas, chassisThemeColours (ChassisTheme::flatBlack), b, {}, {}, {});
        DeckFacePainter::paintLoudnessStill (g, lp, b, true);

        DeckFacePainter::LoudnessReadings r { -14.2f, -3.1f, -0.4f, -15.0f, false, true, true };
        DeckFacePainter::History left {}, right {};

        // Two made-up curves of different period keep the channels apart in the picture. The left
        // one swings between 0.2 and 0.8, the right one between 0.1 and 0.8.
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = 0.5f + 0.3f * std::sin ((float) i * 0.2f);
            right[i] = 0.45f + 0.35f * std::cos ((float) i * 0.13f);
        }

        DeckFacePainter::paintLoudnessLive (g, lp, r, left, right);

        // Texts, colours and readout rectangles are matched by index. The fourth entry is the
        // time, which has its own font height and horizontal scale in the loop below.
        const char* values[] = { "-14.1", "-13.8", "-12.9", "00:03:12" };
        const juce::uint32 colours[] = { 0xffd95a4e, 0xffe7d7b4, 0xff72b9b6, 0xffe6e8e9 };

        for (int i = 0; i < 4; ++i)
        {
            g.setColour (juce::Colour (colours[i]));
            g.setFont (juce::Font ((float) (i == 3 ? frame.timeFontHeight : frame.loudnessFontHeight), juce::Font::bold)
                           .withHorizontalScale (i == 3 ? 0.82f : 0.78f));
            g.drawFittedText (values[i], lp.readouts[(size_t) i], juce::Justification::centred, 1);
        }

        const auto file = folder.getChildFile ("loudness_panel_live_" + juce::String (width) + "x" + juce::String (height) + ".png");
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
    }

    // Lists the shots by hand instead of combining every setting, which keeps the number down: n
    // themes give 2n + 17 pictures. In the last one, 1100 x 450, a 16:9 canvas is 800 wide and
    // leaves 150 pixels on each side.
    std::vector<Shot> shots()
    {
        using Skin = AnalogVUMeter::Skin;
        std::vector<Shot> all;

        // Every theme in both views at the smallest size, playing.
        for (int t = 0; t < numChassisThemes; ++t)
            for (auto view : { ViewMode::defaultView, ViewMode::proView })
                all.push_back ({ 800, 450, view, chassisThemeFromIndex (t), Skin::ivory, false, State::playing });

        // The loop above covers playing only, so the stopped and loopback states at this size are
        // added one by one.
        all.push_back ({ 800, 450, ViewMode::defaultView, ChassisTheme::flatBlack, Skin::ivory, false, State::stopped });
        all.push_back ({ 800, 450, ViewMode::proView, ChassisTheme::flatBlack, Skin::ivory, false, State::stopped });
        all.push_back ({ 800, 450, ViewMode::proView, ChassisTheme::warmIvory, Skin::ivory, false, State::loopback });

        // The skins and the swap at the middle size.
        for (auto skin : { Skin::ivory, Skin::amberDark, Skin::blackMagic })
            for (bool swapped : { false, true })
                all.push_back ({ 1280, 720, ViewMode::defaultView, ChassisTheme::prussianBlue, skin, swapped, State::playing });

        all.push_back ({ 1280, 720, ViewMode::proView, ChassisTheme::deepTeal, Skin::ivory, false, State::playing });
        all.push_back ({ 1280, 720, ViewMode::proView, ChassisTheme::deepTeal, Skin::ivory, true, State::playing });
        all.push_back ({ 1280, 720, ViewMode::defaultView, ChassisTheme::warmIvory, Skin::amberDark, false, State::loopback });

        // A few at full HD.
        all.push_back ({ 1920, 1080, ViewMode::defaultView, ChassisTheme::warmIvory, Skin::ivory, false, State::playing });
        all.push_back ({ 1920, 1080, ViewMode::proView, ChassisTheme::flatBlack, Skin::blackMagic, false, State::playing });
        all.push_back ({ 1920, 1080, ViewMode::defaultView, ChassisTheme::burgundyDeep, Skin::blackMagic, true, State::stopped });
        all.push_back ({ 1920, 1080, ViewMode::proView, ChassisTheme::midnightPurple, Skin::amberDark, true, State::loopback });

        // A window that is not 16:9 keeps the canvas centred.
        all.push_back ({ 1100, 450, ViewMode::proView, ChassisTheme::burntOrange, Skin::ivory, false, State::playing });
        return all;
    }
}

// Renders the listed shots one after another, then the two loudness panels. JUCE is initialised
// first because components and fonts depend on it.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    lumbrix::test::installX11ErrorHandlers();

    // A relative argument is taken from the working directory; an absolute path is used as it
    // stands.
    const auto folder = juce::File::getCurrentWorkingDirectory()
                            .getChildFile (argc > 1 ? juce::String (argv[1]) : juce::String ("screens"));
    folder.createDirectory();

    const auto all = shots();

    for (const auto& shot : all)
        render (shot, folder);

    renderLiveLoudnessPanel (folder, 800, 450);
    renderLiveLoudnessPanel (folder, 1920, 1080);

    // The number counts the deck shots, without the two loudness panel pictures.
    std::cout << "deck screens: " << all.size() << " pictures in " << folder.getFullPathName() << std::endl;
    // Frees JUCE's shutdown objects while the library is still initialised, as juceInit ends only
    // on return.
    juce::DeletedAtShutdown::deleteAll();
    return 0;
}
