/*
 * Plays short generated files through a deck built by DeckPlayRig and checks what the output, the
 * controls and the stored settings end up with. Apart from the FIXED 0 dB test, a test writes
 * files into the rig's folder, hands them over with setPlaylist, and calls walk with a start row
 * and whether to play. Audio and the deck's periodic work then move separately: render pulls
 * blocks, tick runs the deck alone, and tickWithAudio does both, so a stream can finish before the
 * deck notices. Message boxes collect in the rig's notifier, where tests count or answer them.
 */
#include "audio/AudioFormatting.h"
#include "common/MessagePump.h"
#include "deck/DeckPlayRig.h"

#include <gtest/gtest.h>

#include <unistd.h>

using lumbrix::test::DeckPlayRig;
using lumbrix::test::TestDeviceSpec;

namespace
{
    // Takes the larger of the two channels' peaks. Channel 1 is read without a check, so a buffer
    // with samples needs at least two channels; an empty buffer gives 0.
    float peakOf (const juce::AudioBuffer<float>& b)
    {
        return b.getNumSamples() > 0 ? juce::jmax (b.getMagnitude (0, 0, b.getNumSamples()), b.getMagnitude (1, 0, b.getNumSamples())) : 0.0f;
    }

    /** A format for ".fail" files whose reader claims a minute of 48 kHz stereo and fails every read
        from the given frame on: a stream that breaks while it plays. */
    class FailingReader final : public juce::AudioFormatReader
    {
    public:
        // The base class gets a null stream because the samples are computed, not read from the
        // file.
        explicit FailingReader (juce::int64 failAt) : juce::AudioFormatReader (nullptr, "Failing"), failFrom (failAt)
        {
            sampleRate = 48000.0;
            bitsPerSample = 16;
            lengthInSamples = 48000 * 60;
            numChannels = 2;
        }

        // A read succeeds or fails as a whole: it fails when its end passes failFrom. With
        // failFrom at 5000, 512 frames from 4488 end at exactly 5000 and succeed, while the same
        // read from 4489 fails. The wave is 24 frames high and 24 low, 1000 Hz at 48 kHz, and its
        // phase comes from the absolute position, so neighbouring reads join without a jump.
        // 0x40000000 is half of 32-bit full scale, a peak of 0.5. Null destination channels are
        // passed over.
        bool readSamples (int* const* dest, int numDest, int offset, juce::int64 start, int n) override
        {
            if (start + n > failFrom)
                return false;

            // A steady half-scale square wave, as 32-bit integers.
            for (int c = 0; c < numDest; ++c)
                if (dest[c] != nullptr)
                    for (int i = 0; i < n; ++i)
                        dest[c][offset + i] = ((start + i) / 24) % 2 == 0 ? 0x40000000 : -0x40000000;
            return true;
        }

    private:
        juce::int64 failFrom;
    };

    // Opens whatever it is offered as a FailingReader, so a test selects the fault by the .fail
    // extension alone and the file's content does not matter.
    class FailingFormat final : public juce::AudioFormat
    {
    public:
        FailingFormat() : juce::AudioFormat ("Failing", ".fail") {}
        juce::Array<int> getPossibleSampleRates() override   { return { 48000 }; }
        juce::Array<int> getPossibleBitDepths() override     { return { 16 }; }
        bool canDoStereo() override                          { return true; }
        bool canDoMono() override                            { return true; }

        // A JUCE reader normally owns its input stream, but FailingReader is built without one, so
        // the stream is deleted here even though opening succeeds.
        juce::AudioFormatReader* createReaderFor (juce::InputStream* in, bool deleteOnFailure) override
        {
            if (deleteOnFailure)
                delete in;   // the reader reads nothing from the file
            else
                jassertfalse;
            // The fault test has played 0.1 s, 4800 frames at 48 kHz, when it starts looking for
            // the failure; 5000 is 200 frames further on.
            return new FailingReader (5000);   // just after the test's fault point
        }

        juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                                  const juce::StringPairArray&, int) override
        {
            return nullptr;
        }
    };
}

// The walk passes over missing and undecodable files to the first that plays; "File not found" is
// said only for the entry asked for, "Unsupported file" only for a list of one.
TEST (DeckTransport, TheWalkPlaysTheFirstGoodFileWithOnlyTheBoxesThatBelong)
{
    // A missing entry stands in the list but has no file on disk.
    enum Kind { missing, corrupt, good };

    struct Case
    {
        const char* name;
        std::vector<Kind> list;
        int start;
        // Also the expected state of the reader source and the transport, since a failed walk here
        // loads nothing.
        bool played;
        int current;          // the document's current row afterwards
        int notFound, unsupported;
    };

    // In "from the middle", the walk starts at row 1, which is missing and was asked for, so it
    // gives one box, and row 2 plays. In "nothing playable", row 1 is corrupt but the list has
    // three entries, and the missing row 2 was not the one asked for, so there is no box. The good
    // row 0 stays unplayed because the walk does not wrap round.
    const Case cases[] {
        { "missing, corrupt, good", { missing, corrupt, good }, 0, true, 2, 1, 0 },
        { "missing twice, then good", { missing, missing, good }, 0, true, 2, 1, 0 },
        { "corrupt then good", { corrupt, good }, 0, true, 1, 0, 0 },
        { "from the middle, past a missing one", { good, missing, good }, 1, true, 2, 1, 0 },
        { "a single corrupt file", { corrupt }, 0, false, -1, 0, 1 },
        { "a single missing file", { missing }, 0, false, -1, 1, 0 },
        { "nothing playable after the start", { good, corrupt, missing }, 1, false, -1, 0, 0 },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        // A new rig for each case starts with no boxes and no current row.
        DeckPlayRig rig;
        juce::Array<juce::File> files;

        for (size_t i = 0; i < k.list.size(); ++i)
        {
            // The path joins the list whether or not a file is written; for a missing entry
            // neither branch below creates one.
            const auto f = rig.env.folder.file ("entry" + juce::String ((int) i) + ".wav");
            if (k.list[i] == good)
                lumbrix::test::writeToneWav (f, 0.5);
            else if (k.list[i] == corrupt)
                lumbrix::test::writeCorruptFile (f);
            files.add (f);
        }

        rig.setPlaylist (files);
        // The second argument asks for playback at once; the gain and rate tests pass false to
        // load only.
        EXPECT_EQ (rig.walk (k.start, true), k.played);
        EXPECT_EQ (rig.deck->getPlaylist().getCurrentIndex(), k.current);
        EXPECT_EQ (rig.countBoxes ("File not found"), k.notFound);
        EXPECT_EQ (rig.countBoxes ("Unsupported file"), k.unsupported);
        EXPECT_EQ (rig.deck->hasReaderSource(), k.played);
        EXPECT_EQ (rig.deck->getAudioChain().getTransport().isPlaying(), k.played);

        if (k.played)
        {
            // files[k.current] can be used only after a successful walk, because the index is -1
            // in the failed cases.
            EXPECT_EQ (rig.deck->getPlayState().currentFile, files[k.current]);
            EXPECT_NEAR (peakOf (rig.render (10)), 0.8f * 0.5f, 0.01f);   // the default volume
        }

        // countBoxes goes by title, so wording and icon are checked here for whatever boxes the
        // case produced.
        for (auto& box : rig.env.notifier->boxes)
        {
            if (box.title == "File not found")
                EXPECT_EQ (box.text, "This file could not be found. It may have been moved or deleted.");
            else if (box.title == "Unsupported file")
                EXPECT_EQ (box.text, "This audio file could not be decoded.");
            EXPECT_EQ (box.icon, DeckNotifier::Icon::warning);
        }
    }
}

// Two 0.2 s tracks and a path that is never written give both kinds of track end: one that leads
// to a good file and one that leads nowhere.
TEST (DeckTransport, TheEndOfATrackAdvancesOnceAndNeverWhilePaused)
{
    DeckPlayRig rig;
    auto& transport = rig.deck->getAudioChain().getTransport();
    const juce::Array<juce::File> files { lumbrix::test::writeToneWav (rig.env.folder.file ("a.wav"), 0.2),
                                          lumbrix::test::writeToneWav (rig.env.folder.file ("b.wav"), 0.2),
                                          rig.env.folder.file ("gone.wav") };
    rig.setPlaylist (files);
    ASSERT_TRUE (rig.walk (0, true));

    // Paused at the very end: the finished stream is left alone.
    rig.render (25);
    ASSERT_TRUE (transport.hasStreamFinished());
    // The pause has to come before the first tick. Only render has run since the walk, so the deck
    // has not yet had a tick in which to act on the finished stream.
    rig.deck->pause();
    rig.tick (10);
    EXPECT_EQ (rig.deck->getPlaylist().getCurrentIndex(), 0);

    // Play from the end starts the same track again; its end then moves on once, to the next one.
    rig.deck->play();
    EXPECT_LT (transport.getCurrentPosition(), 0.01);
    // Six ticks are 0.1 s, so 20 are about 0.33 s: the first track ends after 0.2 s and the second
    // is then about 0.13 s in, still short of its own end.
    rig.tickWithAudio (20);
    EXPECT_EQ (rig.deck->getPlaylist().getCurrentIndex(), 1);
    EXPECT_EQ (rig.deck->getPlayState().currentFile, files[1]);
    EXPECT_TRUE (transport.isPlaying());

    // The last good file ends into a missing one: one walk, one box, however many ticks follow.
    rig.tickWithAudio (60);
    // 60 ticks are a second, far more than the second track has left, so a walk repeated on later
    // ticks would show up as extra boxes.
    EXPECT_EQ (rig.countBoxes ("File not found"), 1);
    // A walk that finds nothing leaves the current row where it was.
    EXPECT_EQ (rig.deck->getPlaylist().getCurrentIndex(), 1);
    EXPECT_FALSE (transport.isPlaying());
}

TEST (DeckTransport, PlayAtTheEndRewindsAndClearsTheMeasurementsPauseKeepsThePosition)
{
    DeckPlayRig rig;
    auto& transport = rig.deck->getAudioChain().getTransport();
    auto& clip = rig.deck->getAudioChain().getClipSource();
    // One second at 0 dB, so the peaks reach full scale and set the clip indicator.
    const auto file = lumbrix::test::writeToneWav (rig.env.folder.file ("a.wav"), 1.0, 48000.0, 0.0);
    rig.setPlaylist ({ file });
    ASSERT_TRUE (rig.walk (0, true));

    rig.tickWithAudio (30);
    EXPECT_TRUE (clip.isClipped (0));   // a full-scale tone
    rig.deck->pause();
    const auto pausedAt = transport.getCurrentPosition();
    // 30 ticks are about 0.5 s; 0.4 leaves room for block rounding.
    EXPECT_GT (pausedAt, 0.4);
    EXPECT_TRUE (rig.deck->areMetersHeld());
    EXPECT_EQ (rig.deck->getControls().levelMeter.getTransportIcon(), StereoLevelMeter::TransportIcon::pause);
    // The button shows what the next press will do, whereas the meter's icon above shows the
    // present state.
    EXPECT_EQ (rig.deck->getControls().playPauseButton.getSymbol(), HardwareSymbolButton::play);

    rig.deck->play();
    // No audio was rendered between pause and play, so the position must match exactly.
    EXPECT_DOUBLE_EQ (transport.getCurrentPosition(), pausedAt);
    EXPECT_TRUE (clip.isClipped (0));   // resuming keeps what was measured
    EXPECT_EQ (rig.deck->getControls().playPauseButton.getSymbol(), HardwareSymbolButton::pause);

    // Within 2 ms of the end.
    transport.setPosition (transport.getLengthInSeconds() - 0.001);
    // The position is now 1 ms before the end. The transport has to be paused first so that play()
    // starts anew and can take its rewind path.
    rig.deck->pause();
    rig.deck->play();
    EXPECT_LT (transport.getCurrentPosition(), 0.001);
    // Starting over discards the measurements of the previous run, unlike the resume above, which
    // kept them.
    EXPECT_FALSE (clip.isClipped (0));
    EXPECT_TRUE (rig.deck->getControls().timeReadout.getText().isEmpty() || rig.deck->getPlayState().readoutsLive);
    EXPECT_FALSE (rig.deck->getPlayState().advanceLatched);

    rig.deck->stopPlayback();
    // Stop rewinds, where pause kept the position.
    EXPECT_DOUBLE_EQ (transport.getCurrentPosition(), 0.0);
    EXPECT_FALSE (rig.deck->areMetersHeld());   // the meters fall with the stopped chain's silence
    EXPECT_EQ (rig.deck->getControls().levelMeter.getTransportIcon(), StereoLevelMeter::TransportIcon::stop);
}

// Runs all 16 combinations of the four switches and compares both the gain that is set and the
// peak that comes out.
TEST (DeckTransport, OutputGainOverFixedMuteDimAndLoopbackIsWhatTheDeviceGets)
{
    DeckPlayRig rig;
    auto& c = rig.deck->getControls();
    auto& metering = rig.deck->getAudioChain().getMetering();
    // The tone lasts 30 s so that it does not run out while the combinations are rendered one
    // after another.
    const auto file = lumbrix::test::writeToneWav (rig.env.folder.file ("a.wav"), 30.0, 48000.0, -6.0);
    rig.setPlaylist ({ file });
    ASSERT_TRUE (rig.walk (0, false));
    // The synchronous notification makes the knob's listeners run before the loop starts.
    c.mainVolumeKnob.setValue (0.5, juce::sendNotificationSync);

    // Each switch is one bit. Combination 5 is fixed plus dim: 1.0 * 0.1 = 0.1, and with a tone
    // peak of 0.501 the output peaks at about 0.05. Combination 4, dim alone, gives 0.5 * 0.1 =
    // 0.05 and a peak of about 0.025.
    for (int combination = 0; combination < 16; ++combination)
    {
        const bool fixed = combination & 1, mute = combination & 2, dim = combination & 4, loop = combination & 8;
        SCOPED_TRACE (juce::String ("fixed ") + (fixed ? "on" : "off") + ", mute " + (mute ? "on" : "off")
                      + ", dim " + (dim ? "on" : "off") + ", loopback " + (loop ? "on" : "off"));

        // Loopback left on by the previous combination has to go first, since it silences the
        // output and disables the keys.
        rig.deck->setLoopbackEnabled (false);
        // The toggles are set without notification, so no click handling such as the FIXED 0 dB
        // question gets in the way; updateOutputGain then applies all three together.
        c.fixedZeroDbButton.setToggleState (fixed, juce::dontSendNotification);
        c.muteButton.setToggleState (mute, juce::dontSendNotification);
        c.dimButton.setToggleState (dim, juce::dontSendNotification);
        rig.deck->updateOutputGain();

        if (loop)
            rig.deck->setLoopbackEnabled (true);
        else
            rig.deck->play();

        // Loopback and mute win over everything else. Fixed replaces the knob's 0.5 with 1.0, and
        // dim scales either one to a tenth.
        const float expected = loop || mute ? 0.0f : (fixed ? 1.0f : 0.5f) * (dim ? 0.1f : 1.0f);
        EXPECT_FLOAT_EQ (metering.getGain(), expected);
        EXPECT_EQ (rig.deck->isLoopbackActive(), loop);

        rig.render (4);   // the gain ramps in over a block
        // -6 dB is a factor of 10^(-0.3), about 0.501.
        const float tonePeak = loop ? 0.0f : std::pow (10.0f, -6.0f / 20.0f);
        EXPECT_NEAR (peakOf (rig.render (4)), tonePeak * expected, 0.002f);

        for (auto* key : { &c.muteButton, &c.dimButton, &c.matchRateButton, &c.fixedZeroDbButton })
            EXPECT_EQ (key->isEnabled(), ! loop);

        // Loopback hides the badges even though the mute and dim toggles stay set.
        EXPECT_EQ (c.vuLeft.isMuteBadgeShown(), mute && ! loop);
        EXPECT_EQ (c.vuLeft.isDimBadgeShown(), dim && ! loop);
        // The knob depends on FIXED 0 dB alone; loopback does not disable it.
        EXPECT_EQ (c.mainVolumeKnob.isEnabled(), ! fixed);
    }
}

// The click only asks; the toggle, the gain and the knob change in the answer's callback.
TEST (DeckTransport, FixedZeroDbComesOnOnlyOnceConfirmed)
{
    DeckPlayRig rig;
    auto& c = rig.deck->getControls();
    auto& boxes = rig.env.notifier->boxes;
    // Half volume makes unity gain easy to tell from the knob's setting.
    c.mainVolumeKnob.setValue (0.5, juce::sendNotificationSync);

    struct Case
    {
        const char* name;
        bool answer;
    };

    // The order matters: the cancelled case leaves the mode off for the confirmed one, and the
    // confirmed one leaves it on for the switch-off after the loop.
    for (const auto& k : { Case { "cancelled", false }, Case { "confirmed", true } })
    {
        SCOPED_TRACE (k.name);
        boxes.clear();
        // triggerClick posts a message instead of clicking at once, so the messages must be pumped
        // before the box can exist.
        c.fixedZeroDbButton.triggerClick();
        lumbrix::test::pumpMessages (20);

        // An assertion, because boxes[0] is used below.
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_FALSE (c.fixedZeroDbButton.getToggleState());   // not before the answer
        EXPECT_FLOAT_EQ (rig.deck->getAudioChain().getMetering().getGain(), 0.5f);
        EXPECT_EQ (boxes[0].title, "FIXED 0 dB (Unity Gain)");
        EXPECT_EQ (boxes[0].icon, DeckNotifier::Icon::warning);
        EXPECT_EQ (boxes[0].buttons, juce::StringArray ({ "ENABLE FIXED 0 dB", "CANCEL" }));
        EXPECT_TRUE (boxes[0].text.startsWith ("FUNCTION\nFIXED 0 dB disables LUMBRIX's software volume control"));
        EXPECT_TRUE (boxes[0].text.endsWith ("Lower the hardware listening level BEFORE enabling this mode."));

        // Stands in for the user's choice: true is the enabling button, false is CANCEL.
        boxes[0].onOkCancel (k.answer);
        EXPECT_EQ (c.fixedZeroDbButton.getToggleState(), k.answer);
        EXPECT_FLOAT_EQ (rig.deck->getAudioChain().getMetering().getGain(), k.answer ? 1.0f : 0.5f);
        EXPECT_EQ (c.mainVolumeKnob.isEnabled(), ! k.answer);
    }

    // Switching it off needs no confirmation.
    boxes.clear();
    c.fixedZeroDbButton.triggerClick();
    lumbrix::test::pumpMessages (20);
    EXPECT_TRUE (boxes.empty());
    EXPECT_FALSE (c.fixedZeroDbButton.getToggleState());
    EXPECT_FLOAT_EQ (rig.deck->getAudioChain().getMetering().getGain(), 0.5f);

    // An answer that comes after the deck is gone does nothing.
    c.fixedZeroDbButton.triggerClick();
    lumbrix::test::pumpMessages (20);
    ASSERT_EQ (boxes.size(), 1u);
    // The callback is copied out so that it can still be called whatever the deck's destruction
    // does to the boxes.
    auto late = boxes[0].onOkCancel;
    // From here on c refers to controls that no longer exist and must not be used.
    rig.deck = nullptr;
    // There is nothing left to inspect; the test passes if this call returns normally.
    late (true);
}

// MATCH RATE asks for the rate the device offers that matches the file's (a device rate of 44100.4
// matches a 44100 Hz file); a device that offers none keeps its rate and the transport resamples.
TEST (DeckTransport, MatchRateTakesTheOfferedMatchingRateAndStoresIt)
{
    struct Case
    {
        const char* name;
        juce::Array<double> offered;
        double fileRate;
        double expectedRate;
        const char* labelEnd;
    };

    // 44100.4 differs from 44100 by 0.4 Hz and counts as a match, and the device then runs at its
    // own 44100.4, not at the file's rate.
    const Case cases[] {
        { "offered exactly", { 48000.0, 44100.0 }, 44100.0, 44100.0, " | RATE MATCH" },
        { "offered within half a hertz", { 48000.0, 44100.4 }, 44100.0, 44100.4, " | RATE MATCH" },
        { "not offered", { 48000.0 }, 44100.0, 48000.0, " | RESAMPLED" },
        { "already matching", { 48000.0, 44100.0 }, 48000.0, 48000.0, " | RATE MATCH" },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        TestDeviceSpec spec { "Test Out" };
        spec.sampleRates = k.offered;
        juce::StringPairArray startAt48k;
        // The saved state fixes the starting rate at 48000, so a change to 44100 can only come
        // from MATCH RATE.
        startAt48k.set ("audioDeviceState", lumbrix::test::makeDeviceState ("Test Out", 48000.0));
        DeckPlayRig rig ({ spec }, {}, startAt48k);
        const auto file = lumbrix::test::writeToneWav (rig.env.folder.file ("a.wav"), 0.5, k.fileRate);
        rig.setPlaylist ({ file });
        ASSERT_NEAR (rig.device()->getCurrentSampleRate(), 48000.0, 1e-9);

        // With no file loaded there is no rate to match yet; the setting takes effect when the
        // walk loads one.
        rig.deck->getControls().matchRateButton.setToggleState (true, juce::sendNotificationSync);   // nothing loaded yet
        ASSERT_TRUE (rig.deck->getControls().matchRateButton.getToggleState());
        // Loading alone has to switch the rate, so playback is not requested.
        ASSERT_TRUE (rig.walk (0, false));
        lumbrix::test::pumpMessages (50);   // the device manager's change message stores the state

        EXPECT_NEAR (rig.device()->getCurrentSampleRate(), k.expectedRate, 1e-9);
        EXPECT_TRUE (rig.deck->getControls().deviceLabel.getText().endsWith (k.labelEnd));
        // A device without a matching rate is not an error: the file is resampled and no box
        // appears.
        EXPECT_EQ (rig.countBoxes ("Sample rate change failed"), 0);

        auto stored = juce::parseXML (rig.env.readSettings()->getValue ("audioDeviceState"));
        ASSERT_NE (stored, nullptr);
        // The rate has been through text in the settings, hence the wider tolerance.
        EXPECT_NEAR (stored->getDoubleAttribute ("audioDeviceRate"), k.expectedRate, 1e-6);
    }
}

// A file that goes bad while it plays ends its track where the playback is, and the walk moves on.
TEST (DeckTransport, AFileThatBreaksWhilePlayingEndsItsTrackAndTheListMovesOn)
{
    enum Fault { deleted, truncated, readerFails };

    struct Case
    {
        const char* name;
        Fault fault;
        bool soundAfterTheFault;   // a deleted file is still read from its open handle
    };

    // Deleting an open file removes only its name, so playback runs on to the real end. Truncating
    // it takes the data away from the open handle as well.
    const Case cases[] {
        { "deleted while playing", deleted, true },
        { "cut short while playing", truncated, false },
        { "its reader fails mid-stream", readerFails, false },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        DeckPlayRig rig;
        // The format manager takes ownership of the new format, and false keeps it from becoming
        // the default.
        rig.deck->getAudioChain().getFormatManager().registerFormat (new FailingFormat(), false);
        auto& transport = rig.deck->getAudioChain().getTransport();

        auto first = rig.env.folder.file (k.fault == readerFails ? "first.fail" : "first.wav");
        // The deleted file lasts only 1 s because it must reach its true end within the wait
        // below. The cut file would last 20 s, so moving on in time can only come from the fault.
        if (k.fault == readerFails)
            first.replaceWithText ("the reader reads nothing from the file");
        else
            lumbrix::test::writeToneWav (first, k.fault == deleted ? 1.0 : 20.0);
        // At 5 s it outlasts the wait, so it is still sounding when its peak is measured.
        const auto second = lumbrix::test::writeToneWav (rig.env.folder.file ("second.wav"), 5.0);
        rig.setPlaylist ({ first, second });
        ASSERT_TRUE (rig.walk (0, true));

        rig.tickWithAudio (6);   // 0.1 s
        // The cut keeps 44 bytes of header and 4800 frames of 4 bytes each, 19244 bytes in all,
        // which is about what has already been played.
        if (k.fault == deleted)
            ASSERT_TRUE (first.deleteFile());
        else if (k.fault == truncated)
            ASSERT_EQ (::truncate (first.getFullPathName().toRawUTF8(), 44 + 4 * 4800), 0);   // 0.1 s left

        // These blocks are thrown away so that sound from before the fault does not count as sound
        // after it.
        rig.render (3);
        const bool soundAfter = peakOf (rig.render (5)) > 0.1f;
        EXPECT_EQ (soundAfter, k.soundAfterTheFault);

        // Well within the first file's length (20 s for the cut one, a minute for the failing one).
        const bool movedOn = [&]
        {
            // 180 ticks are 3 s. The loop leaves on the first tick that shows row 1, so the second
            // track has only just begun.
            for (int i = 0; i < 180; ++i)
            {
                rig.tickWithAudio();
                if (rig.deck->getPlaylist().getCurrentIndex() == 1)
                    return true;
            }
            return false;
        }();

        EXPECT_TRUE (movedOn);
        EXPECT_EQ (rig.deck->getPlayState().currentFile, second);
        EXPECT_TRUE (transport.isPlaying());
        EXPECT_NEAR (peakOf (rig.render (5)), 0.8f * 0.5f, 0.01f);
        // The break gives no box, in contrast to a missing file that the user asked for.
        EXPECT_TRUE (rig.env.notifier->boxes.empty());
    }
}

// After a replace or a removal whose walk found nothing, the deck holds no file at all.
TEST (DeckTransport, UnloadStopsAndTakesTheFileOut)
{
    DeckPlayRig rig;
    const auto file = lumbrix::test::writeToneWav (rig.env.folder.file ("a.wav"), 2.0);
    rig.setPlaylist ({ file });
    ASSERT_TRUE (rig.walk (0, true));
    // The meter gets its source info while the deck ticks; asserting it first gives the later
    // check for its absence a meaning.
    rig.tickWithAudio (10);
    ASSERT_TRUE (rig.deck->getControls().levelMeter.hasSourceInfo());

    rig.deck->unloadFile();
    EXPECT_FALSE (rig.deck->hasReaderSource());
    EXPECT_FALSE (rig.deck->getAudioChain().getTransport().isPlaying());
    EXPECT_EQ (rig.deck->getAudioChain().getReaderSourceSlot(), nullptr);
    EXPECT_EQ (rig.deck->getPlayState().currentFile, juce::File());
    EXPECT_FALSE (rig.deck->getControls().deviceLabel.getText().contains ("RATE MATCH"));
    EXPECT_FALSE (rig.deck->getControls().deviceLabel.getText().contains ("RESAMPLED"));
    // Exactly zero: no tail of the old track may remain.
    EXPECT_EQ (peakOf (rig.render (5)), 0.0f);

    // The meter still shows the old info until the deck ticks again.
    rig.tick();
    EXPECT_FALSE (rig.deck->getControls().levelMeter.hasSourceInfo());
    rig.deck->play();   // nothing to play
    EXPECT_FALSE (rig.deck->getAudioChain().getTransport().isPlaying());
}
