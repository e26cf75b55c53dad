/*
 * Builds the deck's two menus and turns menu results and key presses into calls on MainComponent.
 * Menus are shown asynchronously: the item id comes back in a callback, which hands it to the
 * deck's command handler if the deck still exists. The context menu holds the whole main menu as a
 * submenu, so its handler passes ids it does not know on to the main menu's handler. Styles and
 * themes use ranges of ids, where the offset from the first id is the index into the list.
 * Shortcut keys take a separate path, from findAction to run.
 */
#include "deck/DeckMenus.h"

#include "controls/GlobalLookAndFeels.h"
#include "deck/MainComponent.h"
#include "windows/LUMBRIXMiniDeskWindow.h"

using namespace DeckCommands;

namespace
{
    // Indexed together with MainComponent::themesInMenuOrder and the ids from firstTheme up. A
    // theme added or moved has to change in both tables at the same position, and numChassisThemes
    // must not exceed the number of names here.
    const char* const themeMenuNames[] = { "Flat Black", "Prussian Blue", "Field Green", "Deep Teal", "Dusty Wine",
                                           "Burgundy", "Midnight Purple", "Burnt Amber", "Warm Ivory" };
}

juce::PopupMenu::Options DeckMenus::menuOptions()
{
    return juce::PopupMenu::Options();
}

juce::PopupMenu DeckMenus::createMainMenu() const
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&GlobalLookAndFeels::popupMenuLookAndFeel());
    menu.addSectionHeader ("LUMBRIX");
    menu.addSeparator();

    auto* miniDesk = deck.getMiniDeskWindow();
    menu.addItem (alwaysOnTop, "Always on Top", true, deck.isAlwaysOnTopShown());
    // The qualifier is needed because the local pointer miniDesk hides the command id of the same
    // name. The pointer can be null, which counts as not shown.
    menu.addItem (DeckCommands::miniDesk, "Mini Desk", true, miniDesk != nullptr && miniDesk->isVisible());
    menu.addItem (audioSetting, "LUMBRIX Audio Setting");

    juce::PopupMenu themes;

    // The id carries the position: the item at i = 3 gets firstTheme + 3, and
    // handleMainMenuCommand subtracts firstTheme to find the same theme again.
    for (int i = 0; i < numChassisThemes; ++i)
        themes.addItem (firstTheme + i, themeMenuNames[i], true, deck.getChassisTheme() == MainComponent::themesInMenuOrder[(size_t) i]);

    themes.addSeparator();
    themes.addItem (randomTheme, "Random on Launch", true, deck.isRandomThemeOnLaunch());
    menu.addSubMenu ("Theme GUI", themes);

    const auto skin = deck.getControls().vuLeft.getSkin();
    juce::PopupMenu skins;
    skins.addItem (skinIvory, "Ivory", true, skin == AnalogVUMeter::Skin::ivory);
    skins.addItem (skinAmberDark, "Amber Dark", true, skin == AnalogVUMeter::Skin::amberDark);
    skins.addItem (skinBlackMagic, "Black Magic", true, skin == AnalogVUMeter::Skin::blackMagic);
    menu.addSubMenu ("Theme VU", skins);

    const auto& styles = deck.getMyStyles().getStyles();
    juce::PopupMenu myStyles;

    // Ids follow the list's order at the time the menu is built. The tick goes to the active
    // index; with no active style that index matches no item and none is ticked.
    for (int i = 0; i < styles.size(); ++i)
        myStyles.addItem (firstStyle + i, DeckMyStyles::menuTextFor (styles.getStyles()[(size_t) i], i), true,
                          i == styles.getActiveIndex());

    if (styles.size() > 0)
        myStyles.addSeparator();

    // Update, rename and delete work on the active style, so they are greyed out without one.
    // Saving needs none and stays available.
    const bool active = styles.hasActiveStyle();
    myStyles.addItem (saveStyle, "Save Current...");
    myStyles.addItem (updateStyle, "Update Current...", active);
    myStyles.addItem (renameStyle, "Rename Current...", active);
    myStyles.addItem (deleteStyle, "Delete Current...", active);
    menu.addSubMenu ("My Style", myStyles);

    menu.addItem (tooltips, "Tooltips", true, deck.areTooltipsEnabled());
    menu.addSeparator();
    menu.addItem (shortcuts, "Shortcuts");
    menu.addItem (about, "About");
    menu.addSeparator();
    menu.addItem (exitApp, "Exit LUMBRIX");
    return menu;
}

// Reads the transport, playlist and panel keys as they are now, so a menu that stays open does not
// follow later changes.
juce::PopupMenu DeckMenus::createContextMenu() const
{
    auto& c = deck.getControls();
    const auto& playlist = deck.getPlaylist();
    const auto current = playlist.getCurrentIndex();
    const auto count = (int) playlist.getDisplayOrder().size();
    const bool loaded = deck.hasReaderSource();

    juce::PopupMenu menu;
    menu.setLookAndFeel (&GlobalLookAndFeels::popupMenuLookAndFeel());
    menu.addItem (openFile, "Open...");
    menu.addItem (addFolder, "Add Folder...");
    menu.addItem (playPause, "Play / Pause", loaded);
    menu.addItem (stop, "Stop", loaded);
    // The positions count from 0. With 5 tracks, position 0 greys out Previous and position 4
    // greys out Next, since 4 + 1 is not below 5. A negative position, or an empty list, greys out
    // both.
    menu.addItem (previous, "Previous", current > 0 && count > 0);
    menu.addItem (next, "Next", current >= 0 && current + 1 < count);
    menu.addSeparator();
    menu.addItem (mute, "Mute", true, c.muteButton.getToggleState());
    menu.addItem (dim, "-20 Dim", true, c.dimButton.getToggleState());
    menu.addSeparator();
    menu.addItem (fullscreen, "Fullscreen", deck.hasFullscreenToggle(), deck.isFullscreenShown());
    menu.addItem (alwaysOnTopContext, "Always on Top", true, deck.isAlwaysOnTopShown());
    menu.addSeparator();
    // The submenu's ids come back through the context menu's callback, so they share one number
    // space with the items here. Always on Top and About appear in both menus and have an id of
    // their own in each.
    menu.addSubMenu ("LUMBRIX Menu...", createMainMenu());
    menu.addItem (aboutContext, "About");
    return menu;
}

void DeckMenus::showMainMenu()
{
    auto& key = deck.getControls().menuButton;
    key.setToggleState (true, juce::dontSendNotification);

    // The menu outlives this call and the deck may be deleted while it is open. The safe pointer
    // then turns null and the callback does nothing.
    juce::Component::SafePointer<MainComponent> safeDeck (&deck);
    createMainMenu().showMenuAsync (menuOptions().withTargetComponent (&key), [safeDeck] (int result)
    {
        if (safeDeck == nullptr)
            return;

        // Done before looking at the result, so the key is also released when the menu is
        // dismissed without a choice, which gives 0.
        safeDeck->getControls().menuButton.setToggleState (false, juce::dontSendNotification);

        if (result != 0)
            safeDeck->handleMainMenuCommand (result);
    });
}

void DeckMenus::showContextMenu (juce::Point<int> screenPoint)
{
    juce::Component::SafePointer<MainComponent> safeDeck (&deck);
    // A target of 1 x 1 pixel makes the menu open at the point itself instead of beside a
    // component.
    createContextMenu().showMenuAsync (menuOptions().withTargetScreenArea ({ screenPoint.x, screenPoint.y, 1, 1 }),
                                       [safeDeck] (int result)
                                       {
                                           if (safeDeck != nullptr && result != 0)
                                               safeDeck->handleContextMenuCommand (result);
                                       });
}

void DeckMenus::handleMainMenuCommand (int itemId)
{
    auto& myStyles = deck.getMyStyles();

    // The ranges are tested before the switch, as their ids have no case labels. The upper bound
    // is the list's present size, so an id beyond the last style is not used as an index. Style
    // ids must not overlap the fixed ids, or they would be taken here first.
    if (itemId >= firstStyle && itemId < firstStyle + myStyles.getStyles().size())
    {
        myStyles.applyMyStyle (itemId - firstStyle, true);
        return;
    }

    if (itemId >= firstTheme && itemId <= lastTheme)
    {
        deck.setChassisTheme (MainComponent::themesInMenuOrder[(size_t) (itemId - firstTheme)]);
        return;
    }

    switch (itemId)
    {
        case audioSetting:   deck.showAudioSettings(); break;
        case skinIvory:      deck.setVuSkin (AnalogVUMeter::Skin::ivory, true); break;
        case skinAmberDark:  deck.setVuSkin (AnalogVUMeter::Skin::amberDark, true); break;
        case skinBlackMagic: deck.setVuSkin (AnalogVUMeter::Skin::blackMagic, true); break;

        case tooltips:
            deck.setTooltipsEnabled (! deck.areTooltipsEnabled());
            deck.saveSettings();
            break;

        case alwaysOnTop:    deck.toggleAlwaysOnTop(); break;
        case DeckCommands::miniDesk: deck.showMiniDesk(); break;

        case shortcuts:
            deck.getNotifier().showMessage (DeckNotifier::Icon::info, "LUMBRIX Shortcuts", getShortcutsText(), nullptr);
            break;

        case about:          deck.showAboutWindow(); break;

        case exitApp:
            // There is no instance when the code runs without a JUCE application object.
            // systemRequestedQuit asks the application to quit and leaves it to decide, so code
            // after this call can still run.
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
            break;

        case randomTheme:    deck.setRandomThemeOnLaunch (! deck.isRandomThemeOnLaunch()); break;
        case saveStyle:      myStyles.showSaveStyleDialog(); break;
        case updateStyle:    myStyles.updateCurrentStyle(); break;
        case renameStyle:    myStyles.showRenameStyleDialog(); break;
        case deleteStyle:    myStyles.showDeleteStyleDialog(); break;
        default:             break;
    }
}

void DeckMenus::invertPanelKey (juce::Button& key)
{
    // Also while the key is disabled in Loopback; the gain rule keeps Loopback silent anyway.
    key.setToggleState (! key.getToggleState(), juce::dontSendNotification);
    // The toggle above sends no notification, so the key's listeners do not hear of it. The gain
    // and the device label, which depend on the key, are therefore brought up to date here.
    deck.updateOutputGain();
    deck.updateDeviceLabel();
}

void DeckMenus::handleContextMenuCommand (int itemId)
{
    auto& c = deck.getControls();

    switch (itemId)
    {
        case openFile:           deck.openFileChooser(); break;
        case addFolder:          deck.chooseFolderToAdd(); break;
        case playPause:          deck.togglePlayPause(); break;
        case stop:               deck.stopPlayback(); break;
        case previous:           deck.previousTrack(); break;
        case next:               deck.nextTrack(); break;
        case mute:               invertPanelKey (c.muteButton); break;
        case dim:                invertPanelKey (c.dimButton); break;
        case fullscreen:         deck.toggleFullscreen(); break;
        case alwaysOnTopContext: deck.toggleAlwaysOnTop(); break;
        case aboutContext:       deck.showAboutWindow(); break;
        // Reached by choices from the embedded main menu, which arrive with their main-menu ids.
        default:                 handleMainMenuCommand (itemId); break;
    }
}

bool DeckMenus::handleShortcutKey (const juce::KeyPress& key)
{
    // A key without an action returns false, so the caller can tell it was not used.
    const auto action = findAction (key);

    if (! action)
        return false;

    run (*action);
    return true;
}

void DeckMenus::run (Action action)
{
    auto& c = deck.getControls();

    // There is no default case: an action added to the enum without a case here would do nothing,
    // while handleShortcutKey would still report its key as used.
    switch (action)
    {
        case Action::playPause:   deck.togglePlayPause(); break;
        case Action::stop:        deck.stopPlayback(); break;
        case Action::toggleView:  deck.toggleViewMode(); break;
        case Action::fullscreen:  deck.toggleFullscreen(); break;
        case Action::swap:        deck.toggleLowerPanelsSwap(); break;

        case Action::loopback:
            deck.setLoopbackEnabled (! deck.isLoopbackActive());
            // The request can be refused, so the key is set from the mode the deck reports
            // afterwards and not from what was asked for.
            c.loopbackButton.setToggleState (deck.isLoopbackActive(), juce::dontSendNotification);
            break;

        case Action::mute:
            // Loopback disables this key, and the shortcut then does nothing. The context menu's
            // Mute differs: it inverts the key in that state too.
            if (c.muteButton.isEnabled())
                invertPanelKey (c.muteButton);
            break;

        case Action::openFile:      deck.openFileChooser(); break;
        case Action::seekBack:      deck.seekBy (-5.0); break;
        case Action::seekForward:   deck.seekBy (5.0); break;
        case Action::previous:      deck.previousTrack(); break;
        case Action::next:          deck.nextTrack(); break;
        case Action::volumeUp:      deck.nudgeVolume (0.05); break;
        case Action::volumeDown:    deck.nudgeVolume (-0.05); break;
        case Action::vuCalPrevious: deck.stepVuCalibration (-1); break;
        case Action::vuCalNext:     deck.stepVuCalibration (1); break;
    }
}
