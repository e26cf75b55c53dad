#pragma once

#include "controls/DeviceInfoLabel.h"
#include "controls/DigitalPanelButton.h"
#include "controls/HardwareSymbolButton.h"
#include "controls/RoundLoopbackButton.h"
#include "controls/TopRoundedNameplateLabel.h"
#include "meters/AnalogSpectrumRTA.h"
#include "meters/AnalogVUMeter.h"
#include "meters/DigitalSpectrumFFT.h"
#include "meters/StereoLevelMeter.h"
#include "meters/VUCalibrationKnob.h"

#include <array>

/** Every control on the deck, each with its kind, look, texts and tooltip set up at construction.
    What a control does is the deck's to wire; this only builds them. The members are in the order
    the deck builds them. Message thread only.
*/
struct DeckControls
{
    DeckControls();
    ~DeckControls();

    /** Takes the shared look-and-feels off the sliders (they outlive the deck). */
    void releaseLookAndFeels();

    /** The ten symbol buttons, in the order they become children. */
    std::array<HardwareSymbolButton*, 10> getSymbolButtons() noexcept;

    /** MUTE, -20 DIM, MATCH RATE, FIXED 0 dB, LUMBRIX: the order they sit in on the level meter. */
    std::array<DigitalPanelButton*, 5> getPanelButtons() noexcept;

    HardwareSymbolButton openButton, playlistButton, playPauseButton, stopButton, previousButton,
                         nextButton, audioSettingButton;

    DigitalPanelButton menuButton { "LUMBRIX", 5 };
    DigitalPanelButton muteButton { "MUTE", 1 };
    DigitalPanelButton dimButton { "-20 DIM", 2 };
    DigitalPanelButton matchRateButton { "MATCH RATE", 3 };
    DigitalPanelButton fixedZeroDbButton { "FIXED 0 dB", 4 };

    HardwareSymbolButton swapButton, proViewButton, fullscreenButton;

    RoundLoopbackButton loopbackButton { "Loopback" };
    TopRoundedNameplateLabel nameplate;
    DeviceInfoLabel deviceLabel;

    juce::Label volumeCaption, volumePercentLabel, trackTitleLabel;

    AnalogVUMeter vuLeft { "L" };
    VUCalibrationKnob vuCalKnob;
    AnalogVUMeter vuRight { "R" };
    StereoLevelMeter levelMeter;
    AnalogSpectrumRTA rta;
    DigitalSpectrumFFT fft;

    juce::Label momentaryReadout, shortTermReadout, integratedReadout, timeReadout;

    juce::Slider seekSlider, mainVolumeKnob, miniVolumeSlider;

    static constexpr juce::uint32 keyFaceColour = 0xff1f4b36;
    static constexpr juce::uint32 keyFaceOnColour = 0xff76501d;
};
