#pragma once

#include "playlist/LUMBRIXPlaylistComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MainComponent;

/** The deck's side of the playlist window: the panel's callbacks, the window it is shown in, the
    refresh after every change, and the rows the panel shows. The panel never sees the deck's type;
    each callback holds its own SafePointer to the deck and does nothing once the deck is going.
    Message thread only.
*/
class PlaylistBridge
{
public:
    explicit PlaylistBridge (MainComponent& deck);

    /** Creates the window on first use; refreshes it and brings it to the front. */
    void showPlaylistWindow();

    /** One row per display row; empty once the deck is going. */
    std::vector<lumbrix::playlist::PlaylistRowData> snapshotPlaylistRows() const;

    /** The panel's callbacks, each with its own pointer to the deck. */
    static LUMBRIXPlaylistComponent::Callbacks makeCallbacks (MainComponent& deck);

    /** A new panel on those callbacks, owned by the caller until the window takes it. */
    static std::unique_ptr<LUMBRIXPlaylistComponent> makePlaylistComponent (MainComponent& deck);

private:
    MainComponent& deck;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaylistBridge)
};
