/*
 * Runs the playlist panel and its window in tests over a real playlist document. Edits asked for
 * by the panel go through callbacks that commit to the document and then refresh the panel; a test
 * can also edit the document directly, with the same refresh. The list can be filled before a
 * window exists, but makeWindow has to come before showWindow or panel. The waiting functions pump
 * messages until a state is reached or a time limit passes, and their result says which.
 */
#include "PlaylistPanelHarness.h"

#include "common/MessagePump.h"
#include "playlist/PlaylistRows.h"

namespace lumbrix::test
{
    namespace
    {
        /** JUCE's own stacking of the process's windows, by which a peer decides whether a point of its
            window lies under another of them: a mouse event there finds no component. */
        bool isFrontmostOfOurWindows (juce::Component& window)
        {
            auto& desktop = juce::Desktop::getInstance();

            // The desktop lists its windows back to front, so the walk starts at the end. The
            // first visible one settles the answer; hidden ones above it cover nothing.
            for (int i = desktop.getNumComponents(); --i >= 0;)
                if (auto* c = desktop.getComponent (i); c != nullptr && c->isVisible())
                    return c == &window;

            return false;
        }

        /** Shows a managed window and waits until the server has it focused and JUCE has it in front. */
        bool showFocused (juce::Component& window)
        {
            window.setVisible (true);

            // Each try looks first and asks again after a failure, because a focus request can
            // lose to another window. After 3000 ms without success the result is false.
            return pumpUntil ([&window]
            {
                auto* peer = window.getPeer();

                if (window.isShowing() && peer != nullptr && peer->isFocused())
                {
                    // Focused, so mapped by the window manager: JUCE puts every window whose map it
                    // handles in front of the others, and a late map of the deck's window would cover
                    // this one, so those events are handled before the order is read.
                    handlePendingWindowEvents();

                    if (isFrontmostOfOurWindows (window))
                        return true;
                }

                window.toFront (true);
                pumpMessages (10);
                return false;
            }, 3000);
        }
    }

    //==============================================================================
    FakeDeck::FakeDeck() = default;

    FakeDeck::~FakeDeck()
    {
        // The playlist window goes first: it was built with a pointer to the deck's window. Its
        // callbacks read the document, which as a member outlives both.
        window.reset();
        deckWindow.reset();
    }

    void FakeDeck::replaceAll (const juce::Array<juce::File>& files, const std::vector<playlist::MetadataSnapshot>& tags)
    {
        applyEdit (document, [&] (const Document::EditTicket& t) { return document.stageReplaceAll (files, t, tags); });
        notify();
    }

    void FakeDeck::fill (int count)
    {
        juce::Array<juce::File> files;
        std::vector<playlist::MetadataSnapshot> tags;

        for (int i = 1; i <= count; ++i)
        {
            files.add (playlistFile ("song" + juce::String (i) + ".wav"));
            // Two digits make text order equal number order up to 99 entries: "Song 02" sorts
            // before "Song 10". The remainders wrap to 0, so song 5 gets "Artist 0" and song 3
            // gets "Album 0", which sort first.
            tags.push_back ({ "Song " + juce::String (i).paddedLeft ('0', 2), "Artist " + juce::String (i % 5),
                              "Album " + juce::String (i % 3), 1 });
        }

        replaceAll (files, tags);
    }

    void FakeDeck::appendOne (const juce::String& name)
    {
        juce::Array<juce::File> files { playlistFile (name + ".wav") };
        applyEdit (document, [&] (const Document::EditTicket& t) { return document.stageInsert (files, false, t, { { name, {}, {}, 1 } }); });
        notify();
    }

    void FakeDeck::sortBy (playlist::SortSpec sort)
    {
        // Goes straight to the document and not through the panel's setSortSpec, so sortCalls does
        // not count it.
        applyEdit (document, [&] (const Document::EditTicket& t) { return document.stageSortOrApply (sort, t, {}); });
        notify();
    }

    std::vector<playlist::PlaylistRowData> FakeDeck::snapshotRows() const
    {
        return playlist::makePlaylistRows (document);
    }

    void FakeDeck::notify()
    {
        // Without a window there is no panel to refresh, which lets fill run before makeWindow.
        if (window != nullptr)
            panel().refreshFromModel (true);
    }

    LUMBRIXPlaylistComponent& FakeDeck::panel()
    {
        return *window->getPanel();
    }

    juce::StringArray FakeDeck::titles() const
    {
        juce::StringArray result;

        for (auto& row : snapshotRows())
            result.add (row.title);

        return result;
    }

    LUMBRIXPlaylistWindow& FakeDeck::makeWindow (juce::Rectangle<int> area)
    {
        // The common path of the panel's edits: stage, commit, and refresh only if the document
        // took the change. The callbacks hold copies of this lambda, since they live on after
        // makeWindow returns.
        auto edit = [this] (const std::function<Document::StagedChange (const Document::EditTicket&)>& stage)
        {
            const auto done = applyEdit (document, stage);

            if (done)
                notify();

            return done;
        };

        LUMBRIXPlaylistComponent::Callbacks cb;
        cb.getRows = [this] { return snapshotRows(); };
        cb.onPlayRow = [this] (int row)
        {
            // The counters go up before the document is asked, so they count the panel's requests,
            // refused ones included.
            ++plays;
            ScopedEdit e (document);
            document.setCurrentByToken (document.tokenForRow (row), e.ticket);
        };
        cb.onPrevious = [] {};
        cb.onNext = [] {};
        cb.onAddFiles = [] {};
        cb.onAddFolder = [] {};
        cb.onRemoveRow = [this, edit] (int row) { ++removes; edit ([&] (auto& t) { return document.stageRemove (row, t); }); };
        cb.onClear = [this, edit] { edit ([&] (auto& t) { return document.stageClear (t); }); };
        cb.onMoveRow = [this, edit] (int from, int to) { ++moves; edit ([&] (auto& t) { return document.stageMove (from, to, t); }); };
        cb.isInterestedInFiles = [] (const juce::StringArray& paths)
        {
            // One usable path is enough for the whole drop, so notes.txt together with a.flac is
            // accepted. The extension test reads just the name; the directory test asks the disk.
            for (auto& p : paths)
                if (juce::File (p).isDirectory() || juce::File (p).hasFileExtension (".wav;.aiff;.aif;.flac;.ogg;.mp3"))
                    return true;

            return false;
        };
        cb.onFilesDropped = [this, edit] (const juce::StringArray& paths)
        {
            ++fileDrops;
            droppedPaths = paths;
            juce::Array<juce::File> files;

            for (auto& p : paths)
                files.add (juce::File (p));

            edit ([&] (auto& t) { return document.stageInsert (files, false, t, {}); });
        };
        cb.onClose = [this] { ++closes; if (window != nullptr) window->closeButtonPressed(); };
        cb.getStamp = [this] { return document.getStamp(); };
        cb.isRowTokenValid = [this] (int row, playlist::RowToken token) { return document.tokenMatchesRow (row, token); };
        // With refuseSelection set the document is not asked at all, so its selection stays as it
        // was.
        cb.selectRowToken = [this] (playlist::RowToken token) { return ! refuseSelection && document.selectByToken (token); };
        cb.getSelectedEntryId = [this] { return document.getSelectedEntryId(); };
        cb.getSortSpec = [this] { return document.getSortSpec(); };
        cb.setSortSpec = [this, edit] (playlist::SortSpec sort)
        {
            ++sortCalls;
            edit ([&] (auto& t) { return document.stageSortOrApply (sort, t, {}); });
        };
        cb.getTrackCount = [this] { return (juce::uint64) document.getInsertionOrder().size(); };

        auto* panel = new LUMBRIXPlaylistComponent (std::move (cb));

        deckWindow = std::make_unique<juce::DocumentWindow> ("LUMBRIX", juce::Colours::black, 0, true);
        // The bounds are set before the playlist window is built, because that window is centred
        // on this one.
        deckWindow->setBounds (area);
        showFocused (*deckWindow);

        window = std::make_unique<LUMBRIXPlaylistWindow> (panel, deckWindow.get());
        return *window;
    }

    bool FakeDeck::showWindow()
    {
        // Focused as well as shown: JUCE dismisses a popup menu at once while its process has no focus.
        return showFocused (*window);
    }

    //==============================================================================
    juce::Component* findOpenMenu()
    {
        // JUCE's menu window class is private, so a menu is known by its component name. The walk
        // goes front to back, so with a submenu open the topmost one is found.
        auto& desktop = juce::Desktop::getInstance();

        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i))
                if (c->getName() == "menu" && c->isShowing())
                    return c;

        return nullptr;
    }

    bool chooseFromOpenMenu (int nthEnabledItem)
    {
        if (! pumpUntil ([] { return findOpenMenu() != nullptr; }, 3000))
            return false;

        auto* menu = findOpenMenu();
        auto* peer = menu->getPeer();

        if (peer == nullptr)
            return false;

        // With nothing highlighted yet, the first Down lands on the first item, so n presses reach
        // the n-th. JUCE passes over separators and disabled items, which is why the count takes
        // in enabled ones alone.
        for (int i = 0; i < nthEnabledItem; ++i)
            peer->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));

        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        // The menu being gone does not mean that its action has run; callers pump messages before
        // they look at the effect.
        return pumpUntil ([] { return findOpenMenu() == nullptr; }, 3000);
    }

    bool focusOn (juce::Component& target)
    {
        return pumpUntil ([&target]
        {
            if (target.hasKeyboardFocus (true))
                return true;

            if (auto* top = target.getTopLevelComponent())
                top->toFront (true);

            // A component can hold the focus only while its window has it, so the window is raised
            // first.
            target.grabKeyboardFocus();
            pumpMessages (10);
            return target.hasKeyboardFocus (true);
        }, 3000);
    }

    bool waitForDragEnd (juce::DragAndDropContainer& container)
    {
        // After the drop JUCE fades the drag image out through a stand-in window on the desktop. While
        // it is there, JUCE's hit test counts it as covering the rows under it, so a press there finds no row;
        // and if it outlives the test, deleting it at shut-down uses the closed display.
        return pumpUntil ([&container]
        {
            // The drag ends first, then the fade. The desktop's animator is shared by the whole
            // process, so another animation on it delays the result too.
            return ! container.isDragAndDropActive() && ! juce::Desktop::getInstance().getAnimator().isAnimating();
        }, 3000);
    }

    bool typeKey (const juce::String& keyName)
    {
        juce::ChildProcess xdotool;

        if (! xdotool.start (juce::StringArray { "xdotool", "key", keyName }))
            return false;

        // The wait blocks this thread, so the key is sent but not yet handled on return; the
        // caller has to pump messages to see its effect. A run longer than 5000 ms counts as a
        // failure.
        return xdotool.waitForProcessToFinish (5000) && xdotool.getExitCode() == 0;
    }

    bool pressKey (juce::Component& window, const juce::KeyPress& key)
    {
        // The key is handled before this returns. False means that there is no peer or that
        // nothing took the key.
        if (auto* peer = window.getPeer())
            return peer->handleKeyPress (key);

        return false;
    }
}
