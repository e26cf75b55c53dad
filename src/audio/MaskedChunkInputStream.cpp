#include "audio/MaskedChunkInputStream.h"

namespace lumbrix
{
    MaskedChunkInputStream::MaskedChunkInputStream (juce::InputStream* sourceStream, std::vector<juce::int64> chunkIdPositions)
        : source (sourceStream), masked (std::move (chunkIdPositions))
    {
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
        const auto start = source->getPosition();
        const int got = source->read (destBuffer, maxBytesToRead);
        auto* bytes = static_cast<char*> (destBuffer);

        for (auto position : masked)
            for (int i = 0; i < 4; ++i)
                if (position + i >= start && position + i < start + got)
                    bytes[position + i - start] = "JUNK"[i];

        return got;
    }
}
