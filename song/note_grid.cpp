/*
 * Stores a pattern as one flat vector with a fixed stride of 64 cells per row, whatever number of
 * columns is in use. Reads and writes of single cells go through cellAt, whose null result makes a
 * read empty and a write do nothing.
 */
#include "song/note_grid.h"

#include <algorithm>

const NoteCell* NoteGrid::cellAt(std::uint32_t row, std::uint32_t step) const
{
    // The limit is the stride and not columns, so notes beyond the steps in use can still be
    // reached.
    if (row >= rows || step >= stepsPerRow)
        return nullptr;
    // Row 2, step 5 is cell 133. The 64-bit product cannot wrap round to a valid index for a huge
    // row.
    const std::uint64_t index = std::uint64_t(row) * stepsPerRow + step;
    // After a failed allocation there are fewer cells than the grid has: those read empty.
    if (index >= cells.size())
        return nullptr;
    return &cells[static_cast<std::size_t>(index)];
}

NoteCell* NoteGrid::cellAt(std::uint32_t row, std::uint32_t step)
{
    return const_cast<NoteCell*>(static_cast<const NoteGrid&>(*this).cellAt(row, step));
}

void NoteGrid::clear() { std::fill(cells.begin(), cells.end(), emptyNoteCell); }

void NoteGrid::copyFrom(const NoteGrid& other)
{
    // The sizes can differ through the row count or a failed allocation, so the smaller one bounds
    // the copy.
    const std::size_t n = std::min(cells.size(), other.cells.size());
    std::copy_n(other.cells.begin(), n, cells.begin());
}

void NoteGrid::resize(std::uint32_t newRows, std::uint32_t newColumns)
{
    allocateCells(cells, std::uint64_t(newRows) * stepsPerRow, emptyNoteCell);
    // With an unchanged row count the cells are left as they are and just columns moves, which is
    // how hidden notes survive.
    if (newRows != rows) {
        rows = newRows;
        clear();
    }
    // Asking for 80 columns gives 64, the length of a stored row.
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
