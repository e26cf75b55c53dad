#include "playlist/MetadataReading.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

#include <memory>

namespace lumbrix::playlist
{
    namespace
    {
        juce::String toJuceString (const TagLib::String& text)
        {
            return juce::String::fromUTF8 (text.toCString (true));
        }

        void addIfAbsent (juce::StringPairArray& metadata, const juce::String& key, const juce::String& value)
        {
            if (key.isNotEmpty() && value.trim().isNotEmpty() && ! metadata.containsKey (key))
                metadata.set (key, value);
        }

        // JUCE's readers give no tags for most formats; TagLib knows ID3v1/v2, Vorbis comments, FLAC,
        // RIFF INFO and AIFF. The reader's own keys stay first, so they win on equal keys.
        void addTagLibTags (const juce::File& file, juce::StringPairArray& metadata)
        {
            TagLib::FileRef ref (file.getFullPathName().toRawUTF8(), false);

            if (ref.isNull())
                return;

            for (const auto& property : ref.file()->properties())
                addIfAbsent (metadata, toJuceString (property.first), toJuceString (property.second.toString (", ")));

            if (auto* tag = ref.tag())
            {
                addIfAbsent (metadata, "TITLE", toJuceString (tag->title()));
                addIfAbsent (metadata, "ARTIST", toJuceString (tag->artist()));
                addIfAbsent (metadata, "ALBUM", toJuceString (tag->album()));
            }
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

        std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (file));

        if (reader == nullptr)
            return snapshot;

        auto metadata = reader->metadataValues;
        reader.reset();
        addTagLibTags (file, metadata);

        snapshot.status = 1;
        snapshot.title = findTagValue (metadata, titleTagKeys());
        snapshot.artist = findTagValue (metadata, artistTagKeys());
        snapshot.album = findTagValue (metadata, albumTagKeys());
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
