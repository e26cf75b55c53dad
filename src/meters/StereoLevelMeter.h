#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "meters/FaceplateLayerCache.h"

#include <functional>

/** The deck's digital panel on the 326 x 200 faceplate: two 18-segment peak bars with clip LEDs and
    readouts, the source information row, transport icon, Main Volume knob face, LOOPBACK indicator
    and the five panel-button slots. */
class StereoLevelMeter : public juce::Component
{
public:
    enum class TransportIcon
    {
        play = 1,
        pause = 2,
        stop = 3,
        previous = 4,
        next = 5
    };

    static constexpr int numSegments = 18;

    StereoLevelMeter();
    ~StereoLevelMeter() override;

    std::function<void (float)> onVolumeChanged;
    std::function<void (int)> onClipClicked;

    /** Peak targets in dBFS, each clamped to -60..0; the next advanceLevels moves towards them.
        A flag set tells that the channel's peak is at the full scale of its sample format, which for
        integer data lies a code below 0 dBFS (MeteringAudioSource::isAtFullScale). */
    void setLevels (float leftDb, float rightDb, bool leftAtFullScale = false, bool rightAtFullScale = false);

    /** One smoothing step of dt seconds: fast attack (35 ms), slow release (450 ms). With repaintNow
        it repaints each bar whose lit segments or number changed, and nothing else. */
    void advanceLevels (double dt, bool repaintNow);

    void setClipLeds (bool left, bool right);
    void reset();

    void setSourceInfo (const juce::String& name, const juce::String& formatText, double sampleRate,
                        int bitDepth, int channelCount, const juce::String& timeText,
                        const juce::String& lengthText);
    void clearSourceInfo();

    void setVolume (float newVolume);
    void setVolumeEnabled (bool enabled);
    void setLoopbackGlow (bool on, float glow);
    void setTransportIcon (TransportIcon icon);

    /** Panel button slot 0..4 (clamped) in component pixels. */
    juce::Rectangle<int> getPanelButtonBounds (int index) const;
    juce::Rectangle<int> getStripBounds() const;

    /** A channel's clip LED in component pixels (before the click tolerance). */
    juce::Rectangle<float> getClipLedBounds (int channel) const;

    /** How many segments a level lights: the thresholds at or below it. */
    static int countLitSegments (float levelDb);

    /** Whether a channel shows a segment lit: those its level lights, and the 0 dBFS one also once
        the level has reached a target that is at full scale. */
    bool isSegmentLit (int channel, int segment) const noexcept;
    static float getSegmentThreshold (int segment);

    static juce::String makeSampleRateText (double sampleRate);
    static juce::String makeBitDepthText (int bitDepth);

    /** The name cut to fit maxWidth in the given font: the base is shortened and "..." added once. */
    static juce::String shortenToFit (const juce::String& text, const juce::Font& font, float maxWidth);

    float getLevel (int channel) const noexcept           { return channel == 0 ? levelL : levelR; }
    float getTargetLevel (int channel) const noexcept     { return channel == 0 ? targetLevelL : targetLevelR; }
    bool isClipLedLit (int channel) const noexcept        { return channel == 0 ? clipLedL : clipLedR; }
    float getVolume() const noexcept                      { return volume; }
    bool hasSourceInfo() const noexcept                   { return hasSource; }
    const juce::String& getSampleRateText() const noexcept { return sampleRateText; }
    const juce::String& getBitDepthText() const noexcept  { return bitDepthText; }
    TransportIcon getTransportIcon() const noexcept       { return transportIcon; }
    bool isLoopbackShown() const noexcept                 { return loopbackShown; }
    float getLoopbackGlow() const noexcept                { return loopbackGlow; }
    juce::Slider& getVolumeSlider() noexcept              { return volumeSlider; }
    juce::Label& getInfoLabel() noexcept                  { return infoLabel; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Rectangle<float> getClipLedCanvasRect (int channel) const;
    void repaintCanvasArea (juce::Rectangle<float> canvasRect);
    void paintChannelBar (juce::Graphics&, juce::Rectangle<float> bar, const juce::String& letter,
                          float level, bool topLit, bool clipLit, bool liveLayer) const;
    void paintInfoRow (juce::Graphics&);
    void paintVolumeArea (juce::Graphics&) const;
    void paintPanel (juce::Graphics&);
    void panelChanged (juce::Rectangle<float> canvasArea);

    /** What the live layer shows of one bar: segments lit, the top one, the number. */
    struct BarLook
    {
        int lit = -1;
        bool topLit = false;
        int number = 0;

        bool operator== (const BarLook& o) const noexcept { return lit == o.lit && topLit == o.topLit && number == o.number; }
    };

    BarLook getBarLook (int channel) const noexcept;

    float targetLevelL = -60.0f, targetLevelR = -60.0f;
    float levelL = -60.0f, levelR = -60.0f;
    bool fullScaleL = false, fullScaleR = false;
    bool clipLedL = false, clipLedR = false;
    bool loopbackShown = false;
    float loopbackGlow = 0.0f;
    juce::String sourceName, formatText, sampleRateText, bitDepthText, timeText, lengthText;
    int channelCount = 0;
    float volume = 0.8f;
    bool hasSource = false;
    TransportIcon transportIcon = TransportIcon::stop;
    juce::Label infoLabel;
    juce::Slider volumeSlider;

    // The shortened name is measured once per name, not on every paint.
    juce::String shortenedNameSource, shortenedName;
    FaceplateLayerCache plateCache;
    juce::uint32 panelRevision = 0;

    // The bars as last repainted: a tick repaints a bar only when its look changed, and only the bar
    // (repainting the whole meter would repaint its panel keys too).
    BarLook repaintedBar[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoLevelMeter)
};
