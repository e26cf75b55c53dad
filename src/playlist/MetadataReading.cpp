#include "playlist/MetadataReading.h"

#include "playlist/StringHash.h"
#include "playlist/TagFieldCount.h"
#include "audio/RegularFile.h"

#include <taglib/aifffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

#include <unistd.h>

#include <memory>
#include <unordered_set>

namespace lumbrix::playlist
{
    namespace
    {
        juce::String toJuceString (const TagLib::String& text)
        {
            return juce::String::fromUTF8 (text.toCString (true));
        }

        juce::String capped (const juce::String& text)
        {
            return text.length() > maxTagTextLength ? text.substring (0, maxTagTextLength) : text;
        }

        const juce::StringArray& allFieldKeys()
        {
            static const juce::StringArray keys = []
            {
                juce::StringArray all;

                for (auto* list : { &titleTagKeys(), &artistTagKeys(), &albumTagKeys() })
                    for (auto& key : *list)
                        all.add (normaliseTagKey (key));

                return all;
            }();

            return keys;
        }

        /*  The fields that can give a title, artist or album: every key that is one of the
            fields' keys, and at most maxTagFieldsKept that end with one, the first non-blank
            value of each key kept. A file can hold hundreds of thousands of tag fields and
            comments: each is looked at once, and only the few that can matter are kept. */
        class FieldCollector
        {
        public:
            void add (const juce::String& key, const juce::String& value)
            {
                if (key.isEmpty() || (suffixKeysKept >= maxTagFieldsKept && exactKeysKept >= allFieldKeys().size()))
                    return;

                // findTagValue matches a key that is, or ends with, one of the fields' keys, and
                // takes the first non-blank value among keys that normalise alike.
                const auto normalised = normaliseTagKey (key);
                const bool exact = allFieldKeys().contains (normalised);
                bool suffix = false;

                for (auto& fieldKey : allFieldKeys())
                    suffix = suffix || normalised.endsWith (fieldKey);

                if (! (exact || (suffix && suffixKeysKept < maxTagFieldsKept)))
                    return;

                const auto text = capped (value.trim());

                if (text.isEmpty() || ! keysSeen.insert (normalised).second)
                    return;

                fields.set (key, text);
                ++(exact ? exactKeysKept : suffixKeysKept);
            }

            // Joins a field's values, but no further than the cap.
            void add (const juce::String& key, const TagLib::StringList& values)
            {
                juce::String joined;

                for (const auto& value : values)
                {
                    if (joined.length() > maxTagTextLength)
                        break;

                    joined << (joined.isEmpty() ? "" : ", ") << toJuceString (value);
                }

                add (key, joined);
            }

            juce::StringPairArray fields;

        private:
            std::unordered_set<juce::String, StringHash> keysSeen;
            int exactKeysKept = 0, suffixKeysKept = 0;
        };

        std::unique_ptr<TagLib::File> openTagFile (const juce::String& extension, TagLib::IOStream* stream)
        {
            if (extension == ".wav")
                return std::make_unique<TagLib::RIFF::WAV::File> (stream, false);

            if (extension == ".aiff" || extension == ".aif" || extension == ".aifc")
                return std::make_unique<TagLib::RIFF::AIFF::File> (stream, false);

            if (extension == ".flac")
                return std::make_unique<TagLib::FLAC::File> (stream, TagLib::ID3v2::FrameFactory::instance(), false);

            if (extension == ".ogg" || extension == ".oga")
                return std::make_unique<TagLib::Ogg::Vorbis::File> (stream, false);

            if (extension == ".mp3")
                return std::make_unique<TagLib::MPEG::File> (stream, TagLib::ID3v2::FrameFactory::instance(), false);

            return {};
        }

        // JUCE's readers give no tags for most formats; TagLib knows ID3v1/v2, Vorbis comments, FLAC,
        // RIFF INFO and AIFF. The reader's own keys come first, so they win on equal keys. TagLib gets a
        // descriptor of a regular file only: it would wait on a pipe put in the file's place. A file with
        // more fields than maxTagFieldsRead keeps its tags unread.
        void addTagLibTags (const juce::File& file, FieldCollector& collector)
        {
            const int fd = openRegularFileForReading (file);
            const auto extension = file.getFileExtension().toLowerCase();

            if (fd < 0)
                return;

            if (countTagFields (fd, extension, maxTagFieldsRead) > maxTagFieldsRead)
            {
                ::close (fd);
                return;
            }

            TagLib::FileStream stream (fd, true);

            if (! stream.isOpen())
            {
                ::close (fd);
                return;
            }

            const auto tagFile = openTagFile (extension, &stream);

            if (tagFile == nullptr || ! tagFile->isValid())
                return;

            for (const auto& property : tagFile->properties())
                collector.add (toJuceString (property.first), property.second);

            if (auto* tag = tagFile->tag())
            {
                collector.add ("TITLE", toJuceString (tag->title()));
                collector.add ("ARTIST", toJuceString (tag->artist()));
                collector.add ("ALBUM", toJuceString (tag->album()));
            }
        }

        // "albumtitle" ends with "title", but it names the album: a key that ends with a longer key of
        // another field belongs to that field.
        bool belongsToOtherField (const juce::String& normalisedKey, const juce::String& candidate,
                                  const juce::StringArray& normalisedCandidates)
        {
            for (auto& other : allFieldKeys())
                if (other.length() > candidate.length() && normalisedKey.endsWith (other)
                    && ! normalisedCandidates.contains (other))
                    return true;

            return false;
        }
    }

    const juce::StringArray& titleTagKeys()
    {
        static const juce::StringArray keys { "title", "id3title", "tracktitle" };
        return keys;
    }

    const juce::StringArray& artistTagKeys()
    {
        static const juce::StringArray keys { "artist", "id3artist", "performer", "leadperformer", "albumartist" };
        return keys;
    }

    const juce::StringArray& albumTagKeys()
    {
        static const juce::StringArray keys { "album", "id3album", "albumtitle" };
        return keys;
    }

    MetadataSnapshot readMetadataSnapshot (juce::AudioFormatManager& formatManager, const juce::File& file)
    {
        MetadataSnapshot snapshot;

        if (! isRegularFile (file))
            return snapshot;

        std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (file));

        if (reader == nullptr)
            return snapshot;

        FieldCollector collector;
        const auto& readerKeys = reader->metadataValues.getAllKeys();
        const auto& readerValues = reader->metadataValues.getAllValues();

        for (int i = 0; i < readerKeys.size(); ++i)
            collector.add (readerKeys[i], readerValues[i]);

        reader.reset();
        addTagLibTags (file, collector);

        snapshot.status = 1;
        snapshot.title = capped (findTagValue (collector.fields, titleTagKeys()));
        snapshot.artist = capped (findTagValue (collector.fields, artistTagKeys()));
        snapshot.album = capped (findTagValue (collector.fields, albumTagKeys()));
        return snapshot;
    }

    juce::String findTagValue (const juce::StringPairArray& metadata, const juce::StringArray& candidateKeys)
    {
        const auto& keys = metadata.getAllKeys();
        const auto& values = metadata.getAllValues();

        juce::StringArray normalisedKeys, normalisedCandidates;

        for (auto& key : keys)
            normalisedKeys.add (normaliseTagKey (key));

        for (auto& candidate : candidateKeys)
            normalisedCandidates.add (normaliseTagKey (candidate));

        for (auto& candidate : normalisedCandidates)
        {
            if (candidate.isEmpty())
                continue;

            for (int i = 0; i < normalisedKeys.size(); ++i)
            {
                if (normalisedKeys[i] == candidate)
                {
                    auto value = values[i].trim();

                    if (value.isNotEmpty())
                        return value;
                }
            }
        }

        for (auto& candidate : normalisedCandidates)
        {
            if (candidate.isEmpty())
                continue;

            for (int i = 0; i < normalisedKeys.size(); ++i)
            {
                const auto& key = normalisedKeys[i];

                if (key.endsWith (candidate) && ! belongsToOtherField (key, candidate, normalisedCandidates))
                {
                    auto value = values[i].trim();

                    if (value.isNotEmpty())
                        return value;
                }
            }
        }

        return {};
    }

    juce::String normaliseTagKey (const juce::String& key)
    {
        return key.toLowerCase().retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789");
    }

    juce::String formatTrackCount (juce::uint64 count)
    {
        const auto digits = juce::String (count);
        juce::String text;

        for (int i = 0; i < digits.length(); ++i)
        {
            if (i > 0 && (digits.length() - i) % 3 == 0)
                text << ',';

            text << digits[i];
        }

        return text + (count == 1 ? " track" : " tracks");
    }
}
