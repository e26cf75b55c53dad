#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "meters/FaceplateLayerCache.h"

#include <array>
#include <functional>

/** Six-position rotary selector for the dBFS level that reads 0 VU; drawn in component pixels. */
class VUCalibrationKnob : public juce::Component,
                          public juce::TooltipClient
{
public:
    static constexpr int numPresets = 6;
    static constexpr std::array<float, numPresets> kVuReferencePresets { -18.0f, -14.0f, -12.0f, -9.0f, -6.0f, -4.0f };

    VUCalibrationKnob();
    ~VUCalibrationKnob() override;

    /** Called with the new reference in dBFS after a change. */
    std::function<void (float)> onChange;

    /** Selects the preset nearest the value; with notify, an unchanged preset is reported again. */
    void setReferenceDb (float dbfs, bool notify);
    float getReferenceDb() const noexcept;

    void setPresetIndex (int index, bool notify);
    int getPresetIndex() const noexcept   { return presetIndex; }

    /** 0 is the default face; 1..9 follow the chassis theme. */
    void setColourScheme (int scheme);
    int getColourScheme() const noexcept  { return colourScheme; }

    /** The preset with the smallest distance to the value; on a tie the lower index wins. */
    static int nearestVuReferencePreset (float dbfs);

    /** Radians from straight up: -118 degrees for index 0 to +118 degrees for index 5. */
    static float presetIndexToAngle (int index);

    /** A preset's label rectangle in component pixels, for painting and clicks. */
    juce::Rectangle<float> getPresetLabelBounds (int index) const;

    /** Below 82 px high or 88 px wide the titles go and the knob fills the space. */
    bool isCompact() const noexcept;

    /** A preset value as the face writes it: truncated to a whole number. */
    static juce::String presetText (float dbfs);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    juce::String getTooltip() override;

private:
    void selectFromUser (int index);
    void paintFace (juce::Graphics&) const;

    int presetIndex = 0;
    int dragStartIndex = 0;
    int dragStartY = 0;
    int colourScheme = 0;

    FaceplateLayerCache faceCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUCalibrationKnob)
};
