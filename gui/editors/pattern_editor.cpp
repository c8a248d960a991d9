#include "gui/editors/pattern_editor.h"

#include "gui/skin.h"
#include "song/song_engine.h"

#include <algorithm>
#include <cstring>

namespace {
bool sameCell(const NoteCell& a, const NoteCell& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
} // namespace

PatternEditor::PatternEditor(EditorHost& editorHost, SongEngine& songEngine, Skin& skin)
    : GridEditor(editorHost, songEngine.player(), skin.patternCells, skin.background), engine(songEngine),
      player(songEngine.player()), dialog(editorHost, *this, skin), panel(skin)
{
    dialog.setFlags(dialog.flags().with(ElementFlag::Exclusive));
    panel.onNoteChanged = [this] { noteChanged(); };
    addChild(panel);
    engine.watch(*this);
}

PatternEditor::~PatternEditor() { engine.unwatch(*this); }

void PatternEditor::init() { panel.init(); }

void PatternEditor::setCaption(const char* text)
{
    captionText.assign(text ? text : "");
    caption = captionText.str();
}

void PatternEditor::setRect(const platform::Rect& r)
{
    dialog.setRect(r);
    const std::int32_t p = panel.getRect().h;
    panel.setRect({r.x, r.y + r.h - p, r.w, p});
    fullRect = r;
    platform::Rect gridRect = r;
    if (panel.isVisible())
        gridRect.h -= p;
    GridEditor::setRect(gridRect);
}

void PatternEditor::closeModal()
{
    if (modalChild() == &dialog) {
        host.setView(EditorView::Pattern);
        host.invalidateApplication();
        player.selectRow(-1, 0);
    }
    GridEditor::closeModal();
}

void PatternEditor::onRowSelected()
{
    const std::int32_t track = dataRow(selectedRow());
    if (track < 0 || static_cast<std::uint32_t>(track) >= SongEngine::trackCount)
        return;
    host.setView(EditorView::Instrument);
    player.selectRow(track, 0);
    dialog.setCaption(rowLabel(selectedRow()));
    dialog.setVoice(&engine.instrument(static_cast<std::uint32_t>(track)));
    openModal(dialog);
    host.invalidateApplication();
}

const char* PatternEditor::rowLabel(std::int32_t row)
{
    const std::int32_t track = dataRow(row);
    if (track < 0 || static_cast<std::uint32_t>(track) >= SongEngine::trackCount)
        return nullptr;
    const char* name = player.getName(static_cast<std::uint32_t>(track));
    if (name && *name)
        return name;
    const char* sampleName = engine.instrument(static_cast<std::uint32_t>(track)).sample().getDisplayName();
    if (sampleName && *sampleName)
        return sampleName;
    labelText.clear();
    labelText << "smp ";
    labelText.appendNumber(row + 1);
    return labelText.str();
}

void PatternEditor::setCursor(std::int32_t column, std::int32_t row)
{
    GridEditor::setCursor(column, row);
    if (!panel.isVisible()) {
        panel.setVisible(true);
        setRect(fullRect);
    }
    panel.setFromCell(noteAt(row, column));
    panel.invalidate(panel.getRect());
}

void PatternEditor::showCursorCell() { setCursor(cursor().column, cursor().row); }

void PatternEditor::songRestored()
{
    if (host.view() == EditorView::Instrument)
        dialog.songRestored(rowLabel(selectedRow()));
    showCursorCell();
    invalidate(getRect());
}

NoteCell PatternEditor::noteAt(std::int32_t row, std::int32_t column) const
{
    NoteCell note = emptyNoteCell;
    const std::int32_t track = dataRow(row);
    if (track >= 0 && column >= 0)
        player.pattern().getNote(static_cast<std::uint32_t>(track), static_cast<std::uint32_t>(column), note);
    return note;
}

bool PatternEditor::storeNote(std::int32_t row, std::int32_t column, const NoteCell& note)
{
    const std::int32_t track = dataRow(row);
    if (track < 0 || column < 0 || column >= columnCount() || sameCell(noteAt(row, column), note))
        return false;
    player.pattern().setNote(static_cast<std::uint32_t>(track), static_cast<std::uint32_t>(column), note);
    return true;
}

bool PatternEditor::setCellOn(std::int32_t row, std::int32_t column, bool on)
{
    if (on && isCellOn(row, column))
        return false;
    return storeNote(row, column, on ? newNoteTemplate.note() : emptyNoteCell);
}

bool PatternEditor::isCellOn(std::int32_t row, std::int32_t column) { return noteAt(row, column).holdsNote(); }

void PatternEditor::beginMove() { moveScratch = emptyNoteCell; }

bool PatternEditor::moveCell(std::int32_t fromRow, std::int32_t fromColumn, std::int32_t toRow, std::int32_t toColumn)
{
    const NoteCell moving = noteAt(fromRow, fromColumn);
    bool changed = storeNote(fromRow, fromColumn, moveScratch);
    moveScratch = noteAt(toRow, toColumn);
    changed |= storeNote(toRow, toColumn, moving);
    return changed;
}

std::int32_t PatternEditor::groupSize()
{
    const std::int32_t beats = player.getBeatsPerPattern();
    return beats > 0 ? std::max(columnCount() / beats, 1) : 1;
}

// The note panel changed the note under the cursor.
void PatternEditor::noteChanged()
{
    if (!panel.values().holdsNote())
        return;
    const Cell c = cursor();
    newNoteTemplate.remember(panel.toCell());
    if (storeNote(c.row, c.column, panel.toCell())) {
        invalidateCell(c.column, c.row);
        host.markModified();
    }
}

bool PatternEditor::enterNote(std::int32_t column, std::int32_t row, const NoteCell& note)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return false;
    newNoteTemplate.remember(note);
    const bool changed = storeNote(row, column, note);
    invalidateCell(column, row);
    setCursor(column, row);
    if (changed)
        host.markModified();
    return changed;
}
