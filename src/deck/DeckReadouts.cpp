/*
 * Turns the deck's state into the texts of its labels: output device, loudness, track title and
 * time. Device facts are first copied into a plain struct, from which static functions build the
 * label and the tooltip without needing a deck. The updates compare before they write, so calling
 * them repeatedly leaves an unchanged label alone. The loudness update also depends on the play
 * state's readoutsLive flag, which clearLoudnessReadouts() turns off.
 */
#include "deck/DeckReadouts.h"

#include "audio/AudioFormatting.h"
#include "deck/MainComponent.h"

#include <cmath>

DeckReadouts::DeckReadouts (MainComponent& d) : deck (d) {}

juce::String DeckReadouts::formatLoudness (float value)
{
    // NaN, infinities and anything at or below -90 show as dashes, so a meter without a usable
    // reading does not print a number. A value of -23.04 becomes "-23.0".
    if (! std::isfinite (value) || value <= -90.0f)
        return "--.-";

    return juce::String (value, 1);
}

juce::String DeckReadouts::formatRate (double sampleRate)
{
    auto text = juce::String (sampleRate);
    // Whole rates lose their decimal: "48000.0" is shown as "48000", while "44100.5" stays as it
    // is.
    return text.endsWith (".0") ? text.dropLastCharacters (2) : text;
}

juce::String DeckReadouts::makeDeviceLabelText (const DeviceFacts& f)
{
    if (! f.hasDevice)
        return "OUTPUT  No audio device";

    auto text = f.typeName + " | " + f.deviceName + " | " + formatRate (f.sampleRate) + " Hz | "
                + juce::String (f.bufferSize) + " smp";

    // A file rate of 0 means nothing was loaded, so neither verdict is added. A 44100 Hz file on a
    // 48000 Hz device gives "... | 48000 Hz | 512 smp | RESAMPLED".
    if (f.fileSampleRate > 0.0)
        text << (ratesMatch (f.sampleRate, f.fileSampleRate) ? " | RATE MATCH" : " | RESAMPLED");

    return text;
}

juce::String DeckReadouts::makeDeviceTooltip (const DeviceFacts& f)
{
    if (! f.hasDevice)
        return "Audio Device\nNo audio device\nClick to open LUMBRIX Audio Setting";

    auto text = "Audio Device\nDriver: " + f.typeName + "\nDevice: " + f.deviceName
                + "\nSample Rate: " + formatRate (f.sampleRate) + " Hz\nBuffer: " + juce::String (f.bufferSize) + " samples";

    if (f.fileSampleRate > 0.0)
        text << (ratesMatch (f.sampleRate, f.fileSampleRate) ? "\nRate: MATCH" : "\nRate: RESAMPLED");

    return text + "\nClick to open LUMBRIX Audio Setting";
}

// Cuts the middle out so that the start and the end of a name stay readable. The measuring
// function is passed in, so the result depends on no particular font or component.
juce::String DeckReadouts::ellipsiseTitle (const juce::String& name, float availableWidth,
                                           const std::function<float (const juce::String&)>& measure)
{
    const auto fits = [&] (const juce::String& text) { return measure (text) <= availableWidth; };

    if (fits (name))
        return name;

    const int n = name.length();
    // f counts the characters kept at the start, g those kept at the end. For "abcdefgh" the
    // candidates run "abcd...efgh", "abc...efgh", "abc...fgh", "ab...fgh" and so on, down to three
    // characters in all.
    int f = (n + 1) / 2, g = n / 2;

    for (;;)
    {
        const auto candidate = name.substring (0, f) + "..." + name.substring (n - g);

        if (fits (candidate))
            return candidate;

        // Trim the start part first, then the end part; never below three characters in all.
        if (f + g <= 3)
            break;

        if (f >= g && f >= 2)
            --f;
        else if (g >= 2)
            --g;
        else
            break;
    }

    // When even the shortest candidate is too wide, the whole name is returned, so callers cannot
    // count on the result fitting.
    return name;
}

DeckReadouts::DeviceFacts DeckReadouts::readDeviceFacts() const
{
    DeviceFacts facts;
    facts.fileSampleRate = deck.getPlayState().file.sampleRate;

    // Without a device, hasDevice stays false and the text functions ignore the other device
    // fields.
    if (auto* device = deck.getAudioChain().getDeviceManager().getCurrentAudioDevice())
    {
        facts.hasDevice = true;
        facts.typeName = device->getTypeName();
        facts.deviceName = device->getName();
        facts.sampleRate = device->getCurrentSampleRate();
        facts.bufferSize = device->getCurrentBufferSizeSamples();
    }

    return facts;
}

void DeckReadouts::updateDeviceLabel()
{
    const auto facts = readDeviceFacts();
    auto& label = deck.getControls().deviceLabel;
    const auto text = makeDeviceLabelText (facts);

    if (label.getText() != text)
        label.setText (text, juce::dontSendNotification);

    const auto tip = makeDeviceTooltip (facts);

    if (label.getTooltip() != tip)
        label.setTooltip (tip);
}

void DeckReadouts::updateLoudnessReadouts()
{
    // Stale meter values must not refill labels that were cleared, and while the meters are not
    // live the last figures stay on show.
    if (! deck.getPlayState().readoutsLive || ! deck.areMetersLive())
        return;

    auto& c = deck.getControls();
    auto& metering = deck.getAudioChain().getMetering();

    const auto set = [] (juce::Label& label, const juce::String& text)
    {
        if (label.getText() != text)
            label.setText (text, juce::dontSendNotification);
    };

    set (c.momentaryReadout, formatLoudness (metering.getMomentaryLoudness()));
    set (c.shortTermReadout, formatLoudness (metering.getShortTermLoudness()));
    set (c.integratedReadout, formatLoudness (metering.getIntegratedLoudness()));
}

void DeckReadouts::clearLoudnessReadouts()
{
    // The flag goes down together with the texts; if it stayed set, the next update with live
    // meters would fill the loudness labels again.
    deck.getPlayState().readoutsLive = false;
    auto& c = deck.getControls();

    for (auto* readout : { &c.momentaryReadout, &c.shortTermReadout, &c.integratedReadout, &c.timeReadout })
        readout->setText ({}, juce::dontSendNotification);
}

void DeckReadouts::updateTrackTitle()
{
    auto& label = deck.getControls().trackTitleLabel;
    const auto& state = deck.getPlayState();

    // Outside the pro view, or with no file loaded, the label is hidden and emptied too, so no old
    // title or tooltip is left for when it shows again.
    if (deck.getViewMode() != ViewMode::proView || ! deck.hasReaderSource() || state.currentFile == juce::File())
    {
        label.setVisible (false);
        label.setText ({}, juce::dontSendNotification);
        label.setTooltip ({});
        return;
    }

    const auto name = state.currentFile.getFileNameWithoutExtension();
    label.setVisible (true);
    // The tooltip holds the full name, which remains readable there when the label's text is
    // shortened.
    label.setTooltip (name);

    const auto font = label.getFont();
    // Leaves 12 pixels of the label free, and never measures against less than 1: a width of 200
    // gives 188, one of 5 gives 1.
    const auto width = (float) juce::jmax (1, label.getWidth() - 12);
    const auto shown = ellipsiseTitle (name, width, [&font] (const juce::String& t) { return font.getStringWidthFloat (t); });

    if (label.getText() != shown)
        label.setText (shown, juce::dontSendNotification);
}

// Writes whatever text it is given without looking at readoutsLive, so the caller decides whether
// a time should be shown.
void DeckReadouts::showTime (const juce::String& text)
{
    auto& time = deck.getControls().timeReadout;

    if (time.getText() != text)
        time.setText (text, juce::dontSendNotification);
}
