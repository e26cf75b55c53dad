/*
 * Checks how tags become the title, artist and album of a playlist row, from key matching up to
 * whole files. The TagKeys tests feed hand-made key and value pairs to the lookup functions. The
 * ReadMetadataSnapshot tests write a real audio file, tag it through TagLib and read it back
 * through the registered JUCE formats, so writer and reader are separate code. The order within a
 * file test matters: write the audio, tag and save it, then read the snapshot.
 */
#include "playlist/MetadataReading.h"
#include "audio/AudioFormatRegistration.h"
#include "PlaylistTestFiles.h"

#include <gtest/gtest.h>

#include <taglib/fileref.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/wavfile.h>

#include <functional>

using namespace lumbrix::playlist;

namespace
{
    // StringPairArray ignores case in its keys by default, so two pairs whose keys differ only in
    // case would end up as one, holding the later value.
    juce::StringPairArray metadataOf (std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        juce::StringPairArray metadata;

        for (auto& [key, value] : pairs)
            metadata.set (key, value);

        return metadata;
    }
}

TEST (TagKeys, NormaliseKeepsOnlyLowerCaseLettersAndDigits)
{
    EXPECT_EQ (normaliseTagKey ("ID3 Title"), "id3title");
    EXPECT_EQ (normaliseTagKey ("Track_Title-2"), "tracktitle2");
    EXPECT_EQ (normaliseTagKey ("TXXX:Album Artist"), "txxxalbumartist");
    // Letters outside ASCII are dropped rather than reduced to a base letter: of the three letters
    // only the n stays, and the space goes too.
    EXPECT_EQ (normaliseTagKey (juce::String::fromUTF8 ("Ünï ")), "n");
    EXPECT_EQ (normaliseTagKey ("--"), "");
}

TEST (TagKeys, FindTagValue)
{
    struct Case
    {
        const char* what;
        juce::StringPairArray metadata;
        const juce::StringArray& candidates;
        const char* expected;
    };

    // Keys are compared in normalised form and values come back trimmed. Exact matches are tried
    // first, in the order of the candidate list, and only then keys that end in a candidate:
    // "TXXX:Work Title" becomes "txxxworktitle", which ends in "title". "albumtitle" ends that way
    // too, so the album title rows pin down that it is left out when a title is wanted.
    const Case cases[] = {
        { "exact key", metadataOf ({ { "TITLE", "  Song  " } }), titleTagKeys(), "Song" },
        { "candidate order beats key order", metadataOf ({ { "id3title", "Second" }, { "Title", "First" } }), titleTagKeys(), "First" },
        { "tracktitle exactly", metadataOf ({ { "Track Title", "Tracked" } }), titleTagKeys(), "Tracked" },
        { "suffix when no exact key", metadataOf ({ { "TXXX:Work Title", "Suffixed" } }), titleTagKeys(), "Suffixed" },
        { "exact before suffix", metadataOf ({ { "userdefinedtitle", "Suffixed" }, { "tracktitle", "Exact" } }), titleTagKeys(), "Exact" },
        { "blank value skipped", metadataOf ({ { "title", "   " }, { "id3title", "Next" } }), titleTagKeys(), "Next" },
        { "album title is no title", metadataOf ({ { "ALBUMTITLE", "The Album" } }), titleTagKeys(), "" },
        { "original album title is no title", metadataOf ({ { "Original Album Title", "Old" } }), titleTagKeys(), "" },
        { "album title is the album", metadataOf ({ { "ALBUMTITLE", "The Album" }, { "title", "Song" } }), albumTagKeys(), "The Album" },
        { "album artist is an artist", metadataOf ({ { "ALBUMARTIST", "Band" } }), artistTagKeys(), "Band" },
        { "user defined album artist by suffix", metadataOf ({ { "TXXX User Defined Album Artist", "Crew" } }), artistTagKeys(), "Crew" },
        { "artist before album artist", metadataOf ({ { "albumartist", "Band" }, { "ARTIST", "Singer" } }), artistTagKeys(), "Singer" },
        { "performer", metadataOf ({ { "PERFORMER", "Player" } }), artistTagKeys(), "Player" },
        { "album is not the album artist", metadataOf ({ { "albumartist", "Band" } }), albumTagKeys(), "" },
        { "nothing", metadataOf ({ { "comment", "x" } }), titleTagKeys(), "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (findTagValue (c.metadata, c.candidates), juce::String (c.expected)) << c.what;
}

TEST (TagKeys, FormatTrackCount)
{
    // Only 1 takes the singular, and grouping starts at four digits. The last value is the largest
    // 64-bit unsigned number, which would come out wrong if the count passed through a signed
    // type.
    const std::pair<juce::uint64, const char*> cases[] = {
        { 0, "0 tracks" }, { 1, "1 track" }, { 2, "2 tracks" }, { 999, "999 tracks" }, { 1000, "1,000 tracks" },
        { 1234, "1,234 tracks" }, { 123456, "123,456 tracks" }, { 1234567, "1,234,567 tracks" },
        { 18446744073709551615ull, "18,446,744,073,709,551,615 tracks" },
    };

    for (auto& [count, text] : cases)
        EXPECT_EQ (formatTrackCount (count), juce::String (text)) << count;
}

//==============================================================================
namespace
{
    // One row of the format test: write makes the audio file, then tag stores title, artist and
    // album in it, in that order. Both return false on failure.
    struct TaggedFile
    {
        const char* name;
        std::function<bool (const juce::File&)> write;
        std::function<bool (const juce::File&, const TagLib::String&, const TagLib::String&, const TagLib::String&)> tag;
    };

    bool tagWithFileRef (const juce::File& f, const TagLib::String& title, const TagLib::String& artist, const TagLib::String& album)
    {
        TagLib::FileRef ref (f.getFullPathName().toRawUTF8());

        // FileRef is null when TagLib cannot open the file or tell its type, so this has to come
        // before the tag pointer is used.
        if (ref.isNull() || ref.tag() == nullptr)
            return false;

        ref.tag()->setTitle (title);
        ref.tag()->setArtist (artist);
        ref.tag()->setAlbum (album);
        // The setters change only the tag in memory; nothing reaches the file until save.
        return ref.save();
    }

    // Writes one kind of tag only, so each is shown to be read on its own.
    template <typename FileType, typename TagKinds, typename GetTag>
    auto tagOnly (TagKinds kinds, GetTag getTag)
    {
        // Captures by value, since the function object is stored in the table and called long
        // after tagOnly has returned.
        return [kinds, getTag] (const juce::File& f, const TagLib::String& title, const TagLib::String& artist, const TagLib::String& album)
        {
            FileType file (f.getFullPathName().toRawUTF8());
            // The tag belongs to the file object and is valid only while that lives. getTag must
            // not return null here, as the pointer is used unchecked.
            TagLib::Tag* tag = getTag (file);
            tag->setTitle (title);
            tag->setArtist (artist);
            tag->setAlbum (album);
            return file.save (kinds);
        };
    }
}

TEST (ReadMetadataSnapshot, EverySupportedFormatShowsItsTags)
{
    lumbrix::test::ScratchFolder temp;
    juce::AudioFormatManager formats;
    lumbrix::registerAudioFormats (formats);

    const auto tone = [] (const juce::File& f) { return lumbrix::test::writeToneFile (f); };
    const auto mp3 = [] (const juce::File& f) { return lumbrix::test::writeSilentMp3 (f); };

    // WAV can carry an INFO list and an ID3v2 tag, and MP3 an ID3v1 and an ID3v2 tag, so each kind
    // gets a row of its own. The true passed to the MP3 getters creates the tag, which a newly
    // written file may not have.
    const TaggedFile files[] = {
        { "both.wav", tone, tagWithFileRef },
        { "info-only.wav", tone, tagOnly<TagLib::RIFF::WAV::File> (TagLib::RIFF::WAV::File::Info, [] (auto& f) { return f.InfoTag(); }) },
        { "id3-only.wav", tone, tagOnly<TagLib::RIFF::WAV::File> (TagLib::RIFF::WAV::File::ID3v2, [] (auto& f) { return f.ID3v2Tag(); }) },
        { "tagged.aiff", tone, tagWithFileRef },
        { "tagged.aif", tone, tagWithFileRef },
        { "tagged.flac", tone, tagWithFileRef },
        { "tagged.ogg", tone, tagWithFileRef },
        { "id3v2.mp3", mp3, tagOnly<TagLib::MPEG::File> ((int) TagLib::MPEG::File::ID3v2, [] (auto& f) { return f.ID3v2Tag (true); }) },
        { "id3v1.mp3", mp3, tagOnly<TagLib::MPEG::File> ((int) TagLib::MPEG::File::ID3v1, [] (auto& f) { return f.ID3v1Tag (true); }) },
    };

    for (const auto& entry : files)
    {
        SCOPED_TRACE (entry.name);
        const auto file = temp.file (entry.name);
        // Writing and tagging are asserted because a snapshot of a file that failed either step
        // would say nothing about the reader.
        ASSERT_TRUE (entry.write (file));

        // ID3v1 holds Latin-1 only.
        const bool latin1Only = juce::String (entry.name).startsWith ("id3v1");
        // The check mark does not exist in Latin-1, so the title survives only if the text stays
        // Unicode all the way. The plain title has 11 characters, well within the 30 that an ID3v1
        // field holds.
        const auto title = latin1Only ? juce::String ("Plain Title") : juce::String::fromUTF8 ("Tïtle ✓");
        // The encoding has to be named, because TagLib takes a plain char string as Latin-1 by
        // default and would garble the title.
        const auto toTagLib = [] (const juce::String& s) { return TagLib::String (s.toRawUTF8(), TagLib::String::UTF8); };

        ASSERT_TRUE (entry.tag (file, toTagLib (title), "The Artist", "The Album"));

        const auto snapshot = readMetadataSnapshot (formats, file);
        EXPECT_EQ (snapshot.status, 1);
        EXPECT_EQ (snapshot.title, title);
        EXPECT_EQ (snapshot.artist, "The Artist");
        EXPECT_EQ (snapshot.album, "The Album");
    }
}

TEST (ReadMetadataSnapshot, UntaggedUnreadableAndMissingFiles)
{
    lumbrix::test::ScratchFolder temp;
    juce::AudioFormatManager formats;
    lumbrix::registerAudioFormats (formats);

    const auto plain = temp.file ("plain.flac");
    ASSERT_TRUE (lumbrix::test::writeToneFile (plain));
    // Having no tags is not a failure: the file still counts as read, with empty fields.
    EXPECT_EQ (readMetadataSnapshot (formats, plain), (MetadataSnapshot { {}, {}, {}, 1 }));

    const auto text = temp.file ("not-audio.wav");
    // The name says WAV but the content has no RIFF header, so the text that looks like a tag must
    // not turn up as a title.
    ASSERT_TRUE (text.replaceWithText ("TITLE=Nope\n"));
    EXPECT_EQ (readMetadataSnapshot (formats, text), (MetadataSnapshot { {}, {}, {}, 2 }));

    EXPECT_EQ (readMetadataSnapshot (formats, temp.file ("missing.mp3")), (MetadataSnapshot { {}, {}, {}, 2 }));
}

TEST (ReadMetadataSnapshot, AlbumTitleFieldIsNotTakenAsTheTitle)
{
    lumbrix::test::ScratchFolder temp;
    juce::AudioFormatManager formats;
    lumbrix::registerAudioFormats (formats);

    const auto file = temp.file ("album-title.flac");
    ASSERT_TRUE (lumbrix::test::writeToneFile (file));

    {
        // Lives in its own block so that the file is saved and closed before the snapshot is read.
        TagLib::FileRef ref (file.getFullPathName().toRawUTF8());
        ASSERT_FALSE (ref.isNull());
        // Holds no TITLE or ARTIST entry, so a title could come only from wrongly matching
        // ALBUMTITLE, and the artist has to come from PERFORMER.
        TagLib::PropertyMap properties;
        properties.insert ("ALBUMTITLE", TagLib::StringList ("Only The Album"));
        properties.insert ("PERFORMER", TagLib::StringList ("The Player"));
        ref.file()->setProperties (properties);
        ASSERT_TRUE (ref.save());
    }

    const auto snapshot = readMetadataSnapshot (formats, file);
    EXPECT_EQ (snapshot.status, 1);
    EXPECT_EQ (snapshot.title, "");
    EXPECT_EQ (snapshot.artist, "The Player");
    EXPECT_EQ (snapshot.album, "Only The Album");
}
