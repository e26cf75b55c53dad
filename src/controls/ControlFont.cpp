/*
 * Builds a sans-serif font from a height and a style name, using the named style where the default
 * typeface has it and plain or bold where it does not.
 */
#include "controls/ControlFont.h"

namespace
{
    const juce::StringArray& defaultSansStyles()
    {
        // Looked up at the first call and then kept, so later fonts skip the search.
        static const juce::StringArray styles = []
        {
            const juce::Font probe (12.0f);
            return juce::Font::findAllTypefaceStyles (probe.getTypefacePtr()->getName());
        }();

        return styles;
    }
}

juce::Font makeControlFont (float height, const juce::String& style)
{
    const auto& styles = defaultSansStyles();
    const auto h = juce::jmax (height, 0.01f);

    if (style.isEmpty() || styles.contains (style, true))
        return juce::Font (juce::Font::getDefaultSansSerifFontName(), style, h);

    const auto lower = style.toLowerCase();

    if (lower.contains ("semi") || lower.contains ("demi") || lower.contains ("medium") || lower.contains ("bold"))
        return juce::Font (h, juce::Font::bold);

    return juce::Font (h, juce::Font::plain);
}
