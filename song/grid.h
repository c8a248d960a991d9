#pragma once
// A two-dimensional grid of cells that the editors address without knowing what a cell holds:
// a pattern (notes against steps) or the playlist (patterns against positions). Coordinates
// outside the grid are ignored on write and read as empty. Each kind keeps its cells in a
// vector of its own cell type.
#include <cstdint>
#include <new>
#include <vector>

class Grid {
public:
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    // Every cell empty.
    virtual void clear();
    virtual void resize(std::uint32_t rows, std::uint32_t columns) = 0;
    // 1.0 when the cell is set, else 0.0.
    virtual float getCell(std::uint32_t row, std::uint32_t column) = 0;
    // value > 0 sets the cell, anything else clears it.
    virtual void setCell(std::uint32_t row, std::uint32_t column, float value) = 0;

    std::uint32_t getRows() const { return rows; }
    std::uint32_t getColumns() const { return columns; }

protected:
    Grid() = default;
    ~Grid() = default;

    // Sizes cells to count cells of that type, keeping those there (new ones are empty).
    // Grids hold less than 4 GB of cells: a size beyond that, like memory that cannot be had,
    // is reported as out of memory and leaves no cells (they all read empty).
    template <typename Cell>
    static void allocateCells(std::vector<Cell>& cells, std::uint64_t count, const Cell& empty)
    {
        if (count * sizeof(Cell) <= UINT32_MAX) {
            try {
                cells.resize(static_cast<std::size_t>(count), empty);
                return;
            } catch (const std::bad_alloc&) {
            }
        }
        std::vector<Cell>().swap(cells);
        reportOutOfMemory();
    }

    std::uint32_t rows = 0;
    std::uint32_t columns = 0;

private:
    static void reportOutOfMemory();
};
