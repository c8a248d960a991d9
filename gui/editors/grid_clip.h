#pragma once
// What a grid editor copies and pastes: a rectangle of cells, `columns` x `rows`, row by row
// from its top-left cell. A pattern's clip holds notes (an empty cell is emptyNoteCell), the
// playlist's whether each cell is set. A clip pastes only into the editor of its kind.
#include "sound/note_cell.h"

#include <cstdint>
#include <vector>

struct CellRange {
    std::int32_t firstColumn = 0;
    std::int32_t firstRow = 0;
    // Both included; an empty range has lastColumn < firstColumn.
    std::int32_t lastColumn = -1;
    std::int32_t lastRow = -1;

    bool empty() const { return lastColumn < firstColumn || lastRow < firstRow; }
    bool contains(std::int32_t column, std::int32_t row) const
    {
        return column >= firstColumn && column <= lastColumn && row >= firstRow && row <= lastRow;
    }
    std::int32_t columns() const { return empty() ? 0 : lastColumn - firstColumn + 1; }
    std::int32_t rows() const { return empty() ? 0 : lastRow - firstRow + 1; }
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

struct GridClip {
    enum class Kind { Notes, Playlist };

    Kind kind = Kind::Notes;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    // Kind::Notes: columns x rows notes.
    std::vector<NoteCell> notes;
    // Kind::Playlist: columns x rows cells, true where set.
    std::vector<bool> set;

    bool empty() const { return columns <= 0 || rows <= 0; }
};
