/*
 * Checks how the two grids store and bound their cells. A NoteGrid keeps 64 steps per row whatever
 * column count is set, so a change of columns loses no notes, while a change of rows clears them.
 * A PlaylistGrid stops at its own column count and also tracks the highest column in use. Each
 * test sizes a grid of its own, writes through setNote or setCell, and reads back through getCell
 * or expectCell.
 */
#include "song/note_grid.h"
#include "song/playlist_grid.h"
#include "song_test.h"

#include <vector>

namespace {

void expectCell(const NoteGrid& grid, std::uint32_t row, std::uint32_t step, const NoteCell& expected)
{
    NoteCell cell;
    grid.getNote(row, step, cell);
    EXPECT_EQ(cell.volume, expected.volume) << row << "," << step;
    EXPECT_EQ(cell.pitch, expected.pitch) << row << "," << step;
    EXPECT_EQ(cell.length, expected.length) << row << "," << step;
}

} // namespace

TEST(NoteGrid, CellsOutsideTheGridReadEmptyAndIgnoreWrites)
{
    NoteGrid grid;
    grid.resize(4, 16);
    const NoteCell note{0.5f, 2.0f, 512};
    grid.setNote(4, 0, note);
    // The grid shows 16 columns, but the bound for a write is 64: step 64 is the first one
    // refused, while 16 to 63 are stored.
    grid.setNote(0, 64, note);
    expectCell(grid, 4, 0, emptyNoteCell);
    expectCell(grid, 0, 64, emptyNoteCell);
    EXPECT_EQ(grid.getCell(0, 64), 0.0f);
    for (std::uint32_t r = 0; r < 4; ++r)
        for (std::uint32_t s = 0; s < 64; ++s)
            expectCell(grid, r, s, emptyNoteCell);
}

TEST(NoteGrid, StepsBeyondTheColumnCountKeepTheirNotes)
{
    NoteGrid grid;
    grid.resize(2, 16);
    grid.setNote(1, 12, {0.8f, 1.5f, 256});
    // Step 40 lies outside the 16 columns from the start, and step 12 drops out when they shrink
    // to 8; both must survive because only the column count changes.
    grid.setNote(1, 40, {0.3f, 0.5f, 0});
    grid.resize(2, 8);
    EXPECT_EQ(grid.getColumns(), 8u);
    grid.resize(2, 16);
    expectCell(grid, 1, 12, {0.8f, 1.5f, 256});
    expectCell(grid, 1, 40, {0.3f, 0.5f, 0});
}

TEST(NoteGrid, ChangingTheRowCountClearsEveryCell)
{
    NoteGrid grid;
    grid.resize(2, 16);
    grid.setNote(0, 3, {1.0f, 1.0f, 0});
    grid.resize(3, 16);
    for (std::uint32_t r = 0; r < 3; ++r)
        for (std::uint32_t s = 0; s < 64; ++s)
            expectCell(grid, r, s, emptyNoteCell);
}

TEST(NoteGrid, AtMost64Steps)
{
    NoteGrid grid;
    grid.resize(1, 100);
    EXPECT_EQ(grid.getColumns(), 64u);
}

TEST(NoteGrid, SetCellWritesTheDefaultNoteOrClears)
{
    NoteGrid grid;
    grid.resize(1, 16);
    // The value only decides between note and no note: 0.25 isn't kept as a volume, and the cell
    // gets volume 1, pitch 1 and length 0.
    grid.setCell(0, 2, 0.25f);
    expectCell(grid, 0, 2, {1.0f, 1.0f, 0});
    grid.setCell(0, 2, 0.0f);
    expectCell(grid, 0, 2, emptyNoteCell);
}

TEST(NoteGrid, AVolumeOfZeroIsANote)
{
    NoteGrid grid;
    grid.resize(1, 16);
    grid.setNote(0, 1, {0.0f, 1.0f, 0});
    EXPECT_EQ(grid.getCell(0, 1), 1.0f);
    // Emptiness is told by the sign of the volume: 0.0 reads back as a set cell, a negative volume
    // as a cleared one.
    grid.setNote(0, 1, {-0.5f, 1.0f, 0});
    EXPECT_EQ(grid.getCell(0, 1), 0.0f);
}

TEST(NoteGrid, CopyKeepsEveryCellInItsPlaceWhateverTheColumns)
{
    NoteGrid from;
    NoteGrid to;
    from.resize(2, 8);
    to.resize(2, 16);
    // Step 30 is beyond the columns of both grids, so a copy limited to either 8 or 16 steps would
    // miss it.
    from.setNote(1, 30, {0.7f, 2.0f, 256});
    to.setNote(0, 0, {1.0f, 1.0f, 0});
    to.copyFrom(from);
    expectCell(to, 1, 30, {0.7f, 2.0f, 256});
    expectCell(to, 0, 0, emptyNoteCell);
    EXPECT_EQ(to.getColumns(), 16u);
}

TEST(NoteGrid, ClearEmptiesAll64StepsOfEveryRow)
{
    NoteGrid grid;
    grid.resize(2, 4);
    grid.setNote(1, 63, {1.0f, 1.0f, 0});
    grid.clear();
    expectCell(grid, 1, 63, emptyNoteCell);
}

using NoteGridAllocation = HeadlessTest;

TEST_F(NoteGridAllocation, AFailedAllocationLeavesCellsEmpty)
{
    NoteGrid grid;
    // More cells than a grid holds (4.6 GB of notes) fail as memory that cannot be had does.
    grid.resize(6'000'000, 16);
    grid.setNote(1, 1, {1.0f, 1.0f, 0});
    expectCell(grid, 1, 1, emptyNoteCell);
    // Asserted, not expected, since the next line indexes the first box and must not run without
    // one.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find("not enough memory"), std::string::npos);
}

TEST(PlaylistGrid, LastUsedColumnFollowsSetAndClearedCells)
{
    PlaylistGrid playlist;
    playlist.resize(3, 16);
    playlist.setCell(0, 3, 1.0f);
    playlist.setCell(2, 7, 1.0f);
    EXPECT_EQ(playlist.lastUsedColumn(), 7);
    playlist.setCell(2, 7, 0.0f);
    EXPECT_EQ(playlist.lastUsedColumn(), 3);
    playlist.setCell(0, 3, 0.0f);
    // 0 stands both for an empty playlist and for one whose only set cell is in column 0, so
    // callers can't tell the two apart by this value.
    EXPECT_EQ(playlist.lastUsedColumn(), 0);
    playlist.setCell(1, 0, 1.0f);
    EXPECT_EQ(playlist.lastUsedColumn(), 0);
}

TEST(PlaylistGrid, ClearingACellBelowTheLastColumnOrOneStillSetElsewhereKeepsIt)
{
    PlaylistGrid playlist;
    playlist.resize(3, 16);
    playlist.setCell(0, 5, 1.0f);
    playlist.setCell(1, 5, 1.0f);
    playlist.setCell(0, 2, 1.0f);
    playlist.setCell(0, 2, 0.0f);
    EXPECT_EQ(playlist.lastUsedColumn(), 5);
    // Row 1 still has column 5 set, so the last column may only move down once no row uses it.
    playlist.setCell(0, 5, 0.0f);
    EXPECT_EQ(playlist.lastUsedColumn(), 5);
}

TEST(PlaylistGrid, ResizeClearsAndOutOfRangeCellsAreIgnored)
{
    PlaylistGrid playlist;
    playlist.resize(2, 8);
    playlist.setCell(1, 6, 1.0f);
    playlist.setCell(2, 1, 1.0f);
    playlist.setCell(0, 8, 1.0f);
    EXPECT_EQ(playlist.getCell(2, 1), 0.0f);
    EXPECT_EQ(playlist.getCell(0, 8), 0.0f);
    EXPECT_EQ(playlist.lastUsedColumn(), 6);
    // The size is the same as before, yet the cells go: unlike a NoteGrid, which keeps its notes
    // when the row count stays, a playlist is cleared by this resize too.
    playlist.resize(2, 8);
    EXPECT_EQ(playlist.getCell(1, 6), 0.0f);
    EXPECT_EQ(playlist.lastUsedColumn(), 0);
}

TEST(PlaylistGrid, ClearEmptiesEveryCell)
{
    PlaylistGrid playlist;
    playlist.resize(2, 8);
    playlist.setCell(0, 0, 1.0f);
    playlist.setCell(1, 4, 1.0f);
    playlist.clear();
    EXPECT_EQ(playlist.getCell(0, 0), 0.0f);
    EXPECT_EQ(playlist.getCell(1, 4), 0.0f);
    EXPECT_EQ(playlist.lastUsedColumn(), 0);
}
