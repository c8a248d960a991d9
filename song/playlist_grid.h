#pragma once
// The playlist: one row per pattern, one column per playlist position; a set cell means the
// pattern plays at that position. It keeps track of the last column that has any set cell,
// which is where the song ends.
#include "song/grid.h"

#include <vector>

class PlaylistGrid final : public Grid {
public:
    PlaylistGrid() = default;

    // Clears every cell.
    void resize(std::uint32_t rows, std::uint32_t columns) override;
    float getCell(std::uint32_t row, std::uint32_t column) override;
    void setCell(std::uint32_t row, std::uint32_t column, float value) override;

    // The highest column with a set cell, or 0 when there is none.
    std::int32_t lastUsedColumn() const { return lastUsed; }

private:
    std::uint8_t* cellAt(std::uint32_t row, std::uint32_t column);
    bool columnUsed(std::uint32_t column);

    // Pattern r at position c at r * columns + c: 1 where it plays.
    std::vector<std::uint8_t> cells;
    std::int32_t lastUsed = 0;
};
