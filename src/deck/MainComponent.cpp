/*
 * Holds the deck's controls together with the audio chain, the stored settings and the window
 * layout, and carries changes between them. Control callbacks, connected in wireControls, change a
 * field or the audio chain and then usually save the settings. The layout is computed as a whole
 * in resized from the size, the view mode and the panel choices, so whoever changes one of these
 * calls resized by hand. Painting combines a kept still picture with the live loudness readings.
 * Construction reads the settings before it connects the callbacks, and destruction closes windows
 * and boxes before the audio they may use is detached.
 */
#include "deck/MainComponent.h"

#include "controls/GlobalLookAndFeels.h"
#include "controls/LUMBRIXPalette.h"
#include "controls/LUMBRIXPopupMenuLookAndFeel.h"
#include "controls/LUMBRIXTooltipLookAndFeel.h"
#include "controls/AnalysisVolumeLookAndFeel.h"
#include "controls/MainVolumeKnobLookAndFeel.h"
#include "deck/ChassisThemeColours.h"
#include "deck/DeckFacePainter.h"
#include "playlist/LUMBRIXPlaylistWindow.h"
#include "windows/LUMBRIXMiniDeskWindow.h"

namespace
{
    constexpr int tooltipDelayOn = 50;
    constexpr int tooltipDelayOff = 86400000;   // a day: never in practice
    constexpr int vuCalStartIndex = 3;          // -9 dBFS, at every start

    struct LabelColours
    {
        juce::uint32 normal, underMouse;
    };

    // Picks device label colours that go with a meter skin; setVuSkin applies them whenever the
    // skin changes. Ivory leaves the switch and takes the dark pair at the end, the other two
    // skins have light text.
    LabelColours deviceLabelColoursFor (AnalogVUMeter::Skin skin)
    {
        switch (skin)
        {
            case AnalogVUMeter::Skin::amberDark:  return { 0xffd2ad69, 0xffffdca0 };
            case AnalogVUMeter::Skin::blackMagic: return { 0xff43c994, 0xff72ddb5 };
            case AnalogVUMeter::Skin::ivory:      break;
        }

        return { 0xff4d4941, 0xff2f2c27 };
    }
}

// The order matters beyond the menu: pickRandomTheme builds its candidates from it, so it also
// decides which theme a given random number selects.
const std::array<ChassisTheme, numChassisThemes> MainComponent::themesInMenuOrder {
    ChassisTheme::flatBlack, ChassisTheme::prussianBlue, ChassisTheme::fieldGreen,
    ChassisTheme::deepTeal, ChassisTheme::dustyWine, ChassisTheme::burgundyDeep,
    ChassisTheme::midnightPurple, ChassisTheme::burntOrange, ChassisTheme::warmIvory
};

// The store, the audio chain and the choosers are built from environment, so it must be declared
// before them in the class: C++ initialises members in the order of declaration, not in the order
// of this list.
MainComponent::MainComponent (DeckEnvironment env)
    : environment (env.withDefaults()),
      settingsStore (environment.settingsFolder),
      audio (std::make_unique<DeckAudioChain> (environment.makeCapture())),
      choosers (environment.launchChooser),
      metadataCache (std::make_shared<lumbrix::playlist::MetadataCache>()),
      analyser (std::make_unique<SpectrumAnalyser>())
{
    // The still layer is opaque and the meters paint their interiors whole: the window's background
    // under the deck would only be overdrawn on every repaint.
    setOpaque (true);
    // The look-and-feel is shared and not owned by the deck, so the destructor has to take it off
    // again.
    tooltipWindow.setLookAndFeel (&GlobalLookAndFeels::tooltipLookAndFeel());

    // JUCE's own menus, alerts and choosers in the deck's colours.
    LUMBRIXPalette::applyTo (juce::LookAndFeel::getDefaultLookAndFeel());

    restoreAudioDeviceState();

    // The capture runs for as long as the deck exists, in file mode too, so switching is instant.
    audio->getCapture().start();

    audio->attach();
    audio->getDeviceManager().addChangeListener (this);
    audio->getTransport().addChangeListener (this);

    // The order of these three calls counts. Settings are put into the controls while their
    // callbacks are still empty, so no half-read state can be saved over the stored one.
    addControls();
    readSettings();
    wireControls();

    // The stored volume was set without notification, so onMainVolumeChanged has not run. These
    // lines do its work except for the save: a volume of 0.63 shows as 63%.
    updateOutputGain();
    const auto volume = (float) controls.mainVolumeKnob.getValue();
    controls.volumePercentLabel.setText (juce::String (juce::roundToInt (volume * 100.0f)) + "%", juce::dontSendNotification);
    controls.levelMeter.setVolume (volume);

    const auto deviceRate = audio->getDeviceSampleRate();
    // Without a device the rate is 0, which would give the analysis nothing to work with; 44100
    // stands in until a device reports its own.
    analyser->configureAnalysisForSampleRate (deviceRate > 0.0 ? deviceRate : 44100.0);

    // The view mode is not among the fields saveSettings writes, so the deck begins in the default
    // view. The layout call below also decides which controls are visible, which is why it is
    // needed even though no size has been set here.
    viewMode = ViewMode::defaultView;
    controls.proViewButton.setToggleState (false, juce::dontSendNotification);
    controls.swapButton.setToggleState (lowerPanelsSwapped, juce::dontSendNotification);
    controls.rta.repaint();
    controls.fft.repaint();
    resized();
    repaint();

    // The active style's look, once; the random theme may then replace its theme.
    myStyles.applyActiveAtStart();

    if (randomThemeOnLaunch)
        pickRandomTheme();

    // Nothing plays yet, so metering begins switched off and the displays are put into their
    // resting state before the first tick.
    playState.metersHeld = true;
    audio->getMetering().setMeteringOff (true);
    clearLoudnessReadouts();
    updateDeviceLabel();
    updateVuMeters (true);
    updatePlayPauseButton();

    // The deck hears the mouse of every child, so its right-click rule sees clicks anywhere on it.
    for (auto* child : getChildren())
        child->addMouseListener (this, true);

    startTimerHz (60);
}

MainComponent::~MainComponent()
{
    alive = false;
    playlistOperations.closeAsyncRequests();
    // With the callback gone, refreshPlaylistPanel does nothing for the rest of the teardown and
    // cannot reach a panel that is being destroyed.
    playlistRefreshCallback = nullptr;

    choosers.closeAll();
    playlistWindow = nullptr;
    // The Mini Desk holds plain pointers to vuLeft and vuRight, so it has to go while the controls
    // still exist.
    miniDeskWindow = nullptr;
    // Dialogs and boxes still open at quit go before the device manager they may refer to.
    dialogs.closeAll();
    environment.notifier->closeAll();

    for (auto* child : getChildren())
        child->removeMouseListener (this);

    // JUCE expects components to let go of a look-and-feel before either side is destroyed.
    tooltipWindow.setLookAndFeel (nullptr);
    controls.releaseLookAndFeels();

    // saveSettings reads the knobs, the keys and the device manager, so it has to run while all of
    // them are intact.
    saveSettings();
    settingsStore.saveIfNeeded();

    // The tick reads the capture: it stops first.
    stopTimer();
    audio->getCapture().stop();

    // The listeners are removed first, so a change message caused by the detach cannot call back
    // into a deck that is half gone.
    audio->getTransport().removeChangeListener (this);
    audio->getDeviceManager().removeChangeListener (this);
    audio->detach();
}

// The window supplies both functions after construction, and either may be empty. With a query
// present the key shows the real state at once.
void MainComponent::setFullscreenHandlers (std::function<void()> toggle, std::function<bool()> query)
{
    toggleFullscreenCallback = std::move (toggle);
    isFullscreenCallback = std::move (query);

    if (isFullscreenCallback != nullptr)
        controls.fullscreenButton.setToggleState (isFullscreenCallback(), juce::dontSendNotification);
}

// The stored choice was read in the constructor, before there was a window to apply it to. It is
// applied here, as soon as a setter exists; message boxes and dialogs follow the choice even
// without one.
void MainComponent::setAlwaysOnTopHandlers (std::function<void (bool)> setter, std::function<bool()> getter)
{
    setAlwaysOnTopCallback = std::move (setter);
    isAlwaysOnTopCallback = std::move (getter);

    if (setAlwaysOnTopCallback != nullptr)
        setAlwaysOnTopCallback (alwaysOnTop);

    keepBoxesAbove (alwaysOnTop);
}

bool MainComponent::isAlwaysOnTopShown() const
{
    // The window's own answer comes before the stored flag, because the two can differ; the flag
    // is used only when there is nobody to ask.
    return isAlwaysOnTopCallback != nullptr ? isAlwaysOnTopCallback() : alwaysOnTop;
}

void MainComponent::keepBoxesAbove (bool above)
{
    environment.notifier->setBoxesAbove (above);
    dialogs.setDialogsAbove (above);
}

void MainComponent::toggleAlwaysOnTop()
{
    // The new value is the opposite of what is shown, not of the stored flag. If the flag says
    // true but the window reports false, one click switches it on instead of appearing to do
    // nothing.
    alwaysOnTop = ! isAlwaysOnTopShown();

    if (setAlwaysOnTopCallback != nullptr)
        setAlwaysOnTopCallback (alwaysOnTop);

    keepBoxesAbove (alwaysOnTop);
    saveSettings();
}

// The key is not set here; syncFullscreenKey brings it in line with the state the window reports.
void MainComponent::toggleFullscreen()
{
    if (toggleFullscreenCallback != nullptr)
        toggleFullscreenCallback();
}

void MainComponent::setRandomThemeOnLaunch (bool shouldPick)
{
    randomThemeOnLaunch = shouldPick;
    saveSettings();
}

void MainComponent::showMiniDesk()
{
    // The window is created on first use and kept, so showing it again after it was hidden brings
    // back the same one.
    if (miniDeskWindow == nullptr)
        miniDeskWindow = openers.createMiniDesk();

    miniDeskWindow->setVisible (true);
    miniDeskWindow->toFront (true);
}

// Applies a complete look without saving anything; storing it is up to the caller. setViewMode
// comes last because its layout and repaint read the theme and the swap flag set before it.
void MainComponent::applyStyleLook (ChassisTheme theme, AnalogVUMeter::Skin skin, bool swapped, ViewMode mode)
{
    chassisTheme = theme;
    applyChassisTheme();
    setVuSkin (skin, false);
    lowerPanelsSwapped = swapped;
    setViewMode (mode);
}

void MainComponent::mouseUp (const juce::MouseEvent& event)
{
    // Clicks on child controls arrive here too, through the listeners added in the constructor, so
    // the menu is placed by screen position and not by a child's own coordinates.
    if (isContextMenuClick (event))
        showContextMenu (event.getScreenPosition());
}

void MainComponent::restoreAudioDeviceState()
{
    std::unique_ptr<juce::XmlElement> state;
    const auto text = settingsStore.loadAudioDeviceState();

    // Missing or malformed text leaves state null, and openDevice is then called without a saved
    // state.
    if (text.isNotEmpty())
        state = juce::parseXML (text);

    auto extraType = environment.makeAudioDeviceType != nullptr ? environment.makeAudioDeviceType() : nullptr;
    const auto error = audio->openDevice (state.get(), std::move (extraType));

    // JUCE gives no text when there is no device at all: the deck then runs silent without a box.
    if (error.isNotEmpty())
        environment.notifier->showMessage (DeckNotifier::Icon::warning, "Audio device", error, nullptr);
}

void MainComponent::addControls()
{
    addAndMakeVisible (controls.nameplate);

    for (auto* button : controls.getSymbolButtons())
        addAndMakeVisible (button);

    addAndMakeVisible (controls.loopbackButton);

    // The panel keys and the seek slider are children of the level meter, not of the deck. They
    // disappear together with it in PRO VIEW, and their bounds are relative to its corner.
    for (auto* button : controls.getPanelButtons())
        controls.levelMeter.addAndMakeVisible (button);

    addAndMakeVisible (controls.deviceLabel);
    addChildComponent (controls.trackTitleLabel);
    addAndMakeVisible (controls.vuLeft);
    addAndMakeVisible (controls.levelMeter);
    addAndMakeVisible (controls.vuCalKnob);
    addAndMakeVisible (controls.vuRight);
    addAndMakeVisible (controls.rta);
    addChildComponent (controls.fft);

    for (auto* readout : { &controls.momentaryReadout, &controls.shortTermReadout,
                           &controls.integratedReadout, &controls.timeReadout })
        addChildComponent (readout);

    controls.levelMeter.addAndMakeVisible (controls.seekSlider);
    addAndMakeVisible (controls.mainVolumeKnob);
    addAndMakeVisible (controls.volumeCaption);
    addAndMakeVisible (controls.volumePercentLabel);
    addChildComponent (controls.miniVolumeSlider);
}

void MainComponent::readSettings()
{
    const auto stored = settingsStore.load();

    tooltipsEnabled = stored.tooltipsEnabled;
    alwaysOnTop = stored.alwaysOnTop;
    myStyles.loadStored (stored.myStylesXml);
    chassisTheme = stored.chassisTheme;
    randomThemeOnLaunch = stored.randomThemeOnLaunch;
    setVuSkin (AnalogVUMeter::skinFromName (stored.vuSkin), false);
    applyChassisTheme();
    setTooltipsEnabled (tooltipsEnabled);

    controls.matchRateButton.setToggleState (stored.matchSourceRate, juce::dontSendNotification);
    // FIXED 0 dB is not stored. It is off at each start, so full level has to be confirmed again
    // in each session.
    controls.fixedZeroDbButton.setToggleState (false, juce::dontSendNotification);
    // The two sliders are set separately, because the callback that keeps the small one in step is
    // not connected yet.
    controls.mainVolumeKnob.setValue (stored.volume, juce::dontSendNotification);
    controls.miniVolumeSlider.setValue (stored.volume, juce::dontSendNotification);
    lowerPanelsSwapped = stored.lowerPanelsSwapped;
    defaultSpectrumMode = stored.defaultSpectrumMode;
    analysisPrimary = stored.analysisPrimary;

    // The stored reference is never read back: VU CAL starts at -9 dBFS every time.
    controls.vuCalKnob.setPresetIndex (vuCalStartIndex, false);
    // The knob's onChange is not connected at this point, so metering is given the same preset
    // directly; otherwise the knob and the needles could disagree.
    audio->getMetering().setVuReferenceDb (VUCalibrationKnob::kVuReferencePresets[vuCalStartIndex]);
}

void MainComponent::wireControls()
{
    auto& c = controls;

    c.fullscreenButton.onClick = [this] { toggleFullscreen(); };
    c.menuButton.onClick = [this] { showMainMenu(); };
    c.audioSettingButton.onClick = [this] { showAudioSettings(); };
    c.deviceLabel.onClick = [this] (const juce::MouseEvent&) { showAudioSettings(); };
    c.nameplate.onClick = [this] (const juce::MouseEvent&) { showAboutWindow(); };

    for (auto* button : c.getSymbolButtons())
    {
        juce::Component::SafePointer<juce::Component> safeButton (button);
        // These keys report their own right-clicks in local coordinates, converted here to screen
        // coordinates. isContextMenuClick leaves them out in return, so one click does not open
        // two menus.
        button->onRightClick = [this, safeButton] (juce::Point<int> local)
        {
            if (safeButton != nullptr)
                showContextMenu (safeButton->localPointToGlobal (local));
        };
    }

    c.proViewButton.onClick = [this] { toggleViewMode(); };
    c.swapButton.onClick = [this] { toggleLowerPanelsSwap(); };
    c.rta.onTitleClicked = [this] { onSpectrumTitleClicked (SpectrumMode::rta); };
    c.fft.onTitleClicked = [this] { onSpectrumTitleClicked (SpectrumMode::fft); };
    c.rta.onDoubleClick = [this] (const juce::MouseEvent&) { toggleViewMode(); };
    c.fft.onDoubleClick = [this] (const juce::MouseEvent&) { toggleViewMode(); };

    c.muteButton.onClick = [this]
    {
        updateOutputGain();
        updateDeviceLabel();
    };
    // One handler serves both keys, since updateOutputGain reads both toggle states anyway.
    c.dimButton.onClick = c.muteButton.onClick;
    c.matchRateButton.onClick = [this]
    {
        matchOutputSampleRate();
        saveSettings();
        updateDeviceLabel();
    };
    c.fixedZeroDbButton.onClick = [this] { onFixedZeroDbClicked(); };

    // With nothing loaded (and Loopback off) there is nothing to toggle: the key opens the chooser.
    c.playPauseButton.onClick = [this]
    {
        if (! hasReaderSource() && ! isLoopbackActive())
            openFileChooser();
        else
            togglePlayPause();
    };
    c.openButton.onClick = [this] { openFileChooser(); };
    c.playlistButton.onClick = [this] { showPlaylistWindow(); };
    c.previousButton.onClick = [this] { previousTrack(); };
    c.nextButton.onClick = [this] { nextTrack(); };
    c.stopButton.onClick = [this] { stopPlayback(); };

    c.loopbackButton.onClick = [this]
    {
        // The click has already flipped the key, so its toggle state is the user's request and not
        // yet the deck's mode.
        setLoopbackEnabled (controls.loopbackButton.getToggleState());
        // The key ends showing the real mode, also after a refusal that left it alone.
        controls.loopbackButton.setToggleState (isLoopbackActive(), juce::dontSendNotification);
    };

    // Either meter can start a skin change, and setVuSkin then gives it to both and saves it.
    c.vuLeft.onSkinChanged = [this] (AnalogVUMeter::Skin skin) { setVuSkin (skin, true); };
    c.vuRight.onSkinChanged = [this] (AnalogVUMeter::Skin skin) { setVuSkin (skin, true); };
    c.vuLeft.onClipCleared = [this] { clearClipIndicators(); };
    c.vuRight.onClipCleared = [this] { clearClipIndicators(); };
    // The channel number is ignored: clicking one clip lamp clears both channels and the lamps on
    // the VU meters as well.
    c.levelMeter.onClipClicked = [this] (int) { clearClipIndicators(); };

    c.vuCalKnob.onChange = [this] (float dbfs)
    {
        // The reference is kept between -18 and -4 dBFS, so a value of -20 reaches metering as
        // -18.
        audio->getMetering().setVuReferenceDb (juce::jlimit (-18.0f, -4.0f, dbfs));
        saveSettings();
    };

    c.seekSlider.onDragStart = [this] { playState.seekDragging = true; };
    c.seekSlider.onDragEnd = [this]
    {
        playState.seekDragging = false;
        auto& transport = audio->getTransport();
        // The playback position moves only when the drag ends. The slider's value is taken as a
        // fraction of the length: 0.25 in a track of 240 seconds seeks to 60.
        transport.setPosition (controls.seekSlider.getValue() * transport.getLengthInSeconds());
    };

    // The main knob is the one source of the volume; the other two only move it, and only while it
    // is enabled (FIXED 0 dB disables all three).
    c.mainVolumeKnob.onValueChange = [this] { onMainVolumeChanged(); };
    c.miniVolumeSlider.onValueChange = [this]
    {
        // JUCE lets code move a disabled slider, so the check is what keeps FIXED 0 dB from being
        // bypassed. The synchronous notification runs onMainVolumeChanged before this returns, and
        // that writes back without notification, so the two sliders do not chase each other.
        if (controls.mainVolumeKnob.isEnabled())
            controls.mainVolumeKnob.setValue (controls.miniVolumeSlider.getValue(), juce::sendNotificationSync);
    };
    c.levelMeter.onVolumeChanged = [this] (float value)
    {
        if (controls.mainVolumeKnob.isEnabled())
            controls.mainVolumeKnob.setValue (value, juce::sendNotificationSync);
    };

    auto& metering = audio->getMetering();
    analyser->readFrames = [&metering] (float* left, float* right, int n) { return metering.readAnalysisFifo (left, right, n); };
    analyser->getDeviceSampleRate = [this]() -> std::optional<double>
    {
        // An empty result tells the analyser that there is no device at all, which is different
        // from a device that reports some rate.
        if (audio->getDeviceManager().getCurrentAudioDevice() == nullptr)
            return std::nullopt;

        return audio->getDeviceSampleRate();
    };
    analyser->pushBands = [this] (const RtaBands& bands, double seconds) { controls.rta.pushBands (bands, seconds); };
    analyser->pushBins = [this] (const FftCurve& curve, double seconds) { controls.fft.pushBins (curve, seconds); };
    analyser->resetViews = [this]
    {
        controls.rta.reset();
        controls.fft.reset();
    };
    // The history scope scrolls with every pump that brought frames, and when it is cleared.
    analyser->onScopeChanged = [this]
    {
        // The rectangle is empty while the current layout has no history scope, and then there is
        // nothing to redraw.
        if (! layout.loudness.scope.isEmpty())
            repaint (layout.loudness.scope);
    };
}

// Every volume change ends here, whichever control it came from. The small slider is updated
// without notification, as its own callback would otherwise set the main knob again.
void MainComponent::onMainVolumeChanged()
{
    const auto value = (float) controls.mainVolumeKnob.getValue();
    controls.miniVolumeSlider.setValue (value, juce::dontSendNotification);
    updateOutputGain();
    controls.volumePercentLabel.setText (juce::String (juce::roundToInt (value * 100.0f)) + "%", juce::dontSendNotification);
    controls.levelMeter.setVolume (value);
    saveSettings();
}

void MainComponent::pickRandomTheme()
{
    // Eight candidates: every theme but the stored one, in menu order.
    std::vector<ChassisTheme> candidates;

    for (auto theme : themesInMenuOrder)
        if (theme != chassisTheme)
            candidates.push_back (theme);

    // The limit guards the table against a generator that returns its upper bound: with eight
    // candidates an 8 becomes 7, the last valid index.
    const auto r = juce::jlimit (0, (int) candidates.size() - 1, environment.nextRandomInt ((int) candidates.size()));
    chassisTheme = candidates[(size_t) r];
    applyChassisTheme();
    repaint();
    // The chosen theme becomes the stored one, so the next start leaves it out of the draw unless
    // something else changes the theme before then.
    settingsStore.saveThemeOnly (chassisTheme);
}

// Collects the state from the controls and fields at the moment of the call, so callers must have
// applied their change before they save.
void MainComponent::saveSettings()
{
    DeckSettings s;
    s.matchSourceRate = controls.matchRateButton.getToggleState();
    s.volume = (float) controls.mainVolumeKnob.getValue();
    s.vuReferenceDbfs = controls.vuCalKnob.getReferenceDb();
    s.tooltipsEnabled = tooltipsEnabled;
    s.alwaysOnTop = alwaysOnTop;
    s.randomThemeOnLaunch = randomThemeOnLaunch;
    s.vuSkin = AnalogVUMeter::skinToName (controls.vuLeft.getSkin());
    s.myStylesXml = myStyles.getStoredText();
    s.chassisTheme = chassisTheme;
    s.lowerPanelsSwapped = lowerPanelsSwapped;
    s.defaultSpectrumMode = defaultSpectrumMode;
    s.analysisPrimary = analysisPrimary;

    // JUCE returns no XML when no device setup has been chosen explicitly. The optional then stays
    // empty, which lets the store tell that case from a real state text.
    std::optional<juce::String> deviceState;

    if (auto xml = audio->getDeviceManager().createStateXml())
        deviceState = xml->toString();

    settingsStore.save (s, deviceState);
}

void MainComponent::updateOutputGain()
{
    auto& c = controls;
    // The transport stays at unity because the volume is applied once, further down, as the
    // metering stage's gain. Setting it in both places would apply it twice.
    audio->getTransport().setGain (1.0f);

    const bool fixed = c.fixedZeroDbButton.getToggleState();
    const bool mute = c.muteButton.getToggleState();
    const bool dim = c.dimButton.getToggleState();
    const bool loopback = isLoopbackActive();

    // MUTE and DIM are only disabled during Loopback and keep their toggle state, so they take
    // effect again when it ends. The meter's lamps for them are hidden meanwhile.
    c.muteButton.setEnabled (! loopback);
    c.dimButton.setEnabled (! loopback);
    c.vuLeft.setMuteDim (mute && ! loopback, dim && ! loopback);

    float g = fixed ? 1.0f : (float) c.mainVolumeKnob.getValue();

    // DIM is a factor of 0.1, or 20 dB down: a volume of 0.8 gives 0.08, and FIXED 0 dB with DIM
    // gives 0.1. MUTE comes after it and wins over both.
    if (dim)
        g *= 0.1f;

    if (mute)
        g = 0.0f;

    // FIXED 0 dB locks the three volume controls without changing their values, so switching it
    // off returns to the volume set before.
    c.mainVolumeKnob.setEnabled (! fixed);
    c.miniVolumeSlider.setEnabled (! fixed);
    c.levelMeter.setVolumeEnabled (! fixed);

    // Loopback silences the deck's output whatever the keys say. Otherwise the gain is held
    // between 0 and 1, so no setting here can amplify the file.
    audio->getMetering().setGain (loopback || g < 0.0f ? 0.0f : juce::jmin (g, 1.0f));
}

void MainComponent::setVuSkin (AnalogVUMeter::Skin skin, bool save)
{
    controls.vuLeft.setSkin (skin);
    controls.vuRight.setSkin (skin);

    const auto colours = deviceLabelColoursFor (skin);
    controls.deviceLabel.setTextColours (juce::Colour (colours.normal), juce::Colour (colours.underMouse));

    if (save)
        saveSettings();
}

// Tooltips are switched off by a very long delay, not by removing the tooltip window. A tip
// already on screen is not affected by the delay and has to be hidden separately.
void MainComponent::setTooltipsEnabled (bool enabled)
{
    tooltipsEnabled = enabled;
    tooltipWindow.setMillisecondsBeforeTipAppears (enabled ? tooltipDelayOn : tooltipDelayOff);

    if (! enabled)
        tooltipWindow.hideTip();
}

bool MainComponent::isLoopbackActive() const
{
    // The router's mode is the one record of Loopback; the key on the deck only mirrors it.
    return audio->getRouter().getMode() == LUMBRIXSourceRouter::loopback;
}

// Clips are reported for the loaded file only, so Loopback shows none. Channel 0 is left, and any
// other number is read as right.
bool MainComponent::isSourceClipShown (int channel) const
{
    return ! isLoopbackActive() && audio->getClipSource().isClipped (channel == 0 ? 0 : 1);
}

void MainComponent::clearClipIndicators()
{
    // The source's own clip state has to be cleared too: paint reads it through isSourceClipShown,
    // and the PRO VIEW lamps would stay lit if only the meters were reset.
    if (! isLoopbackActive())
        audio->getClipSource().clearClips();

    // Each setter repaints only when its lamp was lit.
    controls.vuLeft.setClipLatched (false);
    controls.vuRight.setClipLatched (false);
    controls.levelMeter.setClipLeds (false, false);
}

// Passes the current theme on to the controls. It neither saves nor repaints the deck's own face;
// callers do that when they need it.
void MainComponent::applyChassisTheme()
{
    const auto& colours = chassisThemeColours (chassisTheme);
    // The knob styles count from 1 while the theme enum is converted as it stands, so theme value
    // 0 becomes style 1.
    const auto code = (int) chassisTheme + 1;

    controls.trackTitleLabel.setColour (juce::Label::textColourId, colours.trackTitleText);
    controls.volumeCaption.setColour (juce::Label::textColourId, colours.volumeCaptionText);
    controls.volumePercentLabel.setColour (juce::Label::textColourId, colours.volumeValueText);
    controls.loopbackButton.setLightChassisLook (colours.lightChassis);

    const auto& p = colours.palette;
    GlobalLookAndFeels::analysisVolumeLookAndFeel().setColours (p[0], p[1], p[2], p[3]);
    GlobalLookAndFeels::mainVolumeKnobLookAndFeel().setKnobStyle (code);
    controls.vuCalKnob.setColourScheme (code);
    // These sliders draw with shared look-and-feels, and changing the colours of those does not
    // make a slider redraw itself.
    controls.miniVolumeSlider.repaint();
    controls.mainVolumeKnob.repaint();

    for (auto* button : controls.getSymbolButtons())
        button->setThemeIndex (chassisTheme);

    controls.nameplate.setThemeIndex (chassisTheme);
}

bool MainComponent::isContextMenuClick (const juce::MouseEvent& event)
{
    // On a mouse-up JUCE still reports the button that was just released as down, so this test
    // works here. A press that turned into a drag is not a click.
    if (! event.mods.isRightButtonDown() || event.mouseWasDraggedSinceMouseDown())
        return false;

    for (auto* button : controls.getSymbolButtons())
        if (event.eventComponent == button)
            return false;

    // The event may come from any child, so its position is converted to the deck's coordinates
    // before it is compared.
    const auto position = event.getEventRelativeTo (this).getPosition();

    // Panel keys are tested by area, with their bounds converted from the level meter's
    // coordinates to the deck's. Hidden keys are skipped, so in PRO VIEW the places they occupied
    // do not block the menu.
    for (auto* button : controls.getPanelButtons())
        if (controls.levelMeter.isVisible() && button->isVisible()
            && getLocalArea (&controls.levelMeter, button->getBounds()).contains (position))
            return false;

    return true;
}

juce::DialogWindow* MainComponent::launchDialog (juce::DialogWindow::LaunchOptions& options)
{
    return dialogs.launch (options);
}

void MainComponent::launchChooser (DeckChoosers::Slot slot, const juce::String& title, const juce::File& initialFolder,
                                   const juce::String& patterns, int flags,
                                   std::function<void (const juce::Array<juce::File>&)> onResult)
{
    choosers.launch (slot, title, initialFolder, patterns, flags, std::move (onResult));
}

void MainComponent::filesDropped (const juce::StringArray& paths, int, int)
{
    const auto files = DeckPlaylistOperations::collectPaths (paths);

    // A drop in which no usable file is found leaves the current playlist as it is.
    if (! files.isEmpty())
        replacePlaylist (files, true);
}

// The deck listens to both the device manager and the transport and does not ask which of them
// called, so a start or stop of playback runs through here as well. Every step must therefore be
// harmless when repeated.
void MainComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Device changes (a new rate, a device chosen in the settings) are stored as they happen.
    saveSettings();
    updateDeviceLabel();

    // Loopback is given up before the key and the gain are updated, so both are worked out from
    // the mode that remains.
    if (isExclusiveModeDevice() && isLoopbackActive())
        setLoopbackEnabled (false);

    loopback.updateLoopbackKeyAvailability (true);

    if (! isLoopbackActive())
        updateOutputGain();
    else
        audio->getMetering().setGain (0.0f);
}

bool MainComponent::isExclusiveModeDevice() const
{
    if (auto* device = audio->getDeviceManager().getCurrentAudioDevice())
        return environment.isExclusiveModeDevice (device->getTypeName());

    return false;
}

bool MainComponent::areMetersLive()
{
    // A paused file does not count as live, because the transport is not playing then.
    return isLoopbackActive() || audio->getTransport().isPlaying();
}

void MainComponent::clearLoudnessReadouts()
{
    readouts.clearLoudnessReadouts();
    repaintReadoutGrid();
}

void MainComponent::repaintReadoutGrid()
{
    if (! layout.loudness.grid.isEmpty())
        repaint (layout.loudness.grid);
}

void MainComponent::syncFullscreenKey()
{
    if (isFullscreenCallback != nullptr)
        controls.fullscreenButton.setToggleState (isFullscreenCallback(), juce::dontSendNotification);
}

void MainComponent::repaintLoopBadge()
{
    // The badge is drawn inside the loudness panel, so the whole panel is repainted, and only in
    // the view that has one.
    if (viewMode == ViewMode::proView && ! layout.loudness.panel.isEmpty())
        repaint (layout.loudness.panel);
}

void MainComponent::repaintLufsBars()
{
    if (! layout.loudness.bars.isEmpty())
        repaint (layout.loudness.bars);
}

void MainComponent::refreshPlaylistPanel()
{
    if (playlistRefreshCallback != nullptr)
        playlistRefreshCallback();
}

// Places everything for the current size and view. It is also called directly after a change of
// view, swap or spectrum choice, so it sets visibility in both directions and does not rely on
// what the previous layout left behind.
void MainComponent::resized()
{
    layout = DeckLayout::compute (getWidth(), getHeight(), viewMode, lowerPanelsSwapped);
    // The kept picture contains the old positions, and the variant number used in paint does not
    // cover the layout, so it has to be discarded here.
    stillLayer.clear();

    const bool pro = viewMode == ViewMode::proView;
    const auto& f = layout;
    auto& c = controls;

    GlobalLookAndFeels::popupMenuLookAndFeel().setScale (f.popupMenuScale);
    GlobalLookAndFeels::tooltipLookAndFeel().setScale (f.scale);

    c.levelMeter.setVisible (! pro);
    c.vuLeft.setVisible (! pro);
    c.vuRight.setVisible (! pro);
    c.vuCalKnob.setVisible (! pro);
    // PRO VIEW shows both spectrum views, the default view only the chosen one.
    c.rta.setVisible (pro || defaultSpectrumMode == SpectrumMode::rta);
    c.fft.setVisible (pro || defaultSpectrumMode == SpectrumMode::fft);
    c.rta.repaint();
    c.fft.repaint();

    // Each view repaints itself when its flag changes.
    c.rta.setPrimary (pro && analysisPrimary == SpectrumMode::rta);
    c.fft.setPrimary (pro && analysisPrimary == SpectrumMode::fft);

    for (auto* readout : { &c.momentaryReadout, &c.shortTermReadout, &c.integratedReadout, &c.timeReadout })
        readout->setVisible (pro);

    // The label is hidden and emptied first; only the default view branch below gives it a place
    // and shows it again.
    c.deviceLabel.setBounds ({});
    c.deviceLabel.setVisible (false);

    c.mainVolumeKnob.setVisible (! pro);
    c.volumeCaption.setVisible (! pro);
    c.volumePercentLabel.setVisible (! pro);
    c.loopbackButton.setVisible (! pro);
    c.miniVolumeSlider.setVisible (pro);

    c.miniVolumeSlider.setBounds (f.miniVolume);
    c.trackTitleLabel.setBounds (f.trackTitle);
    c.trackTitleLabel.setFont (juce::Font (f.titleFontHeight));
    updateTrackTitle();

    // These keys exist in both views and differ only in position, so a new key of this kind needs
    // just one more pair here.
    const std::pair<HardwareSymbolButton*, juce::Rectangle<int>> keys[] = {
        { &c.openButton, f.openKey }, { &c.playlistButton, f.playlistKey }, { &c.playPauseButton, f.playKey },
        { &c.stopButton, f.stopKey }, { &c.previousButton, f.previousKey }, { &c.swapButton, f.swapKey },
        { &c.nextButton, f.nextKey }, { &c.proViewButton, f.proViewKey }, { &c.fullscreenButton, f.fullscreenKey },
        { &c.audioSettingButton, f.settingsKey }
    };

    for (auto& [button, bounds] : keys)
    {
        button->setVisible (true);
        button->setBounds (bounds);
    }

    c.nameplate.setBounds (f.nameplate);

    if (! pro)
    {
        c.vuCalKnob.setBounds (f.vuCal);
        c.mainVolumeKnob.setBounds (f.mainVolume);
        c.volumeCaption.setBounds (f.volumeCaption);
        c.volumePercentLabel.setBounds (f.volumeValue);
        c.loopbackButton.setBounds (f.loopbackKey);
        // It overlaps the knob's corner.
        c.loopbackButton.toFront (false);

        c.vuLeft.setBounds (f.vuLeft);
        c.vuRight.setBounds (f.vuRight);
        c.deviceLabel.setBounds (f.deviceLabel);
        c.deviceLabel.setFont (juce::Font (f.deviceFontHeight));
        c.deviceLabel.setVisible (true);
        c.deviceLabel.toFront (false);

        c.levelMeter.setBounds (f.levelMeter);
        c.rta.setBounds (f.lowerSpectrum);
        c.fft.setBounds (f.lowerSpectrum);
        // In the default view both spectrum views share one rectangle and only the visible one is
        // marked compact.
        c.rta.setCompact (defaultSpectrumMode == SpectrumMode::rta);
        c.fft.setCompact (defaultSpectrumMode == SpectrumMode::fft);

        const auto panelButtons = c.getPanelButtons();

        for (size_t i = 0; i < panelButtons.size(); ++i)
        {
            // Keys and rectangles are matched by index, so the order in getPanelButtons and in the
            // layout's panelKeys must be changed together.
            panelButtons[i]->setBounds (f.panelKeys[i]);
            panelButtons[i]->toFront (false);
        }

        c.seekSlider.setBounds (f.seekStrip);
    }
    else
    {
        c.loopbackButton.setBounds ({});

        // The two views are different classes, so one arm is cast to their common base to give the
        // expression a single type. With RTA as primary, RTA gets the wide place and FFT the lower
        // one.
        auto& primary = analysisPrimary == SpectrumMode::rta ? static_cast<SpectrumViewFrame&> (c.rta) : c.fft;
        auto& secondary = analysisPrimary == SpectrumMode::rta ? static_cast<SpectrumViewFrame&> (c.fft) : c.rta;
        primary.setBounds (f.primarySpectrum);
        secondary.setBounds (f.lowerSpectrum);
        // The compact view is the one that is not primary: with RTA primary, FFT is compact and
        // RTA is drawn in full.
        c.rta.setCompact (analysisPrimary == SpectrumMode::fft);
        c.fft.setCompact (analysisPrimary == SpectrumMode::rta);

        c.shortTermReadout.setBounds (f.loudness.readouts[DeckLayout::shortTermCell]);
        c.integratedReadout.setBounds (f.loudness.readouts[DeckLayout::integratedCell]);
        c.momentaryReadout.setBounds (f.loudness.readouts[DeckLayout::momentaryCell]);
        c.timeReadout.setBounds (f.loudness.readouts[DeckLayout::timeCell]);
    }

    c.nameplate.setFont (juce::Font (f.nameplateFontHeight, juce::Font::bold));

    for (auto* readout : { &c.momentaryReadout, &c.shortTermReadout, &c.integratedReadout })
        readout->setFont (juce::Font ((float) f.loudnessFontHeight, juce::Font::bold).withHorizontalScale (0.78f));

    c.timeReadout.setFont (juce::Font ((float) f.timeFontHeight, juce::Font::bold).withHorizontalScale (0.82f));

    for (auto* label : { &c.volumeCaption, &c.volumePercentLabel })
    {
        label->setFont (juce::Font (f.volumeFontHeight, juce::Font::bold));
        // A minimum scale of 1 stops JUCE from squeezing the letters when the text is tight.
        label->setMinimumHorizontalScale (1.0f);
    }

    repaint();
}

void MainComponent::paint (juce::Graphics& g)
{
    const auto b = DeckFacePainter::paintScale (layout.canvas);
    const auto& theme = chassisThemeColours (chassisTheme);
    const auto& lufs = layout.loudness;
    // Packs theme, view, swap and live readouts into one number, so each combination has its own
    // still picture. Theme value 3 in PRO VIEW, not swapped, with live readouts gives ((3 * 2 + 1)
    // * 2 + 0) * 2 + 1 = 29.
    const int variant = (((int) chassisTheme * 2 + (viewMode == ViewMode::proView ? 1 : 0)) * 2
                         + (lowerPanelsSwapped ? 1 : 0)) * 2 + (playState.readoutsLive ? 1 : 0);

    {
        // Where a meter paints every pixel itself, the chassis under it would only be overdrawn: at
        // 60 Hz those areas are most of what is repainted.
        juce::Graphics::ScopedSaveState state (g);
        // The exclusions below last only until this block ends, so the live loudness drawing after
        // it gets the full clip region back. Hidden meters are not excluded, because the chassis
        // is visible in their place.
        auto& c = controls;

        for (juce::Component* meter : { (juce::Component*) &c.vuLeft, (juce::Component*) &c.vuRight,
                                        (juce::Component*) &c.levelMeter, (juce::Component*) &c.rta,
                                        (juce::Component*) &c.fft })
            if (meter->isVisible())
                g.excludeClipRegion (DeckLayout::meterInterior (meter->getBounds(), layout.scale));

        // Only what the layout and the variant determine may be drawn inside this function. A
        // value that changes from tick to tick would stay frozen in the kept picture; such values
        // belong to paintLoudnessLive.
        stillLayer.draw (g, getWidth(), getHeight(), variant, [&] (juce::Graphics& layer)
        {
            DeckFacePainter::paintChassis (layer, getLocalBounds(), theme, b, c.previousButton.getBounds(),
                                           c.nextButton.getBounds(), c.proViewButton.getBounds());
            DeckFacePainter::paintLoudnessStill (layer, lufs, b, playState.readoutsLive);
        });
    }

    // Most meter repaints do not touch the loudness panel, and leaving here saves them the
    // readings and the drawing.
    if (lufs.panel.isEmpty() || ! g.clipRegionIntersects (lufs.panel))
        return;

    auto& metering = audio->getMetering();
    DeckFacePainter::LoudnessReadings r;
    r.rmsLeft = metering.getRmsDb (0);
    r.peakLeft = metering.getPeakDb (0);
    r.peakRight = metering.getPeakDb (1);
    r.rmsRight = metering.getRmsDb (1);
    r.clipLeft = isSourceClipShown (0);
    r.clipRight = isSourceClipShown (1);
    // A paused file keeps its last values on display, whereas after a stop the values are not
    // shown.
    r.showValues = isLoopbackActive() || audio->getTransport().isPlaying() || playState.playbackPaused;

    DeckFacePainter::paintLoudnessLive (g, lufs, r, analyser->getPeakHistoryLeft(), analyser->getPeakHistoryRight());

    // The badge grows with the panel: a height of 300 gives a scale of 1.5. The floor of 0.1
    // applies below a height of 20.
    if (isLoopbackActive())
        drawLoopBadge (g, lufs.panel.toFloat(), juce::jmax (0.1f, (float) lufs.panel.getHeight() / 200.0f),
                       loopback.getLoopBadgeBrightness());
}

void MainComponent::drawLoopBadge (juce::Graphics& g, juce::Rectangle<float> area, float scale, float brightness)
{
    DeckFacePainter::drawLoopBadge (g, area, scale, brightness);
}

void MainComponent::setChassisTheme (ChassisTheme theme)
{
    // Choosing the theme already in use costs neither a repaint nor a save.
    if (theme == chassisTheme)
        return;

    chassisTheme = theme;
    applyChassisTheme();
    repaint();
    saveSettings();
}

void MainComponent::syncViewButtons()
{
    controls.proViewButton.setToggleState (viewMode == ViewMode::proView, juce::dontSendNotification);
    controls.swapButton.setToggleState (lowerPanelsSwapped, juce::dontSendNotification);
}

// The component's size does not change with the view, so JUCE would not call resized by itself.
// The mode is not saved here.
void MainComponent::setViewMode (ViewMode mode)
{
    viewMode = mode;
    syncViewButtons();
    controls.rta.repaint();
    controls.fft.repaint();
    resized();
    repaint();
}

void MainComponent::toggleViewMode()
{
    setViewMode (viewMode == ViewMode::proView ? ViewMode::defaultView : ViewMode::proView);
}

void MainComponent::toggleLowerPanelsSwap()
{
    lowerPanelsSwapped = ! lowerPanelsSwapped;
    syncViewButtons();
    saveSettings();
    resized();
    repaint();
}

// Works on either of two fields through the reference: the view shown in the default layout or the
// wide one in PRO VIEW. Both views are repainted even when the choice stays the same, but only a
// real change is saved and laid out again.
void MainComponent::applySpectrumChoice (SpectrumMode& field, SpectrumMode mode, bool save)
{
    controls.rta.repaint();
    controls.fft.repaint();

    if (field == mode)
        return;

    field = mode;

    if (save)
        saveSettings();

    resized();
    repaint();
}

void MainComponent::setDefaultSpectrumMode (SpectrumMode mode, bool save)
{
    applySpectrumChoice (defaultSpectrumMode, mode, save);
}

void MainComponent::setAnalysisPrimary (SpectrumMode mode, bool save)
{
    applySpectrumChoice (analysisPrimary, mode, save);
}

// In the default view the clicked title belongs to the view on screen, so a click on RTA selects
// FFT. In PRO VIEW a click on the view that is already wide ends in applySpectrumChoice without a
// new layout.
void MainComponent::onSpectrumTitleClicked (SpectrumMode clicked)
{
    // In PRO VIEW a title makes its view the wide one; in the default view it flips to the other view.
    if (viewMode == ViewMode::proView)
        setAnalysisPrimary (clicked, true);
    else
        setDefaultSpectrumMode (clicked == SpectrumMode::rta ? SpectrumMode::fft : SpectrumMode::rta, true);
}

