#pragma once

#include "controls/ChassisTheme.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Every colour one chassis theme gives the deck: its painted chassis and what it hands to the controls. */
struct ChassisThemeColours
{
    juce::Colour base, gradientTop, gradientBottom;

    /** The extra stop of the chassis gradient (proportion from the top, colour). */
    double middleStopPosition;
    juce::Colour middleStop;

    /** Alpha of the white line across the top edge. */
    float highlightAlpha;

    /** The three engraved grooves, top to bottom, before they are darkened for painting. */
    juce::Colour grooveTop, grooveMiddle, grooveBottom;

    /** The four shared colours the look-and-feels read (the analysis volume look among them). */
    std::array<juce::Colour, 4> palette;

    juce::Colour trackTitleText, volumeCaptionText, volumeValueText;

    /** The only light chassis: the Loopback key takes its light look on it. */
    bool lightChassis;
};

/** The colours of a theme; an out-of-range value reads as flatBlack. */
const ChassisThemeColours& chassisThemeColours (ChassisTheme theme);
