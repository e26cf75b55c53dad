/*
 * Plugs Mpg123AudioFormatReader into JUCE's format interface, for reading only. The reader probes
 * and opens the stream in its own constructor, so createReaderFor just asks isOpen() and then
 * settles who owns the stream.
 */
#include "audio/Mpg123AudioFormat.h"

#include "audio/Mpg123AudioFormatReader.h"
#include "audio/RegularFile.h"

namespace lumbrix
{
    Mpg123AudioFormat::Mpg123AudioFormat()
        : juce::AudioFormat ("MP3 file", ".mp3")
    {
    }

    Mpg123AudioFormat::~Mpg123AudioFormat() = default;

    bool Mpg123AudioFormat::canHandleFile (const juce::File& file)
    {
        // The extension is compared first, so the file check runs only for names that match.
        return juce::AudioFormat::canHandleFile (file) && isRegularFile (file);
    }

    juce::Array<int> Mpg123AudioFormat::getPossibleSampleRates()
    {
        // MPEG-1, MPEG-2 and MPEG-2.5 rates.
        return { 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000 };
    }

    juce::Array<int> Mpg123AudioFormat::getPossibleBitDepths()
    {
        // The reader has libmpg123 decode to 32-bit float, whatever the file's bit rate.
        return { 32 };
    }

    bool Mpg123AudioFormat::canDoStereo()  { return true; }
    bool Mpg123AudioFormat::canDoMono()    { return true; }
    bool Mpg123AudioFormat::isCompressed() { return true; }

    juce::StringArray Mpg123AudioFormat::getQualityOptions()
    {
        return {};
    }

    juce::AudioFormatReader* Mpg123AudioFormat::createReaderFor (juce::InputStream* sourceStream,
                                                                 bool deleteStreamIfOpeningFails)
    {
        if (sourceStream == nullptr)
            return nullptr;

        auto reader = std::make_unique<Mpg123AudioFormatReader> (sourceStream);

        if (reader->isOpen())
            return reader.release();

        // The base reader deletes its input when destroyed, so the stream is detached before the
        // unique_ptr goes; otherwise a caller that keeps it would hold a dangling pointer.
        if (! deleteStreamIfOpeningFails)
            reader->releaseInputStream();

        return nullptr;
    }

    juce::AudioFormatWriter* Mpg123AudioFormat::createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                                                 const juce::StringPairArray&, int)
    {
        return nullptr;
    }
}
