/*
 * Checks how the playlist panel and the deck work together: what rows the panel is given, what its
 * callbacks do while the deck is being destroyed, and what a double-click in the real window
 * starts. The panel reaches the deck only through the callbacks made by PlaylistBridge, so the
 * tests call them directly or drive the window with a mouse. The destruction test relies on the
 * deck closing its message boxes as it goes, because that call gives the test a moment when the
 * deck is half gone but its document still exists.
 */
#include "common/RequiredServices.h"
#include "common/MessagePump.h"
#include "common/PeerMouse.h"
#include "deck/DeckPlayRig.h"
#include "playlist/LUMBRIXPlaylistWindow.h"

#include <gtest/gtest.h>

using lumbrix::test::DeckPlayRig;

namespace
{
    // Writes 0.1 s of silence with a title and an artist in the WAV's INFO tags. An empty string
    // stands for a tag without a value.
    juce::File writeTaggedWav (const juce::File& file, const juce::String& title, const juce::String& artist)
    {
        juce::StringPairArray tags;
        tags.set ("INAM", title);
        tags.set ("IART", artist);

        juce::AudioBuffer<float> silence (2, 4800);
        silence.clear();
        // A JUCE FileOutputStream appends to an existing file, so an old one has to go first.
        file.deleteFile();
        juce::WavAudioFormat wav;
        // The writer owns the stream, and both are closed when this function returns, so the
        // caller gets a complete file.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 2, 16, tags, 0));
        writer->writeFromAudioSampleBuffer (silence, 0, silence.getNumSamples());
        return file;
    }

    /** Boxes are answered by nobody; the deck's own closing of them runs the hook. */
    class HookNotifier final : public DeckNotifier
    {
    public:
        void showMessage (Icon, const juce::String&, const juce::String&, juce::Component*) override {}
        void showOkCancel (Icon, const juce::String&, const juce::String&, const juce::String&, const juce::String&,
                           juce::Component*, std::function<void (bool)>) override {}
        void showTextPrompt (const TextPrompt&, juce::Component*, std::function<void (std::optional<juce::String>)>) override {}
        // The deck calls this from its destructor, which is how the hook gets to run in the middle
        // of the destruction.
        void closeAll() override
        {
            // Closing boxes before a test has set the hook does nothing.
            if (onCloseAll != nullptr)
                onCloseAll();
        }

        std::function<void()> onCloseAll;
    };
}

// Rows show an entry's tags, or its file name and "-" where a tag is empty; a title sort asked of
// the deck reads the tags of every file and orders the rows by them.
TEST (PlaylistBridge, RowsShowTagsOrTheFileNameAndDashesAndFollowATitleSort)
{
    DeckPlayRig rig;
    auto& deck = *rig.deck;
    const auto zebra = writeTaggedWav (rig.env.folder.file ("one.wav"), "Zebra", "Ann");
    const auto plain = lumbrix::test::writeToneWav (rig.env.folder.file ("two.wav"), 0.2);
    const auto apple = writeTaggedWav (rig.env.folder.file ("three.wav"), "Apple", "");
    deck.replacePlaylist ({ zebra, plain, apple }, false);

    // Puts all rows on one line as title/artist/album, with a star after the current one, so that
    // order, fallbacks and current row are compared at once.
    const auto text = [&deck]
    {
        juce::StringArray lines;

        for (auto& row : deck.snapshotPlaylistRows())
            lines.add (row.title + "/" + row.artist + "/" + row.album + (row.isCurrent ? "*" : ""));

        return lines.joinIntoString (" ");
    };

    EXPECT_EQ (text(), "Zebra/Ann/-* two/-/- Apple/-/-");

    deck.setPlaylistSortSpec ({ lumbrix::playlist::SortKey::title, false });
    EXPECT_EQ (deck.getPlaylist().getSortSpec().key, lumbrix::playlist::SortKey::title);
    // "two" has no title tag and is sorted by its file name. It falls between Apple and Zebra, so
    // case is ignored: by character code a small t would come after Z. The star stays with Zebra,
    // as the current row follows its entry and not its position.
    EXPECT_EQ (text(), "Apple/-/- two/-/- Zebra/Ann/-*");
}

// While the deck is being destroyed the panel's callbacks find it not alive: rows, count and
// actions are empty, while the Stamp, selection and sort still read the document. A chooser's
// answer that comes then is dropped.
TEST (PlaylistBridge, CallbacksDuringTheDecksDestructionReadOnlyTheDocument)
{
    // Shared, so the test can still set the hook after the rig has taken the notifier.
    auto notifier = std::make_shared<HookNotifier>();
    std::function<void (const juce::Array<juce::File>&)> chooserAnswer;
    DeckPlayRig rig ({ { "Test Out" } }, [notifier, &chooserAnswer] (DeckEnvironment& e)
    {
        e.notifier = notifier;
        // Keeps the chooser's answer instead of showing a dialog, which leaves the request open
        // until the test replies.
        e.launchChooser = [&chooserAnswer] (juce::FileChooser&, int, std::function<void (const juce::Array<juce::File>&)> answer)
        {
            chooserAnswer = std::move (answer);
        };
    });
    auto& deck = *rig.deck;
    deck.replacePlaylist ({ lumbrix::test::writeToneWav (rig.env.folder.file ("a.wav"), 0.2),
                            lumbrix::test::writeToneWav (rig.env.folder.file ("b.wav"), 0.2) }, false);
    deck.getPlaylist().selectByToken (deck.getPlaylist().tokenForRow (1));
    deck.setPlaylistSortSpec ({ lumbrix::playlist::SortKey::title, true });

    auto callbacks = PlaylistBridge::makeCallbacks (deck);
    callbacks.onAddFiles();
    ASSERT_NE (chooserAnswer, nullptr);
    const auto late = lumbrix::test::writeToneWav (rig.env.folder.file ("late.wav"), 0.2);
    const auto stamp = deck.getPlaylist().getStamp();
    const auto selected = deck.getPlaylist().getSelectedEntryId();
    // The rows must be there beforehand, or finding them empty in the hook would prove nothing.
    ASSERT_EQ (callbacks.getRows().size(), 2u);
    ASSERT_EQ (callbacks.getTrackCount(), 2u);
    ASSERT_NE (selected, 0u);

    // The expectations inside the hook count only if it runs, so that is checked separately
    // afterwards.
    bool ran = false;
    notifier->onCloseAll = [&]
    {
        ran = true;
        EXPECT_TRUE (callbacks.getRows().empty());
        EXPECT_EQ (callbacks.getTrackCount(), 0u);
        // The token is the row's own, so the refusal comes from the deck's state and not from an
        // outdated token.
        EXPECT_FALSE (callbacks.isRowTokenValid (0, deck.getPlaylist().tokenForRow (0)));
        EXPECT_FALSE (callbacks.isInterestedInFiles ({ rig.env.folder.file ("a.wav").getFullPathName() }));
        callbacks.onRemoveRow (0);
        callbacks.onClear();
        callbacks.onFilesDropped ({ late.getFullPathName() });
        chooserAnswer ({ late });
        // Neither the remove, the clear, the drop nor the late chooser answer has changed the two
        // files.
        EXPECT_EQ (deck.getPlaylist().getFiles().size(), 2);

        EXPECT_EQ (callbacks.getStamp(), stamp);
        EXPECT_EQ (callbacks.getSelectedEntryId(), selected);
        EXPECT_EQ (callbacks.getSortSpec(), (lumbrix::playlist::SortSpec { lumbrix::playlist::SortKey::title, true }));
    };

    rig.deck.reset();
    EXPECT_TRUE (ran);
    // The callbacks outlive the deck and must then give defaults instead of touching the destroyed
    // document.
    EXPECT_EQ (callbacks.getStamp(), lumbrix::playlist::Stamp {}) << "once the deck is gone";
    EXPECT_EQ (callbacks.getSelectedEntryId(), 0u);
}

// The window opened from the deck shows its playlist; a real double-click on a row plays that row.
TEST (PlaylistBridge, ADoubleClickInTheWindowPlaysThatRowOnTheDeck)
{
    if (! lumbrix::test::hasDisplay())
        LUMBRIX_SKIP_WITHOUT_SERVICE ("needs an X display");

    lumbrix::test::ScreenArea area ({ 640, 460 });
    ASSERT_FALSE (area.getBounds().isEmpty());

    DeckPlayRig rig;
    auto& deck = *rig.deck;
    deck.replacePlaylist ({ lumbrix::test::writeToneWav (rig.env.folder.file ("a.wav"), 1.0),
                            lumbrix::test::writeToneWav (rig.env.folder.file ("b.wav"), 1.0),
                            lumbrix::test::writeToneWav (rig.env.folder.file ("c.wav"), 1.0) }, false);
    ASSERT_EQ (deck.getPlaylistWindow(), nullptr) << "no window before it is asked for";

    deck.showPlaylistWindow();
    auto* window = deck.getPlaylistWindow();
    ASSERT_NE (window, nullptr);
    // Moves the window into the screen area set aside for this test, where the mouse events are
    // sent.
    window->setTopLeftPosition (area.getBounds().getPosition());
    // Showing a window takes a while on a real display, so the messages are pumped until it
    // appears, for at most 3 s.
    lumbrix::test::pumpUntil ([window] { return window->isShowing(); }, 3000);

    auto* panel = window->getPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getFetchedRows().size(), 3u) << "the first show reads the document";

    auto& list = panel->getListBox();
    // Passing true gives the row's position relative to the list box, the component the click is
    // addressed to.
    const auto row = list.getRowPosition (2, true).toFloat().getCentre();
    lumbrix::test::PeerMouse mouse (*window);
    mouse.doubleClick (list, row, juce::ModifierKeys::leftButtonModifier);
    lumbrix::test::pumpMessages (5);

    EXPECT_EQ (deck.getPlaylist().getCurrentIndex(), 2);
    EXPECT_EQ (deck.getPlayState().currentFile.getFileName(), "c.wav");
    EXPECT_TRUE (deck.getAudioChain().getTransport().isPlaying());
    EXPECT_TRUE (panel->getFetchedRows()[2].isCurrent) << "the panel was refreshed";

    // Closing hides; showing again brings the same window back with the list as it is now.
    panel->callbacks.onClose();
    EXPECT_FALSE (window->isVisible());
    // The row is removed while the window is hidden, so the panel can show two rows only if it
    // reads the list again.
    deck.removePlaylistRow (0);
    deck.showPlaylistWindow();
    // The window is kept and not rebuilt, which is also why the panel pointer from before may be
    // used below.
    EXPECT_EQ (deck.getPlaylistWindow(), window);
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (panel->getFetchedRows().size(), 2u);
}
