/*
 * Turns a batch of texts into dense sort ranks. add decodes the texts one behind the other into a
 * shared pool and notes where each starts; ranks then hashes them to fold duplicates, sorts the
 * distinct non-empty ones and hands the resulting numbers back to the duplicates. The order itself
 * comes from compare, which walks two texts in step and leaves digit runs to the two digit
 * helpers. The tables filled by the constructor answer for ASCII characters, JUCE's functions for
 * the rest.
 */
#include "playlist/NaturalTextOrder.h"

#include <algorithm>
#include <limits>

namespace lumbrix::playlist
{
    NaturalTextOrder::NaturalTextOrder()
    {
        for (juce::juce_wchar c = 0; c < 128; ++c)
        {
            spaceTable[c] = juce::CharacterFunctions::isWhitespace (c);
            digitTable[c] = juce::CharacterFunctions::isDigit (c);
            letterOrDigitTable[c] = juce::CharacterFunctions::isLetterOrDigit (c);
            upperTable[c] = juce::CharacterFunctions::toUpperCase (c);
            // 0 is not plain, so the quick loop in compare stops at the end of two equal texts;
            // blanks and digits are left out because they need the rules further down.
            plainTable[c] = c != 0 && ! spaceTable[c] && ! (c >= '0' && c <= '9');
        }
    }

    void NaturalTextOrder::reserve (size_t texts, size_t characters)
    {
        offsets.reserve (texts);
        // add closes each text with a 0, so 3 texts of 20 characters together take 23 places.
        pool.reserve (characters + texts);
    }

    void NaturalTextOrder::add (const juce::String& text)
    {
        // An offset stays good when the pool grows and moves; a pointer would not.
        offsets.push_back (pool.size());

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            pool.push_back (p.getAndAdvance());

        pool.push_back (0);
    }

    std::vector<juce::uint32> NaturalTextOrder::ranks() const
    {
        const auto count = offsets.size();
        std::vector<juce::uint32> result (count, 0);

        // Equal texts are ranked once: find the distinct ones with an open-addressed table.
        const auto hashOf = [this] (size_t text)
        {
            juce::uint64 hash = 14695981039346656037ull;

            for (auto* c = textAt (text); *c != 0; ++c)
                hash = (hash ^ (juce::uint64) *c) * 1099511628211ull;

            return hash;
        };

        const auto sameText = [this] (size_t a, size_t b)
        {
            for (auto *x = textAt (a), *y = textAt (b); *x == *y; ++x, ++y)
                if (*x == 0)
                    return true;

            return false;
        };

        size_t capacity = 16;

        // A power of two lets a mask stand in for the modulo, and at least twice the count keeps
        // half the slots free, so a probe is sure to meet an unused one: 9 texts get 32 slots.
        while (capacity < count * 2)
            capacity <<= 1;

        constexpr auto unused = std::numeric_limits<size_t>::max();
        std::vector<size_t> table (capacity, unused);
        std::vector<size_t> distinctOf (count), distinct;

        for (size_t i = 0; i < count; ++i)
        {
            for (auto slot = (size_t) hashOf (i) & (capacity - 1);; slot = (slot + 1) & (capacity - 1))
            {
                if (table[slot] == unused)
                {
                    table[slot] = distinct.size();
                    distinctOf[i] = distinct.size();
                    distinct.push_back (i);
                    break;
                }

                // An exact match, case included: "Abba" and "ABBA" stay two distinct texts here
                // and share a rank only later, through compare.
                if (sameText (distinct[table[slot]], i))
                {
                    distinctOf[i] = table[slot];
                    break;
                }
            }
        }

        // Most pairs differ in their first character, which settles them without reading further: unless both
        // start with digits or either with a blank, the first characters that differ decide as compare does.
        struct Item
        {
            juce::juce_wchar first;
            bool firstDecides;
            bool firstIsLetterOrDigit;
            juce::uint32 distinctIndex;
            const juce::juce_wchar* characters;
        };

        std::vector<Item> items;
        items.reserve (distinct.size());

        for (size_t d = 0; d < distinct.size(); ++d)
        {
            const auto* characters = textAt (distinct[d]);
            const auto c = *characters;

            // Empty texts stay out of the sort and keep the 0 that rankOfDistinct starts with.
            if (c == 0)
                continue;

            const auto upper = toUpper (c);
            // compare skips leading blanks and weighs digits as numbers ("9" goes before "10"), so
            // such first characters cannot settle a pair.
            items.push_back ({ upper, ! isSpace (c) && ! (c >= '0' && c <= '9'), isLetterOrDigit (upper),
                               (juce::uint32) d, characters });
        }

        std::stable_sort (items.begin(), items.end(), [this] (const Item& a, const Item& b)
        {
            // This shortcut has to give the same answer as the end of compare: upper-cased
            // characters, with letters and digits after anything else.
            if (a.first != b.first && a.firstDecides && b.firstDecides)
            {
                if (a.firstIsLetterOrDigit != b.firstIsLetterOrDigit)
                    return b.firstIsLetterOrDigit;

                return a.first < b.first;
            }

            return compare (a.characters, b.characters) < 0;
        });

        std::vector<juce::uint32> rankOfDistinct (distinct.size(), 0);
        juce::uint32 rank = 0;

        for (size_t k = 0; k < items.size(); ++k)
        {
            // Sorted neighbours that compare equal keep one rank, so "abba", "ABBA", "Cher" get 1,
            // 1, 2 with no gap.
            if (k == 0 || compare (items[k - 1].characters, items[k].characters) != 0)
                ++rank;

            rankOfDistinct[items[k].distinctIndex] = rank;
        }

        for (size_t i = 0; i < count; ++i)
            result[i] = rankOfDistinct[distinctOf[i]];

        return result;
    }

    bool NaturalTextOrder::isSpace (juce::juce_wchar c) const noexcept
    {
        // Where juce_wchar is signed, the cast turns a negative value into a large one, which goes
        // to the function instead of indexing before the table.
        return (juce::uint32) c < 128 ? spaceTable[c] : juce::CharacterFunctions::isWhitespace (c);
    }

    bool NaturalTextOrder::isDigit (juce::juce_wchar c) const noexcept
    {
        return (juce::uint32) c < 128 ? digitTable[c] : juce::CharacterFunctions::isDigit (c);
    }

    bool NaturalTextOrder::isLetterOrDigit (juce::juce_wchar c) const noexcept
    {
        return (juce::uint32) c < 128 ? letterOrDigitTable[c] : juce::CharacterFunctions::isLetterOrDigit (c);
    }

    juce::juce_wchar NaturalTextOrder::toUpper (juce::juce_wchar c) const noexcept
    {
        return (juce::uint32) c < 128 ? upperTable[c] : juce::CharacterFunctions::toUpperCase (c);
    }

    // Runs of digits without a leading zero: the longer run is the larger number, else the first difference.
    int NaturalTextOrder::compareDigitsRight (const juce::juce_wchar* s1, const juce::juce_wchar* s2) const noexcept
    {
        // bias keeps the first difference, which counts only if both runs end together. For 123
        // against 45 it becomes -1, but the second run ends first and the result is 1.
        for (int bias = 0;;)
        {
            const auto c1 = *s1++;
            const auto c2 = *s2++;
            const bool isDigit1 = isDigit (c1);
            const bool isDigit2 = isDigit (c2);

            if (! (isDigit1 || isDigit2))   return bias;
            if (! isDigit1)                 return -1;
            if (! isDigit2)                 return 1;

            if (c1 != c2 && bias == 0)
                bias = c1 < c2 ? -1 : 1;
        }
    }

    // Runs with a leading zero compare digit by digit, like fractions.
    int NaturalTextOrder::compareDigitsLeft (const juce::juce_wchar* s1, const juce::juce_wchar* s2) const noexcept
    {
        // The first difference decides at once, so 007 goes before 01; if there is none, the
        // shorter run goes first.
        for (;;)
        {
            const auto c1 = *s1++;
            const auto c2 = *s2++;
            const bool isDigit1 = isDigit (c1);
            const bool isDigit2 = isDigit (c2);

            if (! (isDigit1 || isDigit2))   return 0;
            if (! isDigit1)                 return -1;
            if (! isDigit2)                 return 1;
            if (c1 < c2)                    return -1;
            if (c1 > c2)                    return 1;
        }
    }

    int NaturalTextOrder::compare (const juce::juce_wchar* s1, const juce::juce_wchar* s2) const noexcept
    {
        const auto isAsciiDigit = [] (juce::juce_wchar c) { return c >= '0' && c <= '9'; };

        for (bool firstLoop = true;; firstLoop = false)
        {
            // Equal characters that are neither blanks nor digits only move both texts on.
            for (; *s1 == *s2 && (juce::uint32) *s1 < 128 && plainTable[*s1]; ++s1, ++s2)
                firstLoop = false;

            const bool hasSpace1 = isSpace (*s1);
            const bool hasSpace2 = isSpace (*s2);

            // Past the start, a blank on one side only decides: a text that has ended goes first,
            // then the one with the blank, so "a b" precedes "ab". In the first round the
            // difference is ignored, which makes leading blanks irrelevant.
            if (! firstLoop && (hasSpace1 != hasSpace2))
            {
                if (*s1 == 0)  return -1;
                if (*s2 == 0)  return 1;

                return hasSpace2 ? 1 : -1;
            }

            // Whole runs are skipped, so "a  b" equals "a b".
            if (hasSpace1)  while (isSpace (*s1)) ++s1;
            if (hasSpace2)  while (isSpace (*s2)) ++s2;

            if (isAsciiDigit (*s1) && isAsciiDigit (*s2))
            {
                const auto result = (*s1 == '0' || *s2 == '0') ? compareDigitsLeft (s1, s2)
                                                               : compareDigitsRight (s1, s2);

                // 0 means the two runs are identical; the walk then goes on through them to
                // whatever follows.
                if (result != 0)
                    return result;
            }

            // Stepping past a closing 0 does no harm: either both texts end here or the characters
            // differ, and both cases return before another read.
            auto c1 = *s1++;
            auto c2 = *s2++;

            if (c1 != c2)
            {
                c1 = toUpper (c1);
                c2 = toUpper (c2);
            }

            if (c1 == c2)
            {
                if (c1 == 0)
                    return 0;
            }
            else
            {
                const bool isAlphaNum1 = isLetterOrDigit (c1);
                const bool isAlphaNum2 = isLetterOrDigit (c2);

                // The closing 0 is no letter or digit, so "ab" goes before "abc" here, and before
                // "ab!" by the plain comparison below.
                if (isAlphaNum2 && ! isAlphaNum1) return -1;
                if (isAlphaNum1 && ! isAlphaNum2) return 1;

                return c1 < c2 ? -1 : 1;
            }
        }
    }
}
