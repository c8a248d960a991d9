/*
 * Keeps the playlist's set cells and the highest used column in step. Reads and writes go through
 * cellAt, which gives null for a position outside the grid, so getCell answers 0 there and setCell
 * changes nothing.
 */
#include "song/playlist_grid.h"

#include <algorithm>

std::uint8_t* PlaylistGrid::cellAt(std::uint32_t row, std::uint32_t column)
{
    if (row >= rows || column >= columns)
        return nullptr;
    // Widened first, so that a large row times columns cannot wrap in 32 bits and hit a wrong
    // cell.
    const std::uint64_t index = std::uint64_t(row) * columns + column;
    if (index >= cells.size())
        return nullptr;
    return &cells[static_cast<std::size_t>(index)];
}

void PlaylistGrid::resize(std::uint32_t newRows, std::uint32_t newColumns)
{
    allocateCells(cells, std::uint64_t(newRows) * newColumns, std::uint8_t(0));
    rows = newRows;
    columns = newColumns;
    std::fill(cells.begin(), cells.end(), std::uint8_t(0));
    lastUsed = 0;
}

float PlaylistGrid::getCell(std::uint32_t row, std::uint32_t column)
{
    const std::uint8_t* cell = cellAt(row, column);
    return cell && *cell ? 1.0f : 0.0f;
}

bool PlaylistGrid::columnUsed(std::uint32_t column)
{
    for (std::uint32_t r = 0; r < rows; ++r)
        if (getCell(r, column) > 0.0f)
            return true;
    return false;
}

void PlaylistGrid::setCell(std::uint32_t row, std::uint32_t column, float value)
{
    std::uint8_t* cell = cellAt(row, column);
    if (!cell)
        return;
    const bool set = value > 0.0f;
    *cell = set ? 1 : 0;
    // Column 0 never moves the end of the song on its own.
    if (column == 0)
        return;
    const auto c = static_cast<std::int32_t>(column);
    if (set) {
        if (c > lastUsed)
            lastUsed = c;
        return;
    }
    if (c != lastUsed)
        return;
    // Only clearing in the last used column can shorten the song. With columns 2 and 7 used,
    // emptying 7 walks down to 2; with nothing left it stops at 0.
    while (lastUsed > 0 && !columnUsed(static_cast<std::uint32_t>(lastUsed)))
        --lastUsed;
}
