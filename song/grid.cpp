#include "song/grid.h"

#include "core/error_report.h"

#include <algorithm>
#include <cstring>

void Grid::clear()
{
    for (std::uint32_t r = rows; r-- > 0;)
        for (std::uint32_t c = columns; c-- > 0;)
            setCell(r, c, 0.0f);
}

void Grid::copyFrom(const Grid& other)
{
    const std::uint32_t n = std::min(cells.size(), other.cells.size());
    if (n)
        std::memcpy(cells.data(), other.cells.data(), n);
}

void Grid::allocateCells(std::uint64_t bytes)
{
    if (bytes > UINT32_MAX) {
        cells.resize(0);
        ReportOutOfMemory();
        return;
    }
    cells.resize(static_cast<std::uint32_t>(bytes));
}
