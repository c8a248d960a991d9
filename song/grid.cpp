/*
 * Clears any kind of grid through its own setCell, and keeps the error reporting out of the
 * header's template.
 */
#include "song/grid.h"

#include "core/error_report.h"

void Grid::clear()
{
    for (std::uint32_t r = rows; r-- > 0;)
        for (std::uint32_t c = columns; c-- > 0;)
            setCell(r, c, 0.0f);
}

void Grid::reportOutOfMemory() { ReportOutOfMemory(); }
