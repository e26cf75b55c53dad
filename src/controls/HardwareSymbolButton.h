#pragma once

#include "controls/ChassisTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** A transport-style key with a drawn symbol, in the face colours of the chassis theme.

    The right mouse button never presses it; a right click (not a drag) is handed to the
    right-click callback with the click position in the button's own coordinates, so the deck
    can open its context menu there.
*/
class HardwareSymbolButton : public juce::Button
{
public:
    enum Symbol
    {
        openFolder = 0,
        list,
        play,
        pause,
        stop,
        previous,
        next,
        swap,
        proView,
        fullScreen,
        faders,
        corners
    };

    HardwareSymbolButton();

    /** Called on a right click with the position relative to this button. */
    std::function<void (juce::Point<int>)> onRightClick;

    /** Kinds outside 0..11 draw the face only. */
    void setSymbol (int kind);
    int getSymbol() const noexcept  { return symbolKind; }

    /** The symbol's size relative to the key's smaller side. */
    void setSymbolScale (float scale);
    float getSymbolScale() const noexcept  { return symbolScale; }

    /** The chassis theme the key is painted for; a value outside the themes draws as flatBlack. */
    void setThemeIndex (ChassisTheme theme);
    ChassisTheme getThemeIndex() const noexcept  { return themeIndex; }

    /** The key face's seven colours of a theme: face bottom, face top, rim, top bevel, bottom lip,
        latched face, hover bevel. */
    static std::array<juce::Colour, 7> getFaceColours (int themeIndex);

    /** The symbol's ink for a theme. */
    static juce::Colour getSymbolColour (int themeIndex);

    /** The square the symbol is drawn in, for a key of the given bounds. */
    juce::Rectangle<float> getSymbolArea() const;

    /** Draws one symbol of the given kind into a box, in one colour; kinds outside 0..11 draw nothing. */
    static void drawSymbol (juce::Graphics&, int kind, juce::Rectangle<float> box, juce::Colour colour);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void focusGained (juce::Component::FocusChangeType) override;

protected:
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

private:
    int symbolKind = 0;
    float symbolScale = 1.0f;
    ChassisTheme themeIndex = ChassisTheme::flatBlack;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HardwareSymbolButton)
};
