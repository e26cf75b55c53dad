#include "audio/CheckedAudioFormat.h"

#include "audio/FiniteSampleReader.h"

namespace lumbrix
{
    CheckedAudioFormat::CheckedAudioFormat (std::unique_ptr<juce::AudioFormat> formatToCheck)
        : juce::AudioFormat (formatToCheck->getFormatName(), formatToCheck->getFileExtensions()),
          format (std::move (formatToCheck))
    {
    }

    CheckedAudioFormat::~CheckedAudioFormat() = default;

    bool CheckedAudioFormat::isReadable (const juce::AudioFormatReader& reader, bool storesSamplesAsTheyAre) noexcept
    {
        const auto bits = reader.bitsPerSample;
        const bool knownWidth = (storesSamplesAsTheyAre && reader.usesFloatingPointData)
                                    ? bits == 32
                                    : (bits == 8 || bits == 16 || bits == 24 || bits == 32);

        return reader.numChannels >= 1 && reader.numChannels <= (unsigned int) FiniteSampleReader::maxChannels
            && knownWidth
            && reader.sampleRate >= 1000.0 && reader.sampleRate <= 768000.0
            && reader.lengthInSamples >= 0;
    }

    juce::AudioFormat& CheckedAudioFormat::getCheckedFormat() noexcept
    {
        return *format;
    }

    juce::Array<int> CheckedAudioFormat::getPossibleSampleRates()    { return format->getPossibleSampleRates(); }
    juce::Array<int> CheckedAudioFormat::getPossibleBitDepths()      { return format->getPossibleBitDepths(); }
    bool CheckedAudioFormat::canDoStereo()                           { return format->canDoStereo(); }
    bool CheckedAudioFormat::canDoMono()                             { return format->canDoMono(); }
    bool CheckedAudioFormat::isCompressed()                          { return format->isCompressed(); }
    juce::StringArray CheckedAudioFormat::getQualityOptions()        { return format->getQualityOptions(); }

    bool CheckedAudioFormat::isChannelLayoutSupported (const juce::AudioChannelSet& channelSet)
    {
        return format->isChannelLayoutSupported (channelSet);
    }

    juce::AudioFormatReader* CheckedAudioFormat::createReaderFor (juce::InputStream* sourceStream,
                                                                  bool deleteStreamIfOpeningFails)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (sourceStream, deleteStreamIfOpeningFails));

        if (reader == nullptr)
            return nullptr;

        if (isReadable (*reader, ! format->isCompressed()))
            return reader->usesFloatingPointData ? new FiniteSampleReader (std::move (reader)) : reader.release();

        if (! deleteStreamIfOpeningFails)
            reader->input = nullptr;

        return nullptr;
    }

    juce::MemoryMappedAudioFormatReader* CheckedAudioFormat::createMemoryMappedReader (const juce::File& file)
    {
        std::unique_ptr<juce::MemoryMappedAudioFormatReader> reader (format->createMemoryMappedReader (file));
        return reader != nullptr && isReadable (*reader, ! format->isCompressed()) && ! reader->usesFloatingPointData
                   ? reader.release() : nullptr;
    }

    juce::MemoryMappedAudioFormatReader* CheckedAudioFormat::createMemoryMappedReader (juce::FileInputStream* fin)
    {
        std::unique_ptr<juce::MemoryMappedAudioFormatReader> reader (format->createMemoryMappedReader (fin));
        return reader != nullptr && isReadable (*reader, ! format->isCompressed()) && ! reader->usesFloatingPointData
                   ? reader.release() : nullptr;
    }

    juce::AudioFormatWriter* CheckedAudioFormat::createWriterFor (juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                                                  unsigned int numberOfChannels, int bitsPerSample,
                                                                  const juce::StringPairArray& metadataValues,
                                                                  int qualityOptionIndex)
    {
        return format->createWriterFor (streamToWriteTo, sampleRateToUse, numberOfChannels, bitsPerSample,
                                        metadataValues, qualityOptionIndex);
    }

    juce::AudioFormatWriter* CheckedAudioFormat::createWriterFor (juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                                                  const juce::AudioChannelSet& channelLayout, int bitsPerSample,
                                                                  const juce::StringPairArray& metadataValues,
                                                                  int qualityOptionIndex)
    {
        return format->createWriterFor (streamToWriteTo, sampleRateToUse, channelLayout, bitsPerSample,
                                        metadataValues, qualityOptionIndex);
    }
}
