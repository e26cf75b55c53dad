#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "meters/FaceplateLayerCache.h"

#include <cstdint>
#include <functional>

/** One analog VU needle meter on the 326 x 200 faceplate: skinned face, curved -20..+3 VU scale,
    spring-damped needle, clip lamp in the pivot cap, skin button and the MUTE / -20 DIM / LOOP badges. */
class AnalogVUMeter : public juce::Component,
                      public juce::TooltipClient
{
public:
    enum class Skin : std::int32_t
    {
        ivory = 0,
        amberDark = 1,
        blackMagic = 2
    };

    /** The name under which a skin is stored in the settings ("vuSkin"). */
    static juce::String skinToName (Skin skin);

    /** Reads a stored skin name; anything unknown is ivory. */
    static Skin skinFromName (const juce::String& name);

    /** The skin that follows in the button's cycle (anything out of range goes to ivory). */
    static Skin nextSkin (Skin skin);

    explicit AnalogVUMeter (const juce::String& channelName);
    ~AnalogVUMeter() override;

    std::function<void()> onDoubleClick;
    std::function<void()> onClipCleared;
    std::function<void (Skin)> onSkinChanged;

    /** Sets where the needle heads; the next advanceNeedle moves and repaints it. */
    void setTargetDb (float decibels);
    void setClipLatched (bool lit);
    void setSkin (Skin newSkin);
    void setMuteDim (bool mute, bool dim);
    void setLoopbackGlow (bool on, float glow);
    void resetNeedle();

    /** One ballistics step of dt seconds (clamped to 1 ms .. 50 ms). With repaintNow it repaints
        the needle's old and new places only (all of the meter after a step taken without). */
    void advanceNeedle (double dt, bool repaintNow);

    const juce::String& getChannelName() const noexcept   { return channelName; }
    bool isClipLatched() const noexcept                   { return clipLit; }
    Skin getSkin() const noexcept                         { return skin; }
    bool isMuteBadgeShown() const noexcept                { return muteBadge; }
    bool isDimBadgeShown() const noexcept                 { return dimBadge; }
    bool isLoopBadgeShown() const noexcept                { return loopBadge; }
    float getLoopGlow() const noexcept                    { return loopGlow; }
    float getTarget() const noexcept                      { return target; }
    float getPosition() const noexcept                    { return position; }
    float getVelocity() const noexcept                    { return velocity; }

    /** Needle position 0..1 for a VU reading, linear in amplitude from -20 to +3 VU; NaN reads 0. */
    static float vuDecibelsToNeedlePosition (float decibels);

    /** Needle angle in radians, 0 straight up: -53 degrees at position 0 to +53 degrees at 1. */
    static float needlePositionToAngle (float position);

    /** Hot areas in component pixels (before the click tolerance). */
    juce::Rectangle<float> getSkinButtonBounds() const;
    bool hitTestSkinButton (juce::Point<float> position) const;
    juce::Rectangle<float> getClipLedBounds() const;
    bool hitTestClipLed (juce::Point<float> position) const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    juce::String getTooltip() override;

private:
    void clearClipFromUser();
    void paintFace (juce::Graphics&);
    void repaintNeedle (float from, float to);
    static juce::Rectangle<float> getNeedleCanvasArea (float needlePosition);

    juce::String channelName;
    bool clipLit = false;
    Skin skin = Skin::ivory;
    bool muteBadge = false, dimBadge = false;
    bool loopBadge = false;
    float loopGlow = 0.0f;
    float target = 0.0f;
    float position = 0.0f;
    float velocity = 0.0f;

    // The position of the last needle repaint, or -1 when not known: a step repaints the needle's old
    // and new places only, not the whole face.
    float repaintedPosition = -1.0f;

    FaceplateLayerCache faceCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalogVUMeter)
};
