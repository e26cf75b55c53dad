#include "audio/AudioFormatting.h"
#include "common/RepaintRecorder.h"
#include "deck/DeckPlayRig.h"

#include <gtest/gtest.h>

#include <limits>

using lumbrix::test::DeckPlayRig;

TEST (DeckTick, FormatLoudnessShowsOneDecimalOrDashes)
{
    struct Case
    {
        float value;
        const char* expected;
    };

    const Case cases[] {
        { -12.34f, "-12.3" },
        { -23.0f, "-23.0" },
        { -89.96f, "-90.0" },   // above the floor: shown, rounded
        { -90.0f, "--.-" },
        { -120.0f, "--.-" },
        { std::numeric_limits<float>::quiet_NaN(), "--.-" },
        { -std::numeric_limits<float>::infinity(), "--.-" },
        { std::numeric_limits<float>::infinity(), "--.-" },
        { 0.0f, "0.0" },
        { 3.06f, "3.1" },
    };

    for (const auto& k : cases)
        EXPECT_EQ (MainComponent::formatLoudness (k.value), k.expected) << k.value;
}

TEST (DeckTick, DeviceLabelAndTooltipTexts)
{
    using Facts = DeckReadouts::DeviceFacts;

    struct Case
    {
        const char* name;
        Facts facts;
        const char* text;
        const char* tooltip;
    };

    const Case cases[] {
        { "no device", {}, "OUTPUT  No audio device",
          "Audio Device\nNo audio device\nClick to open LUMBRIX Audio Setting" },
        { "nothing loaded", { true, "ALSA", "default", 48000.0, 480, 0.0 },
          "ALSA | default | 48000 Hz | 480 smp",
          "Audio Device\nDriver: ALSA\nDevice: default\nSample Rate: 48000 Hz\nBuffer: 480 samples\nClick to open LUMBRIX Audio Setting" },
        { "a matching file", { true, "ALSA", "default", 44100.0, 512, 44100.0 },
          "ALSA | default | 44100 Hz | 512 smp | RATE MATCH",
          "Audio Device\nDriver: ALSA\nDevice: default\nSample Rate: 44100 Hz\nBuffer: 512 samples\nRate: MATCH\nClick to open LUMBRIX Audio Setting" },
        { "0.4 Hz apart still matches", { true, "JACK", "system", 48000.4, 256, 48000.0 },
          "JACK | system | 48000.4 Hz | 256 smp | RATE MATCH",
          "Audio Device\nDriver: JACK\nDevice: system\nSample Rate: 48000.4 Hz\nBuffer: 256 samples\nRate: MATCH\nClick to open LUMBRIX Audio Setting" },
        { "0.5 Hz apart is resampled", { true, "JACK", "system", 48000.5, 256, 48000.0 },
          "JACK | system | 48000.5 Hz | 256 smp | RESAMPLED",
          "Audio Device\nDriver: JACK\nDevice: system\nSample Rate: 48000.5 Hz\nBuffer: 256 samples\nRate: RESAMPLED\nClick to open LUMBRIX Audio Setting" },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        EXPECT_EQ (DeckReadouts::makeDeviceLabelText (k.facts), k.text);
        EXPECT_EQ (DeckReadouts::makeDeviceTooltip (k.facts), k.tooltip);
    }
}

TEST (DeckTick, ATitleTooWideKeepsItsStartAndEndTrimmingTheStartFirst)
{
    // One unit per character, so the expected texts can be worked out by hand.
    const auto byLength = [] (const juce::String& t) { return (float) t.length(); };

    struct Case
    {
        const char* name;
        float width;
        const char* expected;
    };

    const Case cases[] {
        { "fits as it is", 20.0f, "abcdefghijklmnopqrst" },
        { "10 + 10, 9 + 10 and 9 + 9 are too wide; 8 + 9 too; 8 + 8 fits", 19.0f, "abcdefgh...mnopqrst" },
        { "the start part loses one first", 18.0f, "abcdefg...mnopqrst" },
        { "then the end part", 17.0f, "abcdefg...nopqrst" },
        { "down to one and two", 6.0f, "a...st" },
        { "nothing fits: the whole name", 5.0f, "abcdefghijklmnopqrst" },
    };

    for (const auto& k : cases)
        EXPECT_EQ (DeckReadouts::ellipsiseTitle ("abcdefghijklmnopqrst", k.width, byLength), juce::String (k.expected)) << k.name;

    // An odd length: the start part is the longer one at first.
    EXPECT_EQ (DeckReadouts::ellipsiseTitle ("abcdefghi", 8.0f, byLength), juce::String ("ab...ghi"));
}

TEST (DeckTick, ALongTitleKeepsAboutHalfFromEachEndInTheLabelsFont)
{
    DeckPlayRig rig;
    auto& title = rig.deck->getControls().trackTitleLabel;
    const juce::String name = "The Long And Winding Road (Remastered 2009)";
    const auto file = lumbrix::test::writeToneWav (rig.env.folder.file (name + ".wav"), 0.2);
    rig.setPlaylist ({ file });
    ASSERT_TRUE (rig.walk (0, false));

    // Only PRO VIEW shows it, shortened to the label's width in the label's font.
    EXPECT_FALSE (title.isVisible());
    EXPECT_TRUE (title.getText().isEmpty());
    rig.deck->setViewMode (ViewMode::proView);
    ASSERT_TRUE (title.isVisible());
    EXPECT_EQ (title.getTooltip(), name);
    EXPECT_LE (title.getFont().getStringWidthFloat (title.getText()), (float) juce::jmax (1, title.getWidth() - 12));
    EXPECT_TRUE (name.startsWith (title.getText().upToFirstOccurrenceOf ("...", false, false)));
    rig.deck->setViewMode (ViewMode::defaultView);
    EXPECT_FALSE (title.isVisible());
    rig.deck->unloadFile();
    rig.deck->setViewMode (ViewMode::proView);
    EXPECT_FALSE (title.isVisible());   // nothing loaded

    const auto font = title.getFont();
    const auto measure = [&font] (const juce::String& t) { return font.getStringWidthFloat (t); };
    const auto width = measure (name) * 0.6f;
    const auto shown = DeckReadouts::ellipsiseTitle (name, width, measure);

    ASSERT_TRUE (shown.contains ("..."));
    EXPECT_LE (measure (shown), width);
    const auto head = shown.upToFirstOccurrenceOf ("...", false, false);
    const auto tail = shown.fromLastOccurrenceOf ("...", false, false);
    EXPECT_TRUE (name.startsWith (head));
    EXPECT_TRUE (name.endsWith (tail));
    EXPECT_LE (std::abs (head.length() - tail.length()), 1);
    // The longest that fits: one more character on the shorter side would not.
    EXPECT_GT (measure (name.substring (0, head.length() + 1) + "..." + tail), width);
}

// Held meters keep their picture while the rest of the tick goes on.
TEST (DeckTick, HeldMetersStayStillWhileTimeAndTheDeviceLabelMove)
{
    juce::StringPairArray at48k;
    at48k.set ("audioDeviceState", lumbrix::test::makeDeviceState ("Test Out", 48000.0));
    lumbrix::test::TestDeviceSpec spec { "Test Out" };
    spec.bufferSizes = { 480, 240 };
    DeckPlayRig rig ({ spec }, {}, at48k);
    auto& c = rig.deck->getControls();
    auto& transport = rig.deck->getAudioChain().getTransport();
    const auto file = lumbrix::test::writeToneWav (rig.env.folder.file ("a.wav"), 5.0, 48000.0, 0.0);
    rig.setPlaylist ({ file });
    ASSERT_TRUE (rig.walk (0, true));

    // A few ticks into a loud tone: the needles are still swinging up.
    rig.tickWithAudio (4);
    EXPECT_GT (c.vuLeft.getPosition(), 0.0f);
    EXPECT_GT (c.levelMeter.getLevel (0), -60.0f);
    EXPECT_EQ (c.timeReadout.getText(), "00:00:00");
    EXPECT_NE (c.momentaryReadout.getText(), "");

    rig.deck->pause();
    const auto needle = c.vuLeft.getPosition();
    const auto level = c.levelMeter.getLevel (0);
    const auto momentary = c.momentaryReadout.getText();
    ASSERT_TRUE (rig.deck->areMetersHeld());

    // The transport runs on (as if started from elsewhere) while the deck holds its meters.
    transport.start();
    rig.tickWithAudio (90);
    EXPECT_EQ (c.timeReadout.getText(), formatHMS (transport.getCurrentPosition()));
    EXPECT_NE (c.timeReadout.getText(), "00:00:00");
    EXPECT_NEAR (c.seekSlider.getValue(), transport.getCurrentPosition() / 5.0, 1e-3);

    auto setup = rig.deck->getAudioChain().getDeviceManager().getAudioDeviceSetup();
    setup.bufferSize = 240;
    ASSERT_TRUE (rig.deck->getAudioChain().getDeviceManager().setAudioDeviceSetup (setup, true).isEmpty());
    rig.tick();
    EXPECT_TRUE (c.deviceLabel.getText().contains ("| 240 smp"));

    EXPECT_EQ (c.vuLeft.getPosition(), needle);
    EXPECT_EQ (c.levelMeter.getLevel (0), level);
    EXPECT_EQ (c.momentaryReadout.getText(), momentary);
    transport.stop();
}

TEST (DeckTick, TheTrackIndicatorShowsForItsTimeThenTheTransportIconReturns)
{
    DeckPlayRig rig;
    auto& meter = rig.deck->getControls().levelMeter;
    rig.deck->showTrackIndicator (StereoLevelMeter::TransportIcon::next, 0.5);
    EXPECT_EQ (meter.getTransportIcon(), StereoLevelMeter::TransportIcon::next);
    rig.tick (29);
    EXPECT_EQ (meter.getTransportIcon(), StereoLevelMeter::TransportIcon::next);
    rig.tick (2);
    EXPECT_EQ (meter.getTransportIcon(), StereoLevelMeter::TransportIcon::stop);
}

// Twice a second in Loopback the deck checks the capture, and restarts one that stopped or whose
// system default output changed, the output calling back meanwhile (see DeckOutputWatchdogTest for
// an output that stops with it).
TEST (DeckTick, TheLoopbackWatchdogRestartsAStoppedOrRedirectedCapture)
{
    struct Case
    {
        const char* name;
        bool stopped, defaultChanged;
        int restarts;
    };

    const Case cases[] {
        { "healthy", false, false, 0 },
        { "stopped", true, false, 1 },
        { "default output changed", false, true, 1 },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        DeckPlayRig rig;
        rig.deck->setLoopbackEnabled (true);
        ASSERT_TRUE (rig.deck->isLoopbackActive());
        const int startsBefore = rig.capture->starts;

        if (k.stopped)
            rig.capture->capturing = false;
        rig.capture->defaultChanged = k.defaultChanged;

        rig.tickWithAudio (DeckLoopback::watchdogPeriodTicks - 1);
        EXPECT_EQ (rig.capture->starts, startsBefore);
        rig.tickWithAudio();
        EXPECT_EQ (rig.capture->starts, startsBefore + k.restarts);
        EXPECT_TRUE (rig.deck->isLoopbackActive());
        EXPECT_TRUE (rig.capture->capturing);
        EXPECT_FALSE (rig.deck->getAudioChain().getCapture().hasDefaultDeviceChanged());
        EXPECT_TRUE (rig.env.notifier->boxes.empty());

        // Outside Loopback nothing is checked.
        rig.deck->setLoopbackEnabled (false);
        rig.capture->capturing = false;
        rig.tickWithAudio (2 * DeckLoopback::watchdogPeriodTicks);
        EXPECT_EQ (rig.capture->starts, startsBefore + k.restarts);
    }
}

namespace
{
    /** 16-bit stereo at 48 kHz whose largest code is `peak` on both channels (and never negative). */
    juce::File writePositivePeakWav (const juce::File& file, int peak, double seconds)
    {
        const int frames = (int) (seconds * 48000.0);
        juce::MemoryOutputStream data;
        for (int i = 0; i < frames; ++i)
        {
            const auto v = (juce::int16) ((i % 48) < 24 ? peak : 0);
            data.writeShort (v);
            data.writeShort (v);
        }

        juce::MemoryOutputStream wav;
        const auto bytes = (int) data.getDataSize();
        wav.write ("RIFF", 4);
        wav.writeInt (36 + bytes);
        wav.write ("WAVEfmt ", 8);
        wav.writeInt (16);
        wav.writeShort (1);
        wav.writeShort (2);
        wav.writeInt (48000);
        wav.writeInt (48000 * 4);
        wav.writeShort (4);
        wav.writeShort (16);
        wav.write ("data", 4);
        wav.writeInt (bytes);
        wav << data.getMemoryBlock();
        file.replaceWithData (wav.getData(), wav.getDataSize());
        return file;
    }
}

TEST (DeckTick, TheTopSegmentLightsWhereTheClipLampDoesForAFilesFullScale)
{
    // The largest 16-bit code reads just below 0 dBFS; the deck hands the clip source's full scale
    // for the file's format to the metering, so the top segment lights with the clip lamp.
    struct Case { int peak; bool topLit; };
    for (const auto c : { Case { 32767, true }, Case { 32000, false } })
    {
        SCOPED_TRACE (c.peak);
        juce::StringPairArray at48k;
        at48k.set ("audioDeviceState", lumbrix::test::makeDeviceState ("Test Out", 48000.0));
        DeckPlayRig rig ({ { "Test Out" } }, {}, at48k);
        auto& meter = rig.deck->getControls().levelMeter;
        const auto file = writePositivePeakWav (rig.env.folder.file ("full.wav"), c.peak, 3.0);
        rig.setPlaylist ({ file });
        ASSERT_TRUE (rig.walk (0, true));

        rig.tickWithAudio (60);
        constexpr auto top = StereoLevelMeter::numSegments - 1;
        EXPECT_LT (rig.deck->getAudioChain().getMetering().getPeakDb (0), 0.0f);
        EXPECT_EQ (meter.isSegmentLit (0, top), c.topLit);
        EXPECT_EQ (meter.isSegmentLit (1, top), c.topLit);
        EXPECT_EQ (rig.deck->isSourceClipShown (0), c.topLit);
        EXPECT_TRUE (meter.isSegmentLit (0, top - 1));
    }
}

// The PRO VIEW history scope scrolls as the audio comes: every pixel it changes lies in an area the
// deck asked to repaint, so the screen never keeps an old picture of it.
TEST (DeckTick, TheHistoryScopeIsRepaintedAsItScrolls)
{
    juce::StringPairArray at48k;
    at48k.set ("audioDeviceState", lumbrix::test::makeDeviceState ("Test Out", 48000.0));
    DeckPlayRig rig ({ { "Test Out" } }, {}, at48k);
    const auto file = lumbrix::test::writeToneWav (rig.env.folder.file ("a.wav"), 5.0, 48000.0, -3.0);
    rig.setPlaylist ({ file });
    ASSERT_TRUE (rig.walk (0, true));
    rig.deck->setViewMode (ViewMode::proView);
    const auto scope = rig.deck->getLayout().loudness.scope;
    ASSERT_FALSE (scope.isEmpty());

    // Past the start, whose changes repaint the whole deck; the history takes 120 ticks to fill.
    rig.deck->setVisible (true);
    rig.tickWithAudio (30);

    // Only a visible deck passes its repaints on; it owns its cached image.
    auto* recorder = new lumbrix::test::RepaintRecorder (*rig.deck);
    rig.deck->setCachedComponentImage (recorder);
    const auto before = rig.deck->createComponentSnapshot (scope);
    recorder->clear();

    rig.tickWithAudio (30);
    const auto after = rig.deck->createComponentSnapshot (scope);

    // The recorded areas in the snapshot's coordinates.
    lumbrix::test::RepaintRecorder inScope (*rig.deck);
    for (const auto& area : recorder->areas)
        inScope.areas.add (area.translated (-scope.getX(), -scope.getY()));

    rig.deck->setCachedComponentImage (nullptr);

    int changed = 0;
    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
            changed += before.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;

    EXPECT_GT (changed, 100) << "the tone left no trace in the scope";
    EXPECT_EQ (inScope.countStalePixels (before, after), 0);
}
