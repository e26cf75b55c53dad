#include "deck/AudioFileCollector.h"

#include "audio/RegularFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    /** The folder's path with every link resolved, or empty when it cannot be resolved. */
    std::string realPathOf (const juce::File& folder)
    {
        std::string result;

        if (char* resolved = ::realpath (folder.getFullPathName().toRawUTF8(), nullptr))
        {
            result = resolved;
            ::free (resolved);
        }

        return result;
    }
}

bool AudioFileCollector::hasSupportedExtension (const juce::File& file)
{
    const auto extension = file.getFileExtension().toLowerCase();

    for (auto* supported : { ".wav", ".aiff", ".aif", ".flac", ".ogg", ".mp3" })
        if (extension == supported)
            return true;

    return false;
}

bool AudioFileCollector::isSupportedAudioFile (const juce::File& file)
{
    return hasSupportedExtension (file) && lumbrix::isRegularFile (file);
}

bool AudioFileCollector::contains (const juce::File& file) const
{
    return paths.count (file.getFullPathName()) != 0;
}

void AudioFileCollector::add (const juce::File& file)
{
    if (paths.insert (file.getFullPathName()).second)
        files.add (file);
}

void AudioFileCollector::collect (const juce::File& fileOrFolder)
{
    if (isSupportedAudioFile (fileOrFolder))
        add (fileOrFolder);
    else if (fileOrFolder.isDirectory())
        scanFolder (fileOrFolder);
}

void AudioFileCollector::scanFolder (const juce::File& folder)
{
    // JUCE's own cycle guard compares a link's target with the paths it walked, which a relative
    // link reached through another link never equals: the real path of each folder is the key here.
    std::unordered_set<std::string> enteredFolders;
    std::vector<juce::File> pending { folder };
    juce::Array<juce::File> found;

    if (const auto root = realPathOf (folder); ! root.empty())
        enteredFolders.insert (root);
    else
        return;

    while (! pending.empty())
    {
        const auto current = pending.back();
        pending.pop_back();

        // An unreadable folder yields no entries; the search goes on with the others.
        for (const auto& entry : juce::RangedDirectoryIterator (current, false, "*", juce::File::findFilesAndDirectories,
                                                                juce::File::FollowSymlinks::no))
        {
            const auto& file = entry.getFile();

            if (entry.isDirectory())
            {
                const auto real = realPathOf (file);

                if (! real.empty() && enteredFolders.insert (real).second)
                    pending.push_back (file);
            }
            else
            {
                found.add (file);
            }
        }
    }

    std::sort (found.begin(), found.end(), [] (const juce::File& a, const juce::File& b)
    {
        return a.getFullPathName().compareNatural (b.getFullPathName(), true) < 0;
    });

    for (const auto& file : found)
        if (isSupportedAudioFile (file))
            add (file);
}
