#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One saved look of the deck. The integers are the deck's enums: ChassisTheme (0..8),
    AnalogVUMeter::Skin (0..2) and ViewMode (0..1); kept as plain numbers so that this model and its
    file format need nothing from the GUI. */
struct MyStyle
{
    juce::String name;
    int theme = 8;
    int vuSkin = 0;
    bool swapLowerPanels = false;
    int view = 0;

    bool operator== (const MyStyle& other) const noexcept
    {
        return name == other.name && theme == other.theme && vuSkin == other.vuSkin
               && swapLowerPanels == other.swapLowerPanels && view == other.view;
    }
};

/** The ordered list of saved styles and the active one. It enforces the list's rules (at most
    maxStyles, unique names, trimmed non-empty names from the user); the deck shows the boxes and
    applies the looks. Message thread only. */
class MyStyles
{
public:
    static constexpr int maxStyles = 64;
    static constexpr int maxNameLength = 48;

    enum class Outcome
    {
        done,
        emptyName,
        listFull,
        nameTaken,
        noActiveStyle
    };

    const std::vector<MyStyle>& getStyles() const noexcept     { return styles; }
    int size() const noexcept                                  { return (int) styles.size(); }
    int getActiveIndex() const noexcept                        { return activeIndex; }
    bool hasActiveStyle() const noexcept                       { return isValidIndex (activeIndex); }
    bool isValidIndex (int index) const noexcept               { return index >= 0 && index < size(); }
    const MyStyle* getActiveStyle() const noexcept             { return hasActiveStyle() ? &styles[(size_t) activeIndex] : nullptr; }

    /** Replaces everything; an active index outside the list becomes -1. Extra styles are dropped. */
    void replace (std::vector<MyStyle> newStyles, int newActiveIndex);

    /** "My Style N" with the smallest N >= 1 that no style is called exactly. */
    juce::String proposeName() const;

    /** Makes a style the active one; false when the index is outside the list. */
    bool activate (int index);

    /** Stores the captured look under a (trimmed) name: an existing style of exactly that name is
        overwritten, even in a full list; otherwise it is appended. The stored one becomes active. */
    Outcome saveAs (const juce::String& name, const MyStyle& captured);

    /** Overwrites the active style's look, keeping its name. */
    Outcome updateActive (const MyStyle& captured);

    /** Renames the active style (trimmed); renaming it to its own name succeeds. */
    Outcome renameActive (const juce::String& name);

    /** Removes the active style; no style is active afterwards. */
    Outcome deleteActive();

private:
    std::vector<MyStyle> styles;
    int activeIndex = -1;
};
