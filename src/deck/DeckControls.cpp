/*
 * Gives the deck's controls their starting look, range, texts and visibility, all in the
 * constructor. Small helpers hold the settings that several controls share, and the constructor
 * then adds what is particular to each one. The three sliders borrow look-and-feel objects from
 * GlobalLookAndFeels, which releaseLookAndFeels takes off again, at the latest in the destructor.
 * Two methods list the buttons in a fixed order for code that handles them as a group.
 */
#include "deck/DeckControls.h"

#include "controls/GlobalLookAndFeels.h"
#include "controls/AnalysisVolumeLookAndFeel.h"
#include "controls/MachineSeekLookAndFeel.h"
#include "controls/MainVolumeKnobLookAndFeel.h"

namespace
{
    // The colours are set on the button itself, so they win over those of a look-and-feel. The
    // scale is chosen per symbol, from 1.08 for play to 1.5 for the folder and the list.
    void setUpSymbolButton (HardwareSymbolButton& button, HardwareSymbolButton::Symbol symbol, float scale,
                            const juce::String& tooltip)
    {
        button.setSymbol (symbol);
        button.setSymbolScale (scale);
        button.setTooltip (tooltip);
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (DeckControls::keyFaceColour));
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (DeckControls::keyFaceOnColour));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffd49a));
        button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    }

    // With toggles true, JUCE flips the button's state before it reports the click, so a click
    // handler reads the new state. The menu button passes false and keeps its state.
    void setUpPanelButton (DigitalPanelButton& button, bool toggles, const juce::String& tooltip)
    {
        button.setClickingTogglesState (toggles);
        button.setTooltip (tooltip);
    }

    // The empty border lets the text start at the label's very edge, where JUCE's default would
    // inset it. Background and outline are transparent, so whatever is painted behind the label
    // shows through.
    void setUpPlainLabel (juce::Label& label, juce::Justification justification, juce::Colour text)
    {
        label.setJustificationType (justification);
        label.setBorderSize ({});
        label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
        label.setColour (juce::Label::textColourId, text);
    }

    // Unlike the plain labels, a readout paints its own opaque, nearly black ground and keeps
    // JUCE's default border.
    void setUpReadout (juce::Label& label, juce::Colour text)
    {
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff020302));
        label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
        label.setColour (juce::Label::textColourId, text);
    }

    // Shared by the knob and the mini slider, so both use the same 0 to 1 scale and a value can
    // pass between them unconverted. One step is 0.001, or 0.1%, and a double-click returns to
    // 1.0, the 100% their tooltips promise. The slider style is left to the caller.
    void setUpVolumeSlider (juce::Slider& slider)
    {
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setRange (0.0, 1.0, 0.001);
        slider.setDoubleClickReturnValue (true, 1.0);
        slider.setScrollWheelEnabled (true);
        slider.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }
}

DeckControls::DeckControls()
{
    using S = HardwareSymbolButton;
    setUpSymbolButton (openButton, S::openFolder, 1.5f, "Open");
    setUpSymbolButton (playlistButton, S::list, 1.5f, "Playlist");
    setUpSymbolButton (playPauseButton, S::play, 1.08f, "Play / Pause");
    setUpSymbolButton (stopButton, S::stop, 1.34f, "Stop");
    setUpSymbolButton (previousButton, S::previous, 1.4f, "Previous song");
    setUpSymbolButton (nextButton, S::next, 1.4f, "Next song");
    setUpSymbolButton (audioSettingButton, S::faders, 1.4f, "LUMBRIX Audio Setting");
    setUpSymbolButton (swapButton, S::swap, 1.42f, "Swap");
    setUpSymbolButton (proViewButton, S::proView, 1.42f, "PRO VIEW");
    setUpSymbolButton (fullscreenButton, S::fullScreen, 1.2f, "Fullscreen");
    swapButton.setClickingTogglesState (false);

    loopbackButton.setClickingTogglesState (true);
    loopbackButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    loopbackButton.setTooltip ("Loopback metering\nSystem default output");

    setUpPanelButton (menuButton, false, "LUMBRIX Menu");
    setUpPanelButton (muteButton, true, "Mute listening output");
    setUpPanelButton (dimButton, true, "Dim listening output by 20 dB");
    setUpPanelButton (matchRateButton, true, "MATCH RATE\nMatch output sample rate to source");
    setUpPanelButton (fixedZeroDbButton, true, "FIXED 0 dB\nUnity gain; disables LUMBRIX software volume control");

    nameplate.setText ("LUMBRIX", juce::dontSendNotification);
    nameplate.setJustificationType (juce::Justification::centred);
    nameplate.setBorderSize ({});
    nameplate.setColour (juce::Label::backgroundColourId, juce::Colour (0xffd9cfad));
    nameplate.setColour (juce::Label::outlineColourId, juce::Colour (0xff65583b));
    nameplate.setColour (juce::Label::textColourId, juce::Colour (0xff282821));
    nameplate.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    nameplate.setTooltip ("About LUMBRIX");

    setUpPlainLabel (deviceLabel, juce::Justification::centredLeft, deviceLabel.getNormalTextColour());
    deviceLabel.setTextColours (juce::Colour (0xff4d4941), juce::Colour (0xff2f2c27));
    deviceLabel.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    deviceLabel.setTooltip ("Audio Device\nClick to open LUMBRIX Audio Setting");

    volumeCaption.setText ("VOL", juce::dontSendNotification);
    // The caption and track title start with the text colours that the dark rows of
    // ChassisThemeColours carry; warmIvory has darker ones.
    setUpPlainLabel (volumeCaption, juce::Justification::centredRight, juce::Colour (0xffd9d7cb));
    setUpPlainLabel (volumePercentLabel, juce::Justification::centred, juce::Colour (0xffd9d7cb));
    setUpPlainLabel (trackTitleLabel, juce::Justification::centredLeft, juce::Colour (0xffd9dfdc));
    // The title starts hidden, as does the FFT below. addAndMakeVisible would show them, while
    // addChildComponent leaves them hidden.
    trackTitleLabel.setVisible (false);

    vuCalKnob.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    rta.reset();
    fft.reset();
    rta.setTitleClickable (true);
    fft.setTitleClickable (true);
    fft.setVisible (false);

    setUpReadout (momentaryReadout, juce::Colour (0xff72b9b6));
    setUpReadout (shortTermReadout, juce::Colour (0xffd95a4e));
    setUpReadout (integratedReadout, juce::Colour (0xffe7d7b4));
    setUpReadout (timeReadout, juce::Colour (0xffe6e8e9));

    seekSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    seekSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The range does not depend on the length of the track. Taken as a share of a 300-second
    // track, one step of 0.0001 is 0.03 s.
    seekSlider.setRange (0.0, 1.0, 0.0001);
    seekSlider.setLookAndFeel (&GlobalLookAndFeels::machineSeekLookAndFeel());
    seekSlider.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    seekSlider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff1c241f));
    seekSlider.setColour (juce::Slider::trackColourId, juce::Colour (0xffb87316));
    seekSlider.setColour (juce::Slider::thumbColourId, juce::Colour (0xffffad2f));
    seekSlider.setTooltip ("Seek\nDrag to change playback position");

    mainVolumeKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setUpVolumeSlider (mainVolumeKnob);
    // A drag of 220 pixels covers the full range, so 22 pixels change the value by 0.1.
    mainVolumeKnob.setMouseDragSensitivity (220);
    // Angles are in radians, clockwise from the top: 225 to 495 degrees, a sweep of 270. The end
    // lies beyond 360 so that the knob turns through the top, where 0.5 points straight up. The
    // last argument stops a drag at either end instead of letting it wrap round.
    mainVolumeKnob.setRotaryParameters (3.926991f, 8.63938f, true);
    mainVolumeKnob.setLookAndFeel (&GlobalLookAndFeels::mainVolumeKnobLookAndFeel());
    mainVolumeKnob.setTooltip ("Main Volume\nDrag / Wheel\nDouble-click: 100%");

    miniVolumeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    setUpVolumeSlider (miniVolumeSlider);
    miniVolumeSlider.setSliderSnapsToMousePosition (true);
    miniVolumeSlider.setLookAndFeel (&GlobalLookAndFeels::analysisVolumeLookAndFeel());
    miniVolumeSlider.setTooltip ("Main Volume\nDrag / Click / Wheel\nDouble-click: 100%");
}

DeckControls::~DeckControls()
{
    releaseLookAndFeels();
}

// A slider does not own its look-and-feel, and JUCE asserts in debug builds if one is deleted
// while a component still uses it. Calling this twice does no harm; after it the sliders draw with
// the look they inherit.
void DeckControls::releaseLookAndFeels()
{
    seekSlider.setLookAndFeel (nullptr);
    mainVolumeKnob.setLookAndFeel (nullptr);
    miniVolumeSlider.setLookAndFeel (nullptr);
}

// The order differs from that of the members: audioSettingButton comes ninth here. Children added
// later lie in front of earlier ones. A new button needs the array size raised too, and a size
// larger than the list would leave null pointers at the end.
std::array<HardwareSymbolButton*, 10> DeckControls::getSymbolButtons() noexcept
{
    return { &openButton, &playlistButton, &playPauseButton, &stopButton, &previousButton,
             &nextButton, &swapButton, &proViewButton, &audioSettingButton, &fullscreenButton };
}

// The order follows the numbers the buttons are constructed with, 1 to 5, so menuButton comes last
// although it is declared first.
std::array<DigitalPanelButton*, 5> DeckControls::getPanelButtons() noexcept
{
    return { &muteButton, &dimButton, &matchRateButton, &fixedZeroDbButton, &menuButton };
}
