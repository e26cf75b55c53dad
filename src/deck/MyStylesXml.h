#pragma once

#include "deck/MyStyles.h"

#include <optional>

/** The text form of the My Styles list, stored under one settings key:
    <MY_STYLES schemaVersion="1" activeIndex="..."> with one <STYLE name theme vuSkin swap view/>
    per style, in list order. No GUI. */
namespace MyStylesXml
{
    struct Document
    {
        std::vector<MyStyle> styles;
        int activeIndex = -1;
    };

    /** The document for a list (with the XML declaration). */
    juce::String write (const std::vector<MyStyle>& styles, int activeIndex);

    /** The list a text holds: empty text is an empty list; nothing when the text is no document of
        this schema (or carries a document type declaration). Styles naming an unknown theme, skin or
        view are skipped; at most MyStyles::maxStyles are kept; an active index outside the kept list
        is -1. */
    std::optional<Document> read (const juce::String& text);

    /** The stored names; values out of range write flatBlack, ivory and "default". */
    juce::String themeToName (int theme);
    juce::String skinToName (int skin);
    juce::String viewToName (int view);

    /** Strict readers: nothing for an unknown name. "burgundy" is the old dustyWine, "vu" the old
        default view and "spectrum" the old PRO VIEW. */
    std::optional<int> themeFromName (const juce::String& name);
    std::optional<int> skinFromName (const juce::String& name);
    std::optional<int> viewFromName (const juce::String& name);
}
