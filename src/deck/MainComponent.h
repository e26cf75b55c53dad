#pragma once

#include "controls/ChassisTheme.h"
#include "deck/DeckAudioChain.h"
#include "deck/DeckChoosers.h"
#include "deck/DeckControls.h"
#include "deck/DeckDialogs.h"
#include "deck/DeckEnvironment.h"
#include "deck/DeckLayout.h"
#include "deck/DeckLoopback.h"
#include "deck/DeckMenus.h"
#include "deck/DeckMyStyles.h"
#include "deck/DeckOutputWatchdog.h"
#include "deck/DeckPlayState.h"
#include "deck/AudioFileCollector.h"
#include "deck/DeckPlaylistOperations.h"
#include "deck/PlaylistBridge.h"
#include "deck/DeckReadouts.h"
#include "deck/DeckTick.h"
#include "deck/DeckTransport.h"
#include "deck/DeckSettingsStore.h"
#include "deck/DeckWindowOpeners.h"
#include "deck/ViewMode.h"
#include "meters/FaceplateLayerCache.h"
#include "meters/SpectrumAnalyser.h"
#include "meters/SpectrumMode.h"
#include "playlist/Document.h"
#include "playlist/MetadataCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

class LUMBRIXMiniDeskWindow;
class LUMBRIXPlaylistWindow;

/** The deck: the main window's content. It owns the audio chain, the settings, every control and
    the secondary windows, wires them together, and takes them down in an order in which nothing
    outlives what it refers to. Built and destroyed on the message thread.
*/
class MainComponent : public juce::Component,
                      public juce::ChangeListener,
                      public juce::FileDragAndDropTarget,
                      public juce::Timer
{
public:
    /** Fields of the environment left empty are the real things. */
    explicit MainComponent (DeckEnvironment environment = {});
    ~MainComponent() override;

    /** The main window's full-screen toggle and query; the Fullscreen key follows the query. */
    void setFullscreenHandlers (std::function<void()> toggle, std::function<bool()> query);

    /** The main window's always-on-top setter and getter; the setter is given the stored flag. */
    void setAlwaysOnTopHandlers (std::function<void (bool)> setter, std::function<bool()> getter);

    /** The deck's keyboard shortcuts, which the main window passes on; true when the key is one. */
    bool handleShortcutKey (const juce::KeyPress& key)          { return menus.handleShortcutKey (key); }

    // The menus (see DeckMenus).
    juce::PopupMenu createMainMenu() const                      { return menus.createMainMenu(); }
    juce::PopupMenu createContextMenu() const                   { return menus.createContextMenu(); }
    void showMainMenu()                                         { menus.showMainMenu(); }
    void showContextMenu (juce::Point<int> screenPoint)         { menus.showContextMenu (screenPoint); }
    void handleMainMenuCommand (int itemId)                     { menus.handleMainMenuCommand (itemId); }
    void handleContextMenuCommand (int itemId)                  { menus.handleContextMenuCommand (itemId); }

    // My Styles (see DeckMyStyles).
    DeckMyStyles& getMyStyles() noexcept                        { return myStyles; }
    const DeckMyStyles& getMyStyles() const noexcept            { return myStyles; }
    juce::String createMyStylesXml() const                      { return myStyles.createMyStylesXml(); }
    bool loadMyStylesXml (const juce::String& text)             { return myStyles.loadMyStylesXml (text); }
    void applyMyStyle (int index, bool save)                    { myStyles.applyMyStyle (index, save); }
    MyStyle captureCurrentStyle (const juce::String& name) const { return myStyles.captureCurrentStyle (name); }

    /** A style's look, all at once and without saving: theme, VU skin, swap and view. */
    void applyStyleLook (ChassisTheme theme, AnalogVUMeter::Skin skin, bool swapped, ViewMode mode);

    // The secondary windows (see DeckWindowOpeners).
    juce::DialogWindow* showAudioSettings()                     { return openers.showAudioSettings(); }
    juce::DialogWindow* showAboutWindow()                       { return openers.showAboutWindow(); }
    /** Creates the Mini Desk on first use; shows it and brings it to the front. */
    void showMiniDesk();
    LUMBRIXMiniDeskWindow* getMiniDeskWindow() const noexcept   { return miniDeskWindow.get(); }

    /** The main window's on-top state when it tells, else the stored flag. */
    bool isAlwaysOnTopShown() const;
    /** Inverts the on-top state, stores it, hands it to the main window and saves. */
    void toggleAlwaysOnTop();
    bool hasFullscreenToggle() const noexcept                   { return toggleFullscreenCallback != nullptr; }
    bool isFullscreenShown() const                              { return isFullscreenCallback != nullptr && isFullscreenCallback(); }
    void toggleFullscreen();
    void setRandomThemeOnLaunch (bool shouldPick);

    void mouseUp (const juce::MouseEvent& event) override;

    /** Writes every setting (the file only when a value changed). */
    void saveSettings();

    /** Opens the stored audio device, or the default one; an error shows as "Audio device". */
    void restoreAudioDeviceState();

    /** The listening gain from volume, MUTE, -20 DIM, FIXED 0 dB and Loopback. */
    void updateOutputGain();

    //==============================================================================
    // Loading and the transport (DeckTransport).
    bool loadFile (const juce::File& file, bool startPlaying)  { return transportControl.loadFile (file, startPlaying); }
    bool playFromIndex (int start, bool startPlaying, const lumbrix::playlist::Document::EditTicket& ticket)
    {
        return transportControl.playFromIndex (start, startPlaying, ticket);
    }
    /** For a replace or a removal whose walk found nothing to play: stop and take the file out. */
    void unloadFile()                                       { transportControl.unloadFile(); }
    void play()                                             { transportControl.play(); }
    void pause()                                            { transportControl.pause(); }
    void togglePlayPause()                                  { transportControl.togglePlayPause(); }
    void stopPlayback()                                     { transportControl.stopPlayback(); }
    void advanceToNextTrack()                               { transportControl.advanceToNextTrack(); }
    void updatePlayPauseButton()                            { transportControl.updatePlayPauseButton(); }
    void updateMeterModeBadge()                             { transportControl.updateMeterModeBadge(); }
    void showTrackIndicator (StereoLevelMeter::TransportIcon icon, double seconds)
    {
        transportControl.showTrackIndicator (icon, seconds);
    }
    void matchOutputSampleRate()                            { transportControl.matchOutputSampleRate(); }
    void onFixedZeroDbClicked()                             { transportControl.onFixedZeroDbClicked(); }
    bool hasReaderSource() const noexcept                   { return transportControl.hasReaderSource(); }

    //==============================================================================
    // The playlist: choosers, edits, steps (DeckPlaylistOperations) and its window (PlaylistBridge).
    void openFileChooser()                                  { playlistOperations.openFileChooser(); }
    void chooseFilesToAdd()                                 { playlistOperations.chooseFilesToAdd(); }
    void chooseFolderToAdd()                                { playlistOperations.chooseFolderToAdd(); }
    static bool isSupportedAudioFile (const juce::File& file) { return AudioFileCollector::isSupportedAudioFile (file); }
    void replacePlaylist (const juce::Array<juce::File>& files, bool startPlaying)
    {
        playlistOperations.replacePlaylist (files, startPlaying);
    }
    void insertFilesIntoPlaylist (const juce::Array<juce::File>& files, bool skipPresent)
    {
        playlistOperations.insertFilesIntoPlaylist (files, skipPresent);
    }
    void removePlaylistRow (int row)                        { playlistOperations.removePlaylistRow (row); }
    void clearPlaylist()                                    { playlistOperations.clearPlaylist(); }
    void movePlaylistRow (int fromRow, int toRow)           { playlistOperations.movePlaylistRow (fromRow, toRow); }
    void setPlaylistSortSpec (lumbrix::playlist::SortSpec spec) { playlistOperations.setPlaylistSortSpec (spec); }
    bool playPlaylistIndex (int row, bool startPlaying)     { return playlistOperations.playPlaylistIndex (row, startPlaying); }
    void previousTrack()                                    { playlistOperations.previousTrack(); }
    void nextTrack()                                        { playlistOperations.nextTrack(); }
    void notifyPlaylistChanged()                            { playlistOperations.notifyPlaylistChanged(); }
    void seekBy (double seconds)                            { playlistOperations.seekBy (seconds); }
    void nudgeVolume (double delta)                         { playlistOperations.nudgeVolume (delta); }
    void stepVuCalibration (int direction)                  { playlistOperations.stepVuCalibration (direction); }

    /** Drops on the deck replace the playlist and play from its first entry. */
    bool isInterestedInFileDrag (const juce::StringArray& paths) override
    {
        return DeckPlaylistOperations::isInterestedInPaths (paths);
    }
    void filesDropped (const juce::StringArray& paths, int x, int y) override;

    void showPlaylistWindow()                               { playlistBridge.showPlaylistWindow(); }
    std::vector<lumbrix::playlist::PlaylistRowData> snapshotPlaylistRows() const { return playlistBridge.snapshotPlaylistRows(); }
    LUMBRIXPlaylistWindow* getPlaylistWindow() const noexcept { return playlistWindow.get(); }
    DeckPlaylistOperations& getPlaylistOperations() noexcept { return playlistOperations; }
    std::shared_ptr<lumbrix::playlist::MetadataCache> getMetadataCache() const { return metadataCache; }

    //==============================================================================
    // Loopback (DeckLoopback).
    void setLoopbackEnabled (bool on)                       { loopback.setLoopbackEnabled (on); }

    /** A device exists and its type takes the output for itself. */
    bool isExclusiveModeDevice() const;

    /** Loopback is on, or the transport plays. */
    bool areMetersLive();

    //==============================================================================
    // Readouts (DeckReadouts) and the tick (DeckTick).
    void updateDeviceLabel()                                { readouts.updateDeviceLabel(); }
    void updateLoudnessReadouts()                           { readouts.updateLoudnessReadouts(); }
    void clearLoudnessReadouts();
    /** Shows the loaded file's name (middle-shortened to fit) in PRO VIEW, else hides the title. */
    void updateTrackTitle()                                 { readouts.updateTrackTitle(); }
    void updateVuMeters (bool repaintNow)                   { tick.updateVuMeters (repaintNow); }
    void showTime (const juce::String& text)                { readouts.showTime (text); }
    static juce::String formatLoudness (float value)        { return DeckReadouts::formatLoudness (value); }

    void timerCallback() override                           { tick.run(); }

    /** The Fullscreen key shows what the window's query says. */
    void syncFullscreenKey();

    /** The PRO VIEW LOOP badge area, when the layout gave it one. */
    void repaintLoopBadge();

    /** The four readout cells of PRO VIEW, when the layout gave them an area. */
    void repaintReadoutGrid();

    /** The PRO VIEW peak and RMS bars, when the layout gave them an area. */
    void repaintLufsBars();

    /** Calls the playlist panel's refresh, when one is open. */
    void refreshPlaylistPanel();

    /** Both VU meters' skin and the device label's colours to match; saves when asked. */
    void setVuSkin (AnalogVUMeter::Skin skin, bool save);

    /** Tooltips on (50 ms) or off; the caller saves. */
    void setTooltipsEnabled (bool enabled);
    bool areTooltipsEnabled() const noexcept                { return tooltipsEnabled; }

    bool isLoopbackActive() const;

    /** Whether a channel's (0 left, else right) clip lamp stands for the file: never in Loopback. */
    bool isSourceClipShown (int channel) const;

    /** Clears the file's clip flags (outside Loopback) and every clip lamp on the meters. */
    void clearClipIndicators();

    /** Gives the controls the current chassis theme. */
    void applyChassisTheme();

    /** A new theme is applied, painted and saved; the same theme does nothing. */
    void setChassisTheme (ChassisTheme theme);

    /** Shows a view; nothing is saved (a style carries the view). */
    void setViewMode (ViewMode mode);
    void toggleViewMode();

    /** Flips the lower panels left for right and saves. */
    void toggleLowerPanelsSwap();

    /** The spectrum view of the default view, and the one PRO VIEW shows wide. */
    void setDefaultSpectrumMode (SpectrumMode mode, bool save);
    void setAnalysisPrimary (SpectrumMode mode, bool save);


    /** The LOOP badge in the top right corner of the area, at a scale and a brightness of 0.35..1. */
    static void drawLoopBadge (juce::Graphics& g, juce::Rectangle<float> area, float scale, float brightness);

    /** Every rectangle of the last layout pass. */
    const DeckLayout::Frame& getLayout() const noexcept     { return layout; }

    /** A right click (no drag) on the deck or its meters, away from the keys, which handle their
        own: the deck's context menu belongs there. */
    bool isContextMenuClick (const juce::MouseEvent& event);

    /** Launches a dialog the deck must close before its audio objects go. */
    juce::DialogWindow* launchDialog (juce::DialogWindow::LaunchOptions& options);

    /** Shows one of the deck's choosers; see DeckChoosers. */
    void launchChooser (DeckChoosers::Slot slot, const juce::String& title, const juce::File& initialFolder,
                        const juce::String& patterns, int flags,
                        std::function<void (const juce::Array<juce::File>&)> onResult);

    DeckNotifier& getNotifier() noexcept                    { return *environment.notifier; }
    DeckAudioChain& getAudioChain() noexcept                { return *audio; }
    DeckControls& getControls() noexcept                    { return controls; }
    DeckSettingsStore& getSettingsStore() noexcept          { return settingsStore; }
    SpectrumAnalyser& getAnalyser() noexcept                { return *analyser; }
    const DeckDialogs& getDialogs() const noexcept          { return dialogs; }
    juce::TooltipWindow& getTooltipWindow() noexcept        { return tooltipWindow; }

    ChassisTheme getChassisTheme() const noexcept           { return chassisTheme; }
    bool isRandomThemeOnLaunch() const noexcept             { return randomThemeOnLaunch; }
    bool isAlwaysOnTopStored() const noexcept               { return alwaysOnTop; }
    bool isLowerPanelsSwapped() const noexcept              { return lowerPanelsSwapped; }
    ViewMode getViewMode() const noexcept                   { return viewMode; }
    SpectrumMode getDefaultSpectrumMode() const noexcept    { return defaultSpectrumMode; }
    SpectrumMode getAnalysisPrimary() const noexcept        { return analysisPrimary; }
    bool areMetersHeld() const noexcept                     { return playState.metersHeld; }
    DeckPlayState& getPlayState() noexcept                  { return playState; }
    const DeckPlayState& getPlayState() const noexcept      { return playState; }
    DeckTransport& getTransportControl() noexcept           { return transportControl; }
    DeckLoopback& getLoopback() noexcept                    { return loopback; }
    DeckOutputWatchdog& getOutputWatchdog() noexcept        { return outputWatchdog; }
    lumbrix::playlist::Document& getPlaylist() noexcept     { return playlist; }
    bool isAlive() const noexcept                           { return alive; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** The chassis themes in the order the menus list them. */
    static const std::array<ChassisTheme, numChassisThemes> themesInMenuOrder;

private:
    void readSettings();
    void pickRandomTheme();
    void addControls();
    void wireControls();
    void onMainVolumeChanged();
    void onSpectrumTitleClicked (SpectrumMode clicked);
    void applySpectrumChoice (SpectrumMode& field, SpectrumMode mode, bool save);
    void syncViewButtons();
    void keepBoxesAbove (bool above);

    // The seams, resolved first: everything below may use them.
    const DeckEnvironment environment;

    std::function<void()> toggleFullscreenCallback;
    std::function<bool()> isFullscreenCallback;
    std::function<void (bool)> setAlwaysOnTopCallback;
    std::function<bool()> isAlwaysOnTopCallback;

    bool tooltipsEnabled = true;
    bool alwaysOnTop = false;
    bool randomThemeOnLaunch = false;
    ChassisTheme chassisTheme = ChassisTheme::flatBlack;

    std::unique_ptr<LUMBRIXMiniDeskWindow> miniDeskWindow;
    juce::TooltipWindow tooltipWindow { nullptr, 50 };
    DeckSettingsStore settingsStore;
    std::unique_ptr<DeckAudioChain> audio;

    DeckChoosers choosers;
    std::unique_ptr<LUMBRIXPlaylistWindow> playlistWindow;
    std::function<void()> playlistRefreshCallback;
    bool alive = true;
    DeckDialogs dialogs;

    DeckControls controls;
    DeckMyStyles myStyles { *this };
    DeckMenus menus { *this };
    DeckWindowOpeners openers { *this };

    ViewMode viewMode = ViewMode::defaultView;
    SpectrumMode defaultSpectrumMode = SpectrumMode::rta;
    SpectrumMode analysisPrimary = SpectrumMode::rta;
    bool lowerPanelsSwapped = false;

    // The play flags, the loaded file and the transport icon, shared by the rooms below.
    DeckPlayState playState;

    DeckLayout::Frame layout;
    FaceplateLayerCache stillLayer { true };

    lumbrix::playlist::Document playlist;
    std::shared_ptr<lumbrix::playlist::MetadataCache> metadataCache;

    std::unique_ptr<SpectrumAnalyser> analyser;

    // The rooms hold only references: they do nothing until the deck calls them.
    DeckReadouts readouts { *this };
    DeckTransport transportControl { *this, playState };
    DeckLoopback loopback { *this, playState };
    DeckOutputWatchdog outputWatchdog { *this };
    DeckTick tick { *this };
    DeckPlaylistOperations playlistOperations { *this };
    PlaylistBridge playlistBridge { *this };

    // The bridge creates the window and sets the refresh; the deck deletes both in its destructor.
    friend class PlaylistBridge;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
