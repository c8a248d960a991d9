// Editing on the grids: the selection a Shift-drag makes (and its frame), Select All, copying,
// clearing and pasting cells (clipped at the grid's end), transposing notes (clamped to the
// keyboard), Duplicate Pattern, and the notes' volume and pitch drawn in the grid.
#include "tests/gui/editors/editor_screen_fixture.h"
#include "tests/support/golden.h"

#include <cmath>
#include <string>

namespace {

// Each test starts with the first pattern open in the editor.
class EditingTest : public EditorScreenTest {
protected:
    void SetUp() override
    {
        EditorScreenTest::SetUp();
        openPattern(0);
    }
    // The grid of the open pattern, as the player holds it. Tests that change it directly and then
    // look at pixels invalidate the window themselves.
    NoteGrid& working() { return engine().player().pattern(); }
    // A press with Shift held on one cell, a drag and the release on another.
    void shiftDrag(platform::Point from, platform::Point to)
    {
        // Shift is given with the press alone and not with the move or the release below, so the
        // editor has to decide at the press that this is a selection.
        host.screen.stylusDown(0, from.x, from.y, platform::keyflag::Shift);
        pump();
        // One stop halfway makes this a drag and not just a press and a release.
        move((from.x + to.x) / 2, (from.y + to.y) / 2);
        up(to.x, to.y);
    }
    // Puts the pitch first, while NoteCell begins with the volume: note(1.5f, 0.8f, 512) is the
    // cell {0.8, 1.5, 512}.
    static NoteCell note(float pitch, float volume = 1.0f, std::int32_t length = 0) { return {volume, pitch, length}; }
};

TEST_F(EditingTest, AShiftDragSelectsTheRectangleBetweenPressAndRelease)
{
    struct Case {
        GridEditor::Cell from;
        GridEditor::Cell to;
        // First column, first row, last column, last row, with both ends included. The corners
        // come out sorted, whichever way the drag went.
        CellRange expected;
    };
    const Case cases[] = {
        {{2, 1}, {5, 3}, {2, 1, 5, 3}},
        {{5, 3}, {2, 1}, {2, 1, 5, 3}}, // dragged up and to the left
        {{4, 4}, {4, 4}, {4, 4, 4, 4}}, // one cell
        {{0, 0}, {15, 0}, {0, 0, 15, 0}}, // a whole row of the 16 steps
    };
    for (const Case& c : cases) {
        shiftDrag(at(patterns(), c.from.column, c.from.row), at(patterns(), c.to.column, c.to.row));
        EXPECT_EQ(patterns().selection(), c.expected) << c.from.column << "," << c.from.row;
    }
    EXPECT_EQ(editorHost().modifiedMarks, 0) << "selecting changes nothing";
    // noteAt takes the row first, so this is column 2, row 1, where the first case pressed.
    EXPECT_FALSE(noteAt(1, 2).holdsNote()) << "a Shift press writes no note";
}

TEST_F(EditingTest, ADragPastTheGridsEdgeSelectsUpToTheLastCellShown)
{
    const platform::Rect grid = patterns().getRect();
    shiftDrag(at(patterns(), 10, 2), {grid.x + grid.w + 30, grid.y + grid.h + 200});
    const CellRange s = patterns().selection();
    EXPECT_EQ(s.firstColumn, 10);
    EXPECT_EQ(s.firstRow, 2);
    EXPECT_EQ(s.lastColumn, 15) << "the last step";
    // The columns end at the 16th step, index 15. The last row depends on how many fit on the
    // screen, so only its limits are checked: below the press and within the 40 tracks.
    EXPECT_GT(s.lastRow, 2);
    EXPECT_LT(s.lastRow, 40);
    shiftDrag(at(patterns(), 3, 3), {grid.x - 50, grid.y - 50});
    EXPECT_EQ(patterns().selection(), (CellRange{0, 0, 3, 3})) << "up and left, past the labels and the ruler";
}

TEST_F(EditingTest, APlainPressClearsTheSelectionAndSelectAllTakesTheWholeGrid)
{
    patterns().selectAll();
    // 16 steps by 40 tracks, so the last indices are 15 and 39; the song view below has 256
    // columns.
    EXPECT_EQ(patterns().selection(), (CellRange{0, 0, 15, 39}));
    tapAt(at(patterns(), 1, 1));
    EXPECT_TRUE(patterns().selection().empty());
    // The result tells whether there was a selection to clear: false here, true after the Select
    // All below.
    EXPECT_FALSE(patterns().clearSelection()) << "nothing left to clear";
    playlist().switchView(EditorView::Song);
    playlist().selectAll();
    EXPECT_EQ(playlist().selection(), (CellRange{0, 0, 255, 39}));
    EXPECT_TRUE(playlist().clearSelection());
}

TEST_F(EditingTest, TheSelectionIsFramedInItsColourAndTheFrameGoesWithIt)
{
    shiftDrag(at(patterns(), 1, 1), at(patterns(), 3, 2));
    const platform::Rect topLeft = patterns().cellRect(1, 1);
    const platform::Rect bottomRight = patterns().cellRect(3, 2);
    const platform::Rect inside = patterns().cellRect(2, 1);
    const platform::Colour blue = GridEditor::selectionColour;
    // Each probe sits 5 pixels along an edge of a corner cell, away from the corner itself, where
    // two edges meet.
    EXPECT_EQ(shown().pixel(topLeft.x, topLeft.y + 5), blue) << "left edge";
    EXPECT_EQ(shown().pixel(topLeft.x + 5, topLeft.y + 1), blue) << "top edge";
    EXPECT_EQ(shown().pixel(bottomRight.x + bottomRight.w - 1, bottomRight.y + 5), blue) << "right edge";
    EXPECT_EQ(shown().pixel(bottomRight.x + 5, bottomRight.y + bottomRight.h - 1), blue) << "bottom edge";
    EXPECT_NE(shown().pixel(inside.x + 5, inside.y + 5), blue) << "inside: the cell as it is";
    // Nothing is invalidated by hand here, so clearSelection has to ask for the repaint itself.
    patterns().clearSelection();
    pump();
    EXPECT_NE(shown().pixel(topLeft.x, topLeft.y + 5), blue);
}

TEST_F(EditingTest, PastingDropsTheCellsBeyondTheGrid)
{
    struct Case {
        GridEditor::Cell at;
        // The selection the paste leaves: the cells it wrote.
        CellRange written;
    };
    // A 4 x 3 clip: notes on its top-left and bottom-right cells.
    GridClip clip;
    clip.kind = GridClip::Kind::Notes;
    clip.columns = 4;
    clip.rows = 3;
    // The cells run row by row, 4 to a row: index 0 is the top left one and 2 * 4 + 3 = 11 the
    // bottom right one.
    clip.notes.assign(12, emptyNoteCell);
    clip.notes[0] = note(2.0f, 0.5f, 256);
    clip.notes[11] = note(0.5f);
    const Case cases[] = {
        {{0, 0}, {0, 0, 3, 2}},
        {{13, 5}, {13, 5, 15, 7}},   // one column beyond the 16 steps
        {{15, 38}, {15, 38, 15, 39}}, // the last step, the last two tracks
    };
    for (const Case& c : cases) {
        // Notes left from the case before would upset the checks for empty cells.
        working().clear();
        EXPECT_TRUE(patterns().pasteCells(clip, c.at));
        EXPECT_EQ(patterns().selection(), c.written);
        EXPECT_EQ(noteAt(static_cast<std::uint32_t>(c.at.row), static_cast<std::uint32_t>(c.at.column)).pitch, 2.0f);
        // The clip's far corner is 3 columns right and 2 rows down. Only the paste at (0, 0) keeps
        // it: from (13, 5) it would need column 16, from (15, 38) column 18 and row 40.
        const bool cornerInside = c.at.column + 3 < 16 && c.at.row + 2 < 40;
        EXPECT_EQ(noteAt(static_cast<std::uint32_t>(c.at.row + 2), static_cast<std::uint32_t>(c.at.column + 3)).holdsNote(),
                  cornerInside);
        // Nothing written past the steps in use (the pattern keeps 64).
        NoteCell beyond = emptyNoteCell;
        for (std::uint32_t t = 0; t < 40; ++t)
            for (std::uint32_t s = 16; s < 64; ++s) {
                working().getNote(t, s, beyond);
                ASSERT_FALSE(beyond.holdsNote()) << t << "," << s;
            }
        // The cursor goes one column past the clip but not past the last step: 0 + 4 = 4, while 13
        // + 4 = 17 becomes 15.
        EXPECT_EQ(patterns().cursor().column, std::min(c.at.column + 4, 15)) << "the cursor after the clip";
    }
}

TEST_F(EditingTest, CopyThenPasteElsewhereGivesTheSameNotesAndClearEmptiesThem)
{
    working().setNote(1, 1, note(1.5f, 0.8f, 512));
    working().setNote(2, 3, note(0.75f));
    // Ranges name the column first and setNote the row: columns 1 to 3 and rows 1 to 2 hold both
    // notes, at opposite corners of the clip.
    const GridClip clip = patterns().copyCells({1, 1, 3, 2});
    ASSERT_EQ(clip.columns, 3);
    ASSERT_EQ(clip.rows, 2);
    const int marks = editorHost().modifiedMarks;
    // The move is 7 columns right and 9 rows down, so the note at row 2, column 3 arrives at row
    // 11, column 10.
    EXPECT_TRUE(patterns().pasteCells(clip, {8, 10}));
    EXPECT_EQ(noteAt(10, 8).pitch, 1.5f);
    EXPECT_EQ(noteAt(10, 8).length, 512);
    EXPECT_EQ(noteAt(11, 10).pitch, 0.75f);
    // One paste marks the song as modified once, however many cells it writes.
    EXPECT_EQ(editorHost().modifiedMarks, marks + 1);
    // The result tells whether any cell changed, not whether the paste was allowed; clearCells
    // below keeps the same rule.
    EXPECT_FALSE(patterns().pasteCells(clip, {8, 10})) << "the same cells again change nothing";
    EXPECT_TRUE(patterns().clearCells({8, 10, 10, 11}));
    EXPECT_FALSE(noteAt(10, 8).holdsNote());
    EXPECT_FALSE(noteAt(11, 10).holdsNote());
    EXPECT_TRUE(noteAt(1, 1).holdsNote()) << "the copied cells stay";
    EXPECT_FALSE(patterns().clearCells({8, 10, 10, 11}));

    // A real copy of notes with only its kind altered, so nothing else can be the cause of the
    // refusal.
    GridClip playlistClip = patterns().copyCells({1, 1, 1, 1});
    playlistClip.kind = GridClip::Kind::Playlist;
    EXPECT_FALSE(patterns().pasteCells(playlistClip, {0, 0})) << "a clip of the other kind";
}

TEST_F(EditingTest, PlaylistCellsCopyAndPasteAsTheyAre)
{
    playlist().switchView(EditorView::Song);
    Grid& cells = engine().song().getGrid();
    cells.setCell(0, 0, 1.0f);
    cells.setCell(2, 1, 1.0f);
    const GridClip clip = playlist().copyCells({0, 0, 1, 2});
    EXPECT_EQ(clip.kind, GridClip::Kind::Playlist);
    // The clip is 2 columns by 3 rows. Its rows 0 and 1 land on 38 and 39; the cell set at row 2,
    // column 1 would need row 40.
    EXPECT_TRUE(playlist().pasteCells(clip, {254, 38}));
    EXPECT_EQ(cells.getCell(38, 254), 1.0f);
    // This is the clip's cell at row 1, column 1, which was empty.
    EXPECT_EQ(cells.getCell(39, 255), 0.0f);
    EXPECT_EQ(playlist().selection(), (CellRange{254, 38, 255, 39})) << "the third row fell off the end";
}

TEST_F(EditingTest, TransposingMovesTheSelectedNotesAndKeepsThemOnTheKeyboard)
{
    // A pitch is a ratio that doubles every 12 semitones: m = 60 gives 2^5 / 16 = 2.0 and m = 0
    // gives 1 / 16.
    const auto semitone = [](int m) { return static_cast<float>(std::pow(2.0, m / 12.0) / 16.0); };
    struct Case {
        float pitch;
        int semitones;
        float expected;
    };
    // C5 is semitone 48 (pitch 1.0); C1 is 0, B8 95.
    const Case cases[] = {
        {1.0f, +1, semitone(49)},
        {1.0f, -12, semitone(36)},
        {semitone(94), +1, semitone(95)},
        {semitone(94), +12, semitone(95)}, // an octave up from A#8: kept at B8
        {semitone(95), +1, semitone(95)},
        {semitone(5), -12, semitone(0)},   // kept at C1
        {semitone(0), -1, semitone(0)},
    };
    for (const Case& c : cases) {
        working().clear();
        working().setNote(3, 4, note(c.pitch, 0.7f, 256));
        patterns().select({4, 3}, {4, 3});
        // The target semitone is clamped to 0 to 95: 94 + 12 = 106 becomes 95, and 5 - 12 = -7
        // becomes 0.
        patterns().transpose(c.semitones);
        EXPECT_FLOAT_EQ(noteAt(3, 4).pitch, c.expected) << c.pitch << " by " << c.semitones;
        EXPECT_EQ(noteAt(3, 4).volume, 0.7f) << "only the pitch moves";
        EXPECT_EQ(noteAt(3, 4).length, 256);
    }
    // Up and down again is the very same note; empty cells stay empty.
    working().clear();
    working().setNote(0, 0, note(1.0f));
    // The range has 16 cells and only one note, so transposing has to pass over the empty ones.
    patterns().select({0, 0}, {3, 3});
    EXPECT_TRUE(patterns().transpose(+7));
    EXPECT_TRUE(patterns().transpose(-7));
    // Compared exactly, unlike the table above: a small error left by each step would add up over
    // repeated transposing.
    EXPECT_EQ(noteAt(0, 0).pitch, 1.0f);
    EXPECT_FALSE(noteAt(1, 1).holdsNote());
    working().setNote(0, 0, note(semitone(95)));
    EXPECT_FALSE(patterns().transpose(+1)) << "at the top: nothing changes";
}

class DuplicateTest : public EditingTest {};

TEST_F(DuplicateTest, TheOpenPatternGoesToTheFirstFreeOneWithCopyAfterItsName)
{
    Song& song = engine().song();
    // The note is put into the grid the player holds, and the copy has to contain it, as the check
    // of its pitch below shows.
    working().setNote(0, 2, note(1.5f));
    song.setName(0, "Verse");
    song.setName(1, "Taken");        // a name alone makes pattern 2 taken
    song.getPattern(2)->setNote(5, 5, note(1.0f)); // notes alone make pattern 3 taken
    // A pattern is free only with neither a name nor notes. Index 0 is the source and 1 and 2 are
    // taken, which leaves 3.
    EXPECT_EQ(playlist().duplicatePattern(), 3);
    EXPECT_STREQ(song.getName(3), "Verse copy");
    EXPECT_EQ(editorHost().view(), EditorView::Pattern);
    EXPECT_STREQ(patterns().caption, "Verse copy") << "the copy is open";
    EXPECT_EQ(noteAt(0, 2).pitch, 1.5f);
    EXPECT_EQ(engine().song().getSelectedPattern(), 3);
}

TEST_F(DuplicateTest, ANameIsCutToTheLimitAndAnUnnamedPatternIsCalledByItsLabel)
{
    Song& song = engine().song();
    // The name has 31 characters; the copy keeps them all and gets nothing of the suffix.
    song.setName(0, "A name of thirty-one characters");
    EXPECT_EQ(playlist().duplicatePattern(), 1);
    EXPECT_STREQ(song.getName(1), "A name of thirty-one characters") << "\" copy\" does not fit";
    playlist().switchView(EditorView::Song);
    // Rows count from 0 and labels from 1, so the unnamed pattern of row 5 is called "patt 6".
    playlist().setSelectedRow(5);
    // Index 1 was taken by the copy made above, so 2 is now the first free one.
    EXPECT_EQ(playlist().duplicatePattern(), 2) << "the song view copies the selected row's pattern";
    EXPECT_STREQ(song.getName(2), "patt 6 copy");
    // Duplicating from the song view leaves that view open.
    EXPECT_EQ(editorHost().view(), EditorView::Song);
}

TEST_F(DuplicateTest, WithNoFreePatternNothingChanges)
{
    Song& song = engine().song();
    // A name is enough to make a pattern taken, so naming all of them leaves none free.
    for (std::uint32_t p = 0; p < song.getPatternCount(); ++p)
        song.setName(p, ("p" + std::to_string(p)).c_str());
    const int marks = editorHost().modifiedMarks;
    EXPECT_EQ(playlist().duplicatePattern(), -1);
    for (std::uint32_t p = 0; p < song.getPatternCount(); ++p)
        EXPECT_EQ(song.getName(p), "p" + std::to_string(p));
    EXPECT_EQ(editorHost().modifiedMarks, marks);
    EXPECT_EQ(engine().song().getSelectedPattern(), 0) << "pattern 1 stays open";
}

TEST_F(EditingTest, ANotesVolumeIsItsHeightAndAChangedPitchItsCorner)
{
    const CellImage& cells = skin().patternCells;
    const std::int32_t cw = cells.cellWidth();
    // Leaves the grid with this one note, paints the whole window again and returns the note's
    // box. setNote takes the row first and cellRect the column, so (4, 8) and (8, 4) are the same
    // cell.
    const auto drawnWithNote = [&](const NoteCell& n) {
        working().clear();
        working().setNote(4, 8, n);
        host.window().invalidate(nullptr);
        pump();
        return patterns().cellRect(8, 4);
    };
    // Away from the cursor: the empty cell of step 9 (an even beat) and track 5's filled one.
    const std::int32_t empty = grid_cell::index(8, 4, false, 4) * cw;
    // index gives the position of a cell picture in the skin's image, and times the cell width it
    // becomes an x offset there.
    const std::int32_t filled = grid_cell::index(8, 4, true, 4) * cw;
    // Compares one pixel row of the box with the same row of the cell picture that starts at x
    // offset sub. The last three columns of the box are left out.
    const auto rowShows = [&](const platform::Rect& box, std::int32_t y, std::int32_t sub) {
        return shows(cells.image, {sub, y, box.w - 3, 1}, box.x, box.y + y);
    };
    platform::Rect box = drawnWithNote(note(1.0f, 1.0f));
    for (std::int32_t y = 0; y < box.h; ++y)
        EXPECT_TRUE(rowShows(box, y, filled)) << "a default note is the skin's note, row " << y;
    box = drawnWithNote(note(1.0f, 0.5f));
    // The default skin's note is rows 1 to 9: at 50 % its lower 5 rows (4.5 rounded) stay.
    for (std::int32_t y = 0; y < 5; ++y)
        EXPECT_TRUE(rowShows(box, y, empty)) << y;
    // The note ends at row 9 and keeps 5 rows, so 9 - 5 + 1 = 5 is the first row of it still
    // drawn.
    for (std::int32_t y = 5; y < box.h; ++y)
        EXPECT_TRUE(rowShows(box, y, filled)) << y;
    box = drawnWithNote(note(2.0f));
    EXPECT_EQ(shown().pixel(box.x + cw - 2, box.y), platform::rgb(0, 0, 0)) << "higher: top right";
    // The opposite corner is checked as well, so a mark drawn in both corners would fail.
    EXPECT_NE(shown().pixel(box.x + cw - 2, box.y + box.h - 2), platform::rgb(0, 0, 0));
    box = drawnWithNote(note(0.5f));
    EXPECT_EQ(shown().pixel(box.x + cw - 2, box.y + box.h - 2), platform::rgb(0, 0, 0)) << "lower: bottom right";
}

TEST_F(EditingTest, TheSelectionLooksAsTheGoldenImage)
{
    working().setNote(0, 0, note(1.0f));
    working().setNote(1, 2, note(1.5f, 0.6f));
    working().setNote(2, 1, note(0.5f, 0.3f));
    // A note of volume 0 is still a note and not an empty cell, so the picture includes one.
    working().setNote(3, 3, note(1.0f, 0.0f));
    host.window().invalidate(nullptr);
    pump();
    // Selects columns 1 to 4 and rows 1 to 3: three of the notes lie inside the frame and the one
    // at (0, 0) outside it.
    shiftDrag(at(patterns(), 1, 1), at(patterns(), 4, 3));
    // The macro expands to a string literal, which the compiler joins with the file name.
    EXPECT_TRUE(matchesGolden(shown(), VELOTUNE_GOLDEN_DIR "/selection.png"));
}

} // namespace
