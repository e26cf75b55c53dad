#pragma once

#include "controls/ChassisTheme.h"
#include "deck/DeckAudioChain.h"
#include "deck/DeckChoosers.h"
#include "deck/DeckControls.h"
#include "deck/DeckDialogs.h"
#include "deck/DeckEnvironment.h"
#include "deck/DeckSettingsStore.h"
#include "deck/ViewMode.h"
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
                      public juce::ChangeListener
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
    bool handleShortcutKey (const juce::KeyPress& key);

    /** Writes every setting (the file only when a value changed). */
    void saveSettings();

    /** Opens the stored audio device, or the default one; an error shows as "Audio device". */
    void restoreAudioDeviceState();

    /** The listening gain from volume, MUTE, -20 DIM, FIXED 0 dB and Loopback. */
    void updateOutputGain();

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
    bool areMetersHeld() const noexcept                     { return metersHeld; }
    bool isAlive() const noexcept                           { return alive; }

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

    // Kept as read and written back unchanged until the style list is edited.
    juce::String myStylesXml;
    int activeStyleIndex = -1;

    std::unique_ptr<LUMBRIXMiniDeskWindow> miniDeskWindow;
    juce::TooltipWindow tooltipWindow { nullptr, 50 };
    DeckSettingsStore settingsStore;
    std::unique_ptr<DeckAudioChain> audio;

    DeckChoosers choosers;
    std::unique_ptr<LUMBRIXPlaylistWindow> playlistWindow;
    std::function<void()> playlistRefreshCallback;
    int openRequestCounter = 0;
    bool asyncRequestsClosed = false;
    bool alive = true;
    DeckDialogs dialogs;

    DeckControls controls;

    ViewMode viewMode = ViewMode::defaultView;
    SpectrumMode defaultSpectrumMode = SpectrumMode::rta;
    SpectrumMode analysisPrimary = SpectrumMode::rta;
    bool metersHeld = true;
    bool playbackPaused = false;
    bool lowerPanelsSwapped = false;
    StereoLevelMeter::TransportIcon shownTransportIcon = StereoLevelMeter::TransportIcon::stop;
    double trackIndicatorCountdown = 0.0;

    bool readoutsLive = false;
    double loopbackPulsePhase = 0.0;
    double loopbackSeconds = 0.0;

    lumbrix::playlist::Document playlist;
    std::shared_ptr<lumbrix::playlist::MetadataCache> metadataCache;

    bool advanceLatched = false;
    juce::File currentFile;
    bool seekDragging = false;

    std::unique_ptr<SpectrumAnalyser> analyser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
