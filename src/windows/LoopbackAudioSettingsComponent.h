#pragma once

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/LoopbackCheckboxOnlyToggle.h"

#include <functional>

/** The audio settings panel: JUCE's device selector for the deck's output, and above it the Loopback
    block (on/off check box, source, status and capture format). It holds no Loopback state: it reads
    and switches Loopback through the deck's callbacks and refreshes four times a second, so it follows
    whatever else switches Loopback. Message thread only. */
class LoopbackAudioSettingsComponent : public juce::Component,
                                       public juce::Timer
{
public:
    static constexpr int refreshHz = 4;

    /** How the panel reads and switches the deck's Loopback; each may be empty. */
    struct Callbacks
    {
        // Not an aggregate: set by name, so no brace list can fill the fields by position.
        Callbacks() {}

        std::function<void (bool)> setLoopbackEnabled;
        std::function<bool()> isLoopbackEnabled;
        std::function<bool()> isCapturing;
        std::function<double()> getCaptureSampleRate;
        std::function<int()> getCaptureChannelCount;
        std::function<bool()> isExclusiveModeDevice;
    };

    LoopbackAudioSettingsComponent (juce::AudioDeviceManager& deviceManager,
                                    bool initialLoopbackState,
                                    Callbacks callbacks);
    ~LoopbackAudioSettingsComponent() override;

    /** Reads the deck's Loopback state and shows it: check box, status text and colour, format. */
    void refreshStatus();

    /** "48 kHz / Stereo", "44.1 kHz / 6 ch", "96 kHz / Mono"; "--" before any capture. */
    static juce::String formatCaptureFormat (double sampleRate, int channelCount);

    juce::AudioDeviceSelectorComponent& getDeviceSelector() noexcept { return deviceSelector; }
    juce::ToggleButton& getLoopbackToggle() noexcept                 { return loopbackToggle; }
    const juce::Label& getSourceCaption() const noexcept             { return sourceCaption; }
    const juce::Label& getSourceValue() const noexcept               { return sourceValue; }
    const juce::Label& getStatusCaption() const noexcept             { return statusCaption; }
    const juce::Label& getStatusText() const noexcept                { return statusText; }
    const juce::Label& getFormatText() const noexcept                { return formatText; }
    const juce::Label& getNote() const noexcept                      { return note; }

    void resized() override;
    void timerCallback() override;

private:
    juce::AudioDeviceSelectorComponent deviceSelector;
    LoopbackCheckboxOnlyToggle loopbackToggle;
    juce::Label sourceCaption, sourceValue, statusCaption, statusText, formatText, note;

    Callbacks callbacks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopbackAudioSettingsComponent)
};
