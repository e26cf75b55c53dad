/*
 * Forwards each call to the source stream and, after a read, overwrites in the caller's buffer
 * whatever part of a listed four-byte id the read returned. The source's own data is not changed.
 */
#include "audio/MaskedChunkInputStream.h"

#include <algorithm>

namespace lumbrix
{
    MaskedChunkInputStream::MaskedChunkInputStream (juce::InputStream* sourceStream, std::vector<juce::int64> chunkIdPositions)
        : source (sourceStream), masked (std::move (chunkIdPositions))
    {
        // read finds its first id by binary search, which needs ascending positions.
        std::sort (masked.begin(), masked.end());
    }

    MaskedChunkInputStream::~MaskedChunkInputStream()
    {
        if (ownsSource)
            delete source;
    }

    void MaskedChunkInputStream::takeOwnershipOfSource() noexcept
    {
        ownsSource = true;
    }

    juce::int64 MaskedChunkInputStream::getTotalLength()               { return source->getTotalLength(); }
    bool MaskedChunkInputStream::isExhausted()                         { return source->isExhausted(); }
    juce::int64 MaskedChunkInputStream::getPosition()                  { return source->getPosition(); }
    bool MaskedChunkInputStream::setPosition (juce::int64 newPosition) { return source->setPosition (newPosition); }

    int MaskedChunkInputStream::read (void* destBuffer, int maxBytesToRead)
    {
        // Taken before the read, which moves the position. With start 100 and 50 bytes read, an id
        // at 98 still covers bytes 100 and 101, hence the search from start - 3; they become N and
        // K. A result of 0 or less patches nothing.
        const auto start = source->getPosition();
        const int got = source->read (destBuffer, maxBytesToRead);
        auto* bytes = static_cast<char*> (destBuffer);

        // Only the ids that overlap this read: a file can hold many thousands of chunks.
        for (auto it = std::lower_bound (masked.begin(), masked.end(), start - 3);
             it != masked.end() && *it < start + got; ++it)
            for (int i = 0; i < 4; ++i)
                if (*it + i >= start && *it + i < start + got)
                    bytes[*it + i - start] = "JUNK"[i];

        return got;
    }
}
