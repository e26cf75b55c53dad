#pragma once

#include "DocumentTestHelpers.h"
#include "playlist/LUMBRIXPlaylistWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace lumbrix::test
{
    /** A small deck over a real playlist document: the panel's 19 callbacks do what the deck does, and
        every committed change refreshes the panel as the deck's notification does. */
    class FakeDeck
    {
    public:
        FakeDeck();
        ~FakeDeck();

        /** Replaces the list with n entries titled "Song 01".. (artist "Artist <n mod 5>", album "Album <n mod 3>"). */
        void fill (int count);

        /** Replaces the list with these files and their tags. */
        void replaceAll (const juce::Array<juce::File>& files, const std::vector<playlist::MetadataSnapshot>& tags);

        /** Appends one entry through the document (moves the Stamp), as another part of the deck would. */
        void appendOne (const juce::String& name);

        void sortBy (playlist::SortSpec sort);

        /** Shows a stand-in for the deck's own window over the area, then builds the playlist window with
            the panel, centred on it and not shown. The deck's window keeps the process focused while the
            playlist window is closed, as on a real desktop. */
        LUMBRIXPlaylistWindow& makeWindow (juce::Rectangle<int> area);

        /** Shows the window and waits until it is on the screen and focused. */
        bool showWindow();

        /** Titles in display order. */
        juce::StringArray titles() const;

        std::vector<playlist::PlaylistRowData> snapshotRows() const;
        void notify();

        LUMBRIXPlaylistComponent& panel();

        playlist::Document document;
        bool refuseSelection = false;
        int plays = 0, removes = 0, moves = 0, sortCalls = 0, closes = 0, fileDrops = 0;
        juce::StringArray droppedPaths;
        std::unique_ptr<juce::DocumentWindow> deckWindow;
        std::unique_ptr<LUMBRIXPlaylistWindow> window;
    };

    /** The popup menu that is open now, or nullptr. */
    juce::Component* findOpenMenu();

    /** Picks the n-th item (1-based) that can be chosen in the open menu, with the keyboard. */
    bool chooseFromOpenMenu (int nthEnabledItem);

    /** Gives the component the keyboard focus, asking the X server for the window's focus again until it
        holds: test processes share one display, so another one's window may take it meanwhile. */
    bool focusOn (juce::Component& target);

    /** Waits until the container's drag has ended: JUCE removes the drag image on a timer after the drop,
        and refuses a new drag until then; and until the image's fade-out is over. */
    bool waitForDragEnd (juce::DragAndDropContainer& container);

    /** A key typed through the X server (XTEST), to whichever window has the focus: real key state,
        real key-up. keyName as xdotool names it ("Escape"). */
    bool typeKey (const juce::String& keyName);

    /** A key press delivered through the window's peer, as the X server's would be. */
    bool pressKey (juce::Component& window, const juce::KeyPress& key);
}
