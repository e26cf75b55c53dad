/*
 * Turns a style list into an XML string and back, storing theme, skin and view as names instead of
 * numbers. write uses the ToName functions, which give a name even for a skin or view out of
 * range, while read uses the FromName functions, which report an unknown name so that the style
 * can be skipped. read also caps the list and fits the active index to what it kept.
 */
#include "deck/MyStylesXml.h"

#include "controls/ChassisTheme.h"

namespace
{
    const char* const rootTag = "MY_STYLES";
    const char* const styleTag = "STYLE";
    constexpr int schemaVersion = 1;

    // The position is the skin number stored in MyStyle::vuSkin, so reordering changes the meaning
    // of styles in memory. The count of 3 is repeated in skinToName and skinFromName and must
    // follow this table.
    const char* const skinNames[] = { "ivory", "amberDark", "blackMagic" };
}

juce::String MyStylesXml::themeToName (int theme)
{
    return chassisThemeToName (chassisThemeFromIndex (theme));
}

juce::String MyStylesXml::skinToName (int skin)
{
    return skinNames[(skin >= 0 && skin < 3) ? skin : 0];
}

juce::String MyStylesXml::viewToName (int view)
{
    return view == 1 ? "pro" : "default";
}

std::optional<int> MyStylesXml::themeFromName (const juce::String& name)
{
    if (name == "burgundy")
        return (int) ChassisTheme::dustyWine;

    for (int i = 0; i < numChassisThemes; ++i)
        if (name == chassisThemeToName ((ChassisTheme) i))
            return i;

    return std::nullopt;
}

std::optional<int> MyStylesXml::skinFromName (const juce::String& name)
{
    for (int i = 0; i < 3; ++i)
        if (name == skinNames[i])
            return i;

    return std::nullopt;
}

std::optional<int> MyStylesXml::viewFromName (const juce::String& name)
{
    // Old view names are read but not written: "spectrum" becomes 1 here, and viewToName writes 1
    // as "pro".
    if (name == "default" || name == "vu")
        return 0;

    if (name == "pro" || name == "spectrum")
        return 1;

    return std::nullopt;
}

juce::String MyStylesXml::write (const std::vector<MyStyle>& styles, int activeIndex)
{
    juce::XmlElement root (rootTag);
    root.setAttribute ("schemaVersion", schemaVersion);
    root.setAttribute ("activeIndex", activeIndex);

    for (const auto& style : styles)
    {
        auto* e = root.createNewChildElement (styleTag);
        e->setAttribute ("name", style.name);
        e->setAttribute ("theme", themeToName (style.theme));
        e->setAttribute ("vuSkin", skinToName (style.vuSkin));
        e->setAttribute ("swap", style.swapLowerPanels ? "1" : "0");
        e->setAttribute ("view", viewToName (style.view));
    }

    return root.toString();
}

std::optional<MyStylesXml::Document> MyStylesXml::read (const juce::String& text)
{
    if (text.isEmpty())
        return Document {};

    // Our writer never declares a document type. A parser built from a string has no input source,
    // so JUCE cannot open an external entity's file; refusing any DTD also keeps internal entities
    // (and their nested expansion) out of this settings value.
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return std::nullopt;

    juce::XmlDocument parser (text);
    const auto root = parser.getDocumentElement();

    // A missing schemaVersion counts as the current one, because that is the default passed in.
    // Any other number refuses the whole document, not just single styles.
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (rootTag)
        || root->getIntAttribute ("schemaVersion", schemaVersion) != schemaVersion)
        return std::nullopt;

    Document document;

    for (auto* child : root->getChildIterator())
    {
        // Counts the styles kept so far, not the children seen, so skipped elements take none of
        // the 64 places.
        if ((int) document.styles.size() >= MyStyles::maxStyles)
            break;

        if (! child->getTagName().equalsIgnoreCase (styleTag))
            continue;

        const auto theme = themeFromName (child->getStringAttribute ("theme"));
        const auto skin = skinFromName (child->getStringAttribute ("vuSkin"));
        const auto view = viewFromName (child->getStringAttribute ("view"));

        // A missing vuSkin or view attribute reads as an empty string, matches no name and drops
        // the style as well.
        if (! theme || ! skin || ! view)
            continue;

        MyStyle style;
        style.name = child->getStringAttribute ("name");
        style.theme = *theme;
        style.vuSkin = *skin;
        style.swapLowerPanels = child->getIntAttribute ("swap", 0) != 0;
        style.view = *view;
        document.styles.push_back (style);
    }

    const auto active = root->getIntAttribute ("activeIndex", -1);
    document.activeIndex = (active >= 0 && active < (int) document.styles.size()) ? active : -1;
    return document;
}
