#include "AudioTestFiles.h"

#include "audio/AudioFormatRegistration.h"
#include "common/HostileFiles.h"
#include "playlist/MetadataReading.h"

#include <gtest/gtest.h>

#include <future>
#include <iostream>
#include <thread>

namespace lumbrix::test
{
    namespace
    {
        /*  Runs the work on a thread of its own and waits at most 10 s: a reader that hangs
            (on a pipe, in a loop) cannot be stopped, so the process ends at once with the
            case named, rather than at CTest's timeout. */
        template <typename Work>
        void withinHangGuard (const juce::String& what, Work&& work)
        {
            std::packaged_task<void()> task (std::forward<Work> (work));
            auto done = task.get_future();
            std::thread (std::move (task)).detach();

            if (done.wait_for (std::chrono::seconds (10)) != std::future_status::ready)
            {
                std::cerr << "\n*** hung for 10 s: " << what << std::endl;
                std::_Exit (1);
            }

            done.get();
        }

        // Every byte a reader takes from the file.
        class CountingInputStream : public juce::InputStream
        {
        public:
            CountingInputStream (const juce::File& file, std::shared_ptr<juce::int64> counter)
                : source (file), bytesRead (std::move (counter)) {}

            juce::int64 getTotalLength() override          { return source.getTotalLength(); }
            bool isExhausted() override                     { return source.isExhausted(); }
            juce::int64 getPosition() override              { return source.getPosition(); }
            bool setPosition (juce::int64 position) override { return source.setPosition (position); }

            int read (void* dest, int bytes) override
            {
                const int got = source.read (dest, bytes);
                *bytesRead += juce::jmax (0, got);
                return got;
            }

        private:
            juce::FileInputStream source;
            std::shared_ptr<juce::int64> bytesRead;
        };

        // More metadata than any real file gives, far fewer than a reader that takes every cue makes.
        constexpr int maxReaderMetadata = 256;
    }

    /*  Each hostile file class through both ways a file is opened: for playback (a reader by the
        file's name) and for the playlist's tags. Each gives a clear refusal or a bounded result
        in either, and a truncated file still plays what it has. */
    TEST (HostileFiles, AreRefusedOrReadBoundedOnBothPaths)
    {
        ScratchFolder scratch;
        juce::AudioFormatManager formats;
        registerAudioFormats (formats);

        const auto wavSamples = [] { juce::AudioFormatManager m; registerAudioFormats (m);
                                     std::unique_ptr<juce::AudioFormatReader> r (m.createReaderFor (std::make_unique<juce::MemoryInputStream> (shortTone ("wav"), true)));
                                     juce::AudioBuffer<float> b (2, (int) r->lengthInSamples);
                                     r->read (&b, 0, b.getNumSamples(), 0, true, true);
                                     return b; }();

        const juce::String title ("The Real Title");
        const juce::int64 silentFlacLength = (juce::int64) std::ceil (100.0 * 3600.0 * 44100.0 / silentFlacBlockSize) * silentFlacBlockSize;

        struct Case
        {
            const char* name;
            const char* fileName;
            FileMaker make;
            bool plays;                   // a reader opens for playback
            juce::String title {};        // the tag path's title; status 1 when the file plays, else 2
            juce::int64 length = -1;      // when known
            bool samplesOfTheTone = false; // its first samples are shortTone ("wav")'s
        };

        const Case cases[] {
            { "AIFF cate chunk ending inside a tag", "cate.aiff", writeBytes (aiffWithShortCategoryChunk()), true },
            { "AIFF with 200 COMT chunks counting 65535 notes", "comt.aiff", writeBytes (aiffWithCountedChunks ("COMT", 200)), true },
            { "AIFF with 200 MARK chunks counting 65535 markers", "mark.aiff", writeBytes (aiffWithCountedChunks ("MARK", 200)), true },
            { "AIFF of 40 bytes counting 65535 markers", "tiny.aiff", writeBytes (tinyAiffCountingMarkers()), false },
            { "WAV cut inside a LIST/adtl chunk", "cut-adtl.wav", writeBytes (wavWithListEndingPastTheFile()), true, {}, -1, true },
            { "WAV cut inside a LIST/INFO chunk", "cut-info.wav", writeBytes (wavCutInsideInfoList()), true, {}, -1, true },
            { "WAV with 80000 cue labels", "labels.wav", writeBytes (wavWithCueLabels (80000)), true, {}, -1, true },
            { "WAV with 80000 cue points", "cues.wav", writeBytes (wavWithCuePoints (80000)), true, {}, -1, true },
            { "WAV named pipe", "pipe.wav", makeNamedPipe, false },
            { "MP3 named pipe", "pipe.mp3", makeNamedPipe, false },
            { "Ogg link to /dev/zero", "zero.ogg", [] (auto& f) { return makeLinkTo (f, "/dev/zero"); }, false },
            { "Ogg link to /dev/urandom", "random.ogg", [] (auto& f) { return makeLinkTo (f, "/dev/urandom"); }, false },
            { "FLAC link to /dev/zero", "zero.flac", [] (auto& f) { return makeLinkTo (f, "/dev/zero"); }, false },
            { "AIFF link to /dev/urandom", "random.aiff", [] (auto& f) { return makeLinkTo (f, "/dev/urandom"); }, false },
            { "FLAC of 100 h of silence with no length in its header", "silence.flac",
              writeBytes (flacOfSilenceWithoutLength (100.0)), true, {}, silentFlacLength },
            // More fields than any real file: the tags are left unread, the file still plays. JUCE's
            // Ogg reader gives the title of its own.
            { "MP3 with 100000 ID3 TXXX frames", "txxx.mp3", writeBytes (mp3WithUserTextFrames (100000, "", title)), true },
            { "Ogg with 100000 Vorbis comments", "comments.ogg", [&] (auto& f) { return writeWithVorbisComments (f, 100000, title); }, true, title },
            { "FLAC with 100000 Vorbis comments", "comments.flac", [&] (auto& f) { return writeWithVorbisComments (f, 100000, title); }, true },
            // Fewer, but thousands named like titles before the real one.
            { "MP3 with 5000 TXXX frames named like titles", "txxx-titles.mp3",
              writeBytes (mp3WithUserTextFrames (5000, " TITLE", title)), true, title },
            { "FLAC with a title of a million characters", "long-title.flac",
              [] (auto& f) { return writeFlacWithTitleOfLength (f, 1 << 20); }, true, juce::String::repeatedString ("T", playlist::maxTagTextLength) },
        };

        for (const auto& c : cases)
        {
            const auto file = scratch.file (c.fileName);
            ASSERT_TRUE (c.make (file)) << c.name;

            withinHangGuard (juce::String ("playback open, ") + c.name, [&]
            {
                auto reader = openWithRegisteredFormats (file);
                EXPECT_EQ (reader != nullptr, c.plays) << c.name;

                if (reader == nullptr)
                    return;

                EXPECT_LE (reader->metadataValues.size(), maxReaderMetadata) << c.name;

                if (c.length >= 0)
                {
                    EXPECT_EQ (reader->lengthInSamples, c.length) << c.name;
                }

                // The start, as it plays, and a block near the end, as after a seek.
                juce::AudioBuffer<float> start (2, (int) juce::jmin ((juce::int64) 44100, reader->lengthInSamples));
                reader->read (&start, 0, start.getNumSamples(), 0, true, true);
                juce::AudioBuffer<float> end (2, 4096);
                reader->read (&end, 0, end.getNumSamples(), juce::jmax ((juce::int64) 0, reader->lengthInSamples - 4096), true, true);

                if (c.samplesOfTheTone)
                {
                    ASSERT_GE (start.getNumSamples(), wavSamples.getNumSamples()) << c.name;

                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < wavSamples.getNumSamples(); i += 97)
                            EXPECT_EQ (start.getSample (ch, i), wavSamples.getSample (ch, i)) << c.name << " sample " << i;
                }
            });

            withinHangGuard (juce::String ("tag reading, ") + c.name, [&]
            {
                const auto snapshot = playlist::readMetadataSnapshot (formats, file);
                EXPECT_EQ (snapshot.status, c.plays ? 1 : 2) << c.name;
                // Not EXPECT_EQ: the failure would print a title of megabytes.
                EXPECT_TRUE (snapshot.title == c.title) << c.name << ": \"" << snapshot.title.substring (0, 60)
                                                        << "\" (" << snapshot.title.length() << " characters)";
                EXPECT_LE (snapshot.artist.length(), playlist::maxTagTextLength) << c.name;
                EXPECT_LE (snapshot.album.length(), playlist::maxTagTextLength) << c.name;
            });
        }
    }

    // A FLAC file whose header gives no length is not decoded in full to find it: its last
    // frames give it.
    TEST (HostileFiles, FlacWithoutALengthIsNotReadThroughOnOpening)
    {
        ScratchFolder scratch;
        const auto file = scratch.file ("silence.flac");
        ASSERT_TRUE (writeBytes (flacOfSilenceWithoutLength (100.0)) (file));
        ASSERT_GT (file.getSize(), 4 << 20);

        juce::AudioFormatManager formats;
        registerAudioFormats (formats);
        auto bytesRead = std::make_shared<juce::int64> (0);

        withinHangGuard ("opening the silent FLAC", [&]
        {
            std::unique_ptr<juce::AudioFormatReader> reader (
                formats.findFormatForFileExtension ("flac")->createReaderFor (new CountingInputStream (file, bytesRead), true));
            ASSERT_NE (reader, nullptr);
            EXPECT_GT (reader->lengthInSamples, (juce::int64) 100 * 3600 * 44100);
            EXPECT_LT (*bytesRead, 1 << 20) << "of " << file.getSize();
        });
    }

    // An Ogg stream that reports a length but never ends (a device behind a stream) is read no
    // further than that length.
    TEST (HostileFiles, OggPageWalkStopsAtTheStreamsLength)
    {
        struct EndlessZeros : juce::InputStream
        {
            juce::int64 getTotalLength() override           { return 1 << 20; }
            bool isExhausted() override                      { return false; }
            juce::int64 getPosition() override               { return position; }
            bool setPosition (juce::int64 p) override        { position = p; return true; }
            int read (void* dest, int bytes) override        { std::memset (dest, 0, (size_t) bytes); position += bytes; return bytes; }
            juce::int64 position = 0;
        };

        juce::AudioFormatManager formats;
        registerAudioFormats (formats);

        withinHangGuard ("an endless Ogg stream", [&]
        {
            std::unique_ptr<juce::AudioFormatReader> reader (formats.findFormatForFileExtension ("ogg")->createReaderFor (new EndlessZeros(), true));
            EXPECT_EQ (reader, nullptr);
        });
    }
}

namespace lumbrix::test
{
    // The memory-mapped way opens the file by name too.
    TEST (HostileFiles, MemoryMappedOpenRefusesAPipe)
    {
        ScratchFolder scratch;
        juce::AudioFormatManager formats;
        registerAudioFormats (formats);

        for (auto* name : { "pipe.wav", "pipe.aiff" })
        {
            const auto file = scratch.file (name);
            ASSERT_TRUE (makeNamedPipe (file));

            withinHangGuard (juce::String ("memory-mapped open, ") + name, [&]
            {
                std::unique_ptr<juce::MemoryMappedAudioFormatReader> reader (
                    formats.findFormatForFileExtension (file.getFileExtension())->createMemoryMappedReader (file));
                EXPECT_EQ (reader, nullptr) << name;
            });
        }
    }
}
