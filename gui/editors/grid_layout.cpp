/*
 * Divides an editor's rectangle into a header column and whole cells, settling the header's width
 * first because the visible columns are counted in what it leaves.
 */
#include "gui/editors/grid_layout.h"

#include <algorithm>

GridLayout layoutGrid(const platform::Rect& area, std::int32_t columns, std::int32_t rows, std::int32_t cellWidth,
                      std::int32_t cellHeight)
{
    GridLayout g;
    g.cellWidth = cellWidth;
    g.cellHeight = cellHeight;
    if (cellWidth <= 0 || cellHeight <= 0)
        return g;
    // The ruler and the bottom strip take one row each.
    g.visibleRows = std::clamp(area.h / cellHeight - 2, 0, std::max(rows, 0));
    // The product is taken in 64 bits so that a large column count cannot overflow before the
    // comparison.
    const std::int64_t cellsWidth = static_cast<std::int64_t>(columns) * cellWidth;
    if (cellsWidth <= area.w - GridLayout::minHeaderWidth)
        g.headerWidth = static_cast<std::int32_t>(area.w - cellsWidth);
    g.headerWidth = std::min(g.headerWidth, GridLayout::maxHeaderWidth);
    g.visibleColumns = std::max(0, (area.w - g.headerWidth) / cellWidth);
    return g;
}
