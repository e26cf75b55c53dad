#pragma once

#include "app/ClientAspectConstrainer.h"
#include "app/LUMBRIXApplication.h"
#include "deck/DeckEnvironment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class MainComponent;

/** The main window around the deck: a client kept at 16:9 however it is resized, a full-screen
    mode on the display it is mostly on, and an always-on-top state. The deck reaches both through
    the callbacks the window hands it, and gets every key the window does not use.

    On X11 both states are asked of the window manager on the live window: JUCE would recreate the
    window for either, and its own full screen is not a window-manager state. The window stays
    resizable throughout, since a window manager cannot restore a fixed-size window from full screen.
    On a display that is not 16:9 the window covers it all the same, and the deck's face sits at
    16:9 in the middle of it.
*/
class LUMBRIXApplication::MainWindow final : public juce::DocumentWindow,
                                             private juce::AsyncUpdater,
                                             private juce::Timer
{
public:
    using ClientAspectConstrainer = ::ClientAspectConstrainer;

    static constexpr juce::uint32 backgroundColour = 0xff163a2a;

    /** Builds the deck with the environment (empty fields are the real things) and shows itself. */
    explicit MainWindow (const juce::String& name, DeckEnvironment deckEnvironment = {});
    ~MainWindow() override;

    /** The 16:9 part of a display's area that the deck's face takes in full screen. */
    struct FullScreenPlacement
    {
        std::optional<juce::Rectangle<int>> bounds;
        bool exact = false;   // the rectangle is the whole area, within a pixel each way
    };

    /** The largest centred 16:9 rectangle of the area; none for an empty area. */
    static FullScreenPlacement placeFullScreen (juce::Rectangle<int> displayArea);

    void toggleFullScreen();
    bool isInFullScreenMode() const noexcept           { return isInFullScreen; }

    void setDeckAlwaysOnTop (bool shouldBeOnTop);
    bool isDeckAlwaysOnTop() const noexcept            { return alwaysOnTop; }

    MainComponent* getDeck() const;

    bool keyPressed (const juce::KeyPress& key) override;
    void closeButtonPressed() override;
    void moved() override;
    void resized() override;
    void visibilityChanged() override;
    void activeWindowStatusChanged() override;

private:
    void enterFullScreen();
    void leaveFullScreen();
    void applySizeHints();
    void takeFocusIfNothingHasIt();
    void handleAsyncUpdate() override;
    void timerCallback() override;

    bool isInFullScreen = false;
    bool usedKioskFullScreen = false;
    bool alwaysOnTop = false;
    juce::Rectangle<int> savedBounds;
    ClientAspectConstrainer aspectConstrainer;

    // Set once the window has been shown: before that JUCE's own on-top flag is safe to use.
    bool shown = false;
    juce::Rectangle<int> settledBounds;
    juce::Array<juce::Component::SafePointer<juce::Component>> boxesKeptAbove;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
