#pragma once

#include "playlist/MetadataSnapshot.h"

#include <functional>
#include <map>
#include <vector>

namespace lumbrix::playlist
{
    /** Tags per file path, kept while the file's size and modification time stay the same, so re-reading a
        playlist opens only the files that changed. Bounded at maxRecords. Message thread only. */
    class MetadataCache
    {
    public:
        using Reader = std::function<MetadataSnapshot (const juce::File&)>;

        struct FileStamp
        {
            bool existsAsFile = false;
            juce::int64 size = 0;              // bytes
            juce::int64 modificationTime = 0;  // milliseconds since 1970

            bool operator== (const FileStamp& other) const noexcept
            {
                return existsAsFile == other.existsAsFile && size == other.size && modificationTime == other.modificationTime;
            }

            bool operator!= (const FileStamp& other) const noexcept   { return ! operator== (other); }
        };

        static constexpr size_t maxRecords = 2048;

        MetadataCache() = default;

        /** One snapshot per file, in the order of the files. A path that occurs more than once is read once;
            a file whose stamp is unchanged since it was cached is not opened; a file that changes while it is
            read gives status 2 and is not kept. */
        std::vector<MetadataSnapshot> snapshotsFor (const juce::Array<juce::File>& files, const Reader& reader);

        /** Existence, size and modification time of a file, the time to the millisecond. */
        static FileStamp stampOf (const juce::File& file);

    private:
        struct Record
        {
            FileStamp stamp;
            MetadataSnapshot snapshot;
        };

        std::map<juce::String, Record> records;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetadataCache)
    };
}
