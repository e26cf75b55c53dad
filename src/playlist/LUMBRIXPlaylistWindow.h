#pragma once

#include "playlist/LUMBRIXPlaylistComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The window that shows the playlist panel. Closing it only hides it, and voids the panel's open
    menus and drags; the deck shows the same window again next time. */
class LUMBRIXPlaylistWindow : public juce::DocumentWindow
{
public:
    /** Takes ownership of the panel; centres itself on the owner, whose scale it keeps. Starts hidden. */
    LUMBRIXPlaylistWindow (LUMBRIXPlaylistComponent* panel, juce::Component* ownerComponent);

    LUMBRIXPlaylistComponent* getPanel() const;

    void closeButtonPressed() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    float getDesktopScaleFactor() const override;

private:
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LUMBRIXPlaylistWindow)
};
