// The grid editor base, through the playlist editor (rows are patterns, columns positions) and
// the pattern editor, in the headless window: strokes, the ruler, row labels, scrolling, and
// what is drawn.
#include "tests/gui/editors/editor_screen_fixture.h"
#include "tests/platform/pixel_text.h"
#include "tests/support/temp_folder.h"

#include <vector>

namespace {

// Lists the columns whose cell is above zero, in ascending order, so a result compares directly
// with a written list whatever order the stroke took.
std::vector<std::int32_t> setColumns(Grid& grid, std::uint32_t row)
{
    std::vector<std::int32_t> columns;
    for (std::uint32_t c = 0; c < grid.getColumns(); ++c)
        if (grid.getCell(row, c) > 0.0f)
            columns.push_back(static_cast<std::int32_t>(c));
    return columns;
}

using Columns = std::vector<std::int32_t>;

class GridEditorTest : public EditorScreenTest {
protected:
    Grid& playlistGrid() { return engine().song().getGrid(); }
    // A copy of what the window shows now.
    void snapshot(platform::Surface& copy)
    {
        // shown() follows the live screen, so a picture that must outlast the next paint needs a
        // surface of its own.
        copy.create(shown().width(), shown().height());
        platform::DeviceContext dc(&copy);
        // Copied pixel by pixel, as one solid 1 by 1 rectangle for each.
        for (std::int32_t y = 0; y < shown().height(); ++y)
            for (std::int32_t x = 0; x < shown().width(); ++x)
                dc.fillRect({x, y, 1, 1}, platform::Brush::solid(shown().pixel(x, y)));
    }
    // The window painted whole from scratch.
    void repaintAll()
    {
        // A null rectangle invalidates the whole window; the pump then lets the paint happen
        // before the caller looks at the pixels.
        host.window().invalidate(nullptr);
        pump();
    }
};

TEST_F(GridEditorTest, AStrokeFillsEveryColumnItPassesTheSkippedOnesToo)
{
    const int before = editorHost().modifiedMarks;
    // The press fills 1, the jump to 4 fills 2 to 4, then comes 5. The way back to 2 passes filled
    // cells and leaves them filled, since the first cell decided that this stroke fills. That last
    // skip spans 2 to 5, so the cursor stays on 5.
    stroke({at(playlist(), 1, 0), at(playlist(), 4, 0), at(playlist(), 5, 0), at(playlist(), 2, 0)});
    EXPECT_EQ(setColumns(playlistGrid(), 0), (Columns{1, 2, 3, 4, 5}));
    EXPECT_GT(editorHost().modifiedMarks, before);
    EXPECT_EQ(playlist().cursor(), (GridEditor::Cell{5, 0})) << "the cursor ends on the larger end of a skip";
}

TEST_F(GridEditorTest, AStrokeThatStartsOnAFilledCellClearsWhatItPasses)
{
    for (std::uint32_t c : {2u, 3u, 5u})
        playlistGrid().setCell(1, c, 1.0f);
    // Column 2 is filled, so the stroke clears 2 to 6 in one jump; 4 and 6 were empty and stay so
    // rather than being toggled.
    stroke({at(playlist(), 2, 1), at(playlist(), 6, 1)});
    EXPECT_EQ(setColumns(playlistGrid(), 1), Columns{});
    // Starting on an empty cell, a stroke over filled cells fills the rest.
    playlistGrid().setCell(1, 3, 1.0f);
    // Column 1 is empty after the clearing stroke, so this one fills, and column 3, already set,
    // keeps its value.
    stroke({at(playlist(), 1, 1), at(playlist(), 2, 1), at(playlist(), 3, 1), at(playlist(), 4, 1)});
    EXPECT_EQ(setColumns(playlistGrid(), 1), (Columns{1, 2, 3, 4}));
}

TEST_F(GridEditorTest, AStrokeThatLeavesItsRowActsOnNothingUntilItComesBack)
{
    // The press fills column 0 of row 3. The moves through rows 4 and 2 change neither row, and
    // the return at column 3 fills 1 to 3 in one go, as a skip counted from column 0.
    down(at(playlist(), 0, 3).x, at(playlist(), 0, 3).y);
    move(at(playlist(), 1, 4).x, at(playlist(), 1, 4).y);
    move(at(playlist(), 2, 2).x, at(playlist(), 2, 2).y);
    move(at(playlist(), 3, 3).x, at(playlist(), 3, 3).y);
    up(at(playlist(), 3, 3).x, at(playlist(), 3, 3).y);
    EXPECT_EQ(setColumns(playlistGrid(), 3), (Columns{0, 1, 2, 3})) << "back in its row it fills from where it left";
    EXPECT_EQ(setColumns(playlistGrid(), 2), Columns{});
    EXPECT_EQ(setColumns(playlistGrid(), 4), Columns{});
}

TEST_F(GridEditorTest, AStrokeReleasedOnTheRulerIsOverAndMovesWithoutAPressDrawNothing)
{
    down(at(playlist(), 0, 5).x, at(playlist(), 0, 5).y);
    // The release lands outside the cells but must still end the stroke; otherwise the moves after
    // it would go on filling row 5 up to column 4.
    up(ruler(playlist(), 0).x, ruler(playlist(), 0).y);
    move(at(playlist(), 1, 5).x, at(playlist(), 1, 5).y);
    move(at(playlist(), 4, 5).x, at(playlist(), 4, 5).y);
    EXPECT_EQ(setColumns(playlistGrid(), 5), Columns{0});
}

TEST_F(GridEditorTest, OnlyRealChangesMarkTheSongModified)
{
    // Written to the grid directly, past the editor, so the host counts no mark for it and the
    // count below can be expected to be 0.
    playlistGrid().setCell(0, 0, 1.0f);
    RecordingEditorHost& h = editorHost();
    // Seeking, a hand press that moves nothing, a hand press on an empty cell.
    tapAt(ruler(playlist(), 3));
    playlist().setTool(EditTool::Hand);
    tapAt(at(playlist(), 0, 0));
    tapAt(at(playlist(), 2, 2));
    EXPECT_EQ(h.modifiedMarks, 0);
    EXPECT_EQ(setColumns(playlistGrid(), 0), Columns{0});
    // A hand move does change the song.
    stroke({at(playlist(), 0, 0), at(playlist(), 1, 0)});
    EXPECT_EQ(setColumns(playlistGrid(), 0), Columns{1});
    // Exactly one mark for a carry of one column, counted from a total that was still 0.
    EXPECT_EQ(h.modifiedMarks, 1);
}

TEST_F(GridEditorTest, TheRulerMovesPlaybackToTheColumnTouched)
{
    // The seek happens on the press itself: column 6 is expected while the stylus is still down,
    // and the move to 9 follows without a release.
    down(ruler(playlist(), 6).x, ruler(playlist(), 6).y);
    EXPECT_EQ(engine().song().getColumn(), 6);
    move(ruler(playlist(), 9).x, ruler(playlist(), 9).y);
    EXPECT_EQ(engine().song().getColumn(), 9);
    // Dragged down into the cells, the seek draws nothing.
    move(at(playlist(), 10, 0).x, at(playlist(), 10, 0).y);
    up(at(playlist(), 10, 0).x, at(playlist(), 10, 0).y);
    EXPECT_EQ(engine().song().getColumn(), 9);
    EXPECT_EQ(setColumns(playlistGrid(), 0), Columns{});
}

TEST_F(GridEditorTest, AQuickTapOnALabelSelectsTheRowAndAStrokeEndingThereDoesNot)
{
    // Rows count from 0 and generated names from 1, so row 4 opens as "patt 5". The tap changes
    // three things together: the editor's selected row, the view and the song's selected pattern.
    tapAt(label(playlist(), 4));
    EXPECT_EQ(playlist().selectedRow(), 4);
    EXPECT_EQ(editorHost().view(), EditorView::Pattern);
    EXPECT_STREQ(patterns().caption, "patt 5");
    EXPECT_EQ(engine().song().getSelectedPattern(), 4);

    // The tap left the pattern open, so the playlist has to come back before its cells can be
    // stroked.
    playlist().switchView(EditorView::Song);
    // What counts is where the stylus went down. This press was on a cell, so the release on label
    // 6 is the end of a stroke and row 4 stays selected.
    stroke({at(playlist(), 0, 6), label(playlist(), 6)});
    EXPECT_EQ(playlist().selectedRow(), 4);
    EXPECT_EQ(editorHost().view(), EditorView::Song);
}

TEST_F(GridEditorTest, HoldingALabelRenamesTheRowInPlace)
{
    engine().song().setName(3, "Verse");
    const platform::Point verse = label(playlist(), 3);
    down(verse.x, verse.y);
    // Stops one unit of time short of the hold and then adds the last one, which fixes the limit
    // exactly: nothing at holdDelay - 1, the name editor at holdDelay.
    host.advance(GridEditor::holdDelay - 1);
    pump();
    EXPECT_EQ(playlist().renamedRow(), -1) << "not held long enough yet";
    host.advance(1);
    pump();
    ASSERT_EQ(playlist().renamedRow(), 3);
    up(verse.x, verse.y);
    // Row 0 is the selection a fresh editor starts with, so the release after the hold must not be
    // taken for a quick tap on row 3.
    EXPECT_EQ(playlist().selectedRow(), 0) << "a hold selects nothing";
    EXPECT_EQ(editorHost().view(), EditorView::Song);
    // The editor holds the row's own name, selected: typing replaces it.
    ASSERT_TRUE(host.screen.type("A chorus with a name far longer than 31"));
    host.screen.pressKey(platform::key::Return);
    pump();
    EXPECT_EQ(playlist().renamedRow(), -1);
    // The name is cut to its first 31 characters, which end with "longer"; the rest of the typed
    // text is dropped.
    EXPECT_STREQ(engine().song().getName(3), "A chorus with a name far longer");
    EXPECT_EQ(editorHost().modifiedMarks, 1);
}

TEST_F(GridEditorTest, EscapeOrATapElsewhereLeavesTheNameAsItWas)
{
    const platform::Point row2 = label(playlist(), 2);
    hold(row2.x, row2.y);
    up(row2.x, row2.y);
    ASSERT_EQ(playlist().renamedRow(), 2);
    ASSERT_TRUE(host.screen.type("Bridge"));
    host.screen.pressKey(platform::key::Escape);
    pump();
    EXPECT_EQ(playlist().renamedRow(), -1);
    EXPECT_EQ(engine().song().getName(2), nullptr);
    EXPECT_STREQ(playlist().rowLabel(2), "patt 3") << "a row without a name keeps its generated label";

    hold(row2.x, row2.y);
    up(row2.x, row2.y);
    ASSERT_EQ(playlist().renamedRow(), 2);
    ASSERT_TRUE(host.screen.type("Bridge"));
    // The text typed so far is discarded, as with Escape; Return is the key that stores a name.
    tapAt(at(playlist(), 5, 8));
    EXPECT_EQ(playlist().renamedRow(), -1);
    EXPECT_EQ(engine().song().getName(2), nullptr);
    EXPECT_EQ(setColumns(playlistGrid(), 8), Columns{}) << "the tap that closed the editor draws nothing";
    // Return with the name unchanged changes nothing either.
    hold(row2.x, row2.y);
    // Return comes while the stylus is still down from the hold, so the release arrives when the
    // name editor has already been answered.
    host.screen.pressKey(platform::key::Return);
    up(row2.x, row2.y);
    // Nothing resets the count during the test, so 0 covers Escape, the tap elsewhere and the
    // unchanged name together.
    EXPECT_EQ(editorHost().modifiedMarks, 0);
}

TEST_F(GridEditorTest, ARightClickOnALabelRenamesItAtOnce)
{
    const platform::Point row5 = label(playlist(), 5);
    // The clock is not advanced between press and release, so the name editor cannot have come
    // from the hold timer.
    down(row5.x, row5.y, 1);
    up(row5.x, row5.y, 1);
    EXPECT_EQ(playlist().renamedRow(), 5);
}

TEST_F(GridEditorTest, ScrollRequestsStopAtTheEndsOfTheGrid)
{
    const GridLayout& g = playlist().layout();
    ASSERT_EQ(g.visibleColumns, 16);
    ASSERT_EQ(g.visibleRows, 19);
    // A request far too large is cut to the last full screen: 256 columns less 16 visible gives
    // 240, and 40 rows less 19 gives 21.
    playlist().scrollBy(1000, 1000);
    pump();
    EXPECT_EQ(playlist().firstColumn(), 256 - 16);
    EXPECT_EQ(playlist().firstRow(), 40 - 19);
    // There is no pump between the two requests, so they are still waiting together: -3 and -2
    // take the first column from 240 to 235.
    playlist().scrollBy(-3, 0);
    playlist().scrollBy(-2, -1);
    pump();
    EXPECT_EQ(playlist().firstColumn(), 256 - 16 - 5) << "requests before a paint add up";
    EXPECT_EQ(playlist().firstRow(), 40 - 19 - 1);
    playlist().scrollBy(-1000, -1000);
    pump();
    EXPECT_EQ(playlist().firstColumn(), 0);
    EXPECT_EQ(playlist().firstRow(), 0);
    // scrollTo ignores what lies outside the range.
    playlist().scrollTo(241, 0);
    // 241 and 22 are one past the last valid first column and row, 240 and 21; those limits
    // themselves are accepted further down.
    playlist().scrollTo(0, 22);
    playlist().scrollTo(-1, 0);
    pump();
    EXPECT_EQ(playlist().firstColumn(), 0);
    EXPECT_EQ(playlist().firstRow(), 0);
    playlist().scrollTo(240, 21);
    pump();
    EXPECT_EQ(playlist().firstColumn(), 240);
    EXPECT_EQ(playlist().firstRow(), 21);
}

TEST_F(GridEditorTest, WhenEveryColumnFitsNothingScrollsSideways)
{
    // With so short a pattern the first column can only be 0, so neither a request nor the
    // scroller's far end may move it, while rows still scroll.
    engine().setPatternLength(4);
    openPattern(0);
    patterns().scrollBy(3, 0);
    pump();
    EXPECT_EQ(patterns().firstColumn(), 0);
    patterns().onScrolled(1.0);
    pump();
    EXPECT_EQ(patterns().firstColumn(), 0);
    patterns().scrollTo(0, 2);
    pump();
    EXPECT_EQ(patterns().firstColumn(), 0);
    EXPECT_EQ(patterns().firstRow(), 2);
}

TEST_F(GridEditorTest, TheScrollerMovesTheColumnsAndTheRowButtonsFourRows)
{
    const platform::Rect track = playlist().getRect();
    // The scroller's increment arrow at the right end of the bottom strip: one column.
    tap(track.x + track.w - 4, track.y + track.h - 4);
    EXPECT_EQ(playlist().firstColumn(), 1);
    // The position is a fraction of the scroll range, not of the grid: half of 240 is 120, where
    // half of the 256 columns would be 128.
    playlist().onScrolled(0.5);
    pump();
    EXPECT_EQ(playlist().firstColumn(), 120);
    // The row buttons move by 4 rows.
    tap(track.x + 4, track.y + track.h - 4);
    EXPECT_EQ(playlist().firstRow(), 4);
    tap(track.x + 4, track.y + 4);
    EXPECT_EQ(playlist().firstRow(), 0);
}

// A scroll request in cells: dx columns to the right and dy rows down, negative for the other way.
struct ScrollCase {
    std::int32_t dx;
    std::int32_t dy;
};
class ScrollPixels : public GridEditorTest, public ::testing::WithParamInterface<ScrollCase> {};

// A scroll moves pixels and draws only what comes into view: the picture is the one a whole
// paint gives, whatever the direction (the partial last row and the labels included).
TEST_P(ScrollPixels, MovingThePixelsShowsWhatAWholePaintShows)
{
    TempFolder folder;
    screen->showSample(EditorScreen::placeSample(VELOTUNE_DATA_DIR, folder.folder()));
    // Painted before scrolling because a change still waiting for its paint makes the scroll draw
    // everything, and the moving of pixels would go untested.
    repaintAll();
    for (GridEditor* editor : {static_cast<GridEditor*>(&playlist()), static_cast<GridEditor*>(&patterns())}) {
        if (editor == &patterns()) {
            // Opens whichever pattern the playlist's scroll left in the top row: from row 1, a dy
            // of 2 opens pattern 3 and a dy of -1 opens pattern 0.
            tap(EditorScreen::labelX, EditorScreen::patternLabelY);
            // A longer pattern leaves columns to scroll to; where every column fits, dx would have
            // no effect.
            engine().setPatternLength(32);
            // The rectangle is unchanged, but setting it again runs the layout after the new
            // pattern length.
            screen->setRect(screen->getRect());
            repaintAll();
        }
        editor->scrollBy(GetParam().dx, GetParam().dy);
        pump();
        platform::Surface moved;
        // The scrolled picture must be kept before the whole paint replaces it on the screen.
        snapshot(moved);
        repaintAll();
        EXPECT_TRUE(samePixels(moved, shown())) << (editor == &playlist() ? "playlist" : "pattern");
    }
}

// Pixels are moved, not drawn again: a mark put on the screen travels with its cell.
TEST_F(GridEditorTest, AScrollOfLessThanAScreenfulMovesThePixels)
{
    const platform::Rect cell = playlist().cellRect(5, 3);
    const platform::Colour mark = platform::rgb(1, 2, 3);
    // The mark goes onto the window behind the editor's back. The editor knows nothing of it and
    // would never draw it again, so finding it later proves that the pixels were moved.
    platform::DeviceContext* dc = host.window().getDC();
    ASSERT_NE(dc, nullptr);
    dc->fillRect({cell.x + 4, cell.y + 4, 1, 1}, platform::Brush::solid(mark));
    host.window().releaseDC(dc);
    playlist().scrollBy(2, 1);
    pump();
    const platform::Rect moved = playlist().cellRect(5, 3);
    // Cells are 12 pixels wide, so a scroll by 2 columns takes the cell 24 pixels to the left.
    EXPECT_EQ(moved.x, cell.x - 2 * 12);
    EXPECT_EQ(shown().pixel(moved.x + 4, moved.y + 4), mark);
    // A change waiting for its paint makes the next scroll draw everything.
    const platform::Point tapped = at(playlist(), 8, 3);
    // Sent to the screen with no pump before the scroll, so the changed cell and the scroll
    // request meet in the same pump.
    host.screen.stylusDown(0, tapped.x, tapped.y);
    host.screen.stylusUp(0, tapped.x, tapped.y);
    playlist().scrollBy(-1, 0);
    pump();
    EXPECT_EQ(engine().song().getGrid().getCell(3, 8), 1.0f);
    // Moved pixels would have carried the mark along with cell (5, 3) once more; its absence shows
    // that the cell was drawn anew.
    EXPECT_NE(shown().pixel(playlist().cellRect(5, 3).x + 4, playlist().cellRect(5, 3).y + 4), mark);
}

// Both axes in both directions, then two diagonals, then long moves. Starting from column 2 and
// row 1, -2 and -1 just reach the edges, and 15 of the playlist's 16 visible columns leaves a
// single one to reuse.
INSTANTIATE_TEST_SUITE_P(Directions, ScrollPixels,
                         ::testing::Values(ScrollCase{3, 0}, ScrollCase{-2, 0}, ScrollCase{0, 2}, ScrollCase{0, -1},
                                           ScrollCase{4, 3}, ScrollCase{-1, -1}, ScrollCase{15, 0}, ScrollCase{0, 11}));

TEST_F(GridEditorTest, UnderAnOpenPatternTheRefreshTickLeavesThePlaylistsRulerAlone)
{
    openPattern(2);
    platform::Surface pattern;
    snapshot(pattern);
    // What the playlist's ruler would show changes.
    engine().song().setColumn(3);
    engine().song().setLoopBegin(1);
    host.advance(5 * WindowElement::refreshPeriod);
    pump();
    EXPECT_TRUE(samePixels(pattern, shown()));
    repaintAll();
    // The first comparison catches a tick that draws over the pattern; this one catches a whole
    // paint that does.
    EXPECT_TRUE(samePixels(pattern, shown()));
}

TEST_F(GridEditorTest, TheRefreshTickRedrawsTheRulerWhenThePlayingColumnMoves)
{
    const auto rulerShows = [&](std::int32_t sub) {
        // Row -1 is the ruler, here above column 5.
        return showsCell(skin().playlistCells, sub, playlist().cellRect(5, -1));
    };
    // Checked first so that the later match can come from nothing but the column starting to play.
    ASSERT_TRUE(rulerShows(grid_cell::ruler));
    engine().song().setColumn(5);
    host.advance(WindowElement::refreshPeriod);
    EXPECT_TRUE(rulerShows(grid_cell::playingRuler));
}

TEST_F(GridEditorTest, RowsAndColumnsOutsideTheGridTakeNoPress)
{
    // The playlist at its last rows: the part-row below the last pattern shows nothing, and a
    // tap or hold there selects and renames nothing.
    playlist().scrollTo(0, 40 - 19);
    pump();
    const platform::Rect r = playlist().getRect();
    // Row 21 is on top, so the ruler and rows 21 to 39 take 20 strips of 12 pixels; 3 more is
    // inside the place where row 40 would be.
    const std::int32_t partialRow = r.y + 20 * 12 + 3;
    // The point must also lie above the 12 pixel strip at the bottom, or the taps would reach the
    // scroller and row buttons instead.
    ASSERT_LT(partialRow, r.y + r.h - 12);
    tap(r.x + 10, partialRow);
    EXPECT_EQ(playlist().selectedRow(), 0);
    EXPECT_EQ(editorHost().view(), EditorView::Song);
    stroke({{r.x + 60, partialRow}, {r.x + 100, partialRow}});
    for (std::uint32_t p = 0; p < 40; ++p)
        EXPECT_EQ(setColumns(playlistGrid(), p), Columns{}) << p;
    hold(r.x + 10, partialRow);
    up(r.x + 10, partialRow);
    EXPECT_EQ(playlist().renamedRow(), -1) << "no row 40 to rename";
    // A release above the editor after a press on a label selects nothing (no row -1).
    down(label(playlist(), 30).x, label(playlist(), 30).y);
    // Pressed on a real label but released above the ruler, where the position works out to a row
    // below 0.
    up(label(playlist(), 30).x, r.y - 30);
    EXPECT_EQ(playlist().selectedRow(), 0);
}

TEST_F(GridEditorTest, ASmallWindowWithLiveactOnShowsNoRowsAndTakesTapsSafely)
{
    // Set before the resize, because the layout reads the flag when the new rectangle arrives.
    editorHost().live = true;
    host.screen.resize(240, 110);
    pump();
    EXPECT_EQ(playlist().layout().visibleRows, 0);
    EXPECT_GE(playlist().getRect().h, 0);
    // y 40 is just below the two 18 pixel bars, inside what little is left of the editor; x 10
    // falls among the labels and x 100 among the cells.
    tap(10, 40);
    tap(100, 40);
    host.advance(1000);
    pump();
    EXPECT_EQ(editorHost().modifiedMarks, 0);
    // 294 pixels less two bars above and two faders below: 222, 18 rows less ruler and strip.
    host.screen.resize(240, 320);
    pump();
    EXPECT_EQ(playlist().layout().visibleRows, 16);
}

} // namespace
