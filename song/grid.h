#pragma once
// A two-dimensional grid of cells that the editors address without knowing what a cell holds:
// a pattern (notes against steps) or the playlist (patterns against positions). Coordinates
// outside the grid are ignored on write and read as empty.
#include "core/mem_block.h"

#include <cstdint>

class Grid {
public:
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    // Every cell empty.
    virtual void clear();
    // Copies the raw cells of another grid of the same kind, as many bytes as the smaller of
    // the two storages holds; rows and columns stay as they are.
    virtual void copyFrom(const Grid& other);
    virtual void resize(std::uint32_t rows, std::uint32_t columns) = 0;
    // 1.0 when the cell is set, else 0.0.
    virtual float getCell(std::uint32_t row, std::uint32_t column) = 0;
    // value > 0 sets the cell, anything else clears it.
    virtual void setCell(std::uint32_t row, std::uint32_t column, float value) = 0;

    std::uint32_t getRows() const { return rows; }
    std::uint32_t getColumns() const { return columns; }

protected:
    explicit Grid(std::uint32_t granularity) : cells(granularity) {}
    ~Grid() = default;

    // Sizes the storage; a size beyond what a block can hold is an allocation failure.
    void allocateCells(std::uint64_t bytes);

    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    MemBlock cells;
};
