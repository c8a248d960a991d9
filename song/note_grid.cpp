#include "song/note_grid.h"

#include <algorithm>

NoteCell* NoteGrid::cellAt(std::uint32_t row, std::uint32_t step) const
{
    if (row >= rows || step >= stepsPerRow)
        return nullptr;
    const std::uint64_t index = std::uint64_t(row) * stepsPerRow + step;
    // After a failed allocation the storage is smaller than the grid: those cells read empty.
    if ((index + 1) * sizeof(NoteCell) > cells.size())
        return nullptr;
    return cells.as<NoteCell>() + index;
}

void NoteGrid::clear()
{
    const std::uint32_t n = cells.count<NoteCell>();
    NoteCell* all = cells.as<NoteCell>();
    for (std::uint32_t i = 0; i < n; ++i)
        all[i] = emptyNoteCell;
}

void NoteGrid::resize(std::uint32_t newRows, std::uint32_t newColumns)
{
    const std::uint64_t bytes = std::uint64_t(newRows) * stepsPerRow * sizeof(NoteCell);
    allocateCells(bytes);
    if (newRows != rows) {
        rows = newRows;
        clear();
    }
    columns = std::min(newColumns, stepsPerRow);
}

float NoteGrid::getCell(std::uint32_t row, std::uint32_t step)
{
    NoteCell note;
    getNote(row, step, note);
    return note.holdsNote() ? 1.0f : 0.0f;
}

void NoteGrid::setCell(std::uint32_t row, std::uint32_t step, float value)
{
    setNote(row, step, value > 0.0f ? NoteCell{1.0f, 1.0f, 0} : emptyNoteCell);
}

void NoteGrid::getNote(std::uint32_t row, std::uint32_t step, NoteCell& out) const
{
    const NoteCell* cell = cellAt(row, step);
    out = cell ? *cell : emptyNoteCell;
}

void NoteGrid::setNote(std::uint32_t row, std::uint32_t step, const NoteCell& note)
{
    if (NoteCell* cell = cellAt(row, step))
        *cell = note;
}
