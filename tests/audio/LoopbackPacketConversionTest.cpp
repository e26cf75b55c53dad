/*
 * Checks how WasapiLoopbackCapture turns raw packets of a mix format into separate left and right
 * floats, and which formats it accepts. Packets are assembled byte by byte from typed values and
 * converted into buffers prefilled with 7, so that a sample left unwritten cannot pass for a zero.
 * No stream is opened: both functions under test are static and work on the arguments alone.
 */
#include "audio/WasapiLoopbackCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace
{
    using Format = WasapiLoopbackCapture::MixFormat;
    using Stream = lumbrix::platform::SystemLoopbackStream;

    // With blockAlign left at 0, frames are packed: 24 bits and 6 channels give 3 x 6 = 18 bytes.
    // The division drops a remainder, so 4 bits would give 0 and such a case has to pass its own
    // alignment.
    Format makeFormat (int tag, int bits, int channels, int blockAlign = 0)
    {
        Format format;
        format.formatTag = tag;
        format.bitsPerSample = bits;
        format.numChannels = channels;
        format.blockAlign = blockAlign > 0 ? blockAlign : bits / 8 * channels;
        format.framesPerSecond = 48000.0;
        return format;
    }

    struct Bytes
    {
        // The argument's type decides how many bytes are added: 0.5f adds four, 0.75 adds eight.
        // Integers therefore need a cast to the sample's width, or they would go in as int.
        template <typename Type>
        Bytes& add (Type value)
        {
            const auto* p = reinterpret_cast<const juce::uint8*> (&value);
            data.insert (data.end(), p, p + sizeof (Type));
            return *this;
        }

        // There is no 24-bit integer type to pass to add(), so the bytes are split off by hand,
        // lowest first: 0x800000 becomes 00 00 80. Bits above the 24th are dropped.
        Bytes& add24 (juce::uint32 value)
        {
            data.push_back ((juce::uint8) (value & 0xff));
            data.push_back ((juce::uint8) ((value >> 8) & 0xff));
            data.push_back ((juce::uint8) ((value >> 16) & 0xff));
            return *this;
        }

        std::vector<juce::uint8> data;
    };

    // The size of left sets how many frames are converted, so right needs as many entries and the
    // packet at least that many times the block alignment in bytes.
    struct ConversionCase
    {
        const char* name;
        Format format;
        std::vector<juce::uint8> packet;
        std::vector<float> left, right;
    };

    constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<float>::infinity();
}

TEST (LoopbackPacketConversion, ConvertsEveryFormatOfTheTable)
{
    // Integer samples are divided by half their range, so the lowest value gives exactly -1 and
    // the highest stays just below 1: in 16 bits 16384 / 32768 = 0.5. Eight-bit samples are
    // unsigned and centred on 128, so 64 gives (64 - 128) / 128 = -0.5. Floats are not clipped, as
    // 1.5 shows, but a double of 1.0e300 does not fit a float and gives 0.
    const std::vector<ConversionCase> cases {
        { "float 32, non-finite values give 0", makeFormat (Stream::floatFormat, 32, 2),
          Bytes().add (0.5f).add (-0.25f).add (notANumber).add (-infinity).add (1.5f).add (infinity).data,
          { 0.5f, 0.0f, 1.5f }, { -0.25f, 0.0f, 0.0f } },
        { "float 64, as float, non-finite and out-of-range values give 0", makeFormat (Stream::floatFormat, 64, 2),
          Bytes().add (0.75).add (-1.0).add ((double) notANumber).add (1.0e300).data,
          { 0.75f, 0.0f }, { -1.0f, 0.0f } },
        { "PCM 8, unsigned", makeFormat (Stream::pcmFormat, 8, 2),
          Bytes().add ((juce::uint8) 0).add ((juce::uint8) 128).add ((juce::uint8) 255).add ((juce::uint8) 64).data,
          { -1.0f, 127.0f / 128.0f }, { 0.0f, -0.5f } },
        { "PCM 16", makeFormat (Stream::pcmFormat, 16, 2),
          Bytes().add ((juce::int16) -32768).add ((juce::int16) 16384).add ((juce::int16) 32767).add ((juce::int16) -1).data,
          { -1.0f, 32767.0f / 32768.0f }, { 0.5f, -1.0f / 32768.0f } },
        { "PCM 24, little-endian and sign-extended", makeFormat (Stream::pcmFormat, 24, 2),
          Bytes().add24 (0x800000).add24 (0x400000).add24 (0x7fffff).add24 (0xffffff).data,
          { -1.0f, 8388607.0f / 8388608.0f }, { 0.5f, -1.0f / 8388608.0f } },
        { "PCM 32", makeFormat (Stream::pcmFormat, 32, 2),
          Bytes().add (std::numeric_limits<juce::int32>::min()).add ((juce::int32) (1 << 30)).add ((juce::int32) -(1 << 29)).add ((juce::int32) 0).data,
          { -1.0f, -0.25f }, { 0.5f, 0.0f } },
        { "mono gives its channel on both sides", makeFormat (Stream::pcmFormat, 16, 1),
          Bytes().add ((juce::int16) 16384).add ((juce::int16) -8192).data,
          { 0.5f, -0.25f }, { 0.5f, -0.25f } },
        { "frames wider than the channels: 5.1 float takes channels 0 and 1", makeFormat (Stream::floatFormat, 32, 6),
          Bytes().add (0.1f).add (0.2f).add (9.0f).add (9.0f).add (9.0f).add (9.0f)
                 .add (0.3f).add (0.4f).add (9.0f).add (9.0f).add (9.0f).add (9.0f).data,
          { 0.1f, 0.3f }, { 0.2f, 0.4f } },
        { "block alignment larger than the samples (padded frames)", makeFormat (Stream::pcmFormat, 16, 2, 6),
          Bytes().add ((juce::int16) 8192).add ((juce::int16) -8192).add ((juce::int16) 32767)
                 .add ((juce::int16) 4096).add ((juce::int16) -4096).add ((juce::int16) 32767).data,
          { 0.25f, 0.125f }, { -0.25f, -0.125f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto numFrames = (int) c.left.size();
        std::vector<float> left ((size_t) numFrames, 7.0f), right ((size_t) numFrames, 7.0f);

        // Not silent, and starting at frame 0 of the packet.
        WasapiLoopbackCapture::convertPacket (c.format, c.packet.data(), false, 0, numFrames, left.data(), right.data());

        for (int i = 0; i < numFrames; ++i)
        {
            EXPECT_FLOAT_EQ (left[(size_t) i], c.left[(size_t) i]) << "left, frame " << i;
            EXPECT_FLOAT_EQ (right[(size_t) i], c.right[(size_t) i]) << "right, frame " << i;
        }

        // A later piece of the same packet starts at its own frame.
        if (numFrames > 1)
        {
            float l = 7.0f, r = 7.0f;
            // The start counts frames, not samples or bytes: in the padded case frame 1 begins 6
            // bytes in, though its two samples fill only 4. The output is still written from the
            // start of l and r.
            WasapiLoopbackCapture::convertPacket (c.format, c.packet.data(), false, numFrames - 1, 1, &l, &r);
            EXPECT_FLOAT_EQ (l, c.left.back());
            EXPECT_FLOAT_EQ (r, c.right.back());
        }
    }
}

TEST (LoopbackPacketConversion, SilentPacketsAndPacketsWithoutDataGiveZeros)
{
    const auto format = makeFormat (Stream::floatFormat, 32, 2);
    // The samples are not zero, so zeros in the output can only come from the silent flag, not
    // from the data.
    const auto packet = Bytes().add (0.5f).add (0.5f).add (0.5f).add (0.5f).data;

    // One pair has data but is flagged silent, the other has no data and no flag, so each
    // condition is tested without the other. The first pair names its type because the bare braces
    // of the second give the compiler nothing to deduce it from.
    for (const auto& [data, silent] : { std::pair<const void*, bool> { packet.data(), true }, { nullptr, false } })
    {
        std::vector<float> left (2, 7.0f), right (2, 7.0f);
        WasapiLoopbackCapture::convertPacket (format, data, silent, 0, 2, left.data(), right.data());
        EXPECT_EQ (left, std::vector<float> (2, 0.0f));
        EXPECT_EQ (right, std::vector<float> (2, 0.0f));
    }
}

TEST (LoopbackPacketConversion, AcceptsOnlyTheFormatsItConverts)
{
    struct FormatCase { Format format; bool accepted; };

    // The width is judged together with the tag: 24 bits pass as PCM but not as float. The cases
    // with 4 bits and with 0 channels pass an alignment of their own, since the derived one would
    // be 0 and could be the reason for the refusal. In the last case two 16-bit channels need 4
    // bytes but the frame has 3.
    const std::vector<FormatCase> cases {
        { makeFormat (Stream::floatFormat, 32, 2), true },
        { makeFormat (Stream::floatFormat, 64, 1), true },
        { makeFormat (Stream::pcmFormat, 8, 2), true },
        { makeFormat (Stream::pcmFormat, 16, 2), true },
        { makeFormat (Stream::pcmFormat, 24, 6), true },
        { makeFormat (Stream::pcmFormat, 32, 2), true },
        { makeFormat (Stream::floatFormat, 16, 2), false },
        { makeFormat (Stream::floatFormat, 24, 2), false },
        { makeFormat (Stream::pcmFormat, 20, 2), false },
        { makeFormat (Stream::pcmFormat, 4, 2, 1), false },
        { makeFormat (Stream::otherFormat, 8, 2), false },        // a-law, mu-law
        { makeFormat (Stream::otherFormat, 16, 2), false },       // big-endian
        { makeFormat (Stream::pcmFormat, 16, 0, 2), false },
        { makeFormat (Stream::pcmFormat, 16, 2, 3), false },      // block alignment below (bits / 8) x channels
    };

    // These cases have no names, so a failure prints the format's fields to tell which one it was.
    for (const auto& c : cases)
        EXPECT_EQ (WasapiLoopbackCapture::isSupportedFormat (c.format), c.accepted)
            << "tag " << c.format.formatTag << ", " << c.format.bitsPerSample << " bits, "
            << c.format.numChannels << " channels, block " << c.format.blockAlign;
}
