#pragma once

#include <juce_core/juce_core.h>

namespace lumbrix::test
{
    /** The formats the fuzz targets and their replay test cover, by file extension. */
    const juce::StringArray& fuzzedExtensions();

    /** Opens a reader of the registered format for `extension` on the bytes, as an in-memory
        stream, and reads every sample it claims (up to a bound), straight through and again
        after a seek. Returns the number of samples read; 0 when no reader opened. Any crash,
        hang, leak or unbounded allocation is a fault in a reader. */
    juce::int64 decodeFuzzInput (const juce::String& extension, const void* data, size_t size);
}
