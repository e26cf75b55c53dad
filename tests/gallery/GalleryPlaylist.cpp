/*
 * Draws the playlist panel and window over a real document filled with generated audio files.
 * writeLibrary produces short tagged tones, their metadata is read back into snapshots, and
 * GalleryDeck stages files and snapshots into its document. The panels made by GalleryDeck read
 * from that document, so changes go to the document first and an open panel is then refreshed
 * before its picture is taken. The window picture is taken only where a display exists.
 */
#include "gallery/Gallery.h"

#include "audio/AudioFormatRegistration.h"
#include "common/MessagePump.h"
#include "common/ScratchFolder.h"
#include "playlist/Document.h"
#include "playlist/DocumentTestHelpers.h"
#include "playlist/LUMBRIXPlaylistWindow.h"
#include "playlist/MetadataCache.h"
#include "playlist/MetadataReading.h"
#include "playlist/PanelOverDocument.h"
#include "playlist/PlaylistRows.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <memory>

namespace
{
    using namespace lumbrix::playlist;

    /** Writes a short tone through JUCE's writer for the extension and tags it through TagLib;
        empty texts leave a field untagged. */
    bool writeTaggedFile (const juce::File& file, const juce::String& title, const juce::String& artist, const juce::String& album)
    {
        std::unique_ptr<juce::AudioFormat> format;

        // Any extension other than flac is written as WAV.
        if (file.hasFileExtension ("flac"))
            format = std::make_unique<juce::FlacAudioFormat>();
        else
            format = std::make_unique<juce::WavAudioFormat>();

        // FileOutputStream would write after the contents of an existing file, so the old one is
        // removed first.
        file.deleteFile();
        auto stream = std::make_unique<juce::FileOutputStream> (file);

        if (! stream->openedOk())
            return false;

        // The writer takes over the stream only if it is created. The unique_ptr therefore keeps
        // the stream until the null check has passed, and release() below then prevents a second
        // delete.
        std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream.get(), 44100.0, 2, 16, {}, 0));

        if (writer == nullptr)
            return false;

        stream.release();
        // 2205 frames at 44100 Hz last 50 ms. The step of 0.0627 radians per frame gives 0.0627 *
        // 44100 / 6.2832, about 440 Hz.
        juce::AudioBuffer<float> buffer (2, 2205);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, 0.2f * std::sin ((float) i * 0.0627f));

        if (! writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()))
            return false;

        // Destroying the writer completes the file header and closes the file, which has to happen
        // before TagLib opens the same path.
        writer.reset();

        if (title.isEmpty() && artist.isEmpty() && album.isEmpty())
            return true;

        TagLib::FileRef ref (file.getFullPathName().toRawUTF8());

        if (ref.isNull() || ref.tag() == nullptr)
            return false;

        ref.tag()->setTitle (TagLib::String (title.toRawUTF8(), TagLib::String::UTF8));
        ref.tag()->setArtist (TagLib::String (artist.toRawUTF8(), TagLib::String::UTF8));
        ref.tag()->setAlbum (TagLib::String (album.toRawUTF8(), TagLib::String::UTF8));
        // The setters above change the tag in memory; save() puts it into the file, and its result
        // becomes the function's.
        return ref.save();
    }

    /** A folder of a few hundred tagged files, the kind of library a listener drops on the playlist. */
    juce::Array<juce::File> writeLibrary (const juce::File& folder, int count)
    {
        // Non-ASCII letters are spelled as UTF-8 bytes, which is why the artist goes through
        // String::fromUTF8 further down.
        const char* const artists[] = {
            "Harbour Lights", "Mira Ostrander", "The Quiet Engines", "S\xc3\xb8ren Kallevik",
            "Velvet Meridian", "Ana Lu\xc3\xadza Prado", "Northbound Collective",
            "Orchestre de Chambre de Lyon-Montplaisir", "DJ Kestrel", "Lowland Brass Quintet",
        };

        const char* const albums[] = {
            "Low Tide Recordings", "Nightline Sessions, Vol. 2", "Field Notes", "Analog Hours",
            "Songs for a Long Drive Home Through the Valley (Deluxe Edition)", "Copper & Glass",
        };

        const char* const first[] = { "Amber", "Copper", "Slow", "Quartz", "Tape", "Northern", "Quiet", "Velvet", "Signal", "Harbour", "Paper", "Silver" };
        const char* const second[] = { "Signal", "Wires", "Dial", "Morning", "Lullaby", "Lights", "Hours", "Static", "Tide", "Drive", "Rooms", "Bloom" };

        juce::Array<juce::File> files;

        for (int i = 0; i < count; ++i)
        {
            // Picks the words by arithmetic, so each run writes the same titles. For i = 13 the
            // indexes are 91 % 12 = 7 and (65 + 1) % 12 = 6, giving "Velvet Hours". The i / 12
            // term shifts the pairing after each dozen, so a word pair first returns after 144
            // files.
            juce::String title = juce::String (first[(i * 7) % 12]) + " " + second[(i * 5 + i / 12) % 12];

            if (i % 17 == 3)
                title << " (Extended Mix)";

            // Replaces the title completely, so it must come after the suffix: i = 173 meets both
            // conditions and gets the long title alone.
            if (i % 41 == 9)
                title = "An Unreasonably Long Title That Runs On Past the Edge of Its Column (Live at the Old Exchange, 1998)";

            const auto artist = juce::String::fromUTF8 (artists[(i * 3 + i / 10) % 10]);
            // Four files in a row share an album, and the six albums start over after 24 files.
            const juce::String album = albums[(i / 4) % 6];
            const auto untagged = i % 23 == 11;

            // The padded number keeps names distinct even where titles repeat. For i = 11 the file
            // is untagged and 11 % 3 is 2, so it is called "012 field recording.wav".
            auto file = folder.getChildFile (juce::String (i + 1).paddedLeft ('0', 3) + " "
                                             + (untagged ? juce::String ("field recording") : title.substring (0, 24).trim())
                                             + (i % 3 == 0 ? ".flac" : ".wav"));

            // A file that could not be written or tagged is left out, so the result can be shorter
            // than count.
            if (writeTaggedFile (file, untagged ? juce::String() : title, untagged ? juce::String() : artist,
                                 untagged ? juce::String() : album))
                files.add (file);
        }

        return files;
    }

    /** The deck's side of the panel, reduced to what the pictures need: rows, Stamp, sort, selection
        and count read from a real document. */
    struct GalleryDeck
    {
        Document document;

        bool edit (const std::function<Document::StagedChange (const Document::EditTicket&)>& stage)
        {
            return lumbrix::test::applyEdit (document, stage);
        }

        void setCurrentRow (int row)
        {
            // Supplies the ticket that the document asks for and stays in scope until the change
            // is made.
            lumbrix::test::ScopedEdit edit (document);
            document.setCurrentByToken (document.tokenForRow (row), edit.ticket);
        }

        // The sort callback captures this, so the GalleryDeck must outlive the panels it makes. A
        // sort requested by the panel goes through edit() like the changes made directly in
        // renderPlaylist.
        std::unique_ptr<LUMBRIXPlaylistComponent> makePanel()
        {
            return lumbrix::test::makePanelOverDocument (document, [this] (SortSpec sort)
            {
                edit ([&] (auto& t) { return document.stageSortOrApply (sort, t, {}); });
            });
        }
    };

    void renderPlaylist (const juce::File& folder)
    {
        using lumbrix::gallery::saveSnapshot;
        using lumbrix::gallery::saveSnapshots;

        // Declared before the panels and the window, so it is destroyed after them.
        GalleryDeck deck;

        {
            // Has to be drawn before the library is loaded, while the document has no rows.
            auto empty = deck.makePanel();
            saveSnapshots (*empty, folder, "panel_empty");
        }

        const lumbrix::test::ScratchFolder scratch ("lumbrix-gallery-library");
        const auto& library = scratch.getFolder();
        const auto files = writeLibrary (library, 320);

        juce::AudioFormatManager formats;
        lumbrix::registerAudioFormats (formats);
        MetadataCache cache;
        // Reads the metadata before the edit, so that files and snapshots enter the document in
        // one change.
        const auto snapshots = cache.snapshotsFor (files, [&formats] (const juce::File& f) { return readMetadataSnapshot (formats, f); });
        deck.edit ([&] (auto& t) { return deck.document.stageReplaceAll (files, t, snapshots); });
        // The current row and the selected row differ, so one picture shows both markings.
        deck.setCurrentRow (2);
        deck.document.selectByToken (deck.document.tokenForRow (4));

        auto panel = deck.makePanel();
        saveSnapshots (*panel, folder, "panel_library_top");

        // Scrolls to 150 * 24 + 7 = 3607 pixels; the extra 7 keep the position off a multiple of
        // 24.
        panel->getListBox().getViewport()->setViewPosition (0, 150 * 24 + 7);
        saveSnapshot (*panel, folder, "panel_library_scrolled@1x");

        // Sorts the document directly, behind the panel's back, so the panel needs
        // refreshFromModel() before the snapshot.
        deck.edit ([&] (auto& t) { return deck.document.stageSortOrApply ({ SortKey::artist, true }, t, {}); });
        panel->refreshFromModel();
        // The view was left scrolled down by the previous picture; this brings the first row back
        // into sight.
        panel->getListBox().scrollToEnsureRowIsOnscreen (0);
        saveSnapshots (*panel, folder, "panel_sorted_artist_desc");

        deck.edit ([&] (auto& t) { return deck.document.stageSortOrApply ({ SortKey::title, false }, t, {}); });
        panel->refreshFromModel();
        saveSnapshot (*panel, folder, "panel_sorted_title_asc@1x");

        // The whole window with its title bar; a real window needs a display.
        if (lumbrix::test::hasDisplay())
        {
            deck.edit ([&] (auto& t) { return deck.document.stageSortOrApply ({}, t, {}); });
            // release() gives up the unique_ptr's hold on the panel, so the window receives a bare
            // pointer that nothing here deletes.
            LUMBRIXPlaylistWindow window (deck.makePanel().release(), nullptr);
            window.getPanel()->getListBox().scrollToEnsureRowIsOnscreen (0);
            saveSnapshots (window, folder, "window");
        }

    }

    // Runs before main and files the pictures under the subfolder "playlist".
    const lumbrix::gallery::Registrar registrar ("playlist", renderPlaylist);
}
