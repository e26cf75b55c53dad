/*
 * Checks the drag description that carries a playlist row's token as a JUCE var, in both
 * directions. One test makes descriptions from tokens and parses them back. The other feeds the
 * parser hand-built objects, each with one thing varied, and expects a yes or no for each. The
 * three token numbers travel as decimal text, and the limits of that text are what the cases
 * probe.
 */
#include "playlist/RowDragDescription.h"

#include <gtest/gtest.h>

using namespace lumbrix::playlist;

namespace
{
    // Builds a description by hand so that a case can hold values makeRowDragDescription would not
    // produce. The parameters are vars, not strings, which lets a case pass a number or an empty
    // var. The returned var shares ownership of the new object, so nothing has to delete it. The
    // uiGeneration property is not part of the token, and the valid cases show that the parser
    // accepts its presence.
    juce::var description (const juce::var& generation, const juce::var& revision, const juce::var& entryId,
                           const juce::var& kind = juce::String (rowDragKind))
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("kind", kind);
        object->setProperty ("generation", generation);
        object->setProperty ("revision", revision);
        object->setProperty ("entryId", entryId);
        object->setProperty ("uiGeneration", "7");
        return juce::var (object);
    }

    juce::var s (const char* text)   { return juce::String (text); }
}

TEST (RowDragDescription, RoundTripsTheToken)
{
    // The last token holds 2^64 - 1 in each field, the largest unsigned 64-bit value. The first
    // shows that revision may be 0.
    const RowToken tokens[] = { { 1, 0, 1 }, { 2, 17, 4 }, { 18446744073709551615ull, 18446744073709551615ull, 18446744073709551615ull } };

    for (const auto& token : tokens)
    {
        const auto made = makeRowDragDescription (token);
        EXPECT_EQ (made["kind"].toString(), "LUMBRIX-playlist-row-v615-g1");
        // A var holds signed 64-bit integers at most, so text is what lets the full unsigned range
        // through.
        EXPECT_TRUE (made["entryId"].isString());
        EXPECT_EQ (made["revision"].toString(), juce::String (token.revision));

        const auto parsed = parseRowDragDescription (made);
        EXPECT_TRUE (parsed.valid);
        EXPECT_EQ (parsed.token, token);
    }
}

TEST (RowDragDescription, ParserIsStrict)
{
    struct Case { const char* what; juce::var description; bool valid; RowToken token; };

    // The limits are on length and value separately. Twenty characters is the longest text
    // accepted, so 1 padded with zeros to twenty passes and to twenty-one fails. Twenty nines fit
    // the length but exceed 2^64 - 1. Zero is accepted for revision and refused for generation and
    // entryId.
    const Case cases[] = {
        { "plain", description (s ("3"), s ("0"), s ("9")), true, { 3, 0, 9 } },
        { "leading zeros", description (s ("0003"), s ("00"), s ("09")), true, { 3, 0, 9 } },
        { "2^64 - 1", description (s ("18446744073709551615"), s ("1"), s ("1")), true, { 18446744073709551615ull, 1, 1 } },
        { "2^64", description (s ("18446744073709551616"), s ("1"), s ("1")), false, {} },
        { "2^64 - 1 in entryId plus one digit", description (s ("1"), s ("1"), s ("99999999999999999999")), false, {} },
        { "twenty-one characters, small value", description (s ("000000000000000000001"), s ("1"), s ("1")), false, {} },
        { "twenty characters, small value", description (s ("00000000000000000001"), s ("1"), s ("1")), true, { 1, 1, 1 } },
        { "generation 0", description (s ("0"), s ("1"), s ("1")), false, {} },
        { "entryId 0", description (s ("1"), s ("1"), s ("0")), false, {} },
        { "empty text", description (s (""), s ("1"), s ("1")), false, {} },
        { "plus sign", description (s ("+1"), s ("1"), s ("1")), false, {} },
        { "minus sign", description (s ("1"), s ("-1"), s ("1")), false, {} },
        { "leading blank", description (s (" 1"), s ("1"), s ("1")), false, {} },
        { "trailing blank", description (s ("1"), s ("1"), s ("1 ")), false, {} },
        { "trailing letter", description (s ("1"), s ("1a"), s ("1")), false, {} },
        { "hex", description (s ("0x1"), s ("1"), s ("1")), false, {} },
        { "non-ASCII digit", description (juce::var (juce::String::fromUTF8 ("\xd9\xa1")), s ("1"), s ("1")), false, {} },
        { "number, not text", description (juce::var (1), s ("1"), s ("1")), false, {} },
        { "64-bit number, not text", description (s ("1"), s ("1"), juce::var ((juce::int64) 5)), false, {} },
        { "missing property", description (s ("1"), juce::var(), s ("1")), false, {} },
        { "wrong kind", description (s ("1"), s ("1"), s ("1"), s ("LUMBRIX-playlist-row-v615-g2")), false, {} },
        { "kind with a blank", description (s ("1"), s ("1"), s ("1"), s ("LUMBRIX-playlist-row-v615-g1 ")), false, {} },
        { "not an object", s ("LUMBRIX-playlist-row-v615-g1"), false, {} },
        { "nothing", juce::var(), false, {} },
    };

    for (const auto& c : cases)
    {
        const auto parsed = parseRowDragDescription (c.description);
        EXPECT_EQ (parsed.valid, c.valid) << c.what;

        // The token is compared for accepted input only; what it holds after a refusal is left
        // open.
        if (c.valid)
        {
            EXPECT_EQ (parsed.token, c.token) << c.what;
        }
    }
}
