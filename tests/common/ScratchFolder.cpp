/*
 * Creates a temp folder named by process id and random number and deletes it recursively on
 * destruction, so files worth keeping must be copied out first.
 */
#include "common/ScratchFolder.h"

#include <unistd.h>

namespace lumbrix::test
{
    ScratchFolder::ScratchFolder (const juce::String& prefix)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile (prefix + "-" + juce::String ((int) getpid()) + "-"
                                     + juce::String::toHexString (juce::Random().nextInt64())))
    {
        folder.createDirectory();
    }

    ScratchFolder::~ScratchFolder()
    {
        folder.deleteRecursively();
    }
}
