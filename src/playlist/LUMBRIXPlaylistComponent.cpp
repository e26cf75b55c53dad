/*
 * Draws the playlist panel and turns its buttons, keys, menus, row drags and file drops into
 * callbacks. What it shows is a snapshot, the rows plus the stamp they were read at, and
 * refreshFromModel is where both get replaced. Row actions first check that snapshot with a token
 * made from the stamp and an entry id, then run their callback and reload. Callbacks may delete
 * the panel, so code that goes on afterwards tests a SafePointer first. Menus and row drags finish
 * later, so they carry the uiGeneration they started with and are dropped once that number has
 * moved on.
 */
#include "playlist/LUMBRIXPlaylistComponent.h"

#include "playlist/MetadataReading.h"
#include "playlist/RowDragDescription.h"

namespace
{
    const juce::Colour backgroundTop      { 0xff1d2a30 };
    const juce::Colour backgroundMiddle   { 0xff202e34 };
    const juce::Colour backgroundBottom   { 0xff24343b };
    const juce::Colour selectionColour    { 0xff314852 };
    const juce::Colour textColour         { 0xffb8c4b8 };
    const juce::Colour dimColour          { 0xff718086 };
    const juce::Colour highlightColour    { 0xfff0e5bd };

    // Shown in place of rows while the snapshot is empty.
    const juce::String emptyHint ("No tracks. Drop files/folders here or use ADD / OPEN");

    juce::String sortName (lumbrix::playlist::SortSpec sort)
    {
        switch (sort.key)
        {
            case lumbrix::playlist::SortKey::title:  return "Title";
            case lumbrix::playlist::SortKey::artist: return "Artist";
            case lumbrix::playlist::SortKey::album:  return "Album";
            default:                                 return "Original";
        }
    }

    void styleButton (juce::TextButton& b)
    {
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff24343b));
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff314852));
        b.setColour (juce::TextButton::textColourOffId, highlightColour);
        b.setColour (juce::TextButton::textColourOnId, highlightColour);
    }
}

//==============================================================================
LUMBRIXPlaylistComponent::PlaylistListBox::PlaylistListBox()
    : juce::ListBox ("Playlist", nullptr)
{
}

// Delete is used up here even when no row is selected, so it does not travel on to a parent
// component; every other key gets the list's normal handling.
bool LUMBRIXPlaylistComponent::PlaylistListBox::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::deleteKey))
    {
        if (hasKeyboardFocus (true) && getSelectedRow() >= 0 && onDeleteKey != nullptr)
        {
            onDeleteKey();
            grabKeyboardFocus();
        }

        return true;
    }

    return juce::ListBox::keyPressed (key);
}

//==============================================================================
juce::Font LUMBRIXPlaylistComponent::PlaylistButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font (13.5f);
}

//==============================================================================
LUMBRIXPlaylistComponent::PlaylistIconButton::PlaylistIconButton (int kind)
    : iconKind (kind)
{
}

// Draws the ordinary button first and the icon over it, in the text colour that fits the toggle
// state.
void LUMBRIXPlaylistComponent::PlaylistIconButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    juce::TextButton::paintButton (g, isMouseOverButton, isButtonDown);

    const auto centre = getLocalBounds().toFloat().getCentre();
    // Icons are laid out on a 12 by 12 grid centred in the button; p turns grid units into button
    // coordinates. In a 50 by 25 button the centre is (25, 12.5), so the grid starts at (19, 6.5),
    // or at (19, 7.5) while pressed, which makes the icon dip by one pixel.
    const auto origin = juce::Point<float> (centre.x - 6.0f, centre.y - 6.0f + (isButtonDown ? 1.0f : 0.0f));
    auto p = [origin] (float x, float y) { return origin + juce::Point<float> (x, y); };

    g.setColour (findColour (getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    const juce::PathStrokeType stroke (1.35f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    auto strokeLine = [&] (juce::Point<float> a, juce::Point<float> b, float width)
    {
        juce::Path line;
        line.startNewSubPath (a);
        line.lineTo (b);
        g.strokePath (line, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };

    auto strokeClosed = [&] (std::initializer_list<juce::Point<float>> points)
    {
        juce::Path shape;
        bool first = true;

        for (auto point : points)
        {
            if (first)
                shape.startNewSubPath (point);
            else
                shape.lineTo (point);

            first = false;
        }

        // Closing the path joins the last point to the first with a rounded corner; a plain line
        // back would leave two loose ends there.
        shape.closeSubPath();
        g.strokePath (shape, stroke);
    };

    switch (iconKind)
    {
        case previousIcon:
            strokeClosed ({ p (9.36f, 1.92f), p (3.36f, 6.0f), p (9.36f, 10.08f) });
            strokeLine (p (2.16f, 2.16f), p (2.16f, 9.84f), 1.35f);
            break;

        case nextIcon:
            strokeClosed ({ p (2.64f, 1.92f), p (8.64f, 6.0f), p (2.64f, 10.08f) });
            strokeLine (p (9.84f, 2.16f), p (9.84f, 9.84f), 1.35f);
            break;

        case addFilesIcon:
            strokeLine (p (2.16f, 6.0f), p (9.84f, 6.0f), 1.35f);
            strokeLine (p (6.0f, 2.16f), p (6.0f, 9.84f), 1.35f);
            break;

        case addFolderIcon:
            strokeClosed ({ p (1.44f, 4.08f), p (4.56f, 4.08f), p (5.64f, 2.88f), p (9.84f, 2.88f),
                            p (10.56f, 9.12f), p (1.44f, 9.12f) });
            break;

        case removeIcon:
        {
            const auto body = juce::Rectangle<float> (3.36f, 4.08f, 5.28f, 6.0f) + origin;
            g.drawRoundedRectangle (body, 1.0f, 1.35f);
            strokeLine (p (2.4f, 3.36f), p (9.6f, 3.36f), 1.35f);
            strokeLine (p (4.68f, 2.4f), p (7.32f, 2.4f), 1.35f);
            strokeLine (p (5.04f, 5.28f), p (5.04f, 8.64f), 1.0f);
            strokeLine (p (6.96f, 5.28f), p (6.96f, 8.64f), 1.0f);
            break;
        }

        // An unlisted kind leaves the plain button without an icon.
        default:
            break;
    }
}

//==============================================================================
LUMBRIXPlaylistComponent::LUMBRIXPlaylistComponent (Callbacks callbacksIn)
    : callbacks (std::move (callbacksIn))
{
    // The panel is the list's own model, so the list calls back into getNumRows, paintListBoxItem
    // and the click handlers below. The destructor has to undo this link.
    list.setModel (this);
    list.setRowHeight (rowHeight);
    list.setMultipleSelectionEnabled (false);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    list.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, dimColour);
    list.onDeleteKey = [this] { removeSelectedRow(); };
    addAndMakeVisible (list);

    const std::pair<PlaylistIconButton*, const char*> icons[] = {
        { &previousButton, "Previous" }, { &nextButton, "Next" }, { &addFilesButton, "Add files" },
        { &addFolderButton, "Add folder" }, { &removeButton, "Remove selected" },
    };

    for (auto& [button, tip] : icons)
        button->setTooltip (tip);

    // The count has to agree with the array in getButton, and with the same loops in the
    // destructor and resized.
    for (int i = 0; i < 7; ++i)
    {
        auto& b = getButton (i);
        b.setLookAndFeel (&buttonLook);
        styleButton (b);
        addAndMakeVisible (b);
    }

    // Previous, next and clear reload the rows after their callback. The two add buttons and close
    // run theirs bare and touch nothing in the panel afterwards; whatever such a call adds is
    // shown by the next refreshFromModel.
    previousButton.onClick  = [this] { runThenRefresh (callbacks.onPrevious); };
    nextButton.onClick      = [this] { runThenRefresh (callbacks.onNext); };
    addFilesButton.onClick  = [this] { if (callbacks.onAddFiles != nullptr) callbacks.onAddFiles(); };
    addFolderButton.onClick = [this] { if (callbacks.onAddFolder != nullptr) callbacks.onAddFolder(); };
    removeButton.onClick    = [this] { removeSelectedRow(); };
    clearButton.onClick     = [this] { runThenRefresh (callbacks.onClear); };
    closeButton.onClick     = [this] { if (callbacks.onClose != nullptr) callbacks.onClose(); };

    setSize (620, 420);
    // Loads what the playlist already holds, so the panel does not start out empty until the first
    // change.
    refreshFromModel();
}

LUMBRIXPlaylistComponent::~LUMBRIXPlaylistComponent()
{
    // The buttons point at buttonLook, a member of this panel. JUCE expects a look-and-feel to be
    // out of use before it is destroyed, so each button lets go of it here.
    for (int i = 0; i < 7; ++i)
        getButton (i).setLookAndFeel (nullptr);

    list.setModel (nullptr);
}

// The array order is also the left-to-right order on screen, since resized places the buttons by
// index. An index outside 0 to 6 is clamped to the first or last button.
juce::TextButton& LUMBRIXPlaylistComponent::getButton (int index)
{
    juce::TextButton* const buttons[] = { &previousButton, &nextButton, &addFilesButton, &addFolderButton,
                                          &removeButton, &clearButton, &closeButton };
    return *buttons[juce::jlimit (0, 6, index)];
}

// Anchored to the right edge: at a width of 620 it spans x 440 to 602. Painting, the hit test in
// mouseUp and the menu position share it; the text rectangle in paint is worked out separately and
// has to move with it.
juce::Rectangle<int> LUMBRIXPlaylistComponent::getSortPillArea() const noexcept
{
    return { getWidth() - 180, 30, 162, 24 };
}

//==============================================================================
LUMBRIXPlaylistComponent::Stamp LUMBRIXPlaylistComponent::fetchStamp() const
{
    return callbacks.getStamp != nullptr ? callbacks.getStamp() : Stamp {};
}

LUMBRIXPlaylistComponent::SortSpec LUMBRIXPlaylistComponent::fetchSortSpec() const
{
    return callbacks.getSortSpec != nullptr ? callbacks.getSortSpec() : SortSpec {};
}

// Gates every row move. Under a sort the rows on show are not in the list's own order, so a
// display position would say nothing about where an entry belongs in that order.
bool LUMBRIXPlaylistComponent::isUnsorted() const
{
    return fetchSortSpec().key == SortKey::original;
}

// Uses the stamp of the snapshot, not a freshly fetched one, so a token made from outdated rows
// fails validation. A row outside the snapshot, such as -1 for no selection, gives entry id 0,
// which stands for no entry.
LUMBRIXPlaylistComponent::RowToken LUMBRIXPlaylistComponent::tokenFor (int row) const
{
    const auto id = juce::isPositiveAndBelow (row, (int) rows.size()) ? rows[(size_t) row].entryId : 0;
    return { stamp.generation, stamp.revision, id };
}

// Without the callback nothing counts as valid, so the row actions that ask here are refused.
bool LUMBRIXPlaylistComponent::isTokenValid (int row, const RowToken& token) const
{
    return callbacks.isRowTokenValid != nullptr && callbacks.isRowTokenValid (row, token);
}

// True when the row exists in the snapshot and the playlist still has that entry there. The range
// test comes first, because tokenFor would otherwise send out a token with entry id 0.
bool LUMBRIXPlaylistComponent::isLiveRow (int row) const
{
    return juce::isPositiveAndBelow (row, (int) rows.size()) && isTokenValid (row, tokenFor (row));
}

// Entry ids stay with their entry while rows shift, so this finds where an entry is now. Id 0
// means no entry and gives -1, as does an id that is not in the snapshot.
int LUMBRIXPlaylistComponent::rowForEntryId (juce::uint64 entryId) const
{
    if (entryId == 0)
        return -1;

    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].entryId == entryId)
            return (int) i;

    return -1;
}

//==============================================================================
void LUMBRIXPlaylistComponent::refreshFromModel()
{
    // Holds the shared flag itself, not the member, so it can still be written after the panel is
    // gone. The earlier value is put back at the end instead of false, so a refresh nested inside
    // another does not switch the outer one's guard off.
    const auto keepRefreshing = refreshing;
    const auto wasRefreshing = *keepRefreshing;
    *keepRefreshing = true;

    juce::Component::SafePointer<LUMBRIXPlaylistComponent> self (this);

    // Fetched into a local because the callback may delete the panel; members are touched only
    // after the check below.
    auto fresh = callbacks.getRows != nullptr ? callbacks.getRows() : std::vector<PlaylistRowData>();

    if (self != nullptr)
    {
        // Rows and stamp have to describe the same playlist version, since tokenFor combines them.
        // The stamp is therefore read right after the rows, with nothing in between.
        rows = std::move (fresh);
        stamp = fetchStamp();
        // The list may report a selection change while it adapts to the new row count; the raised
        // flag makes selectedRowsChanged ignore it.
        list.updateContent();

        if (self != nullptr)
        {
            // Has to follow updateContent, because the list does not select a row beyond the count
            // it knows.
            reselectFromModel();
            repaint();
        }
    }

    // The flag outlives the panel, so a refresh that deleted it can still be unwound.
    *keepRefreshing = wasRefreshing;
}

void LUMBRIXPlaylistComponent::refreshFromModel (bool keepScrollPosition)
{
    if (! keepScrollPosition)
    {
        refreshFromModel();
        return;
    }

    juce::Component::SafePointer<LUMBRIXPlaylistComponent> self (this);
    // Reselecting can scroll the list to bring the selected row into view, so the position is
    // taken before the refresh and restored after it. If the list has become shorter, the viewport
    // limits the position to what is left.
    const auto position = list.getViewport()->getViewPosition();
    refreshFromModel();

    if (self != nullptr)
        list.getViewport()->setViewPosition (position);
}

// Makes the list show the playlist's selection, or none when that entry has no row. Both callers
// raise the refreshing flag first; without it selectedRowsChanged would send this change back as
// if the user had made it.
void LUMBRIXPlaylistComponent::reselectFromModel()
{
    const auto selected = callbacks.getSelectedEntryId != nullptr ? callbacks.getSelectedEntryId() : 0;
    const auto row = rowForEntryId (selected);

    if (row >= 0)
        list.selectRow (row, false, false);
    else
        list.deselectAllRows();
}

// Runs an action that may change the playlist or even delete the panel, and reloads the rows if
// the panel survived. A null action still leads to a refresh.
void LUMBRIXPlaylistComponent::runThenRefresh (const std::function<void()>& action)
{
    juce::Component::SafePointer<LUMBRIXPlaylistComponent> self (this);

    if (action != nullptr)
        action();

    if (self != nullptr)
        refreshFromModel();
}

void LUMBRIXPlaylistComponent::removeSelectedRow()
{
    // The row is -1 when nothing is selected, which isLiveRow turns down, so the button and the
    // Delete key need no check of their own.
    const auto row = list.getSelectedRow();

    if (isLiveRow (row))
        runThenRefresh ([this, row] { if (callbacks.onRemoveRow != nullptr) callbacks.onRemoveRow (row); });
}

// Starts a new generation, which voids open menus and running row drags that carry the old number.
// It refuses at the last number instead of wrapping round, since a reused number could make an old
// menu or drag look current again.
bool LUMBRIXPlaylistComponent::bumpUiGeneration()
{
    if (closed || uiGeneration == lastUiGeneration)
        return false;

    ++uiGeneration;
    return true;
}

// Voids whatever menus and row drags are pending. When no further number is left, the panel is
// marked closed instead, which from then on refuses menus and row drags while the buttons keep
// working.
void LUMBRIXPlaylistComponent::invalidatePendingActions()
{
    if (uiGeneration == lastUiGeneration)
        closed = true;
    else
        ++uiGeneration;

    dropRow = -1;
    repaint();
}

//==============================================================================
void LUMBRIXPlaylistComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto wf = (float) w;

    juce::ColourGradient gradient (backgroundTop, 0.0f, 0.0f, backgroundBottom, 0.0f, (float) h, false);
    gradient.addColour (0.46, backgroundMiddle);
    g.setGradientFill (gradient);
    g.fillRect (getLocalBounds());

    g.setColour (dimColour.withAlpha ((juce::uint8) 32));
    g.drawRect (juce::Rectangle<float> (0.5f, 0.5f, wf - 1.0f, (float) h - 1.0f), 1.0f);

    // The row of hanging tabs along the top edge.
    for (int x = 23; x < w - 18; x += 27)
    {
        const auto xf = (float) x;
        g.setColour (dimColour);
        g.drawRoundedRectangle (juce::Rectangle<float> (xf, -5.0f, 9.0f, 23.0f), 4.32f, 1.4f);
        g.setColour (textColour);
        g.drawLine (xf + 4.5f, 0.0f, xf + 4.5f, 10.0f, 0.8f);
    }

    g.setColour (highlightColour);
    g.setFont (juce::Font (16.0f, juce::Font::bold));
    g.drawFittedText ("PLAYLIST", { 18, 30, w - 36, 24 }, juce::Justification::centred, 1, 0.94f);

    const auto sort = fetchSortSpec();
    const auto pill = getSortPillArea();
    g.setColour (backgroundBottom);
    g.fillRoundedRectangle (pill.toFloat(), 3.0f);

    // Gives for example "SORT: Title DESC  v"; the original order has no direction, so none is
    // added for it.
    auto pillText = "SORT: " + sortName (sort);

    if (sort.key != SortKey::original)
        pillText << (sort.descending ? " DESC" : " ASC");

    pillText << "  v";
    g.setColour (textColour);
    g.setFont (juce::Font (10.5f));
    g.drawFittedText (pillText, { w - 176, 34, 154, 16 }, juce::Justification::centred, 1, 1.0f);

    // Draws one column heading and adds the direction arrow to the sorted one. The "#" column
    // passes the original key and so gets no arrow.
    auto header = [&] (juce::String text, SortKey key, juce::Rectangle<int> area, juce::Justification j)
    {
        if (key != SortKey::original && sort.key == key)
            text << (sort.descending ? " v" : " ^");

        g.drawFittedText (text, area, j, 1, 0.88f);
    };

    header ("#", SortKey::original, { 17, 57, 30, 18 }, juce::Justification::centred);
    // The headings sit 12 pixels further right than the columns in paintListBoxItem, because the
    // list itself starts at x 12: 45 becomes 57, 295 becomes 307 and 440 becomes 452. The two sets
    // have to be changed together.
    header ("TITLE", SortKey::title, { 57, 57, 240, 18 }, juce::Justification::centredLeft);
    header ("ARTIST", SortKey::artist, { 307, 57, 135, 18 }, juce::Justification::centredLeft);
    header ("ALBUM", SortKey::album, { 452, 57, juce::jmax (0, w - 469), 18 }, juce::Justification::centredLeft);

    g.setColour (dimColour.withAlpha ((juce::uint8) 85));
    g.fillRect (juce::Rectangle<float> (12.0f, 78.0f, wf - 24.0f, 1.0f));
    g.setColour (dimColour.withAlpha ((juce::uint8) 69));
    // Runs between the list, which ends at y 366, and the buttons, which start at y 380.
    g.fillRect (juce::Rectangle<float> (12.0f, 372.0f, wf - 24.0f, 1.0f));

    const auto count = callbacks.getTrackCount != nullptr ? callbacks.getTrackCount() : 0;
    // The count takes what is left to the right of the close button. At a width of 620 that button
    // ends at x 509, so the text starts at 517 and has 91 pixels.
    const auto countX = closeButton.getRight() + 8;
    g.setColour (textColour);
    g.setFont (juce::Font (10.5f));
    g.drawFittedText (lumbrix::playlist::formatTrackCount (count),
                      { countX, closeButton.getY(), juce::jmax (0, w - countX - 12), closeButton.getHeight() },
                      juce::Justification::centredLeft, 1, 0.85f);

    if (rows.empty())
    {
        g.setFont (juce::Font (12.0f));
        g.drawFittedText (emptyHint, { 32, 156, w - 64, 24 }, juce::Justification::centred, 1, 0.9f);
    }
}

// Marks the drop target during a row drag. It is drawn here because the list is a child and would
// cover anything drawn in paint. The order is checked again, as a sort may have been set since
// dropRow was stored.
void LUMBRIXPlaylistComponent::paintOverChildren (juce::Graphics& g)
{
    if (dropRow < 0 || rows.empty() || ! isUnsorted())
        return;

    // The row's place as the list shows it now, so a scrolled list marks the row under the pointer.
    const auto y = list.getY() + list.getRowPosition (dropRow, true).getY();

    // A target row scrolled out of the list gets no mark, which would otherwise land on the
    // headings or the buttons.
    if (y < list.getY() || y > list.getBottom())
        return;

    g.setColour (highlightColour.withAlpha (0.78f));
    g.fillRect (juce::Rectangle<float> ((float) list.getX() + 2.0f, (float) y - 1.0f, (float) list.getWidth() - 4.0f, 2.0f));
}

void LUMBRIXPlaylistComponent::resized()
{
    const auto w = getWidth();
    list.setBounds (12, 80, w - 24, 286);

    // Seven buttons of 50 with six gaps of 8 make 398, and the step of 58 is one button plus one
    // gap. At a width of 620 the first one starts at x 111.
    auto x = (w - 398) / 2;

    for (int i = 0; i < 7; ++i, x += 58)
        getButton (i).setBounds (x, 380, 50, 25);
}

void LUMBRIXPlaylistComponent::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown() || e.mods.isPopupMenu())
        return;

    const auto pos = e.getEventRelativeTo (this).getPosition();
    const auto w = getWidth();

    if (isShowing() && getSortPillArea().contains (pos))
    {
        showSortMenu();
        return;
    }

    // The heading band covers y 57 to 74. The column limits 301 and 446 lie in the gaps between
    // the headings, which end at 297 and 442 and go on at 307 and 452.
    if (pos.y >= 57 && pos.y < 75 && pos.x >= 52 && pos.x < w - 12)
    {
        const auto column = pos.x <= 301 ? SortKey::title : (pos.x <= 446 ? SortKey::artist : SortKey::album);
        const auto current = fetchSortSpec();
        // A click on the column already sorted upwards turns it downwards; any other click sorts
        // the clicked column upwards. The original order is reached through the sort menu.
        const SortSpec next { column, current.key == column && ! current.descending };

        if (callbacks.setSortSpec != nullptr)
            callbacks.setSortSpec (next);
    }
}

//==============================================================================
int LUMBRIXPlaylistComponent::getNumRows()
{
    return (int) rows.size();
}

void LUMBRIXPlaylistComponent::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // The list can ask for a row that the snapshot does not have; nothing is drawn for it.
    if (! juce::isPositiveAndBelow (row, (int) rows.size()))
        return;

    const auto& r = rows[(size_t) row];
    const auto wf = (float) width;
    const auto hf = (float) height;

    if (rowIsSelected)
    {
        g.setColour (selectionColour);
        g.fillRoundedRectangle (juce::Rectangle<float> (1.0f, 1.0f, wf - 2.0f, hf - 2.0f), 2.0f);
    }

    g.setColour (dimColour.withAlpha ((juce::uint8) 64));
    g.fillRect (juce::Rectangle<float> (0.0f, hf - 1.0f, wf, 1.0f));

    if (r.isCurrent)
    {
        juce::Path marker;
        // The triangle scales with the row height: in a row 20 high it runs from y 6.2 to 13.8,
        // with its tip at y 10.
        marker.addTriangle (5.0f, 0.31f * hf, 5.0f, 0.69f * hf, 11.0f, 0.5f * hf);
        g.setColour (highlightColour);
        g.fillPath (marker);
    }

    g.setColour (r.isCurrent ? highlightColour : textColour);
    g.setFont (juce::Font (11.5f));
    // Counts from 1 and pads to two digits: row 0 shows "01", row 99 shows "100".
    g.drawFittedText (juce::String (row + 1).paddedLeft ('0', 2), { 12, 0, 28, height },
                      juce::Justification::centred, 1, 0.92f);

    g.setFont (juce::Font (12.5f));
    g.setColour (r.isCurrent ? highlightColour : highlightColour.withAlpha (0.92f));
    g.drawFittedText (r.title, { 45, 0, 240, height }, juce::Justification::centredLeft, 1, 0.84f);

    // Leaves 5 pixels free on the right and does not go below zero. A row 596 wide gives 151.
    const auto albumWidth = width - 445 < 1 ? 0 : width - 445;
    g.setColour (textColour);
    g.drawFittedText (r.artist, { 295, 0, 135, height }, juce::Justification::centredLeft, 1, 0.84f);
    g.drawFittedText (r.album, { 440, 0, albumWidth, height }, juce::Justification::centredLeft, 1, 0.84f);
}

// Passes a selection made in the list on to the playlist. Changes made during a refresh come from
// the playlist itself and are skipped. With no row selected the token has entry id 0, which asks
// for the selection to be cleared.
void LUMBRIXPlaylistComponent::selectedRowsChanged (int lastRowSelected)
{
    if (*refreshing || callbacks.selectRowToken == nullptr)
        return;

    juce::Component::SafePointer<LUMBRIXPlaylistComponent> self (this);

    // Nothing is left to do when the playlist took the selection, or when the callback deleted the
    // panel.
    if (callbacks.selectRowToken (tokenFor (lastRowSelected)) || self == nullptr)
        return;

    // The playlist refused, so the list goes back to the selection the playlist still has. The
    // flag stops that step from being reported as a new choice.
    const auto keepRefreshing = refreshing;
    const auto wasRefreshing = *keepRefreshing;
    *keepRefreshing = true;
    reselectFromModel();
    *keepRefreshing = wasRefreshing;
}

void LUMBRIXPlaylistComponent::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu() && juce::isPositiveAndBelow (row, (int) rows.size()))
        showRowMenu (row, e);
}

void LUMBRIXPlaylistComponent::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    // The check guards against a double click on a row whose entry has moved or gone since the
    // last refresh.
    if (isLiveRow (row))
        runThenRefresh ([this, row] { if (callbacks.onPlayRow != nullptr) callbacks.onPlayRow (row); });
}

//==============================================================================
void LUMBRIXPlaylistComponent::showSortMenu()
{
    // The same condition under which bumpUiGeneration refuses, tested before any menu is built.
    if (closed || uiGeneration == lastUiGeneration)
        return;

    const auto sort = fetchSortSpec();
    juce::PopupMenu menu;
    menu.addItem (1, "Original Order", true, sort.key == SortKey::original);

    const char* const names[] = { "Title Ascending", "Title Descending", "Artist Ascending",
                                  "Artist Descending", "Album Ascending", "Album Descending" };

    // Ids 2 to 7 pair a key with a direction, which relies on title, artist and album having the
    // values 1, 2 and 3. For i = 3 the key is 3 / 2 + 1 = 2 and the odd remainder means
    // descending, so "Artist Descending" is ticked when that sort is active.
    for (int i = 0; i < 6; ++i)
        menu.addItem (2 + i, names[i], true, (int) sort.key == i / 2 + 1 && sort.descending == (i % 2 == 1));

    menu.addSeparator();
    // Sends the current sort once more, so it is offered only when there is one.
    menu.addItem (8, "Reapply Sort / Refresh Metadata", sort.key != SortKey::original, false);

    // Has to come before the number is captured: menus and drags begun earlier become void, while
    // this menu carries the new number.
    bumpUiGeneration();
    const juce::Component::SafePointer<LUMBRIXPlaylistComponent> self (this);
    const auto generation = uiGeneration;
    const auto stampAtOpen = fetchStamp();

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (localAreaToGlobal (getSortPillArea())),
                        [self, generation, stampAtOpen, sort] (int result)
    {
        // The answer arrives later, when the panel may be gone or hidden, another menu opened or
        // the playlist changed. Any of these drops the choice, as does result 0 from a menu
        // dismissed without one.
        if (self == nullptr || ! self->isShowing() || self->closed || self->uiGeneration != generation
            || result < 1 || result > 8 || self->fetchStamp() != stampAtOpen)
            return;

        SortSpec chosen;

        if (result == 1)
            chosen = {};
        else if (result == 8)
            chosen = sort;
        else
            chosen = { (SortKey) ((result - 2) / 2 + 1), (result - 2) % 2 == 1 };

        if (self->callbacks.setSortSpec != nullptr)
            self->callbacks.setSortSpec (chosen);
    });
}

void LUMBRIXPlaylistComponent::showRowMenu (int row, const juce::MouseEvent& e)
{
    // Selecting may run the selection callback, and that may replace the rows, so the range is
    // tested afterwards.
    list.selectRow (row);

    if (! juce::isPositiveAndBelow (row, (int) rows.size()))
        return;

    const auto unsorted = isUnsorted();
    const auto last = (int) rows.size() - 1;

    juce::PopupMenu menu;
    menu.addItem (1, "Play Now");
    menu.addItem (2, "Remove from Playlist");
    menu.addSeparator();
    // Moves are offered only in the original order, and not to a row already at that end.
    menu.addItem (3, "Move to Top", unsorted && row > 0);
    menu.addItem (4, "Move to Bottom", unsorted && row != last);
    menu.addSeparator();
    menu.addItem (5, "Show in Folder");

    if (closed || ! bumpUiGeneration())
        return;

    const juce::Component::SafePointer<LUMBRIXPlaylistComponent> self (this);
    const auto generation = uiGeneration;
    // File and token are copied now because a refresh may replace the rows while the menu is open.
    // The token ties the choice to the entry that was clicked, so a different entry that has since
    // slid into this row is not acted on.
    const auto file = rows[(size_t) row].file;
    const auto token = tokenFor (row);
    const auto at = e.getScreenPosition();

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ at.x, at.y, 1, 1 }),
                        [self, generation, row, file, token] (int result)
    {
        if (self == nullptr || self->closed || result == 0 || ! self->isShowing()
            || self->uiGeneration != generation || ! juce::isPositiveAndBelow (row, (int) self->rows.size())
            || ! self->isTokenValid (row, token))
            return;

        const auto lastRow = (int) self->rows.size() - 1;

        switch (result)
        {
            case 1:
                if (self->callbacks.onPlayRow != nullptr)
                    self->callbacks.onPlayRow (row);
                break;

            case 2:
                if (self->callbacks.onRemoveRow != nullptr)
                    self->callbacks.onRemoveRow (row);
                break;

            case 3:
                // The order is checked again at the moment of choice, as the item was enabled when
                // the menu opened.
                if (self->isUnsorted() && row > 0 && self->callbacks.onMoveRow != nullptr)
                    self->callbacks.onMoveRow (row, 0);
                break;

            case 4:
                if (self->isUnsorted() && row != lastRow && self->callbacks.onMoveRow != nullptr)
                    self->callbacks.onMoveRow (row, lastRow);
                break;

            case 5:
                // The file may have been moved or deleted meanwhile; then nothing is revealed.
                if (file.existsAsFile())
                    file.revealToUser();
                break;

            default:
                break;
        }

        // The callbacks above may have deleted the panel, in which case self has become null.
        if (self != nullptr)
            self->refreshFromModel();
    });
}

//==============================================================================
juce::var LUMBRIXPlaylistComponent::getDragSourceDescription (const juce::SparseSet<int>&)
{
    const auto row = list.getSelectedRow (0);

    // An empty description tells the list not to start a drag at all.
    if (! isUnsorted() || closed || ! juce::isPositiveAndBelow (row, (int) rows.size()))
        return {};

    const auto token = tokenFor (row);

    if (! isTokenValid (row, token))
        return {};

    auto description = lumbrix::playlist::makeRowDragDescription (token);

    // Stored as text because acceptsRowDrag insists on a string and compares it as one. Opening a
    // menu during the drag, or calling invalidatePendingActions, makes the number differ and the
    // drag is no longer accepted.
    if (auto* object = description.getDynamicObject())
        object->setProperty ("uiGeneration", juce::String (uiGeneration));

    return description;
}

// Decides whether a drag is a row of this very list that is still current, and where that row is
// now. It is asked again on each move and on the drop, since the playlist can change in between;
// draggedRow stays -1 unless the answer is true.
bool LUMBRIXPlaylistComponent::acceptsRowDrag (const SourceDetails& details, int& draggedRow) const
{
    draggedRow = -1;

    if (! isUnsorted() || closed || ! isShowing() || details.sourceComponent.get() != &list)
        return false;

    const auto& description = details.description;
    const auto ui = description.getProperty ("uiGeneration", {});

    if (description.getDynamicObject() == nullptr || ! ui.isString() || ui.toString() != juce::String (uiGeneration))
        return false;

    const auto parsed = lumbrix::playlist::parseRowDragDescription (description);

    // The first test compares the token with the snapshot on show, isTokenValid below with the
    // playlist itself; both have to agree before a row number may be used.
    if (! parsed.valid || parsed.token.generation != stamp.generation || parsed.token.revision != stamp.revision)
        return false;

    const auto row = rowForEntryId (parsed.token.entryId);

    if (row < 0 || ! isTokenValid (row, parsed.token))
        return false;

    draggedRow = row;
    return true;
}

bool LUMBRIXPlaylistComponent::isInterestedInDragSource (const SourceDetails& details)
{
    int row = -1;
    return acceptsRowDrag (details, row);
}

// Gives -1 only for an empty snapshot; otherwise the result is a row that exists.
int LUMBRIXPlaylistComponent::dropRowAt (juce::Point<int> positionInPanel) const
{
    if (rows.empty())
        return -1;

    // The list's own mapping, which knows how far it is scrolled. Beyond the list's edges the row at
    // that edge counts; the empty space below the last row means the end.
    const auto inList = positionInPanel - list.getPosition();
    // The middle of the list is used for x, so a pointer left or right of the rows still finds
    // one. For y, a pointer at 400 in the panel is 320 in a list starting at 80 and 286 high, and
    // is clamped to 285.
    const auto x = list.getWidth() / 2;
    const auto y = juce::jlimit (0, juce::jmax (0, list.getHeight() - 1), inList.y);
    const auto row = list.getRowContainingPosition (x, y);

    if (row < 0)
        return (int) rows.size() - 1;

    return juce::jlimit (0, (int) rows.size() - 1, row);
}

void LUMBRIXPlaylistComponent::itemDragMove (const SourceDetails& details)
{
    int dragged = -1;

    if (! acceptsRowDrag (details, dragged))
    {
        dropRow = -1;
        repaint();
        return;
    }

    // Near the list's top or bottom edge the list scrolls, so a row can be carried past the rows on
    // show; the repeated drag events keep it scrolling while the pointer rests there.
    auto* viewport = list.getViewport();
    const auto inViewport = viewport->getLocalPoint (this, details.localPosition);

    if (juce::isPositiveAndBelow (inViewport.x, viewport->getWidth()))
    {
        // Repeats the drag event every 40 milliseconds while the pointer is still. The scrolling
        // zone is one row high at either edge, with at most 12 pixels per step.
        juce::Component::beginDragAutoRepeat (40);
        viewport->autoScroll (inViewport.x, inViewport.y, rowHeight, 12);
    }

    // Worked out after the scrolling, so it names the row that is under the pointer now.
    dropRow = dropRowAt (details.localPosition);
    repaint();
}

void LUMBRIXPlaylistComponent::itemDragExit (const SourceDetails&)
{
    dropRow = -1;
    repaint();
}

void LUMBRIXPlaylistComponent::itemDropped (const SourceDetails& details)
{
    // Cleared before anything else, so the mark disappears whether or not the drop is accepted.
    dropRow = -1;
    int dragged = -1;

    if (! acceptsRowDrag (details, dragged))
    {
        repaint();
        return;
    }

    const auto target = dropRowAt (details.localPosition);

    runThenRefresh ([this, dragged, target]
    {
        // Dropping a row on itself moves nothing, though the refresh still follows.
        if (target != -1 && target != dragged && callbacks.onMoveRow != nullptr)
            callbacks.onMoveRow (dragged, target);
    });
}

//==============================================================================
bool LUMBRIXPlaylistComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Without the callback no file drag is accepted.
    return callbacks.isInterestedInFiles != nullptr && callbacks.isInterestedInFiles (files);
}

void LUMBRIXPlaylistComponent::filesDropped (const juce::StringArray& files, int, int)
{
    // Where the files are dropped makes no difference. Capturing them by reference works because
    // runThenRefresh calls the action before it returns.
    runThenRefresh ([this, &files] { if (callbacks.onFilesDropped != nullptr) callbacks.onFilesDropped (files); });
}
