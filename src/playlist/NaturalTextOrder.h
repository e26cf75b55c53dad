#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace lumbrix::playlist
{
    /** The order of juce::String::compareNatural without case, for many texts at once.

        Texts are decoded once into UTF-32 and compared with the character classes of ASCII looked up in
        tables: sorting a long playlist compares millions of times, and the decoding and the C library's
        wide-character calls dominated it. compare gives the same sign as compareNatural for every pair.
    */
    class NaturalTextOrder
    {
    public:
        NaturalTextOrder();

        void reserve (size_t texts, size_t characters);

        /** Adds a text; texts are numbered in the order they were added. */
        void add (const juce::String& text);

        /** For each added text, in order: 0 when it is empty, else its place among the distinct non-empty
            texts in ascending natural order, from 1; texts that compare equal share a rank. */
        std::vector<juce::uint32> ranks() const;

        /** The comparison itself on two null-terminated UTF-32 texts: below 0 when a goes first. */
        int compare (const juce::juce_wchar* a, const juce::juce_wchar* b) const noexcept;

        /** compare of two added texts, by number. */
        int compareTexts (size_t a, size_t b) const noexcept   { return compare (textAt (a), textAt (b)); }

    private:
        const juce::juce_wchar* textAt (size_t text) const noexcept   { return pool.data() + offsets[text]; }

        bool isSpace (juce::juce_wchar c) const noexcept;
        bool isDigit (juce::juce_wchar c) const noexcept;
        bool isLetterOrDigit (juce::juce_wchar c) const noexcept;
        juce::juce_wchar toUpper (juce::juce_wchar c) const noexcept;

        int compareDigitsRight (const juce::juce_wchar* s1, const juce::juce_wchar* s2) const noexcept;
        int compareDigitsLeft (const juce::juce_wchar* s1, const juce::juce_wchar* s2) const noexcept;

        // Taken from juce::CharacterFunctions when made, so the current locale is honoured.
        bool spaceTable[128], digitTable[128], letterOrDigitTable[128], plainTable[128];
        juce::juce_wchar upperTable[128];

        std::vector<juce::juce_wchar> pool;
        std::vector<size_t> offsets;
    };
}
