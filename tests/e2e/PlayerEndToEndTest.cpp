#include "app/AppProcess.h"
#include "app/LUMBRIXApplication.h"
#include "audio/AudioTestFiles.h"
#include "deck/DeckLayout.h"
#include "meters/AnalogVUMeter.h"
#include "platform/X11WindowState.h"

#include "common/MessagePump.h"
#include "common/PulseTestServer.h"
#include "common/RequiredServices.h"
#include "common/ScratchFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>
#include <cmath>
#include <map>

#if defined (LUMBRIX_APP_PATH)

// The real player, driven as a person drives it: keys and clicks through xdotool, the sound taken
// from the monitor of a private PulseAudio server's null sink, the look from screenshots of its
// window, and what it keeps from the settings file in its home.
namespace
{
    using lumbrix::test::AppProcess;

    constexpr int startTimeoutMs = 20000;
    constexpr int rate = 48000;
    const juce::String sinkName = "lumbrix_private";

    using lumbrix::test::inPrivateNetworkNamespace;

    unsigned long windowOf (pid_t pid, const std::function<bool (unsigned long)>& wanted)
    {
        for (auto window : X11WindowState::getClientWindows())
            if (X11WindowState::getWindowProcessId (window) == (int) pid && wanted (window))
                return window;

        return 0;
    }

    unsigned long waitForWindow (pid_t pid, const std::function<bool (unsigned long)>& wanted)
    {
        unsigned long window = 0;
        lumbrix::test::pumpUntil ([&] { return (window = windowOf (pid, wanted)) != 0; }, startTimeoutMs);
        return window;
    }

    bool run (const juce::StringArray& command)
    {
        juce::ChildProcess child;

        if (! child.start (command, 0) || ! child.waitForProcessToFinish (10000))
            return false;

        return child.getExitCode() == 0;
    }

    bool xdotool (const juce::StringArray& arguments)
    {
        juce::StringArray command { "xdotool" };
        command.addArray (arguments);
        return run (command);
    }

    bool clickIn (unsigned long window, juce::Point<int> p, bool shift = false)
    {
        juce::StringArray arguments { "mousemove", "--sync", "--window", juce::String (window), juce::String (p.x), juce::String (p.y) };

        if (shift)
            arguments.addArray ({ "keydown", "shift", "click", "1", "keyup", "shift" });
        else
            arguments.addArray ({ "click", "1" });

        return xdotool (arguments);
    }

    // Off every window, so that no tooltip or hover light is in a picture.
    bool moveMouseAway()
    {
        return xdotool ({ "mousemove", "0", "0" });
    }

    // A stereo 1 kHz sine whose peak is `peakDb` dBFS.
    juce::AudioBuffer<float> makeTone (float peakDb, double seconds)
    {
        juce::AudioBuffer<float> tone (2, (int) (seconds * rate));
        const auto amplitude = juce::Decibels::decibelsToGain (peakDb);

        for (int i = 0; i < tone.getNumSamples(); ++i)
        {
            const auto v = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (double) i / rate);
            tone.setSample (0, i, v);
            tone.setSample (1, i, v);
        }

        return tone;
    }

    // The three files of the chooser, one per format, each at a level of its own so the level heard
    // names the file playing: a 32-bit float WAV, a 24-bit FLAC and a 192 kbit/s MP3.
    struct MediaFile
    {
        const char* name;
        float peakDb;
    };

    constexpr MediaFile wavFile { "a first.wav", -12.0f }, flacFile { "b second.flac", -20.0f }, mp3File { "c third.mp3", -6.0f };

    void writeMedia (const juce::File& folder, bool all = true)
    {
        ASSERT_TRUE (folder.createDirectory());
        constexpr double seconds = 30.0;

        juce::WavAudioFormat wav;
        ASSERT_TRUE (lumbrix::test::writeFloatFile (wav, folder.getChildFile (wavFile.name), rate, 32, makeTone (wavFile.peakDb, seconds), 0));

        if (! all)
            return;

        juce::FlacAudioFormat flac;
        ASSERT_TRUE (lumbrix::test::writeFloatFile (flac, folder.getChildFile (flacFile.name), rate, 24, makeTone (flacFile.peakDb, seconds), 5));

        lumbrix::test::Mp3Encoding encoding;
        encoding.sampleRate = rate;
        encoding.bitrateKbps = 192;
        const auto mp3 = lumbrix::test::encodeMp3 (makeTone (mp3File.peakDb, seconds), encoding);
        ASSERT_GT (mp3.getSize(), 0u);
        ASSERT_TRUE (folder.getChildFile (mp3File.name).replaceWithData (mp3.getData(), mp3.getSize()));
    }

    double gainDb (double volume)
    {
        return juce::Decibels::gainToDecibels (volume);
    }

    struct Levels
    {
        double peakDb[2] { -200.0, -200.0 };
        int frames = 0;
    };

    // The share of the area's pixels whose colour differs by more than a small step in any channel.
    double differingShare (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
            return 1.0;

        area = area.getIntersection (a.getBounds());

        if (area.isEmpty())
            return 1.0;

        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
        int differing = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto ca = pa.getPixelColour (x, y), cb = pb.getPixelColour (x, y);
                const auto step = juce::jmax (std::abs (ca.getRed() - cb.getRed()), std::abs (ca.getGreen() - cb.getGreen()),
                                              std::abs (ca.getBlue() - cb.getBlue()));
                differing += step > 24 ? 1 : 0;
            }
        }

        return (double) differing / (double) (area.getWidth() * area.getHeight());
    }

    // The mean brightness (0..255) of an area.
    double brightness (const juce::Image& image, juce::Rectangle<int> area)
    {
        area = area.getIntersection (image.getBounds());

        if (area.isEmpty())
            return -1.0;

        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        double sum = 0.0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                sum += pixels.getPixelColour (x, y).getPerceivedBrightness();

        return 255.0 * sum / (double) (area.getWidth() * area.getHeight());
    }

    // The chassis seen left of the meters: the canvas's 18-unit margin.
    juce::Rectangle<int> chassisMargin (const DeckLayout::Frame& f)
    {
        return { f.canvas.getX(), f.vuLeft.getY(), f.vuLeft.getX() - f.canvas.getX(), f.vuLeft.getHeight() };
    }

    // The middle of a VU meter's face, clear of its needle at rest and of its scale.
    juce::Rectangle<int> vuFace (juce::Rectangle<int> meter)
    {
        return meter.withSizeKeepingCentre (meter.getWidth() / 2, meter.getHeight() / 6).translated (0, meter.getHeight() / 5);
    }

    // The values of a settings file by key; empty when it is no PROPERTIES document.
    std::map<juce::String, juce::String> readSettingsFile (const juce::File& file)
    {
        std::map<juce::String, juce::String> values;
        const auto xml = juce::parseXML (file);

        if (xml == nullptr || ! xml->hasTagName ("PROPERTIES"))
            return values;

        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            values[value->getStringAttribute ("name")] = value->getStringAttribute ("val");

        return values;
    }

    class PlayerEndToEndTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (! lumbrix::test::hasDisplay())
                LUMBRIX_SKIP_WITHOUT_SERVICE ("needs an X display with a window manager");

            if (! inPrivateNetworkNamespace())
                LUMBRIX_SKIP_WITHOUT_SERVICE ("cannot make a network namespace (needs CAP_SYS_ADMIN)");

            ASSERT_TRUE (pulse.isRunning());
            ASSERT_TRUE (juce::File (LUMBRIX_E2E_SCREENS_DIR).createDirectory());
        }

        void TearDown() override
        {
            if (app != nullptr && app->isRunning())
                app->killHard();
        }

        juce::File settingsFileIn (const juce::File& home) const
        {
            return home.getChildFile (".config/LUMBRIX/LUMBRIX.settings");
        }

        void launch (const juce::File& home)
        {
            home.getChildFile (".config").createDirectory();

            app = std::make_unique<AppProcess> (juce::File (LUMBRIX_APP_PATH),
                                                juce::StringArray { "HOME=" + home.getFullPathName(),
                                                                    "XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName(),
                                                                    "PULSE_SERVER=" + pulse.getAddress() },
                                                scratch.file ("player.log"));
            ASSERT_TRUE (app->isStarted());
            mainWindow = waitForWindow (app->getPid(), [] (unsigned long w)
                                        { return X11WindowState::hasMark (w, LUMBRIXApplication::mainWindowProperty); });
            ASSERT_NE (mainWindow, 0ul) << "no main window";
            pulse.wakeSink (sinkName);
        }

        // Closed as a person closes it, through the window manager (Alt+F4): the player must end by itself.
        void quitByClosingTheWindow()
        {
            ASSERT_NO_FATAL_FAILURE (focusMainWindow());
            ASSERT_TRUE (xdotool ({ "key", "alt+F4" }));
            const auto status = app->waitForExit (10000);
            ASSERT_TRUE (status.has_value()) << "the player did not end after its window was closed";
            EXPECT_EQ (*status, 0);
        }

        void focusMainWindow()
        {
            X11WindowState::activate (mainWindow);
            ASSERT_TRUE (lumbrix::test::pumpUntil ([this] { return X11WindowState::getActiveWindow() == mainWindow; }, 5000));
            lumbrix::test::pumpMessages (300);
        }

        void pressKeys (const juce::String& keys)
        {
            ASSERT_NO_FATAL_FAILURE (focusMainWindow());
            auto arguments = juce::StringArray::fromTokens (keys, " ", "");
            arguments.insert (0, "key");
            ASSERT_TRUE (xdotool (arguments));
            lumbrix::test::pumpMessages (300);
        }

        // The main window as it stands, kept as <screens>/<name>.png.
        juce::Image screenshot (const juce::String& name)
        {
            EXPECT_TRUE (moveMouseAway());
            lumbrix::test::pumpMessages (400);
            const auto file = juce::File (LUMBRIX_E2E_SCREENS_DIR).getChildFile (name + ".png");
            file.deleteFile();
            EXPECT_TRUE (run ({ "import", "-window", juce::String (mainWindow), "png:" + file.getFullPathName() })) << name;
            auto image = juce::ImageFileFormat::loadFrom (file);
            EXPECT_TRUE (image.isValid()) << name;
            return image;
        }

        // Ctrl+O, the folder typed into the chooser's folder box, the first to the last row picked, Open.
        void openThroughChooser (const juce::File& folder, int rows)
        {
            ASSERT_NO_FATAL_FAILURE (focusMainWindow());
            ASSERT_TRUE (xdotool ({ "key", "ctrl+o" }));

            const auto chooser = waitForWindow (app->getPid(), [] (unsigned long w)
                                                { return X11WindowState::getWindowTitle (w) == "Choose audio file(s)"; });
            ASSERT_NE (chooser, 0ul) << "no file chooser";
            lumbrix::test::pumpMessages (500);

            // JUCE's 600 x 500 chooser: the folder box at the top, rows 22 px apart, Open at the bottom right.
            ASSERT_TRUE (clickIn (chooser, { 263, 61 }));
            ASSERT_TRUE (xdotool ({ "key", "ctrl+a" }));
            ASSERT_TRUE (xdotool ({ "type", "--delay", "10", folder.getFullPathName() }));
            ASSERT_TRUE (xdotool ({ "key", "Return" }));
            lumbrix::test::pumpMessages (700);

            ASSERT_TRUE (clickIn (chooser, { 92, 94 }));

            if (rows > 1)
            {
                ASSERT_TRUE (clickIn (chooser, { 92, 94 + 22 * (rows - 1) }, true));
            }

            lumbrix::test::pumpMessages (300);
            ASSERT_TRUE (clickIn (chooser, { 543, 476 }));

            ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return windowOf (app->getPid(), [chooser] (unsigned long w) { return w == chooser; }) == 0; }, 5000))
                << "the chooser stayed open";
        }

        // The peak of each channel at the sink over the last second of a 1.5 s recording.
        Levels measure()
        {
            const auto raw = scratch.file ("capture.raw");
            raw.deleteFile();
            auto recorder = pulse.record (raw, rate, 2, sinkName + ".monitor", 20);
            EXPECT_NE (recorder, nullptr);
            lumbrix::test::pumpMessages (1500);

            if (recorder != nullptr)
                recorder->kill();

            juce::MemoryBlock bytes;
            raw.loadFileAsData (bytes);
            const auto* samples = static_cast<const float*> (bytes.getData());
            const auto frames = (int) (bytes.getSize() / (2 * sizeof (float)));

            Levels levels;
            float peak[2] {};

            for (int f = juce::jmax (0, frames - rate); f < frames; ++f)
                for (int c = 0; c < 2; ++c)
                    peak[c] = juce::jmax (peak[c], std::abs (samples[2 * f + c]));

            levels.frames = frames;

            for (int c = 0; c < 2; ++c)
                levels.peakDb[c] = juce::Decibels::gainToDecibels ((double) peak[c], -200.0);

            return levels;
        }

        void expectLevel (double wantedDb, const char* what, double toleranceDb = 0.1)
        {
            const auto levels = measure();
            ASSERT_GT (levels.frames, rate) << what << ": too little was recorded";

            for (int c = 0; c < 2; ++c)
                EXPECT_NEAR (levels.peakDb[c], wantedDb, toleranceDb) << what << ", channel " << c;
        }

        void waitUntilHeard()
        {
            ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return measure().peakDb[0] > -40.0; }, 10000)) << "nothing is heard";
        }

        lumbrix::test::ScratchFolder scratch { "lumbrix-e2e" };
        lumbrix::test::PulseTestServer pulse;
        std::unique_ptr<AppProcess> app;
        unsigned long mainWindow = 0;
    };
}

TEST_F (PlayerEndToEndTest, ThreeFilesOpenedThroughTheChooserPlayTheFirstAndKeysSetTheLevel)
{
    const auto media = scratch.file ("media");
    ASSERT_NO_FATAL_FAILURE (writeMedia (media));

    ASSERT_NO_FATAL_FAILURE (launch (scratch.file ("home")));
    ASSERT_NO_FATAL_FAILURE (openThroughChooser (media, 3));

    // A new home starts at volume 0.8: the gain is the knob's value.
    ASSERT_NO_FATAL_FAILURE (waitUntilHeard());
    expectLevel (wavFile.peakDb + gainDb (0.8), "the WAV file at the start volume");
    screenshot ("app-01-playing-wav");

    struct Step
    {
        const char* keys;
        double volume;
    };

    const Step steps[] = {
        { "Up Up", 0.9 },
        { "Down Down Down Down", 0.7 },
        { "m", 0.0 },
        { "m", 0.7 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.keys);
        ASSERT_NO_FATAL_FAILURE (pressKeys (step.keys));

        if (step.volume == 0.0)
        {
            const auto levels = measure();
            EXPECT_LT (levels.peakDb[0], -90.0);
            EXPECT_LT (levels.peakDb[1], -90.0);
        }
        else
        {
            expectLevel (wavFile.peakDb + gainDb (step.volume), step.keys);
        }
    }

    // The next tracks are the FLAC file, then the MP3 (a lossy copy: its peak is looser).
    ASSERT_NO_FATAL_FAILURE (pressKeys ("ctrl+Right"));
    lumbrix::test::pumpMessages (200);
    expectLevel (flacFile.peakDb + gainDb (0.7), "the FLAC file");

    ASSERT_NO_FATAL_FAILURE (pressKeys ("ctrl+Right"));
    lumbrix::test::pumpMessages (200);
    expectLevel (mp3File.peakDb + gainDb (0.7), "the MP3 file", 0.5);
    screenshot ("app-02-playing-mp3");

    ASSERT_TRUE (app->isRunning());
}

// What a person changes in one run is what the next run shows: theme (LUMBRIX menu), VU skin (the
// skin button on the meter), volume (Down) and the lower-panel swap (X) are kept; the view (V) is not,
// the deck starts in its default view.
TEST_F (PlayerEndToEndTest, ThemeSkinVolumeAndSwapOutliveARestartAndTheViewStartsDefault)
{
    const auto home = scratch.file ("home");
    const auto media = scratch.file ("media");
    ASSERT_NO_FATAL_FAILURE (writeMedia (media, false));

    ASSERT_NO_FATAL_FAILURE (launch (home));
    const auto defaults = screenshot ("app-10-first-run-defaults");
    ASSERT_TRUE (defaults.isValid());

    const auto frame = DeckLayout::compute (defaults.getWidth(), defaults.getHeight(), ViewMode::defaultView, false);

    // The defaults: a flat black chassis, ivory VU faces.
    EXPECT_LT (brightness (defaults, chassisMargin (frame)), 60.0);
    EXPECT_GT (brightness (defaults, vuFace (frame.vuLeft)), 150.0);

    // The LUMBRIX key (the level meter's fifth panel key), then Theme GUI > Warm Ivory by the keys of
    // JUCE's menus: four items down to "Theme GUI", into it, eight down from "Flat Black".
    ASSERT_NO_FATAL_FAILURE (focusMainWindow());
    ASSERT_TRUE (clickIn (mainWindow, frame.levelMeter.getPosition() + frame.panelKeys[4].getCentre()));
    lumbrix::test::pumpMessages (800);
    ASSERT_TRUE (moveMouseAway());
    ASSERT_TRUE (xdotool ({ "key", "--delay", "60", "Down", "Down", "Down", "Down", "Right",
                            "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Return" }));
    lumbrix::test::pumpMessages (500);
    const auto themed = screenshot ("app-11-theme-warm-ivory");
    EXPECT_GT (differingShare (defaults, themed, chassisMargin (frame)), 0.8) << "the chassis kept its colour";
    EXPECT_GT (brightness (themed, chassisMargin (frame)), 120.0) << "the chassis is not warm ivory";

    // One click on the left meter's skin button: ivory becomes amber dark, on both meters.
    {
        AnalogVUMeter meter ("L");
        meter.setSize (frame.vuLeft.getWidth(), frame.vuLeft.getHeight());
        ASSERT_TRUE (clickIn (mainWindow, frame.vuLeft.getPosition() + meter.getSkinButtonBounds().getCentre().roundToInt()));
    }

    const auto skinned = screenshot ("app-12-skin-amber-dark");
    for (const auto meter : { frame.vuLeft, frame.vuRight })
    {
        EXPECT_GT (differingShare (themed, skinned, vuFace (meter)), 0.8) << "a VU face kept its skin";
        EXPECT_LT (brightness (skinned, vuFace (meter)), 120.0) << "a VU face is not dark";
    }

    EXPECT_LT (differingShare (themed, skinned, chassisMargin (frame)), 0.02);

    // Volume 0.8 down six steps to 0.5, the lower panels swapped.
    ASSERT_NO_FATAL_FAILURE (pressKeys ("Down Down Down Down Down Down"));
    ASSERT_NO_FATAL_FAILURE (pressKeys ("x"));
    const auto changed = screenshot ("app-13-volume-down-and-swapped");
    EXPECT_GT (differingShare (skinned, changed, frame.levelMeter), 0.3) << "the lower panels did not swap";

    // PRO VIEW puts the wide spectrum where the meters were.
    ASSERT_NO_FATAL_FAILURE (pressKeys ("v"));
    const auto proView = screenshot ("app-14-pro-view");
    EXPECT_GT (differingShare (changed, proView, frame.vuLeft), 0.3) << "V did not change the view";

    ASSERT_NO_FATAL_FAILURE (quitByClosingTheWindow());

    auto stored = readSettingsFile (settingsFileIn (home));
    EXPECT_EQ (stored["chassisTheme"], "warmIvory");
    EXPECT_EQ (stored["vuSkin"], "amberDark");
    EXPECT_NEAR (stored["volume"].getDoubleValue(), 0.5, 1.0e-4) << stored["volume"];
    EXPECT_EQ (stored["lowerPanelsSwapped"], "1");

    // The second run, same home: the deck looks as the first one did before V, in its default view.
    ASSERT_NO_FATAL_FAILURE (launch (home));
    const auto restored = screenshot ("app-15-second-run-restored");
    const auto whole = restored.getBounds();
    EXPECT_LT (differingShare (changed, restored, whole), 0.02) << "the second run does not look like the first run's end";
    EXPECT_GT (differingShare (defaults, restored, whole), 0.3) << "the second run looks like the defaults";
    EXPECT_GT (differingShare (proView, restored, frame.vuLeft), 0.3) << "the second run starts in PRO VIEW";
    EXPECT_LT (brightness (restored, vuFace (frame.vuLeft)), 120.0) << "the left VU face is not dark";
    EXPECT_LT (brightness (restored, vuFace (frame.vuRight)), 120.0) << "the right VU face is not dark";

    // And plays at the kept volume.
    ASSERT_NO_FATAL_FAILURE (openThroughChooser (media, 1));
    ASSERT_NO_FATAL_FAILURE (waitUntilHeard());
    expectLevel (wavFile.peakDb + gainDb (0.5), "the WAV file at the kept volume");
    screenshot ("app-16-second-run-playing");
}

// A settings file that cannot be read gives a deck with every default: it shows, plays at the
// default volume, and leaves a good file behind. The truncated file's readable half asks for a
// volume, a theme and a skin that are not the defaults, so a half-read file would show.
TEST_F (PlayerEndToEndTest, AnUnreadableSettingsFileGivesAWorkingDeckWithDefaultsAndIsRewritten)
{
    const auto media = scratch.file ("media");
    ASSERT_NO_FATAL_FAILURE (writeMedia (media, false));

    juce::MemoryBlock garbage;
    juce::Random random (20261231);

    for (int i = 0; i < 700; ++i)
    {
        const auto byte = (char) random.nextInt (256);
        garbage.append (&byte, 1);
    }

    const juce::String whole = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                               "  <VALUE name=\"volume\" val=\"0.3\"/>\n"
                               "  <VALUE name=\"chassisTheme\" val=\"warmIvory\"/>\n"
                               "  <VALUE name=\"vuSkin\" val=\"blackMagic\"/>\n"
                               "  <VALUE name=\"lowerPanelsSwapped\" val=\"1\"/>\n"
                               "</PROPERTIES>\n";
    const auto truncated = whole.upToLastOccurrenceOf ("name=\"lowerPanels", false, false);
    juce::MemoryBlock truncatedBytes (truncated.toRawUTF8(), truncated.getNumBytesAsUTF8());

    struct Case
    {
        const char* name;
        const juce::MemoryBlock* bytes;
    };

    const Case cases[] = { { "garbage", &garbage }, { "truncated", &truncatedBytes } };
    int shot = 20;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto home = scratch.file (juce::String ("home-") + c.name);
        const auto settings = settingsFileIn (home);
        ASSERT_TRUE (settings.getParentDirectory().createDirectory());
        ASSERT_TRUE (settings.replaceWithData (c.bytes->getData(), c.bytes->getSize()));

        ASSERT_NO_FATAL_FAILURE (launch (home));
        const auto picture = screenshot ("app-" + juce::String (shot++) + "-unreadable-" + c.name + "-start");
        ASSERT_TRUE (picture.isValid());
        const auto frame = DeckLayout::compute (picture.getWidth(), picture.getHeight(), ViewMode::defaultView, false);
        EXPECT_LT (brightness (picture, chassisMargin (frame)), 60.0) << "not the flat black chassis";
        EXPECT_GT (brightness (picture, vuFace (frame.vuLeft)), 150.0) << "not the ivory VU face";

        ASSERT_NO_FATAL_FAILURE (openThroughChooser (media, 1));
        ASSERT_NO_FATAL_FAILURE (waitUntilHeard());
        expectLevel (wavFile.peakDb + gainDb (0.8), "the WAV file at the default volume");
        screenshot ("app-" + juce::String (shot++) + "-unreadable-" + c.name + "-playing");

        ASSERT_NO_FATAL_FAILURE (quitByClosingTheWindow());

        auto stored = readSettingsFile (settings);
        ASSERT_FALSE (stored.empty()) << "no readable settings file after the run:\n" << settings.loadFileAsString();
        EXPECT_EQ (stored["volume"], "0.8");
        EXPECT_EQ (stored["chassisTheme"], "flatBlack");
        EXPECT_EQ (stored["vuSkin"], "ivory");
        EXPECT_EQ (stored["lowerPanelsSwapped"], "0");
    }
}

#endif
