/*
 * Creates the libFLAC-based reader and hands it out only if it opened, settling who owns the
 * stream when it did not.
 */
#include "audio/LibFlacAudioFormat.h"

#include "audio/LibFlacAudioFormatReader.h"

namespace lumbrix
{
    LibFlacAudioFormat::LibFlacAudioFormat() = default;
    LibFlacAudioFormat::~LibFlacAudioFormat() = default;

    juce::AudioFormatReader* LibFlacAudioFormat::createReaderFor (juce::InputStream* sourceStream,
                                                                  bool deleteStreamIfOpeningFails)
    {
        if (sourceStream == nullptr)
            return nullptr;

        auto reader = std::make_unique<LibFlacAudioFormatReader> (sourceStream);

        if (reader->isOpen())
            return reader.release();

        // The reader's destructor deletes its input, so the pointer is cleared when the caller
        // keeps the stream.
        if (! deleteStreamIfOpeningFails)
            reader->input = nullptr;

        return nullptr;
    }
}
