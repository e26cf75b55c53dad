#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "meters/AnalogVUMeter.h"
#include "windows/LUMBRIXMiniDeskContent.h"

#include <functional>
#include <memory>

/** The compact always-on-top window that shows the deck's two VU meters.

    It has no title bar (the content drags the window), keeps the meters' 664:208 proportion between
    420 x 132 and 1328 x 416, and offers VU CAL presets, Always on Top, Reset Size and Close in its
    context menu. Skin and VU reference are read and set through the four callbacks the deck gives
    it. The deck creates it once, hides it on close and destroys it before its other members.
    Message thread only. */
class LUMBRIXMiniDeskWindow : public juce::DocumentWindow
{
public:
    static constexpr int minimumWidth = 420, minimumHeight = 132;
    static constexpr int maximumWidth = 1328, maximumHeight = 416;
    static constexpr double aspectRatio = (double) LUMBRIXMiniDeskContent::designWidth
                                          / (double) LUMBRIXMiniDeskContent::designHeight;

    /** Menu item ids. */
    enum MenuItem
    {
        vuCalMinus18 = 10, vuCalMinus14 = 11, vuCalMinus12 = 12,
        vuCalMinus9 = 13, vuCalMinus6 = 14, vuCalMinus4 = 15,
        alwaysOnTopItem = 20,
        resetSizeItem = 21,
        closeItem = 22
    };

    /** The VU CAL presets of items 10 to 15, in dBFS. */
    static constexpr float vuCalPresets[] = { -18.0f, -14.0f, -12.0f, -9.0f, -6.0f, -4.0f };

    using SkinSetter = std::function<void (AnalogVUMeter::Skin)>;
    using SkinGetter = std::function<AnalogVUMeter::Skin()>;
    using LevelSetter = std::function<void (float)>;
    using LevelGetter = std::function<float()>;

    /** The deck's side; each may be empty. */
    struct Callbacks
    {
        // Not an aggregate: set by name, so no brace list can fill the fields by position.
        Callbacks() {}

        SkinSetter setSkin;
        SkinGetter getSkin;
        LevelSetter setReferenceLevel;
        LevelGetter getReferenceLevel;
    };

    /** Created hidden on the desktop; the deck shows it. The meters stay the deck's. */
    LUMBRIXMiniDeskWindow (AnalogVUMeter* leftMeter, AnalogVUMeter* rightMeter, Callbacks callbacks);
    ~LUMBRIXMiniDeskWindow() override;

    /** The deck may change these after construction. */
    Callbacks callbacks;

    bool isMiniDeskAlwaysOnTop() const noexcept { return alwaysOnTop; }

    /** The context menu as it would show now (ticks from the current level and the on-top flag). */
    juce::PopupMenu createContextMenu() const;

    /** Scales the Mini Desk's menu look to the window and shows the menu at a screen point. */
    void showContextMenu (juce::Point<int> screenPosition);

    void handleMenuResult (int itemId);

    /** Passes the next skin after the current one to setSkin (both callbacks needed). */
    void cycleSkin();

    /** Returns to 664 x 208 around the same centre. */
    void resetSize();

    LUMBRIXMiniDeskContent& getMiniDeskContent() noexcept { return *content; }

    void closeButtonPressed() override;
    void moved() override;
    void resized() override;
    void setVisible (bool shouldBeVisible) override;
    void visibilityChanged() override;

private:
    void applyAlwaysOnTop();
    void applySizeHints();
    void updateRepainting();

    bool alwaysOnTop = true;
    LUMBRIXMiniDeskContent* content = nullptr;   // owned by the window
    std::unique_ptr<juce::ComponentBoundsConstrainer> contentConstrainer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LUMBRIXMiniDeskWindow)
};
