/*
 * Packs a row token into a juce::var for a drag and unpacks it again, refusing anything that does
 * not read strictly.
 */
#include "playlist/RowDragDescription.h"

#include <limits>

namespace lumbrix::playlist
{
    const char* const rowDragKind = "LUMBRIX-playlist-row-v615-g1";

    juce::var makeRowDragDescription (const RowToken& token)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("kind", juce::String (rowDragKind));
        // juce::var has no unsigned 64-bit type; text carries the full range unchanged.
        object->setProperty ("generation", juce::String (token.generation));
        object->setProperty ("revision", juce::String (token.revision));
        object->setProperty ("entryId", juce::String (token.entryId));
        // The var takes a counted reference to the object and frees it with the last one.
        return juce::var (object);
    }

    ParsedRowDragDescription parseRowDragDescription (const juce::var& description)
    {
        ParsedRowDragDescription result;

        if (description.getDynamicObject() == nullptr
            || description.getProperty ("kind", {}).toString() != rowDragKind)
            return result;

        // Filled apart from result, so a failure halfway returns no partly read token.
        RowToken token;

        if (! readDecimalUInt64Property (description, "generation", token.generation)
            || ! readDecimalUInt64Property (description, "revision", token.revision)
            || ! readDecimalUInt64Property (description, "entryId", token.entryId)
            || token.generation == 0 || token.entryId == 0)
            return result;

        result.token = token;
        result.valid = true;
        return result;
    }

    bool readDecimalUInt64Property (const juce::var& description, const juce::Identifier& name, juce::uint64& value)
    {
        const auto* object = description.getDynamicObject();

        if (object == nullptr)
            return false;

        const auto& property = object->getProperty (name);

        // A missing property comes back as a void var and is refused here too.
        if (! property.isString())
            return false;

        const auto text = property.toString();

        if (text.isEmpty() || text.length() > 20)
            return false;

        constexpr auto largest = std::numeric_limits<juce::uint64>::max();
        juce::uint64 result = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;

            if (c < '0' || c > '9')
                return false;

            const auto digit = (juce::uint64) (c - '0');

            // Tested before multiplying, as the product would wrap. After 1844674407370955161 a
            // final 5 still fits, while 6 lowers the bound to 1844674407370955160 and is refused.
            if (result > (largest - digit) / 10)
                return false;

            result = result * 10 + digit;
        }

        // The caller's value is written only on success.
        value = result;
        return true;
    }
}
