/*
 * Answers a list of files with their tags, going to the reader only when no stored stamp matches
 * the file's current one. Each file passes through two maps: one that lives for a single call and
 * serves repeated paths, and the member map that carries results over to later calls. A stamp
 * taken before the lookup and another after it must agree before anything is stored.
 */
#include "playlist/MetadataCache.h"
#include "playlist/StringHash.h"

#include <unordered_map>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <sys/stat.h>
#endif

namespace lumbrix::playlist
{
    // A directory or a failed stat leaves the default stamp, so existsAsFile stays false.
    MetadataCache::FileStamp MetadataCache::stampOf (const juce::File& file)
    {
        FileStamp stamp;

       #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
        // JUCE gives whole seconds here; a rewrite within the same second must still count as a change.
        struct stat info;

        if (file.getFullPathName().isNotEmpty() && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0
            && ! S_ISDIR (info.st_mode))
        {
            stamp.existsAsFile = true;
            stamp.size = (juce::int64) info.st_size;
           #if JUCE_MAC
            const auto& time = info.st_mtimespec;
           #else
            const auto& time = info.st_mtim;
           #endif
            // For example, 12 s and 345678901 ns give 12345 ms.
            stamp.modificationTime = (juce::int64) time.tv_sec * 1000 + (juce::int64) (time.tv_nsec / 1000000);
        }
       #else
        if (file.existsAsFile())
        {
            stamp.existsAsFile = true;
            stamp.size = file.getSize();
            stamp.modificationTime = file.getLastModificationTime().toMilliseconds();
        }
       #endif

        return stamp;
    }

    std::vector<MetadataSnapshot> MetadataCache::snapshotsFor (const juce::Array<juce::File>& files, const Reader& reader)
    {
        std::vector<MetadataSnapshot> result;
        result.reserve ((size_t) files.size());

        // Kept apart from records, whose entry for a path can be evicted while a long list is
        // still being worked through.
        std::unordered_map<juce::String, Record, StringHash> thisCall;

        for (const auto& file : files)
        {
            const auto path = file.getFullPathName();
            const auto stamp = stampOf (file);

            if (auto seen = thisCall.find (path); seen != thisCall.end() && seen->second.stamp == stamp)
            {
                result.push_back (seen->second.snapshot);
                continue;
            }

            // Stays default for a missing file; that result is stored too, and no longer matches
            // once the file appears.
            MetadataSnapshot snapshot;
            auto cached = records.find (path);

            if (cached != records.end() && cached->second.stamp == stamp)
                snapshot = cached->second.snapshot;
            else if (stamp.existsAsFile && reader)
                snapshot = reader (file);

            // A difference here means the file changed meanwhile, so the tags may belong to
            // neither state.
            if (stampOf (file) == stamp)
            {
                thisCall[path] = { stamp, snapshot };

                cached = records.find (path);

                if (cached != records.end())
                {
                    cached->second = { stamp, snapshot };
                }
                else
                {
                    // Only a new path needs room. The map is ordered by path, so the entry dropped
                    // is the first by path, not the oldest.
                    if (records.size() >= maxRecords)
                        records.erase (records.begin());

                    records.emplace (path, Record { stamp, snapshot });
                }
            }
            else
            {
                snapshot = {};
                records.erase (path);
                thisCall.erase (path);
            }

            result.push_back (snapshot);
        }

        return result;
    }
}
