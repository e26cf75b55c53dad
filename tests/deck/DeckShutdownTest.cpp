/*
 * Destroys a live deck and checks what goes with it. The first test runs a real capture against a
 * private Pulse server, opens a settings dialog, a file chooser and a confirmation, then deletes
 * the deck and looks at the windows, the callbacks and the stop. StopRecord carries the capture's
 * last facts out, since the capture dies with the deck. The second test only counts closeAll() on
 * the recording notifier.
 */
#include "audio/WasapiLoopbackCapture.h"
#include "common/MessagePump.h"
#include "common/PulseTestServer.h"
#include "deck/DeckTestEnvironment.h"
#include "deck/MainComponent.h"
#include "windows/LoopbackAudioSettingsComponent.h"

#include <gtest/gtest.h>

using lumbrix::test::DeckTestEnvironment;
using lumbrix::test::PulseTestServer;

namespace
{
    struct StopRecord
    {
        int stops = 0;
        // Starts as true so that a capture nobody stopped fails the check instead of passing by
        // default.
        bool threadRanAfterStop = true;
        double milliseconds = 0.0;
    };

    /** The real capture, noting how its stop went. */
    class RecordedCapture final : public WasapiLoopbackCapture
    {
    public:
        RecordedCapture (const juce::String& server, std::shared_ptr<StopRecord> r)
            : WasapiLoopbackCapture (server), record (std::move (r)) {}

        // Counts only stops made while this object is whole: a virtual call from the base
        // destructor would no longer reach this override.
        void stop() override
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            WasapiLoopbackCapture::stop();
            record->milliseconds = juce::Time::getMillisecondCounterHiRes() - start;
            record->threadRanAfterStop = isThreadRunning();
            ++record->stops;
        }

    private:
        std::shared_ptr<StopRecord> record;
    };

    // Opens the real settings panel through the deck's own launchDialog(), so that closing it
    // falls to the deck. The returned pointer is good only until then, so hold it in a
    // SafePointer.
    juce::DialogWindow* launchAudioSettings (MainComponent& deck)
    {
        juce::Component::SafePointer<MainComponent> safe (&deck);
        auto& chain = deck.getAudioChain();
        LoopbackAudioSettingsComponent::Callbacks callbacks;
        callbacks.setLoopbackEnabled = [] (bool) {};
        // The queries go through the SafePointer because the panel may ask at any time; once the
        // deck is gone they answer false or zero.
        callbacks.isLoopbackEnabled = [safe] { return safe != nullptr && safe->isLoopbackActive(); };
        callbacks.isCapturing = [safe] { return safe != nullptr && safe->getAudioChain().getCapture().isCapturing(); };
        callbacks.getCaptureSampleRate = [safe] { return safe != nullptr ? safe->getAudioChain().getCapture().getSampleRate() : 0.0; };
        callbacks.getCaptureChannelCount = [safe] { return safe != nullptr ? safe->getAudioChain().getCapture().getNumChannels() : 0; };
        callbacks.isExclusiveModeDevice = [] { return false; };
        // The panel takes a reference to the deck's device manager, so it has to be destroyed
        // before the audio chain. setOwned() below hands its lifetime to the dialog.
        auto* panel = new LoopbackAudioSettingsComponent (chain.getDeviceManager(), false, std::move (callbacks));
        panel->setSize (590, 450);

        juce::DialogWindow::LaunchOptions options;
        options.content.setOwned (panel);
        options.dialogTitle = "LUMBRIX Audio Setting";
        options.dialogBackgroundColour = juce::Colour (0xff1d2a30);
        options.escapeKeyTriggersCloseButton = true;
        options.useNativeTitleBar = true;
        options.resizable = false;
        return deck.launchDialog (options);
    }
}

// Quitting with the audio settings, a chooser and a confirmation open: every one goes with the deck,
// before the device manager the settings panel watches, and no answer reaches the deck afterwards.
TEST (DeckShutdown, OpenDialogChooserAndConfirmationCloseWithTheDeck)
{
    if (! lumbrix::test::hasDisplay())
        GTEST_SKIP() << "no display";

    PulseTestServer server ({ "deck_shutdown" });
    ASSERT_TRUE (server.isRunning());

    DeckTestEnvironment env;
    auto deckEnv = env.make();
    deckEnv.notifier = nullptr;        // JUCE's own alert windows
    deckEnv.launchChooser = nullptr;   // and JUCE's own chooser
    auto record = std::make_shared<StopRecord>();
    // The factory holds its own copies of the address and the shared record, so the record can be
    // read after the capture is destroyed.
    deckEnv.makeCapture = [address = server.getAddress(), record] { return std::make_unique<RecordedCapture> (address, record); };

    // Taken before the deck exists, so the three windows opened below show as a rise of at least 3
    // and must all be gone at the end.
    const int windowsBefore = juce::TopLevelWindow::getNumTopLevelWindows();
    auto deck = std::make_unique<MainComponent> (deckEnv);
    auto& capture = deck->getAudioChain().getCapture();
    ASSERT_TRUE (lumbrix::test::pumpUntil ([&capture] { return capture.isCapturing(); }, 3000)) << capture.getLastError();

    juce::Component::SafePointer<juce::DialogWindow> dialog (launchAudioSettings (*deck));
    ASSERT_NE (dialog, nullptr);

    bool chooserAnswered = false;
    deck->launchChooser (DeckChoosers::Slot::open, "Open", env.folder.getFolder(), "*.wav",
                         juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                         [&chooserAnswered] (const juce::Array<juce::File>&) { chooserAnswered = true; });

    // Set only by an answer that finds the deck alive; one arriving after its destruction is
    // allowed. The chooser's flag is stricter and catches any answer at all.
    bool answeredWhileAlive = false;
    juce::Component::SafePointer<MainComponent> safeDeck (deck.get());
    deck->getNotifier().showOkCancel (DeckNotifier::Icon::warning, "FIXED 0 dB (Unity Gain)", "Confirm",
                                      "ENABLE FIXED 0 dB", "CANCEL", deck.get(),
                                      [safeDeck, &answeredWhileAlive] (bool) { answeredWhileAlive = safeDeck != nullptr; });

    lumbrix::test::pumpMessages (400);   // the panel's timer runs, the chooser and the box are up
    EXPECT_GE (juce::TopLevelWindow::getNumTopLevelWindows(), windowsBefore + 3);

    // From here the capture reference above dangles; only the record, the flags and the
    // SafePointers may be used.
    deck = nullptr;

    // Checked before any message is pumped: the dialog must go inside the deck's destructor, not
    // in a later callback. The pumping that follows gives late answers their chance to show up.
    EXPECT_EQ (dialog, nullptr);
    lumbrix::test::pumpMessages (300);
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), windowsBefore);
    EXPECT_FALSE (chooserAnswered);
    EXPECT_FALSE (answeredWhileAlive);

    EXPECT_EQ (record->stops, 1);
    EXPECT_FALSE (record->threadRanAfterStop);
    EXPECT_LT (record->milliseconds, 2000.0);

    // EXPECT_EQ does not end the test, so a dialog that outlived the deck is deleted here rather
    // than left for the next test.
    if (dialog != nullptr)
        delete dialog.getComponent();
}

// The recording notifier is closed too: a box a test still holds is never answered into a live deck.
TEST (DeckShutdown, TheNotifierIsClosedWithTheDeck)
{
    // Declared outside the inner scope so that the notifier's count can be read once the deck is
    // destroyed.
    DeckTestEnvironment env;
    {
        MainComponent deck (env.make());
        EXPECT_EQ (env.notifier->closeAllCalls, 0);
    }
    EXPECT_EQ (env.notifier->closeAllCalls, 1);
}
