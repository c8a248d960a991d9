#pragma once
// Where a grid editor puts its parts inside its rectangle (x0, y0, w, h), cells cw x ch:
//
//   ruler row      y0 ... y0 + ch; the row-up button in the header column at its left
//   grid rows      screen row i >= 1 at y0 + i ch, its label in the header column
//   bottom strip   y0 + h - ch ... y0 + h: the row-down button, then the scroller
//
// The header column takes what the columns leave, between 48 and 120 pixels: a 240-pixel
// editor with 12-pixel cells gives 120 for 10 columns, 96 for 12 and 48 for 64 (16 shown).
// Every count is at least 0, however small the rectangle.
#include "platform/draw/draw_types.h"

#include <cstdint>

struct GridLayout {
    static constexpr std::int32_t minHeaderWidth = 48;
    static constexpr std::int32_t maxHeaderWidth = 120;

    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
    std::int32_t headerWidth = minHeaderWidth;
    // Whole columns and rows that fit (rows: at most the row count).
    std::int32_t visibleColumns = 0;
    std::int32_t visibleRows = 0;
};

GridLayout layoutGrid(const platform::Rect& area, std::int32_t columns, std::int32_t rows, std::int32_t cellWidth,
                      std::int32_t cellHeight);

// The sub-images of an editor's cell image (CellImage), by what a cell shows.
namespace grid_cell {
constexpr std::int32_t ruler = 0;
constexpr std::int32_t playingRuler = 1;
// Column c is in group c / groupSize; even and odd groups alternate. A filled cell takes one
// of the four colours by its row's place in the editor's row order.
constexpr std::int32_t index(std::int32_t column, std::int32_t groupSize, bool filled, std::int32_t row)
{
    const std::int32_t odd = (column / groupSize) % 2;
    return 2 + odd + (filled ? 2 * (row % 4 + 1) : 0);
}
} // namespace grid_cell
