#include "app/AppProcess.h"
#include "app/LUMBRIXApplication.h"
#include "platform/X11WindowState.h"

#include "common/MessagePump.h"
#include "common/PulseTestServer.h"
#include "common/RequiredServices.h"
#include "common/ScratchFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>
#include <cmath>
#include <sched.h>

#if defined (LUMBRIX_APP_PATH)

// The real player, driven as a person drives it: keys and clicks through xdotool, the sound taken
// from the monitor of a private PulseAudio server's null sink.
namespace
{
    using lumbrix::test::AppProcess;

    constexpr int startTimeoutMs = 20000;
    constexpr double rate = 48000.0;
    const juce::String sinkName = "lumbrix_private";

    // One copy per network namespace may run: the copy started here gets a namespace of the test's own.
    bool inPrivateNetworkNamespace()
    {
        static const bool entered = unshare (CLONE_NEWNET) == 0;
        return entered;
    }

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

    bool xdotool (const juce::StringArray& arguments)
    {
        juce::ChildProcess child;
        juce::StringArray command { "xdotool" };
        command.addArray (arguments);

        if (! child.start (command, 0) || ! child.waitForProcessToFinish (10000))
            return false;

        return child.getExitCode() == 0;
    }

    bool clickIn (unsigned long window, int x, int y, bool shift = false)
    {
        juce::StringArray arguments { "mousemove", "--sync", "--window", juce::String (window), juce::String (x), juce::String (y) };

        if (shift)
            arguments.addArray ({ "keydown", "shift", "click", "1", "keyup", "shift" });
        else
            arguments.addArray ({ "click", "1" });

        return xdotool (arguments);
    }

    // A stereo 1 kHz sine whose peak is `peakDb` dBFS, as a 32-bit float WAV.
    void writeTone (const juce::File& file, float peakDb, double seconds)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
        ASSERT_NE (stream, nullptr);
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        stream.release();

        const auto amplitude = juce::Decibels::decibelsToGain (peakDb);
        juce::AudioBuffer<float> block (2, 4800);
        const auto total = (juce::int64) (seconds * rate);

        for (juce::int64 start = 0; start < total; start += block.getNumSamples())
        {
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const auto v = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (double) (start + i) / rate);
                block.setSample (0, i, v);
                block.setSample (1, i, v);
            }

            ASSERT_TRUE (writer->writeFromAudioSampleBuffer (block, 0, block.getNumSamples()));
        }
    }

    struct Levels
    {
        double peakDb[2] { -200.0, -200.0 };
        int frames = 0;
    };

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
        }

        void TearDown() override
        {
            if (app != nullptr && app->isRunning())
                app->killHard();
        }

        void launch()
        {
            const auto home = scratch.file ("home");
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
        }

        void focusMainWindow()
        {
            X11WindowState::activate (mainWindow);
            ASSERT_TRUE (lumbrix::test::pumpUntil ([this] { return X11WindowState::getActiveWindow() == mainWindow; }, 5000));
            lumbrix::test::pumpMessages (300);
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
            ASSERT_TRUE (clickIn (chooser, 263, 61));
            ASSERT_TRUE (xdotool ({ "key", "ctrl+a" }));
            ASSERT_TRUE (xdotool ({ "type", "--delay", "10", folder.getFullPathName() }));
            ASSERT_TRUE (xdotool ({ "key", "Return" }));
            lumbrix::test::pumpMessages (700);

            ASSERT_TRUE (clickIn (chooser, 92, 94));
            ASSERT_TRUE (clickIn (chooser, 92, 94 + 22 * (rows - 1), true));
            lumbrix::test::pumpMessages (300);
            ASSERT_TRUE (clickIn (chooser, 543, 476));

            ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return windowOf (app->getPid(), [chooser] (unsigned long w) { return w == chooser; }) == 0; }, 5000))
                << "the chooser stayed open";
        }

        // The peak of each channel at the sink over the last second of a 1.5 s recording.
        Levels measure()
        {
            const auto raw = scratch.file ("capture.raw");
            raw.deleteFile();
            auto recorder = pulse.record (raw, (int) rate, 2, sinkName + ".monitor", 20);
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

            for (int f = juce::jmax (0, frames - (int) rate); f < frames; ++f)
                for (int c = 0; c < 2; ++c)
                    peak[c] = juce::jmax (peak[c], std::abs (samples[2 * f + c]));

            levels.frames = frames;

            for (int c = 0; c < 2; ++c)
                levels.peakDb[c] = juce::Decibels::gainToDecibels ((double) peak[c], -200.0);

            return levels;
        }

        void expectLevel (double wantedDb, const char* what)
        {
            const auto levels = measure();
            ASSERT_GT (levels.frames, (int) rate) << what << ": too little was recorded";

            for (int c = 0; c < 2; ++c)
                EXPECT_NEAR (levels.peakDb[c], wantedDb, 0.1) << what << ", channel " << c;
        }

        lumbrix::test::ScratchFolder scratch { "lumbrix-e2e" };
        lumbrix::test::PulseTestServer pulse;
        std::unique_ptr<AppProcess> app;
        unsigned long mainWindow = 0;
    };
}

TEST_F (PlayerEndToEndTest, ThreeFilesOpenedThroughTheChooserPlayTheFirstAndKeysSetTheLevel)
{
    // Each file has a level of its own, so the level heard names the file playing.
    const auto media = scratch.file ("media");
    ASSERT_TRUE (media.createDirectory());
    ASSERT_NO_FATAL_FAILURE (writeTone (media.getChildFile ("a first.wav"), -12.0f, 30.0));
    ASSERT_NO_FATAL_FAILURE (writeTone (media.getChildFile ("b second.wav"), -20.0f, 30.0));
    ASSERT_NO_FATAL_FAILURE (writeTone (media.getChildFile ("c third.wav"), -6.0f, 30.0));

    ASSERT_NO_FATAL_FAILURE (launch());
    pulse.wakeSink (sinkName);
    ASSERT_NO_FATAL_FAILURE (openThroughChooser (media, 3));

    // A new home starts at volume 0.8: the gain is the knob's value.
    const auto gainDb = [] (double volume) { return juce::Decibels::gainToDecibels (volume); };
    ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return measure().peakDb[0] > -40.0; }, 10000)) << "nothing is heard";
    expectLevel (-12.0 + gainDb (0.8), "the first file at the start volume");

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
        ASSERT_NO_FATAL_FAILURE (focusMainWindow());
        auto arguments = juce::StringArray::fromTokens (step.keys, " ", "");
        arguments.insert (0, "key");
        ASSERT_TRUE (xdotool (arguments));
        lumbrix::test::pumpMessages (300);

        if (step.volume == 0.0)
        {
            const auto levels = measure();
            EXPECT_LT (levels.peakDb[0], -90.0);
            EXPECT_LT (levels.peakDb[1], -90.0);
        }
        else
        {
            expectLevel (-12.0 + gainDb (step.volume), step.keys);
        }
    }

    // The next track is the second file of the three.
    ASSERT_NO_FATAL_FAILURE (focusMainWindow());
    ASSERT_TRUE (xdotool ({ "key", "ctrl+Right" }));
    lumbrix::test::pumpMessages (500);
    expectLevel (-20.0 + gainDb (0.7), "the second file");

    ASSERT_TRUE (app->isRunning());
}

#endif
