#pragma once

#include "playlist/PlaylistTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

/** The playlist window's content: title, sort pill, column header, the list, seven buttons and the
    track count.

    It keeps no playlist of its own: rows, Stamp, sort, selection and count come through the callbacks
    the deck hands it, and every change is asked for through them. Each row action names its row with a
    RowToken and is dropped when the token no longer names that row. Menu results and row drags carry
    the ui generation they were made in; closing the window moves it on, so they are void afterwards.
    Message thread only.
*/
class LUMBRIXPlaylistComponent : public juce::Component,
                                 public juce::ListBoxModel,
                                 public juce::DragAndDropContainer,
                                 public juce::DragAndDropTarget,
                                 public juce::FileDragAndDropTarget
{
public:
    using PlaylistRowData = lumbrix::playlist::PlaylistRowData;
    using Stamp = lumbrix::playlist::Stamp;
    using RowToken = lumbrix::playlist::RowToken;
    using SortSpec = lumbrix::playlist::SortSpec;
    using SortKey = lumbrix::playlist::SortKey;

    /** The list; Delete removes the selected row. */
    class PlaylistListBox : public juce::ListBox
    {
    public:
        PlaylistListBox();

        bool keyPressed (const juce::KeyPress& key) override;

        /** What the Delete key does with a row selected. */
        std::function<void()> onDeleteKey;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaylistListBox)
    };

    /** The panel's button look: the text buttons' font is all it changes. */
    class PlaylistButtonLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    };

    /** A text button with one of five small stroked icons drawn over it. */
    class PlaylistIconButton : public juce::TextButton
    {
    public:
        enum IconKind
        {
            previousIcon = 0,
            nextIcon,
            addFilesIcon,
            addFolderIcon,
            removeIcon
        };

        explicit PlaylistIconButton (int iconKind);

        int getIconKind() const noexcept   { return iconKind; }

        void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

    private:
        int iconKind;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaylistIconButton)
    };

    //==============================================================================
    /** What the deck hands the panel, by name; each may be empty. */
    struct Callbacks
    {
        // Not an aggregate: set by name, so no brace list can fill the fields by position.
        Callbacks() {}

        std::function<std::vector<PlaylistRowData>()> getRows;
        std::function<void (int)> onPlayRow;
        std::function<void()> onPrevious;
        std::function<void()> onNext;
        std::function<void()> onAddFiles;
        std::function<void()> onAddFolder;
        std::function<void (int)> onRemoveRow;
        std::function<void()> onClear;
        std::function<void (int, int)> onMoveRow;
        std::function<bool (const juce::StringArray&)> isInterestedInFiles;
        std::function<void (const juce::StringArray&)> onFilesDropped;
        std::function<void()> onClose;
        std::function<Stamp()> getStamp;
        std::function<bool (int, RowToken)> isRowTokenValid;
        std::function<bool (RowToken)> selectRowToken;
        std::function<juce::uint64()> getSelectedEntryId;
        std::function<SortSpec()> getSortSpec;
        std::function<void (SortSpec)> setSortSpec;
        std::function<juce::uint64()> getTrackCount;
    };

    explicit LUMBRIXPlaylistComponent (Callbacks callbacks);

    ~LUMBRIXPlaylistComponent() override;

    //==============================================================================
    /** Re-reads rows, Stamp and selection; the deck calls it after every change it commits. */
    void refreshFromModel();

    /** The same, keeping the list's scroll position, so the list does not jump after a change. */
    void refreshFromModel (bool keepScrollPosition);

    /** Voids every open menu and drag: moves the ui generation on, or closes the panel for good
        when the counter is used up. The window calls it when it is closed. */
    void invalidatePendingActions();

    juce::uint64 getUiGeneration() const noexcept      { return uiGeneration; }
    bool isClosed() const noexcept                     { return closed; }
    Stamp getFetchedStamp() const noexcept             { return stamp; }
    const std::vector<PlaylistRowData>& getFetchedRows() const noexcept   { return rows; }
    int getDropRow() const noexcept                    { return dropRow; }

    PlaylistListBox& getListBox() noexcept             { return list; }

    /** The seven buttons in their order: Previous, Next, Add files, Add folder, Remove selected, CLEAR, CLOSE. */
    juce::TextButton& getButton (int index);

    /** The sort pill's area in the panel. */
    juce::Rectangle<int> getSortPillArea() const noexcept;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent& e) override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& e) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rowsToDescribe) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    static constexpr int rowHeight = 24;
    static constexpr juce::uint64 lastUiGeneration = std::numeric_limits<juce::uint64>::max();

    Stamp fetchStamp() const;
    SortSpec fetchSortSpec() const;
    bool isUnsorted() const;
    RowToken tokenFor (int row) const;
    bool isTokenValid (int row, const RowToken& token) const;
    /** True when the row is on show and its token still names it. */
    bool isLiveRow (int row) const;
    int rowForEntryId (juce::uint64 entryId) const;

    void reselectFromModel();
    /** Runs the deck's action, then re-reads the model unless the action deleted the panel. */
    void runThenRefresh (const std::function<void()>& action);
    void removeSelectedRow();
    bool acceptsRowDrag (const SourceDetails& details, int& draggedRow) const;
    int dropRowAt (juce::Point<int> positionInPanel) const;
    bool bumpUiGeneration();

    void showSortMenu();
    void showRowMenu (int row, const juce::MouseEvent& e);

    //==============================================================================
    std::vector<PlaylistRowData> rows;

public:
    /** The deck's callbacks; the deck may change them after construction. */
    Callbacks callbacks;

private:
    Stamp stamp;
    std::shared_ptr<bool> refreshing = std::make_shared<bool> (false);
    bool closed = false;
    juce::uint64 uiGeneration = 0;

    PlaylistListBox list;
    PlaylistButtonLookAndFeel buttonLook;
    PlaylistIconButton previousButton { PlaylistIconButton::previousIcon };
    PlaylistIconButton nextButton { PlaylistIconButton::nextIcon };
    PlaylistIconButton addFilesButton { PlaylistIconButton::addFilesIcon };
    PlaylistIconButton addFolderButton { PlaylistIconButton::addFolderIcon };
    PlaylistIconButton removeButton { PlaylistIconButton::removeIcon };
    juce::TextButton clearButton { "CLEAR" };
    juce::TextButton closeButton { "CLOSE" };

    int dropRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LUMBRIXPlaylistComponent)
};
