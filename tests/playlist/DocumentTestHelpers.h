#pragma once

#include "playlist/Document.h"

#include <functional>
#include <vector>

namespace lumbrix::test
{
    using playlist::Document;

    /** Paths that need not exist; the document only stats them. */
    inline juce::File playlistFile (const juce::String& name)
    {
        return juce::File ("/nonexistent-lumbrix-playlist/" + name);
    }

    inline juce::Array<juce::File> playlistFiles (std::initializer_list<const char*> names)
    {
        juce::Array<juce::File> files;

        for (auto* name : names)
            files.add (playlistFile (name));

        return files;
    }

    /** An edit ticket released when it goes out of scope, as every caller of the document does. */
    struct ScopedEdit
    {
        explicit ScopedEdit (Document& d) : document (d), ticket (d.beginEdit()) {}
        ~ScopedEdit()   { document.releaseEditTicket (ticket); }

        Document& document;
        Document::EditTicket ticket;
    };

    /** Opens an edit, stages with the function and commits; true when the change was applied. */
    inline bool applyEdit (Document& document, const std::function<Document::StagedChange (const Document::EditTicket&)>& stage)
    {
        ScopedEdit edit (document);

        if (edit.ticket.gate == nullptr)
            return false;

        auto change = stage (edit.ticket);
        return ! change.isEmpty() && document.commit (change, edit.ticket);
    }

    /** Sort rows with fresh tags for every display row, read from the document's current version. */
    inline std::vector<Document::SortRow> sortRowsFor (const Document& document,
                                                       const std::function<void (Document::SortRow&)>& fill = {})
    {
        std::vector<Document::SortRow> rows;

        for (int i = 0; i < (int) document.getDisplayOrder().size(); ++i)
        {
            const auto token = document.tokenForRow (i);
            const auto* entry = document.entryForRow (i);
            Document::SortRow row { token.generation, token.revision, token.entryId, entry->file,
                                    entry->title, entry->artist, entry->album, entry->status };

            if (fill)
                fill (row);

            rows.push_back (row);
        }

        return rows;
    }
}
