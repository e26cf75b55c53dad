#include "app/MainWindow.h"
#include "audio/AudioTestFiles.h"
#include "audio/WasapiLoopbackCapture.h"
#include "platform/X11WindowState.h"

#include "common/MessagePump.h"
#include "common/PulseTestServer.h"
#include "common/ScopedPulseServer.h"
#include "common/RequiredServices.h"
#include "deck/DeckTestEnvironment.h"
#include "deck/MainComponent.h"

#include <gtest/gtest.h>

#include <alsa/asoundlib.h>

#include <cmath>
#include <cstdlib>
#include <unistd.h>

// The real main window and deck, in this process, on JUCE's ALSA "default" device, which plays into
// the null sink of a private PulseAudio server. Only real keys reach it (xdotool, on the focused
// window); what it does is read where a person notices it: the sound at the sink, the window as the
// window manager has it, the screen, and the deck's own readouts.
namespace
{
    using lumbrix::test::pumpMessages;
    using lumbrix::test::pumpUntil;

    constexpr int rate = 48000;
    const juce::String sinkName = "keys_e2e";

    /** Runs a tool while the deck goes on ticking; its output when asked for. */
    bool runTool (const juce::StringArray& command, juce::String* output = nullptr)
    {
        juce::ChildProcess child;

        if (! child.start (command, output != nullptr ? juce::ChildProcess::wantStdOut : 0))
            return false;

        pumpUntil ([&] { return ! child.isRunning(); }, 10000);

        if (output != nullptr)
            *output = child.readAllProcessOutput();

        return child.waitForProcessToFinish (1000) && child.getExitCode() == 0;
    }

    juce::Rectangle<int> serverGeometry (unsigned long window)
    {
        juce::String text;
        runTool ({ "xdotool", "getwindowgeometry", "--shell", juce::String (window) }, &text);
        juce::StringPairArray values;

        for (auto& line : juce::StringArray::fromLines (text))
            values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));

        return { values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(), values["HEIGHT"].getIntValue() };
    }

    bool isFullScreenState (unsigned long window)
    {
        return X11WindowState::getWindowStateNames (window).contains ("_NET_WM_STATE_FULLSCREEN");
    }

    /** "hh:mm:ss" in seconds; -1 for anything else (an empty readout). */
    int secondsOf (const juce::String& hms)
    {
        const auto parts = juce::StringArray::fromTokens (hms, ":", "");

        if (parts.size() != 3 || hms.length() != 8 || ! hms.containsOnly ("0123456789:"))
            return -1;

        return parts[0].getIntValue() * 3600 + parts[1].getIntValue() * 60 + parts[2].getIntValue();
    }

    /** A stereo 1 kHz sine of the given peak: at 48 kHz a cycle is 48 samples and holds its peak. */
    juce::AudioBuffer<float> makeTone (float peakDb, double seconds)
    {
        juce::AudioBuffer<float> tone (2, (int) (seconds * rate));
        const auto amplitude = juce::Decibels::decibelsToGain (peakDb);

        for (int i = 0; i < tone.getNumSamples(); ++i)
        {
            const auto v = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / rate);
            tone.setSample (0, i, v);
            tone.setSample (1, i, v);
        }

        return tone;
    }

    using lumbrix::test::ScopedPulseServer;

    /** One file of the playlist: its tone's level names it at the sink. */
    struct Track
    {
        juce::String fileName;
        float peakDb;
        double seconds;
    };

    // The first is long enough for the transport and level steps; the second short enough that its
    // end is seen to start the third.
    const Track tracks[] = {
        { "alpha wav tone.wav", -12.0f, 14.0 },
        { "bravo flac tone.flac", -20.0f, 4.0 },
        { "charlie mp3 tone.mp3", -6.0f, 5.0 },
    };

    class DeckKeysEndToEndTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (! lumbrix::test::hasDisplay())
                LUMBRIX_SKIP_WITHOUT_SERVICE ("needs an X display with a window manager");

            if (! server.isRunning())
                LUMBRIX_SKIP_WITHOUT_SERVICE ("no private sound server: " << server.getStartError());

            ASSERT_TRUE (writeTracks());
            pointAlsaAtServer = std::make_unique<ScopedPulseServer> (server.getAddress());

            auto environment = env.make();
            environment.makeAudioDeviceType = nullptr;   // JUCE's own types: ALSA "default" is the server
            environment.makeCapture = [address = server.getAddress()] { return std::make_unique<WasapiLoopbackCapture> (address); };

            window = std::make_unique<LUMBRIXApplication::MainWindow> (title, environment);

            if (! pumpUntil ([this] { return X11WindowState::findWindowByTitle (title) != 0; }, 5000))
                LUMBRIX_SKIP_WITHOUT_SERVICE ("no EWMH window manager on this display");

            native = X11WindowState::getNativeWindow (*window);
            deck = window->getDeck();
            ASSERT_NE (native, 0ul);
            ASSERT_NE (deck, nullptr);
            ASSERT_NE (deck->getAudioChain().getDeviceManager().getCurrentAudioDevice(), nullptr) << "no output device";
            server.wakeSink (sinkName);
            screens.createDirectory();
        }

        void TearDown() override
        {
            window.reset();
        }

        bool writeTracks()
        {
            juce::WavAudioFormat wav;
            juce::FlacAudioFormat flac;
            bool written = true;

            for (const auto& t : tracks)
            {
                const auto file = media.file (t.fileName);
                const auto tone = makeTone (t.peakDb, t.seconds);

                if (file.hasFileExtension ("wav"))
                    written &= lumbrix::test::writeFloatFile (wav, file, rate, 24, tone, 0);
                else if (file.hasFileExtension ("flac"))
                    written &= lumbrix::test::writeFloatFile (flac, file, rate, 24, tone, 5);
                else
                {
                    const auto mp3 = lumbrix::test::encodeMp3 (tone, { rate, 320 });
                    written &= mp3.getSize() > 0 && file.replaceWithData (mp3.getData(), mp3.getSize());
                }

                files.add (file);
            }

            return written;
        }

        /** Real key presses on the window, which must still have the keyboard focus. */
        void press (const juce::String& keys)
        {
            ASSERT_TRUE (pumpUntil ([this] { return X11WindowState::getActiveWindow() == native && window->hasKeyboardFocus (true); }, 3000))
                << "the main window lost the keyboard focus before \"" << keys << "\"";

            juce::StringArray command { "xdotool", "key", "--delay", "40" };
            command.addTokens (keys, " ", "");
            ASSERT_TRUE (runTool (command)) << keys;
            pumpMessages (300);
        }

        /** A picture of the whole screen, for people to look at. */
        juce::File shoot (const juce::String& name)
        {
            pumpMessages (50);
            const auto file = screens.getChildFile (name + ".png");
            file.deleteFile();
            EXPECT_TRUE (runTool ({ "import", "-window", "root", file.getFullPathName() })) << name;
            return file;
        }

        /** The peak of each channel at the sink over the last 0.5 s of a recording of 1.1 s, which
            TIME cannot spend within one of its whole seconds. */
        std::array<double, 2> listen()
        {
            const auto raw = media.file ("sink.raw");
            raw.deleteFile();
            auto recorder = server.record (raw, rate, 2, sinkName + ".monitor", 20);
            pumpMessages (1100);

            if (recorder != nullptr)
                recorder->kill();

            juce::MemoryBlock bytes;
            raw.loadFileAsData (bytes);
            const auto* samples = static_cast<const float*> (bytes.getData());
            const int frames = (int) (bytes.getSize() / (2 * sizeof (float)));
            float peak[2] {};

            EXPECT_GT (frames, rate * 3 / 4) << "too little was recorded";

            for (int f = juce::jmax (0, frames - rate / 2); f < frames; ++f)
                for (int c = 0; c < 2; ++c)
                    peak[c] = juce::jmax (peak[c], std::abs (samples[2 * f + c]));

            return { juce::Decibels::gainToDecibels ((double) peak[0], -200.0), juce::Decibels::gainToDecibels ((double) peak[1], -200.0) };
        }

        static double heardDb (int track, double volume)
        {
            return tracks[track].peakDb + juce::Decibels::gainToDecibels (volume);
        }

        void expectHeard (const std::array<double, 2>& heard, int track, double volume)
        {
            for (int c = 0; c < 2; ++c)
                EXPECT_NEAR (heard[(size_t) c], heardDb (track, volume), 0.1)
                    << tracks[track].fileName << " at volume " << volume << ", channel " << c;
        }

        static void expectSilence (const std::array<double, 2>& heard)
        {
            EXPECT_LT (juce::jmax (heard[0], heard[1]), -90.0);
        }

        juce::String timeShown()  { return deck->getControls().timeReadout.getText(); }

        lumbrix::test::PulseTestServer server { { sinkName, "float32le", rate, 2 } };
        lumbrix::test::ScratchFolder media { "lumbrix-keys" };
        const juce::File screens { LUMBRIX_E2E_SCREENS_DIR };
        juce::Array<juce::File> files;
        std::unique_ptr<ScopedPulseServer> pointAlsaAtServer;
        lumbrix::test::DeckTestEnvironment env;   // a fresh settings folder: volume 0.8
        const juce::String title { "LUMBRIX keys test " + juce::String (getpid()) };
        std::unique_ptr<LUMBRIXApplication::MainWindow> window;
        MainComponent* deck = nullptr;
        unsigned long native = 0;
    };
}

TEST_F (DeckKeysEndToEndTest, APersonPlaysThreeFilesWithTheKeysAndHearsAndSeesEachStep)
{
    // The playlist as a drop or the chooser leaves it (the chooser is the other end-to-end test's):
    // the first file loaded, nothing playing.
    auto& c = deck->getControls();
    deck->replacePlaylist (files, false);
    ASSERT_TRUE (deck->hasReaderSource());
    ASSERT_TRUE (env.notifier->boxes.empty()) << env.notifier->boxes.front().text;

    // Space: the first file plays at the knob's level, and the label names the device it plays on.
    {
        SCOPED_TRACE ("Space plays");
        ASSERT_NO_FATAL_FAILURE (press ("space"));
        ASSERT_TRUE (pumpUntil ([&] { return listen()[0] > -60.0; }, 8000)) << "nothing is heard";
        expectHeard (listen(), 0, 0.8);

        auto* device = deck->getAudioChain().getDeviceManager().getCurrentAudioDevice();
        ASSERT_NE (device, nullptr);
        EXPECT_TRUE (c.deviceLabel.isShowing());
        EXPECT_EQ (c.deviceLabel.getText(), "ALSA | " + device->getName() + " | 48000 Hz | "
                                                + juce::String (device->getCurrentBufferSizeSamples()) + " smp | RATE MATCH");
        shoot ("keys-01-playing");
    }

    // V: PRO VIEW, which names the file and counts the time.
    {
        SCOPED_TRACE ("V to PRO VIEW");
        ASSERT_NO_FATAL_FAILURE (press ("v"));
        EXPECT_EQ (deck->getViewMode(), ViewMode::proView);
        EXPECT_FALSE (c.vuLeft.isShowing());
        EXPECT_TRUE (c.trackTitleLabel.isShowing());
        EXPECT_TRUE (c.timeReadout.isShowing());
        EXPECT_EQ (c.trackTitleLabel.getText(), files[0].getFileNameWithoutExtension());
        shoot ("keys-02-pro-view");
    }

    // The transport and level keys, each heard at the sink and seen in TIME and the title.
    enum class Time { advances, holds, restarts };

    struct Step
    {
        const char* shot;
        const char* keys;
        int track;       // the file loaded, and the one heard unless silent
        double volume;   // 0: silence
        Time time;
    };

    const Step steps[] = {
        { "keys-03-paused", "space", 0, 0.0, Time::holds },
        { "keys-04-resumed", "space", 0, 0.8, Time::advances },
        { "keys-05-stopped", "s", 0, 0.0, Time::holds },
        { "keys-06-played-again", "space", 0, 0.8, Time::restarts },
        { "keys-07-volume-up", "Up", 0, 0.85, Time::advances },
        { "keys-08-volume-down", "Down Down", 0, 0.75, Time::advances },
        { "keys-09-muted", "m", 0, 0.0, Time::advances },
        { "keys-10-unmuted", "m", 0, 0.75, Time::advances },
        { "keys-11-next-track", "ctrl+Right", 1, 0.75, Time::restarts },
        { "keys-12-previous-track", "ctrl+Left", 0, 0.75, Time::restarts },
        { "keys-13-next-track", "ctrl+Right", 1, 0.75, Time::restarts },
    };

    std::optional<std::array<double, 2>> previous;
    double previousVolume = 0.8;
    int previousTrack = 0;

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.shot);
        ASSERT_NO_FATAL_FAILURE (press (step.keys));
        const auto before = secondsOf (timeShown());
        const auto heard = listen();
        const auto after = secondsOf (timeShown());

        if (step.volume == 0.0)
        {
            expectSilence (heard);
            previous.reset();
        }
        else
        {
            expectHeard (heard, step.track, step.volume);

            // A volume key moves the level by its own ratio, whatever the file's exact level.
            if (previous.has_value() && previousTrack == step.track && previousVolume != step.volume)
            {
                for (int c = 0; c < 2; ++c)
                    EXPECT_NEAR (heard[(size_t) c] - (*previous)[(size_t) c],
                                 juce::Decibels::gainToDecibels (step.volume / previousVolume), 0.1) << "channel " << c;
            }

            previous = heard;
            previousVolume = step.volume;
        }

        previousTrack = step.track;
        EXPECT_GE (before, 0) << timeShown();

        switch (step.time)
        {
            case Time::holds:    EXPECT_EQ (after, before); break;
            case Time::advances: EXPECT_GT (after, before); break;
            case Time::restarts: EXPECT_LE (before, 1); EXPECT_GE (after, before); break;
        }

        EXPECT_EQ (c.trackTitleLabel.getText(), files[step.track].getFileNameWithoutExtension());
        EXPECT_TRUE (env.notifier->boxes.empty());
        shoot (step.shot);
    }

    // The second file's end starts the third.
    {
        SCOPED_TRACE ("the end of the second file");
        const auto third = [&] { return std::abs (listen()[0] - heardDb (2, 0.75)) < 1.0; };
        ASSERT_TRUE (pumpUntil (third, (int) (tracks[1].seconds * 1000) + 4000)) << "the third file is not heard";
        expectHeard (listen(), 2, 0.75);
        EXPECT_EQ (c.trackTitleLabel.getText(), files[2].getFileNameWithoutExtension());
        EXPECT_EQ (deck->getPlaylist().getCurrentIndex(), 2);
        shoot ("keys-14-third-after-the-second-ended");
    }

    // V again: the default view, with the VU meters back and no title.
    {
        SCOPED_TRACE ("V to the default view");
        ASSERT_NO_FATAL_FAILURE (press ("v"));
        EXPECT_EQ (deck->getViewMode(), ViewMode::defaultView);
        EXPECT_TRUE (c.vuLeft.isShowing());
        EXPECT_FALSE (c.trackTitleLabel.isShowing());
        shoot ("keys-15-default-view");
    }

    // X: the level meter and the spectrum view change places, and change back.
    {
        SCOPED_TRACE ("X swaps");
        const auto meter = c.levelMeter.getBounds(), spectrum = c.rta.getBounds();
        ASSERT_TRUE (c.rta.isShowing());
        ASSERT_NE (meter, spectrum);

        ASSERT_NO_FATAL_FAILURE (press ("x"));
        EXPECT_EQ (c.levelMeter.getBounds().toString(), spectrum.toString());
        EXPECT_EQ (c.rta.getBounds().toString(), meter.toString());
        EXPECT_TRUE (deck->isLowerPanelsSwapped());
        shoot ("keys-16-swapped");

        ASSERT_NO_FATAL_FAILURE (press ("x"));
        EXPECT_EQ (c.levelMeter.getBounds().toString(), meter.toString());
        EXPECT_EQ (c.rta.getBounds().toString(), spectrum.toString());
    }

    // F: the window manager makes the window full screen, and the deck covers the screen; Esc returns.
    {
        SCOPED_TRACE ("F and Esc");
        const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
        const auto placed = serverGeometry (native);
        ASSERT_LT (placed.getWidth(), screen.getWidth());

        // The share of the screen's pixels that are not the bare black root.
        const auto coverage = [] (const juce::File& png)
        {
            const auto image = juce::ImageFileFormat::loadFrom (png);
            int lit = 0, total = 0;

            for (int y = 2; y < image.getHeight(); y += 8)
                for (int x = 2; x < image.getWidth(); x += 8, ++total)
                    lit += image.getPixelAt (x, y).getBrightness() > 0.02f ? 1 : 0;

            return total > 0 ? (double) lit / total : 0.0;
        };

        const auto normal = coverage (shoot ("keys-17-before-full-screen"));
        EXPECT_LT (normal, 0.5);

        ASSERT_NO_FATAL_FAILURE (press ("f"));
        EXPECT_TRUE (pumpUntil ([&] { return isFullScreenState (native) && serverGeometry (native) == screen; }, 3000))
            << serverGeometry (native).toString() << " against the screen " << screen.toString();
        pumpMessages (300);
        EXPECT_GT (coverage (shoot ("keys-18-full-screen")), 0.98);

        ASSERT_NO_FATAL_FAILURE (press ("Escape"));
        EXPECT_TRUE (pumpUntil ([&] { return ! isFullScreenState (native) && serverGeometry (native) == placed; }, 3000))
            << serverGeometry (native).toString() << " against " << placed.toString();
        pumpMessages (300);
        EXPECT_NEAR (coverage (shoot ("keys-19-full-screen-left")), normal, 0.02);
    }

    // L: Loopback meters what the system plays into the sink, and L again ends it.
    {
        SCOPED_TRACE ("L");
        ASSERT_NO_FATAL_FAILURE (press ("l"));
        ASSERT_TRUE (deck->isLoopbackActive()) << (env.notifier->boxes.empty() ? juce::String() : env.notifier->boxes.back().text);
        EXPECT_TRUE (c.loopbackButton.getToggleState());

        for (const float levelDb : { -12.0f, -24.0f })
        {
            SCOPED_TRACE (levelDb);
            const auto raw = lumbrix::test::writeRawTone (media.file ("system.raw"), rate,
                                                          { juce::Decibels::decibelsToGain (levelDb), juce::Decibels::decibelsToGain (levelDb) },
                                                          1000.0, 3.0);
            auto player = server.play (raw, rate, 2, sinkName);
            ASSERT_NE (player, nullptr);
            const auto follows = [&] { return std::abs (deck->getAudioChain().getMetering().getPeakDb (0) - levelDb) < 0.2f; };
            EXPECT_TRUE (pumpUntil (follows, 2000)) << deck->getAudioChain().getMetering().getPeakDb (0);
            pumpMessages (300);
            EXPECT_NEAR (deck->getAudioChain().getMetering().getPeakDb (0), levelDb, 0.2f);
            EXPECT_NEAR (deck->getAudioChain().getMetering().getPeakDb (1), levelDb, 0.2f);
            shoot (levelDb > -20.0f ? "keys-20-loopback-tone" : "keys-21-loopback-softer-tone");
            player->kill();
            player->waitForProcessToFinish (2000);
        }

        ASSERT_NO_FATAL_FAILURE (press ("l"));
        EXPECT_FALSE (deck->isLoopbackActive());
        EXPECT_FALSE (c.loopbackButton.getToggleState());
        shoot ("keys-22-loopback-off");
    }

    EXPECT_TRUE (env.notifier->boxes.empty()) << env.notifier->boxes.front().text;
}
