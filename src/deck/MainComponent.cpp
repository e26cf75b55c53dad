#include "deck/MainComponent.h"

#include "controls/GlobalLookAndFeels.h"
#include "controls/LUMBRIXPalette.h"
#include "controls/LUMBRIXTooltipLookAndFeel.h"
#include "controls/AnalysisVolumeLookAndFeel.h"
#include "controls/MainVolumeKnobLookAndFeel.h"
#include "deck/ChassisThemeColours.h"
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

const std::array<ChassisTheme, numChassisThemes> MainComponent::themesInMenuOrder {
    ChassisTheme::flatBlack, ChassisTheme::prussianBlue, ChassisTheme::fieldGreen,
    ChassisTheme::deepTeal, ChassisTheme::dustyWine, ChassisTheme::burgundyDeep,
    ChassisTheme::midnightPurple, ChassisTheme::burntOrange, ChassisTheme::warmIvory
};

MainComponent::MainComponent (DeckEnvironment env)
    : environment (env.withDefaults()),
      settingsStore (environment.settingsFolder),
      audio (std::make_unique<DeckAudioChain> (environment.makeCapture())),
      choosers (environment.launchChooser),
      metadataCache (std::make_shared<lumbrix::playlist::MetadataCache>()),
      analyser (std::make_unique<SpectrumAnalyser>())
{
    tooltipWindow.setLookAndFeel (&GlobalLookAndFeels::tooltipLookAndFeel());

    // JUCE's own menus, alerts and choosers in the deck's colours.
    LUMBRIXPalette::applyTo (juce::LookAndFeel::getDefaultLookAndFeel());

    restoreAudioDeviceState();

    // The capture runs for as long as the deck exists, in file mode too, so switching is instant.
    audio->getCapture().start();

    audio->attach();
    audio->getDeviceManager().addChangeListener (this);
    audio->getTransport().addChangeListener (this);

    addControls();
    readSettings();
    wireControls();

    updateOutputGain();
    const auto volume = (float) controls.mainVolumeKnob.getValue();
    controls.volumePercentLabel.setText (juce::String (juce::roundToInt (volume * 100.0f)) + "%", juce::dontSendNotification);
    controls.levelMeter.setVolume (volume);

    const auto deviceRate = audio->getDeviceSampleRate();
    analyser->configureAnalysisForSampleRate (deviceRate > 0.0 ? deviceRate : 44100.0);

    viewMode = ViewMode::defaultView;
    controls.proViewButton.setToggleState (false, juce::dontSendNotification);
    controls.swapButton.setToggleState (lowerPanelsSwapped, juce::dontSendNotification);
    controls.rta.repaint();
    controls.fft.repaint();
    resized();
    repaint();

    if (randomThemeOnLaunch)
        pickRandomTheme();

    metersHeld = true;
    audio->getMetering().setMeteringOff (true);

    // The deck hears the mouse of every child, so its right-click rule sees clicks anywhere on it.
    for (auto* child : getChildren())
        child->addMouseListener (this, true);
}

MainComponent::~MainComponent()
{
    alive = false;
    playlistRefreshCallback = nullptr;

    choosers.closeAll();
    playlistWindow = nullptr;
    miniDeskWindow = nullptr;
    // Dialogs and boxes still open at quit go before the device manager they may refer to.
    dialogs.closeAll();
    environment.notifier->closeAll();

    for (auto* child : getChildren())
        child->removeMouseListener (this);

    tooltipWindow.setLookAndFeel (nullptr);
    controls.releaseLookAndFeels();

    saveSettings();
    settingsStore.saveIfNeeded();

    audio->getCapture().stop();

    audio->getTransport().removeChangeListener (this);
    audio->getDeviceManager().removeChangeListener (this);
    audio->detach();
}

void MainComponent::setFullscreenHandlers (std::function<void()> toggle, std::function<bool()> query)
{
    toggleFullscreenCallback = std::move (toggle);
    isFullscreenCallback = std::move (query);

    if (isFullscreenCallback != nullptr)
        controls.fullscreenButton.setToggleState (isFullscreenCallback(), juce::dontSendNotification);
}

void MainComponent::setAlwaysOnTopHandlers (std::function<void (bool)> setter, std::function<bool()> getter)
{
    setAlwaysOnTopCallback = std::move (setter);
    isAlwaysOnTopCallback = std::move (getter);

    if (setAlwaysOnTopCallback != nullptr)
        setAlwaysOnTopCallback (alwaysOnTop);
}

bool MainComponent::handleShortcutKey (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    if (mods.isCtrlDown() || mods.isShiftDown() || mods.isAltDown() || mods.isCommandDown())
        return false;

    if (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode()) == 'F')
    {
        if (toggleFullscreenCallback != nullptr)
            toggleFullscreenCallback();

        return true;
    }

    return false;
}

void MainComponent::restoreAudioDeviceState()
{
    std::unique_ptr<juce::XmlElement> state;
    const auto text = settingsStore.loadAudioDeviceState();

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
    myStylesXml = stored.myStylesXml;
    chassisTheme = stored.chassisTheme;
    randomThemeOnLaunch = stored.randomThemeOnLaunch;
    setVuSkin (AnalogVUMeter::skinFromName (stored.vuSkin), false);
    applyChassisTheme();
    setTooltipsEnabled (tooltipsEnabled);

    controls.matchRateButton.setToggleState (stored.matchSourceRate, juce::dontSendNotification);
    controls.fixedZeroDbButton.setToggleState (false, juce::dontSendNotification);
    controls.mainVolumeKnob.setValue (stored.volume, juce::dontSendNotification);
    controls.miniVolumeSlider.setValue (stored.volume, juce::dontSendNotification);
    lowerPanelsSwapped = stored.lowerPanelsSwapped;
    defaultSpectrumMode = stored.defaultSpectrumMode;
    analysisPrimary = stored.analysisPrimary;

    // The stored reference is never read back: VU CAL starts at -9 dBFS every time.
    controls.vuCalKnob.setPresetIndex (vuCalStartIndex, false);
    audio->getMetering().setVuReferenceDb (VUCalibrationKnob::kVuReferencePresets[vuCalStartIndex]);
}

void MainComponent::wireControls()
{
    auto& c = controls;

    c.fullscreenButton.onClick = [this]
    {
        if (toggleFullscreenCallback != nullptr)
            toggleFullscreenCallback();
    };

    c.muteButton.onClick = [this] { updateOutputGain(); };
    c.dimButton.onClick = [this] { updateOutputGain(); };
    c.matchRateButton.onClick = [this] { saveSettings(); };

    c.vuLeft.onSkinChanged = [this] (AnalogVUMeter::Skin skin) { setVuSkin (skin, true); };
    c.vuRight.onSkinChanged = [this] (AnalogVUMeter::Skin skin) { setVuSkin (skin, true); };
    c.vuLeft.onClipCleared = [this] { clearClipIndicators(); };
    c.vuRight.onClipCleared = [this] { clearClipIndicators(); };
    c.levelMeter.onClipClicked = [this] (int) { clearClipIndicators(); };

    c.vuCalKnob.onChange = [this] (float dbfs)
    {
        audio->getMetering().setVuReferenceDb (juce::jlimit (-18.0f, -4.0f, dbfs));
        saveSettings();
    };

    c.seekSlider.onDragStart = [this] { seekDragging = true; };
    c.seekSlider.onDragEnd = [this]
    {
        seekDragging = false;
        auto& transport = audio->getTransport();
        transport.setPosition (controls.seekSlider.getValue() * transport.getLengthInSeconds());
    };

    // The main knob is the one source of the volume; the other two only move it, and only while it
    // is enabled (FIXED 0 dB disables all three).
    c.mainVolumeKnob.onValueChange = [this] { onMainVolumeChanged(); };
    c.miniVolumeSlider.onValueChange = [this]
    {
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
}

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

    const auto r = juce::jlimit (0, (int) candidates.size() - 1, environment.nextRandomInt ((int) candidates.size()));
    chassisTheme = candidates[(size_t) r];
    applyChassisTheme();
    repaint();
    settingsStore.saveThemeOnly (chassisTheme);
}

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
    s.myStylesXml = myStylesXml;
    s.chassisTheme = chassisTheme;
    s.lowerPanelsSwapped = lowerPanelsSwapped;
    s.defaultSpectrumMode = defaultSpectrumMode;
    s.analysisPrimary = analysisPrimary;

    std::optional<juce::String> deviceState;

    if (auto xml = audio->getDeviceManager().createStateXml())
        deviceState = xml->toString();

    settingsStore.save (s, deviceState);
}

void MainComponent::updateOutputGain()
{
    auto& c = controls;
    audio->getTransport().setGain (1.0f);

    const bool fixed = c.fixedZeroDbButton.getToggleState();
    const bool mute = c.muteButton.getToggleState();
    const bool dim = c.dimButton.getToggleState();
    const bool loopback = isLoopbackActive();

    c.muteButton.setEnabled (! loopback);
    c.dimButton.setEnabled (! loopback);
    c.vuLeft.setMuteDim (mute && ! loopback, dim && ! loopback);

    float g = fixed ? 1.0f : (float) c.mainVolumeKnob.getValue();

    if (dim)
        g *= 0.1f;

    if (mute)
        g = 0.0f;

    c.mainVolumeKnob.setEnabled (! fixed);
    c.miniVolumeSlider.setEnabled (! fixed);
    c.levelMeter.setVolumeEnabled (! fixed);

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

void MainComponent::setTooltipsEnabled (bool enabled)
{
    tooltipsEnabled = enabled;
    tooltipWindow.setMillisecondsBeforeTipAppears (enabled ? tooltipDelayOn : tooltipDelayOff);

    if (! enabled)
        tooltipWindow.hideTip();
}

bool MainComponent::isLoopbackActive() const
{
    return audio->getRouter().getMode() == LUMBRIXSourceRouter::loopback;
}

bool MainComponent::isSourceClipShown (int channel) const
{
    return ! isLoopbackActive() && audio->getClipSource().isClipped (channel == 0 ? 0 : 1);
}

void MainComponent::clearClipIndicators()
{
    if (! isLoopbackActive())
        audio->getClipSource().clearClips();

    // Each setter repaints only when its lamp was lit.
    controls.vuLeft.setClipLatched (false);
    controls.vuRight.setClipLatched (false);
    controls.levelMeter.setClipLeds (false, false);
}

void MainComponent::applyChassisTheme()
{
    const auto& colours = chassisThemeColours (chassisTheme);
    const auto code = (int) chassisTheme + 1;

    controls.trackTitleLabel.setColour (juce::Label::textColourId, colours.trackTitleText);
    controls.volumeCaption.setColour (juce::Label::textColourId, colours.volumeCaptionText);
    controls.volumePercentLabel.setColour (juce::Label::textColourId, colours.volumeValueText);
    controls.loopbackButton.setLightChassisLook (colours.lightChassis);

    const auto& p = colours.palette;
    GlobalLookAndFeels::analysisVolumeLookAndFeel().setColours (p[0], p[1], p[2], p[3]);
    GlobalLookAndFeels::mainVolumeKnobLookAndFeel().setKnobStyle (code);
    controls.vuCalKnob.setColourScheme (code);
    controls.miniVolumeSlider.repaint();
    controls.mainVolumeKnob.repaint();

    for (auto* button : controls.getSymbolButtons())
        button->setThemeIndex (chassisTheme);

    controls.nameplate.setThemeIndex (chassisTheme);
}

bool MainComponent::isContextMenuClick (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown() || event.mouseWasDraggedSinceMouseDown())
        return false;

    for (auto* button : controls.getSymbolButtons())
        if (event.eventComponent == button)
            return false;

    const auto position = event.getEventRelativeTo (this).getPosition();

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

void MainComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Device changes (a new rate, a device chosen in the settings) are stored as they happen.
    saveSettings();
}

void MainComponent::resized()
{
    // The default view on the 800 x 450 design canvas, scaled uniformly and centred.
    const float e = juce::jmax (0.1f, juce::jmin ((float) getWidth() / 800.0f, (float) getHeight() / 450.0f));
    const int ox = (getWidth() - (int) std::nearbyint (800.0f * e)) / 2;
    const int oy = (getHeight() - (int) std::nearbyint (450.0f * e)) / 2;

    const auto d = [e, ox, oy] (float x, float y, float w, float h)
    {
        return juce::Rectangle<int> ((int) std::nearbyint (e * x) + ox, (int) std::nearbyint (e * y) + oy,
                                     juce::jmax (1, (int) std::nearbyint (e * w)),
                                     juce::jmax (1, (int) std::nearbyint (e * h)));
    };

    auto& c = controls;
    c.nameplate.setBounds (d (354, 228, 92, 31));
    c.openButton.setBounds (d (354, 267, 43, 24));
    c.playlistButton.setBounds (d (403, 267, 43, 24));
    c.playPauseButton.setBounds (d (354, 299, 43, 43));
    c.stopButton.setBounds (d (403, 299, 43, 43));
    c.previousButton.setBounds (d (354, 350, 28, 30));
    c.swapButton.setBounds (d (386, 350, 28, 30));
    c.nextButton.setBounds (d (418, 350, 28, 30));
    c.proViewButton.setBounds (d (354, 398, 28, 30));
    c.fullscreenButton.setBounds (d (386, 398, 28, 30));
    c.audioSettingButton.setBounds (d (418, 398, 28, 30));
    c.trackTitleLabel.setBounds (d (350, 0, 322, 20));
    c.miniVolumeSlider.setBounds (d (690, 0, 100, 20));

    c.vuLeft.setBounds (d (18, 20, 326, 200));
    c.vuRight.setBounds (d (456, 20, 326, 200));
    c.vuCalKnob.setBounds (d (348, 25, 104, 100));
    c.mainVolumeKnob.setBounds (d (354, 129, 92, 66));
    c.volumeCaption.setBounds (d (371, 197, 24, 18));
    c.volumePercentLabel.setBounds (d (397, 197, 32, 18));
    c.loopbackButton.setBounds (d (424, 111, 22, 35));
    c.loopbackButton.toFront (false);
    c.deviceLabel.setBounds (d (522, 34, 234, 17));
    c.deviceLabel.setFont (juce::Font (e * 9.0f));
    c.deviceLabel.toFront (false);

    const auto left = d (18, 228, 326, 200), right = d (456, 228, 326, 200);
    c.levelMeter.setBounds (lowerPanelsSwapped ? right : left);
    c.rta.setBounds (lowerPanelsSwapped ? left : right);
    c.fft.setBounds (c.rta.getBounds());
    c.rta.setVisible (defaultSpectrumMode == SpectrumMode::rta);
    c.fft.setVisible (defaultSpectrumMode == SpectrumMode::fft);

    const auto panelButtons = c.getPanelButtons();

    for (size_t i = 0; i < panelButtons.size(); ++i)
    {
        panelButtons[i]->setBounds (c.levelMeter.getPanelButtonBounds ((int) i));
        panelButtons[i]->toFront (false);
    }

    c.seekSlider.setBounds (c.levelMeter.getStripBounds());

    c.nameplate.setFont (juce::Font (e * 13.5f, juce::Font::bold));
    c.volumeCaption.setFont (juce::Font (e * 9.8f, juce::Font::bold));
    c.volumePercentLabel.setFont (juce::Font (e * 9.8f, juce::Font::bold));
    c.volumeCaption.setMinimumHorizontalScale (1.0f);
    c.volumePercentLabel.setMinimumHorizontalScale (1.0f);
}
