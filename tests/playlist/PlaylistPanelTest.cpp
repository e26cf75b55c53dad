/*
 * Tests the playlist panel and its window on an X display, with mouse events, menus, drags and
 * keys, and with direct calls where no gesture is needed. Each test fills a FakeDeck, acts on the
 * panel and reads the document behind it, so a check covers the panel, its callbacks and the
 * refresh together. Much of it concerns late results: a menu choice or a drag begun earlier must
 * have no effect if the list was changed or the window closed meanwhile. The scroll and drop
 * numbers rest on rows 24 pixels high.
 */
#include "PlaylistPanelHarness.h"

#include "common/MessagePump.h"
#include "common/PeerMouse.h"
#include "playlist/RowDragDescription.h"

#include <gtest/gtest.h>

#include <type_traits>

using lumbrix::playlist::SortKey;
using lumbrix::playlist::SortSpec;
using lumbrix::test::FakeDeck;
using lumbrix::test::PeerMouse;
using lumbrix::test::pumpMessages;
using lumbrix::test::pumpUntil;

// Filled by name only: a positional brace list of nineteen callbacks must not compile.
static_assert (! std::is_aggregate_v<LUMBRIXPlaylistComponent::Callbacks>);

namespace
{
    constexpr auto leftButton = juce::ModifierKeys::leftButtonModifier;
    constexpr auto rightButton = juce::ModifierKeys::rightButtonModifier;

    class PlaylistPanel : public ::testing::Test
    {
    protected:
        // A skip here also skips the test body, but TearDown still runs, with no window made.
        void SetUp() override
        {
            if (! lumbrix::test::hasDisplay())
                GTEST_SKIP() << "needs an X display";

            // The deck's stand-in window; the playlist window is centred on it.
            area = std::make_unique<lumbrix::test::ScreenArea> (juce::Point<int> (700, 516));
            ASSERT_FALSE (area->getBounds().isEmpty());
        }

        // Open menus are closed first, and the messages this causes are handled while the panel
        // still exists. Then the playlist window goes before the deck's window it was built on.
        // After a skip both pointers are null and the resets do nothing.
        void TearDown() override
        {
            juce::PopupMenu::dismissAllActiveMenus();
            pumpMessages (20);
            deck.window.reset();
            deck.deckWindow.reset();
        }

        // The rows go in before the window is made, because the panel reads them as it is built.
        // The check is an EXPECT, since ASSERT needs a function returning void. The mouse is bound
        // to this window, so a new window needs a new mouse.
        LUMBRIXPlaylistComponent& open (int rowCount)
        {
            deck.fill (rowCount);
            deck.makeWindow (area->getBounds());
            EXPECT_TRUE (deck.showWindow());
            mouse = std::make_unique<PeerMouse> (*deck.window);
            return deck.panel();
        }

        juce::ListBox& list()   { return deck.panel().getListBox(); }

        /** Closes the window and shows it again before any X event is handled: the focus change would
            make JUCE dismiss the open menu, which a test needs to keep open across the close. */
        void closeAndReopenAtOnce()
        {
            deck.window->closeButtonPressed();
            EXPECT_FALSE (deck.window->isVisible());
            deck.window->setVisible (true);
            EXPECT_TRUE (deck.panel().isShowing());
        }

        /** The centre of a display row as the list shows it now, in the list's coordinates. */
        juce::Point<float> rowCentre (int row)
        {
            return list().getRowPosition (row, true).toFloat().getCentre();
        }

        // Gives -1 for a title that is not in the list.
        int rowOfTitle (const juce::String& title)   { return deck.titles().indexOf (title); }

        LUMBRIXPlaylistComponent::SourceDetails detailsFor (const juce::var& description, juce::Component* source, int row)
        {
            auto& panel = deck.panel();
            // A drop target gets positions in its own coordinates, here the panel's, while
            // getRowPosition answers in the list's; adding the list's y converts between them.
            const auto y = list().getY() + list().getRowPosition (row, true).getCentreY();
            return { description, source, { panel.getWidth() / 2, y } };
        }

        std::unique_ptr<lumbrix::test::ScreenArea> area;
        FakeDeck deck;
        std::unique_ptr<PeerMouse> mouse;
    };
}

TEST_F (PlaylistPanel, HeaderClicksCycleTheDirectionAndSwitchColumnsAscending)
{
    auto& panel = open (6);

    struct Case { float x, y; SortSpec expected; const char* what; };
    // The cases run in order on one panel, each starting from the sort that the one before left.
    // At x 500, y 58 still hits the header and y 76 lies below it.
    const Case cases[] = {
        { 100.0f, 66.0f, { SortKey::title, false }, "TITLE from unsorted" },
        { 100.0f, 66.0f, { SortKey::title, true },  "TITLE again" },
        { 100.0f, 66.0f, { SortKey::title, false }, "TITLE a third time" },
        { 350.0f, 66.0f, { SortKey::artist, false }, "ARTIST while sorted by title" },
        { 500.0f, 58.0f, { SortKey::album, false }, "ALBUM" },
        { 500.0f, 76.0f, { SortKey::album, false }, "below the header: nothing" },
        { 30.0f,  66.0f, { SortKey::album, false }, "the # column: nothing" },
    };

    for (auto& c : cases)
    {
        mouse->click (panel, { c.x, c.y }, leftButton);
        EXPECT_EQ (deck.document.getSortSpec(), c.expected) << c.what;
    }

    // A left click here would turn ALBUM to descending, so an unchanged sort shows that the right
    // button was ignored.
    mouse->click (panel, { 500.0f, 66.0f }, rightButton);
    EXPECT_EQ (deck.document.getSortSpec(), (SortSpec { SortKey::album, false })) << "a right click sorted";
    // Of the seven left clicks the last two hit no sortable header: three on TITLE, one on ARTIST
    // and one on ALBUM make 5.
    EXPECT_EQ (deck.sortCalls, 5);
    // Song i has album i mod 3, so of the six songs 3 and 6 share "Album 0", and the earlier one
    // leads.
    EXPECT_EQ (deck.titles()[0], "Song 03") << "the list shows the document's sorted order";
}

TEST_F (PlaylistPanel, SortMenuResultIsAppliedOnlyWhileNothingChangedMeanwhile)
{
    auto& panel = open (5);

    enum Meanwhile { nothing, playlistChanged, closedAndReopened, hidden };
    const std::pair<Meanwhile, const char*> cases[] = {
        { nothing, "nothing" }, { playlistChanged, "playlist changed" },
        { closedAndReopened, "closed and reopened" }, { hidden, "panel hidden" },
    };

    for (auto& [meanwhile, what] : cases)
    {
        // Each round starts unsorted, so that an applied sort by title can be told from an ignored
        // one.
        deck.sortBy ({});
        const auto sortCallsBefore = deck.sortCalls;
        const auto generationBefore = panel.getUiGeneration();

        mouse->click (panel, panel.getSortPillArea().getCentre().toFloat(), leftButton);
        ASSERT_TRUE (pumpUntil ([] { return lumbrix::test::findOpenMenu() != nullptr; }, 3000)) << what;
        EXPECT_EQ (panel.getUiGeneration(), generationBefore + 1) << "opening a menu moves the ui generation";

        if (meanwhile == playlistChanged)
            deck.appendOne ("late arrival");

        if (meanwhile == closedAndReopened)
            closeAndReopenAtOnce();

        if (meanwhile == hidden)
            deck.window->setVisible (false);

        ASSERT_TRUE (lumbrix::test::chooseFromOpenMenu (2)) << what;   // "Title Ascending"
        // A late result would arrive now; without this wait the checks that nothing was sorted
        // could pass too early.
        pumpMessages (30);

        if (meanwhile == nothing)
        {
            EXPECT_EQ (deck.document.getSortSpec(), (SortSpec { SortKey::title, false }));
            EXPECT_EQ (deck.sortCalls, sortCallsBefore + 1);
        }
        else
        {
            EXPECT_EQ (deck.document.getSortSpec(), SortSpec {}) << what;
            EXPECT_EQ (deck.sortCalls, sortCallsBefore) << what;
        }

        // The hidden case leaves the window out of sight, and the next round has to click in it.
        ASSERT_TRUE (deck.showWindow());
    }
}

TEST_F (PlaylistPanel, RowMenuResultIsIgnoredAfterACloseOrAPlaylistChange)
{
    auto& panel = open (6);

    // The case that removes a row comes last, because the others compare removes with 0 and the
    // counter is not set back between rounds.
    enum Meanwhile { nothing, closedAndReopened, playlistChanged, hidden };
    const std::pair<Meanwhile, const char*> cases[] = {
        { closedAndReopened, "closed and reopened" }, { playlistChanged, "playlist changed" },
        { hidden, "panel hidden" }, { nothing, "nothing" },
    };

    for (auto& [meanwhile, what] : cases)
    {
        // Read anew in each round, since the late arrival stays in the list: 6 titles at first, 7
        // once it was added.
        const auto before = deck.titles();
        mouse->click (list(), rowCentre (2), rightButton);
        ASSERT_TRUE (pumpUntil ([] { return lumbrix::test::findOpenMenu() != nullptr; }, 3000)) << what;
        EXPECT_EQ (list().getSelectedRow(), 2) << "the right click selects the row";

        if (meanwhile == closedAndReopened)
            closeAndReopenAtOnce();

        if (meanwhile == playlistChanged)
            deck.appendOne ("late arrival");

        if (meanwhile == hidden)
            deck.window->setVisible (false);

        // Taken after the interference, so it includes a late arrival, and any removal from here
        // on shows as a difference.
        const auto expected = deck.titles();
        ASSERT_TRUE (lumbrix::test::chooseFromOpenMenu (2)) << what;   // "Remove from Playlist"
        pumpMessages (30);

        if (meanwhile == nothing)
        {
            auto without = before;
            // Row 2 is the row that was clicked; in this last round 7 titles become 6.
            without.remove (2);
            EXPECT_EQ (deck.titles(), without);
            EXPECT_EQ (panel.getFetchedRows().size(), (size_t) without.size()) << "the panel refreshed";
        }
        else
        {
            EXPECT_EQ (deck.titles(), expected) << what;
            EXPECT_EQ (deck.removes, 0) << what;
        }

        ASSERT_TRUE (deck.showWindow());
    }
}

TEST_F (PlaylistPanel, RowMenuMovesToTopAndBottomInTheListsOwnOrder)
{
    open (5);

    mouse->click (list(), rowCentre (3), rightButton);
    ASSERT_TRUE (lumbrix::test::chooseFromOpenMenu (3));   // "Move to Top"
    pumpMessages (30);
    // The order is now 04, 01, 02, 03, 05, so row 0 below is Song 04 again.
    EXPECT_EQ (deck.titles()[0], "Song 04");

    mouse->click (list(), rowCentre (0), rightButton);      // row 0: "Move to Top" is disabled and skipped
    ASSERT_TRUE (lumbrix::test::chooseFromOpenMenu (3));   // "Move to Bottom"
    pumpMessages (30);
    EXPECT_EQ (deck.titles()[4], "Song 04");
    EXPECT_EQ (deck.titles()[0], "Song 01");

    deck.sortBy ({ SortKey::title, true });
    const auto sorted = deck.titles();
    mouse->click (list(), rowCentre (2), rightButton);      // sorted: both moves are disabled
    ASSERT_TRUE (lumbrix::test::chooseFromOpenMenu (3));   // so the third item is "Show in Folder"
    pumpMessages (30);
    EXPECT_EQ (deck.titles(), sorted);
    // Both moves come from the unsorted part; the choice made on the sorted list adds none.
    EXPECT_EQ (deck.moves, 2);
}

TEST_F (PlaylistPanel, RefusedSelectionRevertsToTheDocuments)
{
    auto& panel = open (5);

    mouse->click (list(), rowCentre (1), leftButton);
    EXPECT_EQ (deck.document.getSelectedEntryId(), deck.document.tokenForRow (1).entryId);

    // The next click reaches selectRowToken, which now answers false; the list has to go back to
    // row 1 and not show a selection that the document does not have.
    deck.refuseSelection = true;
    mouse->click (list(), rowCentre (3), leftButton);
    EXPECT_EQ (list().getSelectedRow(), 1) << "the list kept a selection the document refused";
    EXPECT_EQ (deck.document.getSelectedEntryId(), deck.document.tokenForRow (1).entryId);

    // A refresh selects what the document holds, after an edit moved it.
    deck.refuseSelection = false;
    // Descending by title gives 05, 04, 03, 02, 01, so Song 02 goes from row 1 to row 3, which is
    // 5 - 2.
    deck.sortBy ({ SortKey::title, true });
    EXPECT_EQ (list().getSelectedRow(), panel.getFetchedRows().size() - 2u) << "Song 02 sorts second to last";
}

TEST_F (PlaylistPanel, RowDragMovesTheRowUnderThePointerAlsoWhenScrolled)
{
    auto& panel = open (40);

    // Unscrolled: row 1 dropped on row 3.
    mouse->drag (list(), rowCentre (1), rowCentre (3), leftButton);
    ASSERT_TRUE (lumbrix::test::waitForDragEnd (panel));
    // A dragged row ends at the index it was dropped on: 01, 02, 03, 04 becomes 01, 03, 04, 02.
    EXPECT_EQ (rowOfTitle ("Song 02"), 3);

    // Scrolled by 20 rows: what is shown at the third visible line is row 22.
    list().getViewport()->setViewPosition (0, 20 * 24);
    pumpMessages (20);
    // The view offset of 480 pixels plus y 60 is 540, and 540 / 24 is 22.5, so this is row 22.
    ASSERT_EQ (list().getRowContainingPosition (50, 2 * 24 + 12), 22);
    const auto dragged = deck.titles()[22];

    // The first move leaves the pressed row so that a drag starts, the second goes to the target.
    // There the content y is 480 + 156 = 636, which lies in row 26.
    mouse->press (list(), { 100.0f, 2 * 24 + 12.0f }, leftButton);
    mouse->dragTo (list(), { 100.0f, 4 * 24 + 12.0f });
    mouse->dragTo (list(), { 100.0f, 6 * 24 + 12.0f });
    ASSERT_TRUE (panel.isDragAndDropActive());
    EXPECT_EQ (panel.getDropRow(), 26) << "the row shown under the pointer";

    // The insertion line stands where row 26 is shown, not where it would be unscrolled.
    const auto picture = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
    // With 20 rows scrolled away, the top of row 26 is 6 * 24 pixels below the list's. The line is
    // bright there, and the middle of the row, 12 pixels lower, is dark.
    const auto lineY = list().getY() + 6 * 24;
    EXPECT_GT (picture.getPixelAt (list().getX() + 200, lineY).getBrightness(), 0.7f);
    EXPECT_LT (picture.getPixelAt (list().getX() + 200, lineY + 12).getBrightness(), 0.5f);

    mouse->release (list(), { 100.0f, 6 * 24 + 12.0f });
    ASSERT_TRUE (lumbrix::test::waitForDragEnd (panel));
    EXPECT_EQ (rowOfTitle (dragged), 26);
    EXPECT_EQ (panel.getDropRow(), -1);
    EXPECT_EQ (deck.moves, 2);
}

TEST_F (PlaylistPanel, RowDragAtTheListsBottomEdgeScrollsItAndDropsPastTheRowsFirstShown)
{
    auto& panel = open (60);
    const auto visibleRows = list().getHeight() / 24;

    mouse->press (list(), rowCentre (1), leftButton);
    mouse->dragTo (list(), rowCentre (3));
    // Four pixels inside the bottom edge. The loop below swings between this y and one a pixel
    // higher, so that successive events differ in position, and it gives up after 60 events if the
    // list does not scroll.
    const juce::Point<float> edge { 100.0f, (float) list().getHeight() - 4.0f };
    mouse->dragTo (list(), edge);
    ASSERT_TRUE (panel.isDragAndDropActive());

    // Each drag event near the edge scrolls the list a step; while the pointer rests, JUCE's drag
    // auto-repeat sends them (it reads the real button, so here they are sent one by one).
    for (int i = 0; i < 60 && list().getViewport()->getViewPositionY() < 20 * 24; ++i)
        mouse->dragTo (list(), edge - juce::Point<float> (0.0f, (float) (i % 2)));

    EXPECT_GE (list().getViewport()->getViewPositionY(), 20 * 24);
    // Read before the release, because the end of the drag sets the drop row back to -1.
    const auto target = panel.getDropRow();
    // At least 20 rows have scrolled by, so a target more than 10 rows past the first page cannot
    // come from the unscrolled layout.
    EXPECT_GT (target, visibleRows + 10);
    EXPECT_EQ (target, list().getRowContainingPosition (100, (int) edge.y)) << "the row now under the pointer";

    mouse->release (list(), edge);
    ASSERT_TRUE (lumbrix::test::waitForDragEnd (panel));
    EXPECT_EQ (rowOfTitle ("Song 02"), target);
}

TEST_F (PlaylistPanel, DropOnItsOwnRowDoesNothingAndBelowTheLastRowMovesToTheEnd)
{
    auto& panel = open (5);

    list().selectRow (1);
    // The row set passed in is empty: the row comes from the list's selection, so selectRow has to
    // come first.
    const auto description = panel.getDragSourceDescription ({});
    ASSERT_FALSE (description.isVoid());

    auto onOwnRow = detailsFor (description, &list(), 1);
    ASSERT_TRUE (panel.isInterestedInDragSource (onOwnRow));
    // An unchanged Stamp shows that the drop committed no edit. It also keeps the same description
    // good for the second drop below.
    const auto stamp = deck.document.getStamp();
    panel.itemDropped (onOwnRow);
    EXPECT_EQ (deck.moves, 0);
    EXPECT_EQ (deck.document.getStamp(), stamp);

    // Five rows end at 120 pixels, and 60 more is empty space. The drop row is held to the last
    // index, 4, and the order becomes 01, 03, 04, 05, 02.
    LUMBRIXPlaylistComponent::SourceDetails belowTheRows { description, &list(), { 300, list().getY() + 5 * 24 + 60 } };
    panel.itemDragMove (belowTheRows);
    EXPECT_EQ (panel.getDropRow(), 4);
    panel.itemDropped (belowTheRows);
    EXPECT_EQ (deck.titles()[4], "Song 02");
    EXPECT_EQ (panel.getDropRow(), -1);
}

TEST_F (PlaylistPanel, RowDragIsRefusedWhileSortedFromAnotherUiGenerationOrWithAStaleStamp)
{
    auto& panel = open (5);
    list().selectRow (2);

    // A stale stamp: the list changed after the drag started.
    {
        const auto description = panel.getDragSourceDescription ({});
        deck.appendOne ("late arrival");
        // Row 2 is selected again after the refresh, so that a lost selection cannot be what
        // causes the refusal.
        list().selectRow (2);
        EXPECT_FALSE (panel.isInterestedInDragSource (detailsFor (description, &list(), 0)));
    }

    // Another ui generation: the window was closed meanwhile.
    {
        // Made after the append, so its Stamp is current and the ui generation is what goes out of
        // date.
        const auto description = panel.getDragSourceDescription ({});
        deck.window->closeButtonPressed();
        ASSERT_TRUE (deck.showWindow());
        auto details = detailsFor (description, &list(), 0);
        EXPECT_FALSE (panel.isInterestedInDragSource (details));
        // JUCE does not call these on a target that refused the drag; called directly, they have
        // to turn it down by themselves.
        panel.itemDragMove (details);
        EXPECT_EQ (panel.getDropRow(), -1);
        panel.itemDropped (details);
        EXPECT_EQ (deck.moves, 0);
    }

    // A description naming another panel's list, or tampered with.
    {
        const auto description = panel.getDragSourceDescription ({});
        // The same description is accepted from the panel's own list, so the refusal below is due
        // to the source component.
        ASSERT_TRUE (panel.isInterestedInDragSource (detailsFor (description, &list(), 0)));

        juce::ListBox otherList;
        EXPECT_FALSE (panel.isInterestedInDragSource (detailsFor (description, &otherList, 0)));

        auto tampered = lumbrix::playlist::makeRowDragDescription (deck.document.tokenForRow (2));
        // The value is the current generation but stored as a number, so its type has to be enough
        // for a refusal.
        tampered.getDynamicObject()->setProperty ("uiGeneration", (juce::int64) panel.getUiGeneration());
        EXPECT_FALSE (panel.isInterestedInDragSource (detailsFor (tampered, &list(), 0))) << "a number, not a text";
    }

    // Sorted: no drag starts, and one started before the sort is not taken.
    {
        const auto description = panel.getDragSourceDescription ({});
        deck.sortBy ({ SortKey::artist, false });
        list().selectRow (2);
        // JUCE starts no drag for a void description, which the real mouse drag below confirms.
        EXPECT_TRUE (panel.getDragSourceDescription ({}).isVoid());
        EXPECT_FALSE (panel.isInterestedInDragSource (detailsFor (description, &list(), 0)));

        const auto sorted = deck.titles();
        mouse->drag (list(), rowCentre (2), rowCentre (4), leftButton);
        pumpMessages (30);
        EXPECT_EQ (deck.titles(), sorted);
        EXPECT_EQ (deck.moves, 0);
    }
}

TEST_F (PlaylistPanel, EscapeHidesTheWindowWithTheFocusOnTheListOrAButton)
{
    auto& panel = open (4);

    // Typed through the X server, the close button's Escape shortcut takes the key; handed to the
    // peer without a real key state, the window's own key handler does.
    juce::Component* const focusTargets[] = { &list(), &panel.getButton (5), &panel.getButton (0) };

    // Two ways of delivery by three focus targets make six rounds. Each shows the window again
    // first, since the round before hid it.
    for (const auto throughServer : { true, false })
    {
        for (auto* target : focusTargets)
        {
            const auto what = target->getName() + (throughServer ? " (X server)" : " (peer)");
            ASSERT_TRUE (deck.showWindow()) << what;
            ASSERT_TRUE (lumbrix::test::focusOn (*target)) << what;

            const auto generation = panel.getUiGeneration();

            if (throughServer)
                ASSERT_TRUE (lumbrix::test::typeKey ("Escape")) << what;
            else
                EXPECT_TRUE (lumbrix::test::pressKey (*deck.window, juce::KeyPress (juce::KeyPress::escapeKey))) << what;

            EXPECT_TRUE (pumpUntil ([this] { return ! deck.window->isVisible(); }, 3000)) << what;
            pumpMessages (20);
            // Exactly one step: a second close for the same key would add another, and the pump
            // before this gives it time to happen.
            EXPECT_EQ (panel.getUiGeneration(), generation + 1) << what;
        }
    }

    // Shown again, the next key does not close it a second time.
    ASSERT_TRUE (deck.showWindow());
    ASSERT_TRUE (lumbrix::test::focusOn (list()));
    ASSERT_TRUE (lumbrix::test::typeKey ("Down"));
    pumpMessages (100);
    EXPECT_TRUE (deck.window->isVisible());
    EXPECT_EQ (deck.document.getInsertionOrder().size(), 4u) << "Escape changed the list";
}

TEST_F (PlaylistPanel, DeleteKeyAndButtonsActOnTheSelectedRowAndCloseHides)
{
    auto& panel = open (4);

    mouse->click (list(), rowCentre (1), leftButton);
    ASSERT_TRUE (lumbrix::test::focusOn (list()));
    EXPECT_TRUE (lumbrix::test::pressKey (*deck.window, juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (deck.titles(), juce::StringArray ({ "Song 01", "Song 03", "Song 04" }));
    EXPECT_TRUE (list().hasKeyboardFocus (true)) << "the list keeps the focus";
    // Without Song 02, index 1 holds Song 03, which the button click below then removes.
    EXPECT_EQ (list().getSelectedRow(), 1) << "the selection passes to the row that moved up";

    mouse->click (panel.getButton (4), { 25.0f, 12.0f }, leftButton);   // Remove selected
    pumpMessages (30);
    EXPECT_EQ (deck.titles(), juce::StringArray ({ "Song 01", "Song 04" }));

    // The list is 01, 04 by now, so row 1 is Song 04.
    mouse->doubleClick (list(), rowCentre (1), leftButton);
    pumpMessages (30);
    EXPECT_EQ (deck.plays, 1);
    EXPECT_TRUE (panel.getFetchedRows()[1].isCurrent);

    mouse->click (panel.getButton (6), { 25.0f, 12.0f }, leftButton);   // CLOSE
    ASSERT_TRUE (pumpUntil ([this] { return ! deck.window->isVisible(); }, 2000));
    // The CLOSE button goes through the panel's onClose, which counts and then closes the window;
    // a direct closeButtonPressed would leave the counter at 0.
    EXPECT_EQ (deck.closes, 1);
}

TEST_F (PlaylistPanel, FilesDroppedOnThePanelAreAppendedAndUnsupportedOnesAreRefused)
{
    auto& panel = open (2);

    // None of these files has to exist, since their extensions decide, and one supported path
    // carries the whole drop.
    EXPECT_FALSE (panel.isInterestedInFileDrag ({ "/tmp/notes.txt" }));
    EXPECT_TRUE (panel.isInterestedInFileDrag ({ "/tmp/notes.txt", "/tmp/a.flac" }));

    panel.filesDropped ({ "/tmp/a.flac", "/tmp/b.mp3" }, 100, 100);
    EXPECT_EQ (deck.fileDrops, 1);
    EXPECT_EQ (panel.getFetchedRows().size(), 4u);
    // No tags came with the files, so the title is the file name without its extension.
    EXPECT_EQ (panel.getFetchedRows()[3].title, "b");

    // An empty callback has to mean a refusal; calling an empty std::function would throw.
    panel.callbacks.isInterestedInFiles = nullptr;
    EXPECT_FALSE (panel.isInterestedInFileDrag ({ "/tmp/a.flac" }));
}

TEST_F (PlaylistPanel, WindowStartsHiddenCentredOnTheDeckWithThePanelAtItsSize)
{
    deck.fill (3);
    // The fixture's open is not used, because it would show the window. When fill ran there was no
    // panel to refresh, so the rows checked at the end were read by the panel itself.
    auto& window = deck.makeWindow (area->getBounds());

    EXPECT_FALSE (window.isVisible());
    EXPECT_NE (window.getPeer(), nullptr) << "on the desktop, hidden";
    EXPECT_EQ (window.getName(), "LUMBRIX Playlist");
    EXPECT_EQ (deck.panel().getBounds().getWidth(), 620);
    EXPECT_EQ (deck.panel().getBounds().getHeight(), 420);
    EXPECT_FALSE (window.isResizable());
    EXPECT_FALSE (window.isUsingNativeTitleBar());
    EXPECT_NE (window.getCloseButton(), nullptr);
    EXPECT_EQ (window.getMinimiseButton(), nullptr);
    EXPECT_EQ (window.getMaximiseButton(), nullptr);
    EXPECT_TRUE ((bool) window.getProperties()["lumbrixCompletePendingCaptionFocus"]);

    const auto deckCentre = deck.deckWindow->getBounds().getCentre();
    // Positions are whole pixels, so centring an odd size on an even one can be off by one.
    EXPECT_LE (window.getBounds().getCentre().getDistanceFrom (deckCentre), 1) << "centred on the deck's window";
    EXPECT_EQ (deck.panel().getFetchedRows().size(), 3u) << "the panel read the rows when it was made";
}
