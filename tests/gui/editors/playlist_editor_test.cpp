// The playlist editor: pattern labels, opening a pattern, the views, and the loop commands.
#include "tests/gui/editors/editor_screen_fixture.h"

namespace {

class PlaylistEditorTest : public EditorScreenTest {
protected:
    Song& song() { return engine().song(); }
    // The loop end as set (-1: none), not the last used position the song falls back to.
    std::int32_t loopEndSet() { return song().Sequence::getLoopEnd(); }
};

TEST_F(PlaylistEditorTest, PatternsAreLabelledByNameElseNumber)
{
    song().setName(3, "Verse");
    EXPECT_STREQ(playlist().rowLabel(3), "Verse");
    EXPECT_STREQ(playlist().rowLabel(4), "patt 5");
    EXPECT_EQ(playlist().rowLabel(40), nullptr);
    EXPECT_STREQ(playlist().caption, "song");
}

struct LoopCase {
    std::int32_t command;
    std::int32_t column;
    std::int32_t begin;
    std::int32_t end;
};
class LoopCommand : public PlaylistEditorTest, public ::testing::WithParamInterface<LoopCase> {};

// The commands act on the ruler column the menu was opened for (held at column 2, then
// dragged to the command's column before the menu opened).
TEST_P(LoopCommand, SetsTheLoopMarkersOfTheColumnHeld)
{
    const LoopCase& c = GetParam();
    song().setLoopBegin(1);
    song().setLoopEnd(9);
    down(ruler(playlist(), 2).x, ruler(playlist(), 2).y);
    move(ruler(playlist(), c.column).x, ruler(playlist(), c.column).y);
    playlist().holdAction(ruler(playlist(), c.column).x, ruler(playlist(), c.column).y);
    up(ruler(playlist(), c.column).x, ruler(playlist(), c.column).y);
    EXPECT_EQ(song().getColumn(), c.column) << "the hold seeks to the last position touched";
    playlist().onCommand(c.command);
    EXPECT_EQ(song().getLoopBegin(), c.begin);
    EXPECT_EQ(loopEndSet(), c.end);
    EXPECT_EQ(editorHost().modifiedMarks, 1);
    playlist().onCommand(c.command);
    EXPECT_EQ(editorHost().modifiedMarks, 1) << "the same command again changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Commands, LoopCommand,
                         ::testing::Values(LoopCase{loop_command::loop, 7, 7, 7},
                                           LoopCase{loop_command::beginLoop, 3, 3, 9},
                                           LoopCase{loop_command::endLoop, 2, 1, 2},
                                           LoopCase{loop_command::reset, 5, 0, -1}));

TEST_F(PlaylistEditorTest, UnknownCommandsChangeNothing)
{
    song().setLoopBegin(2);
    playlist().onCommand(40299);
    EXPECT_EQ(song().getLoopBegin(), 2);
    EXPECT_EQ(editorHost().modifiedMarks, 0);
}

TEST_F(PlaylistEditorTest, TheLoopBracketsFollowTheCommands)
{
    const auto bracketPixels = [&](std::int32_t column) {
        const platform::Rect r = playlist().cellRect(column, -1);
        int count = 0;
        for (std::int32_t y = r.y; y < r.bottom(); ++y)
            for (std::int32_t x = r.x; x < r.right(); ++x)
                count += shown().pixel(x, y) == GridEditor::markColour;
        return count;
    };
    // Without a loop end set, the end bracket is at the last used position.
    song().getGrid().setCell(0, 6, 1.0f);
    host.window().invalidate(nullptr);
    pump();
    EXPECT_GT(bracketPixels(0), 0);
    EXPECT_GT(bracketPixels(6), 0);
    down(ruler(playlist(), 3).x, ruler(playlist(), 3).y);
    playlist().holdAction(0, 0);
    playlist().onCommand(loop_command::loop);
    pump();
    EXPECT_EQ(bracketPixels(0), 0);
    EXPECT_EQ(bracketPixels(6), 0);
    // An opening and a closing bracket in one 12 x 12 cell, each 5 + 11 + 5 pixels (a line
    // leaves out its last point).
    EXPECT_EQ(bracketPixels(3), 2 * (5 + 11 + 5));
}

TEST_F(PlaylistEditorTest, SwitchingViewsGoesWhereTheViewSelectorGoes)
{
    RecordingEditorHost& h = editorHost();
    playlist().setSelectedRow(6);
    playlist().switchView(EditorView::Instrument);
    EXPECT_EQ(h.view(), EditorView::Instrument);
    EXPECT_EQ(song().getSelectedPattern(), 6);
    EXPECT_EQ(patterns().modalChild(), &patterns().instrumentDialog());
    playlist().switchView(EditorView::Song);
    EXPECT_EQ(h.view(), EditorView::Song);
    EXPECT_EQ(playlist().modalChild(), nullptr);
    EXPECT_EQ(patterns().modalChild(), nullptr) << "the dialog closed with the pattern";
    EXPECT_EQ(song().getSelectedPattern(), -1);
    playlist().switchView(EditorView::Pattern);
    EXPECT_EQ(h.view(), EditorView::Pattern);
    EXPECT_EQ(song().getSelectedPattern(), 6);
    EXPECT_STREQ(patterns().caption, "patt 7");
}

TEST_F(PlaylistEditorTest, EditsInAPatternReachItsPatternWhenThePlaylistComesBack)
{
    openPattern(5);
    stroke({at(patterns(), 0, 2), at(patterns(), 3, 2)});
    playlist().switchView(EditorView::Song);
    NoteCell cell = emptyNoteCell;
    for (std::uint32_t step = 0; step < 4; ++step) {
        song().getPattern(5)->getNote(2, step, cell);
        EXPECT_TRUE(cell.holdsNote()) << step;
    }
    song().getPattern(4)->getNote(2, 0, cell);
    EXPECT_FALSE(cell.holdsNote());
}

} // namespace
