#pragma once

#include <juce_core/juce_core.h>

namespace lumbrix
{
    /** True when the path names a regular file (links followed). Asked before a file is opened:
        opening a named pipe for reading blocks until a writer comes, and a device such as
        /dev/zero never ends, so neither is ever opened as an audio file. */
    bool isRegularFile (const juce::File& file);

    /** A read-only descriptor of a regular file, or -1 for anything else. Checked before
        opening and again on the open descriptor, so that a pipe put in the file's place in
        between is neither waited on nor read. The caller closes it. */
    int openRegularFileForReading (const juce::File& file);
}
