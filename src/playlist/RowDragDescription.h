#pragma once

#include "playlist/PlaylistTypes.h"

namespace lumbrix::playlist
{
    /** The "kind" a playlist row drag carries, so the panel takes no other drag for one of its rows. */
    extern const char* const rowDragKind;

    struct ParsedRowDragDescription
    {
        RowToken token;
        bool valid = false;
    };

    /** A drag description for one row: "kind", "generation", "revision" and "entryId" as decimal strings.
        The panel adds its own "uiGeneration". */
    juce::var makeRowDragDescription (const RowToken& token);

    /** Valid only for an object of the right kind whose three numbers read strictly, with generation and
        entryId not 0. */
    ParsedRowDragDescription parseRowDragDescription (const juce::var& description);

    /** Reads a property holding a string of 1 to 20 decimal digits (no sign, no blank) that fits in 64 bits. */
    bool readDecimalUInt64Property (const juce::var& description, const juce::Identifier& name, juce::uint64& value);
}
