#pragma once
// A pattern: one row of 64 note cells per track, of which the first `columns` steps are in
// use. Cells beyond the steps in use keep their notes, so shortening a pattern and lengthening
// it again brings them back.
#include "song/grid.h"
#include "sound/note_cell.h"

#include <vector>

class NoteGrid final : public Grid {
public:
    static constexpr std::uint32_t stepsPerRow = 64;

    NoteGrid() = default;

    void clear() override;
    // Copies the cells of another pattern, as many as the smaller of the two holds; rows and
    // columns stay as they are.
    void copyFrom(const NoteGrid& other);
    // A changed row count clears every cell; the column count is at most 64.
    void resize(std::uint32_t rows, std::uint32_t columns) override;
    float getCell(std::uint32_t row, std::uint32_t step) override;
    // value > 0 stores the default note {1.0, 1.0, 0}, anything else the empty cell.
    void setCell(std::uint32_t row, std::uint32_t step, float value) override;

    // The empty cell for a row or step outside the grid.
    void getNote(std::uint32_t row, std::uint32_t step, NoteCell& out) const;
    void setNote(std::uint32_t row, std::uint32_t step, const NoteCell& note);

private:
    const NoteCell* cellAt(std::uint32_t row, std::uint32_t step) const;
    NoteCell* cellAt(std::uint32_t row, std::uint32_t step);

    // Track t's step s at t * 64 + s.
    std::vector<NoteCell> cells;
};
