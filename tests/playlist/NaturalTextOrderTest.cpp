/*
 * Compares NaturalTextOrder with JUCE's compareNatural over a fixed list of awkward texts plus 600
 * random ones. All texts are added first, then the ranks are taken, and every ordered pair is
 * checked both by direct comparison and by rank. Index i means the same text in the list, the
 * order and the ranks.
 */
#include "playlist/NaturalTextOrder.h"

#include <gtest/gtest.h>

using lumbrix::playlist::NaturalTextOrder;

namespace
{
    // Comparisons promise only a direction, not a size, so results are cut to -1, 0 or 1 before
    // they are compared.
    int sign (int x)   { return (x > 0) - (x < 0); }
}

// The playlist sorts with its own copy of the comparison; it must order every pair as JUCE does, and the
// ranks it sorts by must agree with it.
TEST (NaturalTextOrder, OrdersEveryPairAsCompareNaturalDoes)
{
    const juce::StringArray pieces { "0", "00", "1", "2", "9", "10", "007", " ", "  ", "\t", "a", "A", "b", "B", "z",
                                     "Track", "track", "-", "_", ".", "(", juce::String::fromUTF8 ("é"),
                                     juce::String::fromUTF8 ("É"), juce::String::fromUTF8 ("ß"),
                                     juce::String::fromUTF8 ("\xd9\xa1"), juce::String::fromUTF8 ("\xe2\x80\x83"),
                                     juce::String::fromUTF8 ("日本") };
    // The fixed seed gives the same texts on each run, so a failing pair can be reproduced.
    juce::Random random (7);
    juce::StringArray texts { "Track 2", "track 10", "Track 02", "a1b", "a01b", "a 1", "a1 ", "", "same", "Same", "x" };

    for (int i = 0; i < 600; ++i)
    {
        juce::String text;

        // Joins 0 to 5 pieces; 0 leaves an empty text.
        for (int n = random.nextInt (6); --n >= 0;)
            text << pieces[random.nextInt (pieces.size())];

        texts.add (text);
    }

    NaturalTextOrder order;

    for (auto& text : texts)
        order.add (text);

    const auto ranks = order.ranks();
    ASSERT_EQ (ranks.size(), (size_t) texts.size());

    int mismatches = 0;

    for (int a = 0; a < texts.size(); ++a)
    {
        // Rank 0 is kept for empty texts, so ranks are compared below only when both texts have
        // content.
        EXPECT_EQ (ranks[(size_t) a] == 0, texts[a].isEmpty()) << texts[a];

        for (int b = 0; b < texts.size(); ++b)
        {
            const auto expected = sign (texts[a].compareNatural (texts[b], false));
            const bool bothText = texts[a].isNotEmpty() && texts[b].isNotEmpty();

            // Ranks are cast to int so that the difference can go negative. Every mismatch is
            // counted, but only the first nine are printed.
            if ((sign (order.compareTexts ((size_t) a, (size_t) b)) != expected
                 || (bothText && sign ((int) ranks[(size_t) a] - (int) ranks[(size_t) b]) != expected))
                && ++mismatches < 10)
                ADD_FAILURE() << "\"" << texts[a] << "\" vs \"" << texts[b] << "\"";
        }
    }

    EXPECT_EQ (mismatches, 0);

    // Track 2 < track 10; same == Same.
    EXPECT_LT (ranks[0], ranks[1]);
    EXPECT_EQ (ranks[8], ranks[9]);
}
