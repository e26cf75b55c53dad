#pragma once

#include <juce_core/juce_core.h>

namespace lumbrix::test
{
    /** A fresh folder under the temp directory, deleted with this object. Its name holds the process
        id and a random part: test processes run in parallel, and two of them must never share one. */
    class ScratchFolder
    {
    public:
        explicit ScratchFolder (const juce::String& prefix = "lumbrix-test");
        ~ScratchFolder();

        juce::File file (const juce::String& name) const   { return folder.getChildFile (name); }
        const juce::File& getFolder() const noexcept        { return folder; }

    private:
        juce::File folder;

        JUCE_DECLARE_NON_COPYABLE (ScratchFolder)
    };
}
