/*
 * Builds a settings panel with a Loopback block above JUCE's audio device selector, and keeps the
 * block current by polling. The constructor styles the controls, fills them once through
 * refreshStatus and starts the timer, whose ticks call refreshStatus again. Clicks travel the
 * other way, from the check box through setLoopbackEnabled, and their effect is read back at the
 * next tick. An empty callback is replaced by a neutral value, so the panel also works with none
 * set.
 */
#include "windows/LoopbackAudioSettingsComponent.h"

#include "controls/ControlFont.h"

namespace
{
    const juce::Colour captionColour   { 0xffd5c89e };
    const juce::Colour valueColour     { 0xfff0e5bd };
    const juce::Colour noteColour      { 0xffaeb9a9 };
    const juce::Colour unavailableColour { 0xffd59a82 };
    const juce::Colour activeColour    { 0xff9ed09e };
    const juce::Colour inactiveColour  { 0xffb8b9ad };
    const juce::Colour tickColour      { 0xffe0b258 };

    const char* const captionOn  = "LOOPBACK  ON";
    const char* const captionOff = "LOOPBACK  OFF";

    void styleLabel (juce::Label& label, const juce::String& text, juce::Justification justification,
                     juce::Colour colour, float height, const char* style)
    {
        label.setText (text, juce::dontSendNotification);
        label.setJustificationType (justification);
        label.setColour (juce::Label::textColourId, colour);
        label.setFont (makeControlFont (height, style));
        label.setBorderSize ({ 1, 2, 1, 2 });
        // At 1.0 JUCE does not squeeze text that is too wide for its label; it cuts it short
        // instead.
        label.setMinimumHorizontalScale (1.0f);
    }
}

// The selector is asked for no inputs, one to two output channels, no MIDI lists, channels shown
// as stereo pairs, and the advanced options visible without a button.
LoopbackAudioSettingsComponent::LoopbackAudioSettingsComponent (juce::AudioDeviceManager& deviceManager,
                                                                bool initialLoopbackState,
                                                                Callbacks callbacksIn)
    : deviceSelector (deviceManager, 0, 0, 1, 2, false, false, true, false),
      callbacks (std::move (callbacksIn))
{
    // This state lasts only if isLoopbackEnabled is empty; otherwise the refreshStatus call at the
    // end of the constructor replaces it with the callback's answer.
    loopbackToggle.setToggleState (initialLoopbackState, juce::dontSendNotification);
    loopbackToggle.setButtonText (initialLoopbackState ? captionOn : captionOff);
    loopbackToggle.setTooltip ("Meter the default system output in LUMBRIX. Captured audio is not re-output by LUMBRIX.");
    loopbackToggle.setColour (juce::ToggleButton::textColourId, valueColour);
    loopbackToggle.setColour (juce::ToggleButton::tickColourId, tickColour);
    loopbackToggle.setColour (juce::ToggleButton::tickDisabledColourId, inactiveColour.withAlpha (0.5f));
    // The button has already flipped when this runs, so its toggle state is the wanted one. The
    // caption and status are left to the next refresh, up to about 250 ms later; if the switch did
    // not take effect, isLoopbackEnabled then puts the tick back.
    loopbackToggle.onClick = [this]
    {
        if (callbacks.setLoopbackEnabled)
            callbacks.setLoopbackEnabled (loopbackToggle.getToggleState());
    };

    addAndMakeVisible (deviceSelector);
    addAndMakeVisible (loopbackToggle);

    for (auto* label : { &sourceCaption, &sourceValue, &statusCaption, &statusText, &formatText, &note })
        addAndMakeVisible (*label);

    styleLabel (sourceCaption, "SOURCE", juce::Justification::centredLeft, captionColour, 13.0f, "Semibold");
    styleLabel (sourceValue, "Default System Output", juce::Justification::centredLeft, valueColour, 14.0f, "Regular");
    styleLabel (statusCaption, "STATUS", juce::Justification::centredLeft, captionColour, 13.0f, "Semibold");
    styleLabel (statusText, {}, juce::Justification::centredLeft, inactiveColour, 14.0f, "Semibold");
    styleLabel (formatText, {}, juce::Justification::centredRight, captionColour, 13.0f, "Regular");
    styleLabel (note, "System output -> LUMBRIX meters (analysis only)", juce::Justification::centredLeft,
                noteColour, 12.0f, "Regular");

    // Comes after the styling, which blanks the status and format texts, and before the timer, so
    // the panel does not open with empty fields.
    refreshStatus();
    startTimerHz (refreshHz);
}

LoopbackAudioSettingsComponent::~LoopbackAudioSettingsComponent()
{
    stopTimer();
}

juce::String LoopbackAudioSettingsComponent::formatCaptureFormat (double sampleRate, int channelCount)
{
    // Negated so that NaN gives the dashes too, along with zero and negative rates.
    if (! (sampleRate > 0.0))
        return "--";

    auto text = juce::String (sampleRate / 1000.0, 1);

    // One decimal is kept unless it is zero: 44100 gives 44.1, while 48000 gives 48.0 and is cut
    // to 48.
    if (text.endsWith (".0"))
        text = text.dropLastCharacters (2);

    text << " kHz";

    // A count of zero or less adds nothing, so the rate stands alone.
    if (channelCount == 1)
        text << " / Mono";
    else if (channelCount == 2)
        text << " / Stereo";
    else if (channelCount > 2)
        text << " / " << channelCount << " ch";

    return text;
}

void LoopbackAudioSettingsComponent::refreshStatus()
{
    const auto on = callbacks.isLoopbackEnabled ? callbacks.isLoopbackEnabled() : loopbackToggle.getToggleState();
    const auto capturing = callbacks.isCapturing ? callbacks.isCapturing() : false;
    const auto exclusive = callbacks.isExclusiveModeDevice ? callbacks.isExclusiveModeDevice() : false;

    // No notification: otherwise a mere refresh would run onClick and call setLoopbackEnabled.
    loopbackToggle.setToggleState (on, juce::dontSendNotification);
    loopbackToggle.setButtonText (on ? captionOn : captionOff);
    loopbackToggle.setEnabled (! exclusive);

    // The order sets the priority: exclusive mode hides the other states, and missing capture
    // outranks the switch. With Loopback on but nothing captured, the caption reads ON while the
    // status reads UNAVAILABLE; INACTIVE therefore means that capture runs with Loopback off.
    if (exclusive)
    {
        statusText.setText ("UNAVAILABLE - EXCLUSIVE MODE", juce::dontSendNotification);
        statusText.setColour (juce::Label::textColourId, unavailableColour);
    }
    else if (! capturing)
    {
        statusText.setText ("UNAVAILABLE", juce::dontSendNotification);
        statusText.setColour (juce::Label::textColourId, unavailableColour);
    }
    else if (on)
    {
        statusText.setText ("ACTIVE", juce::dontSendNotification);
        statusText.setColour (juce::Label::textColourId, activeColour);
    }
    else
    {
        statusText.setText ("INACTIVE", juce::dontSendNotification);
        statusText.setColour (juce::Label::textColourId, inactiveColour);
    }

    const auto rate = callbacks.getCaptureSampleRate ? callbacks.getCaptureSampleRate() : 0.0;
    const auto channels = callbacks.getCaptureChannelCount ? callbacks.getCaptureChannelCount() : 0;
    formatText.setText (formatCaptureFormat (rate, channels), juce::dontSendNotification);
}

void LoopbackAudioSettingsComponent::resized()
{
    const auto area = getLocalBounds();
    const auto x0 = area.getX() + 10;
    const auto y0 = area.getY() + 10;
    // Each size below is the smaller of its wish and what remains, so none goes negative however
    // small the panel gets; the lower rows shrink to nothing first.
    const auto W = area.getWidth() > 20 ? area.getWidth() - 20 : 0;
    const auto H = area.getHeight() > 20 ? area.getHeight() - 20 : 0;

    const auto T = juce::jmin (H, 110);
    const auto r1 = juce::jmin (T, 30);
    loopbackToggle.setBounds (x0, y0, W, r1);

    const auto c = juce::jmin (W, 76);
    const auto y2 = y0 + r1;
    const auto r2 = juce::jmin (T - r1, 24);
    sourceCaption.setBounds (x0, y2, c, r2);
    sourceValue.setBounds (x0 + c, y2, W - c, r2);

    const auto y3 = y2 + r2;
    const auto r3 = juce::jmin (T - r1 - r2, 24);
    // The format text takes its 180 pixels before the status text gets the rest. At 500 wide, W is
    // 480 and the status keeps 480 - 76 - 180 = 224; once W falls to 256 it has no width left.
    const auto f = juce::jmin (W - c, 180);
    statusCaption.setBounds (x0, y3, c, r3);
    formatText.setBounds (x0 + W - f, y3, f, r3);
    statusText.setBounds (x0 + c, y3, W - c - f, r3);

    const auto y4 = y3 + r3;
    note.setBounds (x0, y4, W, juce::jmin (T - r1 - r2 - r3, 24));

    // At 400 high, H is 380 and the block takes 110, of which the rows fill 102. The selector then
    // starts at 10 + 110 + 4 = 124 and is 266 high.
    const auto g = juce::jmin (H - T, 4);
    deviceSelector.setBounds (x0, y0 + T + g, W, H - T - g);
}

void LoopbackAudioSettingsComponent::timerCallback()
{
    refreshStatus();
}
