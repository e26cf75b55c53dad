/*
 * Drives the deck's playlist operations through the real component and checks the list, the loaded
 * file and the transport after each. File choosers are recorded rather than shown, so a test can
 * deliver a result late, after the playlist or the request has changed. Most tables of cases build
 * a fresh deck for each entry; the keyboard and edit tests instead run their tables on one deck,
 * where each step starts from what the last one left. The files are real ones in the environment's
 * folder, because loading and filtering look at the disk.
 */
#include "common/MessagePump.h"
#include "deck/DeckPlayRig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using lumbrix::test::DeckPlayRig;
using Slot = DeckChoosers::Slot;

namespace
{
    /** A deck whose choosers are recorded; a test answers them when it likes. */
    struct ChooserRig
    {
        // One chooser the deck asked for. It stays open until the test calls deliver, which may be
        // after other requests were made.
        struct Pending
        {
            int flags;
            std::function<void (const juce::Array<juce::File>&)> deliver;
        };

        // The hooks given to the environment hold this, so a ChooserRig has to stay at the address
        // where it was built.
        ChooserRig()
            : rig ({ { "Test Out" } }, [this] (DeckEnvironment& e)
              {
                  e.launchChooser = [this] (juce::FileChooser&, int flags, std::function<void (const juce::Array<juce::File>&)> onResult)
                  {
                      pending.push_back ({ flags, std::move (onResult) });
                  };
              })
        {
        }

        MainComponent& deck()   { return *rig.deck; }

        juce::File tone (const juce::String& name, double seconds = 1.0)
        {
            return lumbrix::test::writeToneWav (rig.env.folder.file (name), seconds);
        }

        // File names in list order, so a comparison checks the order as well as the content.
        juce::StringArray names()
        {
            juce::StringArray result;

            for (const auto& f : deck().getPlaylist().getFiles())
                result.add (f.getFileName());

            return result;
        }

        bool playing()   { return deck().getAudioChain().getTransport().isPlaying(); }

        // Declared before rig, so it exists when the deck is built with a hook that writes to it,
        // and it is destroyed only after the deck.
        std::vector<Pending> pending;
        DeckPlayRig rig;
    };
}

// A result counts only while its request is the latest, the playlist is the one it was made
// against, and the deck takes requests; then it is applied.
TEST (DeckPlaylist, ChooserResultsAreAppliedOnlyWhileTheirRequestIsCurrent)
{
    // What happens between opening the chooser and its answer. Selecting a row is the one event
    // here that must not make the request stale.
    enum Meanwhile { nothing, playlistChanged, anotherChooser, requestsClosed, selectionOnly };
    const std::pair<Meanwhile, const char*> cases[] = {
        { nothing, "nothing" }, { playlistChanged, "playlist changed" }, { anotherChooser, "open chooser" },
        { requestsClosed, "requests closed" }, { selectionOnly, "a row selected" },
    };

    for (auto& [meanwhile, what] : cases)
    {
        ChooserRig r;
        const auto first = r.tone ("first.wav"), added = r.tone ("added.wav");
        r.deck().replacePlaylist ({ first }, false);
        r.deck().chooseFilesToAdd();
        ASSERT_EQ (r.pending.size(), 1u);
        EXPECT_EQ (r.pending[0].flags, 21);

        // The inserted file is one already listed: even a second entry for the same file is a
        // change that makes the pending result stale.
        if (meanwhile == playlistChanged)
            r.deck().insertFilesIntoPlaylist ({ first }, false);
        else if (meanwhile == anotherChooser)
            r.deck().openFileChooser();
        else if (meanwhile == requestsClosed)
            r.deck().getPlaylistOperations().closeAsyncRequests();
        else if (meanwhile == selectionOnly)
            r.deck().getPlaylist().selectByToken (r.deck().getPlaylist().tokenForRow (0));

        // Taken after the event, since one of the events alters the list itself; a difference from
        // here on can only come from the delivery.
        const auto before = r.names();
        r.pending[0].deliver ({ added });
        const bool applied = meanwhile == nothing || meanwhile == selectionOnly;
        EXPECT_EQ (r.names().contains ("added.wav"), applied) << what;

        if (! applied)
            EXPECT_EQ (r.names(), before) << what;
    }
}

// Open replaces and plays; add files appends without playing; add folder takes only a folder.
TEST (DeckPlaylist, EachChooserDoesItsOwnThingWithItsResult)
{
    // One deck goes through the whole sequence, so each expected list builds on the one before.
    // The latest request is always at the back of pending.
    ChooserRig r;
    const auto a = r.tone ("a.wav"), b = r.tone ("b.wav");
    const auto folder = r.rig.env.folder.file ("albums");
    ASSERT_TRUE (folder.createDirectory());
    // Written in the order 10, 9 and expected back as 9, 10: the folder's files are sorted by the
    // number in the name, where a plain text sort would put track10 first.
    lumbrix::test::writeToneWav (folder.getChildFile ("track10.wav"), 0.5);
    lumbrix::test::writeToneWav (folder.getChildFile ("track9.wav"), 0.5);

    r.deck().openFileChooser();
    // The order of the choice is kept: b comes before a, and only the second b is dropped.
    r.pending.back().deliver ({ b, a, b });
    EXPECT_EQ (r.names().joinIntoString (" "), "b.wav a.wav") << "the same file chosen twice is added once";
    EXPECT_TRUE (r.playing());
    EXPECT_EQ (r.deck().getPlaylist().getCurrentIndex(), 0);

    r.deck().chooseFolderToAdd();
    EXPECT_EQ (r.pending.back().flags, 9);
    r.pending.back().deliver ({ a });
    EXPECT_EQ (r.names().size(), 2) << "a file is no folder";

    r.deck().chooseFolderToAdd();
    r.pending.back().deliver ({ folder });
    EXPECT_EQ (r.names().joinIntoString (" "), "b.wav a.wav track9.wav track10.wav");

    // The add chooser skips what is listed; a drop on the panel does not.
    r.deck().chooseFilesToAdd();
    r.pending.back().deliver ({ a, b });
    EXPECT_EQ (r.names().size(), 4);
    // Uses the callbacks made for the playlist panel, so the test covers the path a drop on the
    // panel takes. The file a is listed already and still gets a second row.
    PlaylistBridge::makeCallbacks (r.deck()).onFilesDropped ({ a.getFullPathName() });
    EXPECT_EQ (r.names().joinIntoString (" "), "b.wav a.wav track9.wav track10.wav a.wav");
    EXPECT_EQ (r.deck().getPlaylist().getCurrentIndex(), 0) << "adding plays nothing";
    // One open, two folder and one add chooser; the drop asked for none.
    EXPECT_EQ (r.pending.size(), 4u);
}

// Into an empty playlist an add loads the first entry without starting it; a drop on the deck
// replaces the list and plays. Pipes, folders named like audio files and vanished files do not
// block or break either.
TEST (DeckPlaylist, AddsAndDropsFillTheListWithWhatCanBePlayed)
{
    ChooserRig r;
    const auto a = r.tone ("a.wav");
    // A folder with an audio extension: it has to be searched like any folder, not opened as a
    // sound file.
    ASSERT_TRUE (r.rig.env.folder.file ("x.wav").createDirectory());
    const auto inner = lumbrix::test::writeToneWav (r.rig.env.folder.file ("x.wav/inner.wav"), 0.5);
    const auto pipe = r.rig.env.folder.file ("x.mp3");
    // Opening a named pipe for reading waits until something opens it for writing, and nothing
    // does here. Code that tried to read it as audio would hang the test rather than fail it.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0644), 0);

    r.deck().chooseFilesToAdd();
    // The pipe comes first on purpose: it must be left out, so that the first entry, the one
    // loaded, is a.wav.
    r.pending.back().deliver ({ pipe, a });
    EXPECT_EQ (r.names().joinIntoString (" "), "a.wav");
    EXPECT_TRUE (r.deck().hasReaderSource());
    EXPECT_FALSE (r.playing());

    // A pipe and a path that does not exist give the deck nothing to take, so the drag is
    // declined; in the next check one folder beside the pipe is enough to accept it.
    EXPECT_FALSE (r.deck().isInterestedInFileDrag ({ pipe.getFullPathName(), "/no/such.wav" }));
    EXPECT_TRUE (r.deck().isInterestedInFileDrag ({ pipe.getFullPathName(), inner.getParentDirectory().getFullPathName() }));

    r.deck().filesDropped ({ pipe.getFullPathName() }, 0, 0);
    EXPECT_EQ (r.names().joinIntoString (" "), "a.wav") << "a drop of nothing playable changes nothing";

    // The folder stands for the file inside it, so the list becomes inner.wav alone, and a.wav
    // from the earlier add is gone.
    r.deck().filesDropped ({ inner.getParentDirectory().getFullPathName(), pipe.getFullPathName() }, 0, 0);
    EXPECT_EQ (r.names().joinIntoString (" "), "inner.wav");
    EXPECT_TRUE (r.playing());

    // Gone between the choice and the replace: left out. Gone after: the walk says so and goes on.
    const auto b = r.tone ("b.wav"), c = r.tone ("c.wav");
    // Chosen while all three files exist; a.wav is deleted before the replace, so only two rows
    // are made.
    juce::Array<juce::File> chosen { a, b, c };
    a.deleteFile();
    r.deck().replacePlaylist (chosen, false);
    EXPECT_EQ (r.names().joinIntoString (" "), "b.wav c.wav");
    b.deleteFile();
    // Row 0 is b.wav, listed but deleted since. The walk reports it in one box, moves on to c.wav
    // and still returns true.
    EXPECT_TRUE (r.deck().playPlaylistIndex (0, true));
    EXPECT_EQ (r.rig.countBoxes ("File not found"), 1);
    EXPECT_EQ (r.deck().getPlayState().currentFile, c);
}

// Removing the playing (or stopped) current row loads the one that takes its place, in the same
// state; removing another row leaves playback alone; removing the last one unloads.
TEST (DeckPlaylist, RemovingTheCurrentRowLoadsItsNeighbourInTheOldState)
{
    // Rows count from 0 in the list a, b, c. Removing current row 1 leaves a, c, and c is now row
    // 1. Removing current row 2, the last, has nothing to move up, so b at row 1 is loaded.
    // Removing row 0 while c is current keeps c loaded, but its index drops from 2 to 1.
    struct Case { int current, removed; bool playing; const char* expectedFile; int expectedRow; };
    const Case cases[] = {
        { 1, 1, true,  "c.wav", 1 },   { 1, 1, false, "c.wav", 1 },
        { 2, 2, true,  "b.wav", 1 },   { 0, 2, true,  "a.wav", 0 },
        { 2, 0, false, "c.wav", 1 },
    };

    for (auto& t : cases)
    {
        ChooserRig r;
        r.deck().replacePlaylist ({ r.tone ("a.wav"), r.tone ("b.wav"), r.tone ("c.wav") }, false);
        // Loads the current row in the state under test; with false it is loaded but stopped, and
        // the removal must not start it.
        ASSERT_TRUE (r.deck().playPlaylistIndex (t.current, t.playing));
        r.deck().removePlaylistRow (t.removed);

        const auto what = juce::String (t.current) + " removing " + juce::String (t.removed);
        EXPECT_EQ (r.deck().getPlayState().currentFile.getFileName(), t.expectedFile) << what;
        EXPECT_EQ (r.deck().getPlaylist().getCurrentIndex(), t.expectedRow) << what;
        EXPECT_EQ (r.playing(), t.playing) << what;
    }

    ChooserRig r;
    r.deck().replacePlaylist ({ r.tone ("only.wav") }, true);
    // The list has a single row, so 5 names nothing and the playing file must go on undisturbed.
    r.deck().removePlaylistRow (5);
    EXPECT_TRUE (r.playing()) << "a row out of range";
    r.deck().removePlaylistRow (0);
    EXPECT_FALSE (r.deck().hasReaderSource());
    EXPECT_FALSE (r.playing());
    EXPECT_EQ (r.deck().getPlayState().currentFile, juce::File());
}

// Clear stops and unloads; a replace whose files all fail to load unloads too, rather than go on
// playing a file the list no longer holds.
TEST (DeckPlaylist, ClearAndAReplaceWithNothingPlayableLeaveNothingLoaded)
{
    for (bool byClear : { true, false })
    {
        ChooserRig r;
        // Playback has to be running first, or the checks below would pass without anything having
        // been unloaded.
        r.deck().replacePlaylist ({ r.tone ("a.wav"), r.tone ("b.wav") }, true);
        ASSERT_TRUE (r.playing());

        if (byClear)
            r.deck().clearPlaylist();
        else
            r.deck().replacePlaylist ({ lumbrix::test::writeCorruptFile (r.rig.env.folder.file ("bad.wav")) }, true);

        EXPECT_FALSE (r.playing()) << byClear;
        EXPECT_FALSE (r.deck().hasReaderSource()) << byClear;
        EXPECT_EQ (r.deck().getPlayState().currentFile, juce::File()) << byClear;
        // The corrupt file still gets its row: it exists and has an audio extension, and fails
        // only when it is loaded. So the list may hold an entry while the deck holds no file.
        EXPECT_EQ (r.names().size(), byClear ? 0 : 1);
    }
}

// Previous and next step one row in the transport's state, with no wrap at either end; the key
// shows its indicator either way.
TEST (DeckPlaylist, PreviousAndNextStopAtTheEnds)
{
    using Icon = StereoLevelMeter::TransportIcon;
    // The first two cases push against an end, the last two step inside the list. The icon follows
    // the key pressed, whether or not the row moved.
    struct Case { int current; bool next; int expectedRow; Icon icon; };
    const Case cases[] = {
        { 2, true, 2, Icon::next }, { 0, false, 0, Icon::previous },
        { 1, true, 2, Icon::next }, { 1, false, 0, Icon::previous },
    };

    for (auto& t : cases)
    {
        ChooserRig r;
        r.deck().replacePlaylist ({ r.tone ("a.wav"), r.tone ("b.wav"), r.tone ("c.wav") }, false);
        ASSERT_TRUE (r.deck().playPlaylistIndex (t.current, true));
        const auto loaded = r.deck().getPlayState().currentFile;

        t.next ? r.deck().nextTrack() : r.deck().previousTrack();

        EXPECT_EQ (r.deck().getPlaylist().getCurrentIndex(), t.expectedRow) << t.current << t.next;
        // The same file stays loaded exactly when the row did not move, so a step at an end must
        // not load a different one.
        EXPECT_EQ (r.deck().getPlayState().currentFile == loaded, t.expectedRow == t.current);
        EXPECT_TRUE (r.playing());
        EXPECT_EQ (r.deck().getControls().levelMeter.getTransportIcon(), t.icon);
        // At 60 ticks a second the half second is 30 ticks, so 40 are enough for the indicator to
        // end. No audio is rendered meanwhile, so the count must also stay below the 60 ticks
        // after which the output watchdog takes the device as lost and stops the transport.
        r.rig.tick (40);
        EXPECT_EQ (r.deck().getControls().levelMeter.getTransportIcon(), Icon::play) << "the indicator lasts half a second";
    }
}

// Seek, volume and VU calibration each move by steps and hold at the ends of their range. The
// tables are sequences, not separate cases: each expected value depends on the steps before it, so
// rows cannot be reordered.
TEST (DeckPlaylist, KeyboardStepsClampToTheirRanges)
{
    ChooserRig r;
    r.deck().replacePlaylist ({ r.tone ("ten.wav", 10.0) }, false);
    auto& transport = r.deck().getAudioChain().getTransport();

    // Pairs of a step and the position after it, in seconds, in a file of 10: 0 + 5 = 5, then 10,
    // then 15 held at 10, then 10 - 7 = 3, then -2 held at 0.
    const std::pair<double, double> seeks[] = { { 5.0, 5.0 }, { 5.0, 10.0 }, { 5.0, 10.0 }, { -7.0, 3.0 }, { -5.0, 0.0 } };

    for (auto& [step, expected] : seeks)
    {
        r.deck().seekBy (step);
        EXPECT_NEAR (transport.getCurrentPosition(), expected, 0.01) << step;
        // The slider runs from 0 to 1 over the whole file, so 3 seconds of 10 reads 0.3.
        EXPECT_NEAR (r.deck().getControls().seekSlider.getValue(), expected / 10.0, 0.001);
    }

    auto& knob = r.deck().getControls().mainVolumeKnob;
    // Notifies before returning, so whatever listens to the knob has the new value when the first
    // nudge comes.
    knob.setValue (0.9, juce::sendNotificationSync);
    // From 0.9: 0.95, 1.0, then 1.05 held at 1.0. The step back gives 0.95, which shows that the
    // excess was not stored.
    const std::pair<double, double> nudges[] = { { 0.05, 0.95 }, { 0.05, 1.0 }, { 0.05, 1.0 }, { -0.05, 0.95 } };

    for (auto& [delta, expected] : nudges)
    {
        r.deck().nudgeVolume (delta);
        EXPECT_NEAR (knob.getValue(), expected, 1e-9);
        EXPECT_EQ (r.deck().getControls().volumePercentLabel.getText(), juce::String (juce::roundToInt (expected * 100)) + "%");
    }

    // The knob stands at 0.95 after the table; a nudge that got through would leave 0.90.
    knob.setEnabled (false);
    r.deck().nudgeVolume (-0.05);
    EXPECT_NEAR (knob.getValue(), 0.95, 1e-9) << "a disabled knob is not moved";

    auto& cal = r.deck().getControls().vuCalKnob;
    // The calibration moves between uneven stops, -18, -14, -12, -9, -6 and -4 dB, rather than by
    // a fixed amount. The repeated -4 and -18 are steps past an end, which change nothing.
    const std::pair<int, float> steps[] = { { 1, -6.0f }, { 1, -4.0f }, { 1, -4.0f }, { -1, -6.0f }, { -1, -9.0f },
                                            { -1, -12.0f }, { -1, -14.0f }, { -1, -18.0f }, { -1, -18.0f } };

    for (auto& [direction, expected] : steps)
    {
        r.deck().stepVuCalibration (direction);
        EXPECT_FLOAT_EQ (cal.getReferenceDb(), expected);
        // The knob and the metering keep the reference separately, so both are checked after each
        // step.
        EXPECT_FLOAT_EQ (r.deck().getAudioChain().getMetering().getVuReferenceDb(), expected);
    }
}

// Every operation ends its edit, on its early returns too: the next edit can always begin.
TEST (DeckPlaylist, EveryOperationEndsItsEditOnEveryPath)
{
    // One deck for the whole table, as an edit left open by one operation would only show in what
    // follows it.
    ChooserRig r;
    const auto a = r.tone ("a.wav"), b = r.tone ("b.wav");
    const auto bad = lumbrix::test::writeCorruptFile (r.rig.env.folder.file ("bad.wav"));
    auto& d = r.deck();

    // The order matters. The first two entries need the list still empty, the third fills it, and
    // the moves and removals then have rows to work on. Out of range rows, a move onto itself and
    // a move while sorted are there to reach the early returns.
    const std::pair<std::function<void()>, const char*> operations[] = {
        { [&] { d.clearPlaylist(); }, "clear an empty list" },
        { [&] { d.removePlaylistRow (0); }, "remove from an empty list" },
        { [&] { d.insertFilesIntoPlaylist ({ a }, true); }, "add into an empty list" },
        { [&] { d.insertFilesIntoPlaylist ({ a, b }, true); }, "add, one listed" },
        { [&] { d.insertFilesIntoPlaylist ({ bad }, false); }, "add a file no format reads" },
        { [&] { d.movePlaylistRow (0, 0); }, "move onto itself" },
        { [&] { d.movePlaylistRow (0, 9); }, "move out of range" },
        { [&] { d.movePlaylistRow (0, 1); }, "move" },
        { [&] { d.removePlaylistRow (-1); }, "remove a negative row" },
        { [&] { d.playPlaylistIndex (7, true); }, "play a row out of range" },
        { [&] { d.setPlaylistSortSpec ({ lumbrix::playlist::SortKey::artist, false }); }, "sort" },
        { [&] { d.movePlaylistRow (0, 1); }, "move while sorted" },
        { [&] { d.setPlaylistSortSpec ({}); }, "unsorted" },
        { [&] { d.nextTrack(); d.previousTrack(); }, "next and previous" },
        { [&] { d.removePlaylistRow (d.getPlaylist().getCurrentIndex()); }, "remove the current row" },
        { [&] { d.replacePlaylist ({ bad }, true); }, "replace with nothing playable" },
        { [&] { d.replacePlaylist ({}, true); }, "replace with nothing" },
        { [&] { d.clearPlaylist(); }, "clear" },
    };

    for (auto& [operation, what] : operations)
    {
        operation();
        // The probe: if the operation had left its own edit open, this ticket would not be active.
        auto ticket = d.getPlaylist().beginEdit();
        EXPECT_TRUE (d.getPlaylist().isEditTicketActive (ticket)) << "after: " << what;
        // Without this release the probe's own edit would block the next operation, and the rest
        // of the table would test nothing.
        d.getPlaylist().releaseEditTicket (ticket);
    }

    EXPECT_EQ (r.names().size(), 0);
}

// An edit already open elsewhere: every operation does nothing and holds on to nothing.
TEST (DeckPlaylist, OperationsDoNothingWhileAnotherEditIsOpen)
{
    ChooserRig r;
    const auto a = r.tone ("a.wav"), b = r.tone ("b.wav");
    auto& d = r.deck();
    d.replacePlaylist ({ a, b }, false);
    // The stamp stands for the state of the list: if it is the same at the end, no operation has
    // changed the list.
    const auto stamp = d.getPlaylist().getStamp();

    // Held across all the calls below, as if another edit were still under way.
    auto held = d.getPlaylist().beginEdit();
    ASSERT_TRUE (d.getPlaylist().isEditTicketActive (held));

    // Each of these calls would take effect on a list of two files if no edit were open, so the
    // held ticket is the only thing that stops them.
    d.insertFilesIntoPlaylist ({ a }, false);
    d.removePlaylistRow (0);
    d.movePlaylistRow (0, 1);
    d.setPlaylistSortSpec ({ lumbrix::playlist::SortKey::title, false });
    d.clearPlaylist();
    d.replacePlaylist ({ b }, true);
    EXPECT_FALSE (d.playPlaylistIndex (1, true));

    EXPECT_EQ (d.getPlaylist().getStamp(), stamp);
    // An operation that could not begin its own edit must not release the one it ran into.
    EXPECT_TRUE (d.getPlaylist().isEditTicketActive (held)) << "another's edit was ended";
    // Still the file loaded by the first replace, and still stopped: neither the refused replace
    // nor the refused play, both asked to start playing, reached the transport.
    EXPECT_EQ (d.getPlayState().currentFile, a);
    EXPECT_FALSE (r.playing());
    d.getPlaylist().releaseEditTicket (held);
}
