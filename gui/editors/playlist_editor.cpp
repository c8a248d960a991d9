/*
 * Switches patterns on and off along the song's columns and hosts the pattern editor as a modal
 * child, which in turn hosts the instrument dialog. onRowSelected goes one level deeper and
 * closeModal comes back, each setting the host's view and the song's selected row; switchView
 * combines the two editors' calls to reach any level. Cell edits pass through storeCell, which
 * reports whether a cell was switched. The ruler's loop menu and duplicatePattern change the song
 * directly and mark it modified themselves.
 */
#include "gui/editors/playlist_editor.h"

#include "gui/skin.h"
#include "gui/window_element.h"
#include "platform/shell/menu_tracker.h"
#include "platform/window.h"
#include "song/song_engine.h"

PlaylistEditor::PlaylistEditor(EditorHost& editorHost, SongEngine& songEngine, Skin& skin)
    : GridEditor(editorHost, songEngine.song(), skin.playlistCells, skin.background), engine(songEngine),
      song(songEngine.song()), patterns(editorHost, songEngine, skin)
{
    engine.watch(*this);
    caption = "song";
    patterns.setFlags(patterns.flags().with(ElementFlag::Exclusive));
    loopMenu.append(loop_command::loop, "Loop");
    loopMenu.appendSeparator();
    loopMenu.append(loop_command::beginLoop, "Begin Loop");
    loopMenu.append(loop_command::endLoop, "End Loop");
    loopMenu.appendSeparator();
    loopMenu.append(loop_command::reset, "Default");
}

PlaylistEditor::~PlaylistEditor() { engine.unwatch(*this); }

void PlaylistEditor::init() { patterns.init(); }

void PlaylistEditor::setTool(EditTool t)
{
    GridEditor::setTool(t);
    // The pattern editor follows even while closed, so it opens with the tool in use here.
    patterns.setTool(t);
}

void PlaylistEditor::setRect(const platform::Rect& r)
{
    GridEditor::setRect(r);
    // Same area as this editor, so an open pattern covers the playlist completely.
    patterns.setRect(r);
}

void PlaylistEditor::closeModal()
{
    if (modalChild() == &patterns) {
        // The instrument dialog first, so that no track goes on sounding alone.
        if (patterns.modalChild())
            patterns.closeModal();
        // Comes after the inner closeModal, which sets the view to Pattern; the other way round
        // the host would be left on the wrong view.
        host.setView(EditorView::Song);
        host.invalidateApplication();
        song.selectRow(-1, 0);
    }
    GridEditor::closeModal();
}

void PlaylistEditor::onRowSelected()
{
    const std::int32_t pattern = dataRow(selectedRow());
    // While a pattern is open a further selection is ignored, so duplicatePattern has to close it
    // before opening the copy.
    if (modalChild() || pattern < 0 || static_cast<std::uint32_t>(pattern) >= song.getPatternCount())
        return;
    host.setView(EditorView::Pattern);
    // Another pattern starts without a selection; the same one opened again (a save leaves it
    // and comes back) keeps it.
    if (pattern != lastOpened)
        patterns.clearSelection();
    lastOpened = pattern;
    song.selectRow(pattern, 0);
    patterns.setCaption(rowLabel(selectedRow()));
    host.invalidateApplication();
    openModal(patterns);
    // Called after song.selectRow, since the note panel reads whatever the working pattern holds
    // at that moment.
    patterns.showCursorCell();
}

void PlaylistEditor::songRestored()
{
    // The open pattern's name is shown as the view selector's caption.
    if (host.view() != EditorView::Song)
        patterns.setCaption(rowLabel(selectedRow()));
    invalidate(getRect());
}

// From Song to Instrument takes two steps: the selected pattern opens first, then its selected
// track. From Instrument to Song a single closeModal is enough, as it closes the dialog on the
// way.
void PlaylistEditor::switchView(EditorView target)
{
    const EditorView now = host.view();
    if (target == now)
        return;
    switch (target) {
    case EditorView::Song:
        closeModal();
        break;
    case EditorView::Pattern:
        if (now == EditorView::Song)
            onRowSelected();
        else
            patterns.closeModal();
        break;
    case EditorView::Instrument:
        if (now == EditorView::Song)
            onRowSelected();
        patterns.onRowSelected();
        break;
    }
}

const char* PlaylistEditor::rowLabel(std::int32_t row)
{
    const std::int32_t pattern = dataRow(row);
    if (pattern < 0 || static_cast<std::uint32_t>(pattern) >= song.getPatternCount())
        return nullptr;
    const char* name = song.getName(static_cast<std::uint32_t>(pattern));
    if (name && *name)
        return name;
    // Unnamed rows share this buffer, so the text must be used or copied before the next label is
    // asked for.
    labelText.clear();
    labelText << "patt ";
    labelText.appendNumber(row + 1);
    return labelText.str();
}

float PlaylistEditor::cellValue(std::int32_t row, std::int32_t column)
{
    const std::int32_t pattern = dataRow(row);
    if (pattern < 0 || column < 0)
        return 0.0f;
    return song.getGrid().getCell(static_cast<std::uint32_t>(pattern), static_cast<std::uint32_t>(column));
}

// Compares on with on, not the values: a cell of 0.5 asked to become 1.0 is already on, so it
// keeps 0.5 and the answer is false.
bool PlaylistEditor::storeCell(std::int32_t row, std::int32_t column, float value)
{
    const std::int32_t pattern = dataRow(row);
    if (pattern < 0 || column < 0 || column >= columnCount() || (cellValue(row, column) > 0.0f) == (value > 0.0f))
        return false;
    song.getGrid().setCell(static_cast<std::uint32_t>(pattern), static_cast<std::uint32_t>(column), value);
    return true;
}

bool PlaylistEditor::setCellOn(std::int32_t row, std::int32_t column, bool on)
{
    return storeCell(row, column, on ? 1.0f : 0.0f);
}

bool PlaylistEditor::isCellOn(std::int32_t row, std::int32_t column) { return cellValue(row, column) > 0.0f; }

void PlaylistEditor::beginMove() { moveScratch = 0.0f; }

// Works as a swap with moveScratch, which holds the value the carried cell covered. With columns
// on, on, off, moving 0 to 1 gives off, on and keeps "on"; moving 1 to 2 puts that back, ending in
// off, on, on. Each cell is read before it is written.
bool PlaylistEditor::moveCell(std::int32_t fromRow, std::int32_t fromColumn, std::int32_t toRow, std::int32_t toColumn)
{
    const float moving = cellValue(fromRow, fromColumn);
    bool changed = storeCell(fromRow, fromColumn, moveScratch);
    moveScratch = cellValue(toRow, toColumn);
    changed |= storeCell(toRow, toColumn, moving);
    return changed;
}

void PlaylistEditor::holdAction(std::int32_t x, std::int32_t y)
{
    if (dragState() != Drag::Seeking) {
        GridEditor::holdAction(x, y);
        return;
    }
    // Noted before the press ends, because onCommand applies the chosen item to this column after
    // the menu has closed.
    menuColumn = lastColumn();
    endPress();
    WindowElement* frame = getWindow();
    if (!frame || !frame->nativeWindow())
        return;
    // With a header of 60, cells of 20, first column 4 and column 6 held, the menu opens 60 + 3 *
    // 20 = 120 pixels from the left edge.
    const GridLayout& g = layout();
    // Just right of the ruler cell held.
    const std::int32_t menuX = getRect().x + g.headerWidth + (menuColumn - firstColumn() + 1) * g.cellWidth;
    if (const std::uint32_t id = platform::trackPopupMenu(*frame->nativeWindow(), loopMenu, menuX, getRect().y))
        onCommand(static_cast<std::int32_t>(id));
}

void PlaylistEditor::onCommand(std::int32_t id)
{
    const std::int32_t c = menuColumn;
    const std::int32_t beginBefore = song.getLoopBegin();
    // Names Sequence's version explicitly, and the comparison after the switch does the same, so
    // both readings of the loop end are of one kind.
    const std::int32_t endBefore = song.Sequence::getLoopEnd();
    switch (id) {
    case loop_command::loop:
        song.setLoopBegin(c);
        song.setLoopEnd(c);
        break;
    case loop_command::beginLoop:
        song.setLoopBegin(c);
        break;
    case loop_command::endLoop:
        song.setLoopEnd(c);
        break;
    case loop_command::reset:
        song.setLoopBegin(0);
        song.setLoopEnd(-1);
        break;
    default:
        break;
    }
    // The brackets may have left other columns too.
    invalidateRuler();
    // Compares the outcome rather than trusting the command: choosing the loop that is already set
    // leaves the song unmodified.
    if (song.getLoopBegin() != beginBefore || song.Sequence::getLoopEnd() != endBefore)
        host.markModified();
}

std::int32_t PlaylistEditor::duplicatePattern()
{
    // Taken now because closeModal sets the view back to Song before the end of the function.
    const bool open = host.view() != EditorView::Song;
    const std::int32_t source = dataRow(selectedRow());
    if (source < 0 || static_cast<std::uint32_t>(source) >= song.getPatternCount())
        return -1;
    // The notes being edited are the pattern's own from here.
    if (open)
        song.storeEditedPattern();
    const auto hasNotes = [](const NoteGrid& grid) {
        NoteCell note = emptyNoteCell;
        for (std::uint32_t t = 0; t < grid.getRows(); ++t)
            for (std::uint32_t s = 0; s < NoteGrid::stepsPerRow; ++s) {
                grid.getNote(t, s, note);
                if (note.holdsNote())
                    return true;
            }
        return false;
    };
    // The copy goes to the first pattern that has neither notes nor a name. A named but empty
    // pattern counts as taken, and with no free one the result is -1 and nothing is copied.
    std::int32_t target = -1;
    for (std::uint32_t p = 0; p < song.getPatternCount() && target < 0; ++p) {
        const NoteGrid* grid = song.getPattern(p);
        const char* name = song.getName(p);
        if (static_cast<std::int32_t>(p) != source && grid && !hasNotes(*grid) && !(name && *name))
            target = static_cast<std::int32_t>(p);
    }
    if (target < 0)
        return -1;
    const NoteGrid* from = song.getPattern(static_cast<std::uint32_t>(source));
    NoteGrid* to = song.getPattern(static_cast<std::uint32_t>(target));
    if (!from || !to)
        return -1;
    to->copyFrom(*from);
    // An unnamed pattern's copy is named after the label the user sees ("patt 2 copy").
    const char* name = rowLabel(selectedRow());
    // The joined text is a string of its own, complete before setName runs, so it does not matter
    // if the label points into the song's names or the shared label buffer.
    song.setName(static_cast<std::uint32_t>(target), (std::string(name ? name : "") + " copy").c_str());
    host.markModified();
    if (open) {
        // The copy opens in the pattern editor, as a tap on its label would open it.
        if (patterns.modalChild())
            patterns.closeModal();
        // Needed before onRowSelected, which returns at once while a modal child is open.
        closeModal();
        setSelectedRow(target);
        onRowSelected();
    } else {
        invalidate(getRect());
    }
    return target;
}
