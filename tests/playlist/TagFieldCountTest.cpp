/*
 * Writes files with few or many tag fields into a scratch folder, opens each one by descriptor and
 * compares the returned field count with a limit of 1000. The maker functions differ by format,
 * but the same checks run on every file.
 */
#include "playlist/TagFieldCount.h"
#include "common/HostileFiles.h"
#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace lumbrix::test;

// Each kind of tag, with a few fields and with far more than the limit: the few stay within it,
// the many go over it (and the count stops there).
TEST (TagFieldCount, TellsFilesWithMoreFieldsThanTheLimit)
{
    ScratchFolder scratch;
    constexpr juce::int64 limit = 1000;

    struct Case
    {
        const char* fileName;
        FileMaker make;
        bool over;
    };

    const Case cases[] {
        { "few.mp3", writeBytes (mp3WithUserTextFrames (10, "", "T")), false },
        { "many.mp3", writeBytes (mp3WithUserTextFrames (20000, "", "T")), true },
        { "few.ogg", [] (auto& f) { return writeWithVorbisComments (f, 10, "T"); }, false },
        { "many.ogg", [] (auto& f) { return writeWithVorbisComments (f, 20000, "T"); }, true },
        { "few.flac", [] (auto& f) { return writeWithVorbisComments (f, 10, "T"); }, false },
        { "many.flac", [] (auto& f) { return writeWithVorbisComments (f, 20000, "T"); }, true },
        { "few.wav", writeBytes (wavWithInfoItems (10)), false },
        { "many.wav", writeBytes (wavWithInfoItems (20000)), true },
        { "untagged.aiff", writeBytes (shortTone ("aiff")), false },
    };

    for (const auto& c : cases)
    {
        const auto file = scratch.file (c.fileName);
        ASSERT_TRUE (c.make (file)) << c.fileName;

        // The counter gets a bare descriptor plus the extension, so the format has to be told to
        // it separately.
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY);
        ASSERT_GE (fd, 0);
        const auto count = lumbrix::playlist::countTagFields (fd, file.getFileExtension(), limit);
        ::close (fd);

        EXPECT_EQ (count > limit, c.over) << c.fileName << ": " << count;
        // Together with the check above, this pins a file over the limit to exactly 1001: more
        // than 1000, but no further, even with 20000 fields.
        EXPECT_LE (count, limit + 1) << c.fileName;

        if (! c.over)
        {
            // Guards against a count of 0 passing as within the limit. It applies to the untagged
            // AIFF as well.
            EXPECT_GE (count, 1) << c.fileName;
        }
    }
}
