#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace lumbrix
{
    /** A stream that reads as its source, except that the four bytes at each given position
        read as "JUNK": a RIFF reader then skips the chunks whose ids stood there.

        Used to keep JUCE's WAV and AIFF readers away from metadata chunks whose parsers
        trust what the chunks claim; the player uses none of their metadata.
        The source is not owned until takeOwnershipOfSource(). */
    class MaskedChunkInputStream : public juce::InputStream
    {
    public:
        MaskedChunkInputStream (juce::InputStream* source, std::vector<juce::int64> chunkIdPositions);
        ~MaskedChunkInputStream() override;

        void takeOwnershipOfSource() noexcept;

        juce::int64 getTotalLength() override;
        bool isExhausted() override;
        int read (void* destBuffer, int maxBytesToRead) override;
        juce::int64 getPosition() override;
        bool setPosition (juce::int64 newPosition) override;

    private:
        juce::InputStream* source;
        bool ownsSource = false;
        std::vector<juce::int64> masked;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MaskedChunkInputStream)
    };
}
