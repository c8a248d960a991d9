// The playlist editor: pattern labels, opening a pattern, the views, and the loop commands.
#include "tests/gui/editors/editor_screen_fixture.h"

namespace {

class PlaylistEditorTest : public EditorScreenTest {
protected:
    Song& song() { return engine().song(); }
    // The loop end as set (-1: none), not the last used position the song falls back to.
    std::int32_t loopEndSet() { return song().Sequence::getLoopEnd(); }
    // The ruler pressed at one column, dragged to another and held there: the loop menu opens
    // right of that column, and the user taps one of its items.
    void chooseFromLoopMenu(std::int32_t pressed, std::int32_t held, int item)
    {
        const platform::Point from = ruler(playlist(), pressed);
        const platform::Point to = ruler(playlist(), held);
        const platform::Point menuAt{playlist().cellRect(held + 1, -1).x, playlist().getRect().y};
        const platform::Point chosen = menuItem(playlist().loopCommandMenu(), menuAt, item);
        down(from.x, from.y);
        move(to.x, to.y);
        host.user.push_back([this, chosen] { host.screen.tap(chosen.x, chosen.y); });
        host.advance(GridEditor::holdDelay);
        pump();
        up(to.x, to.y);
        EXPECT_TRUE(host.user.empty()) << "the menu was there to choose from";
    }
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
    int item;
    std::int32_t column;
    std::int32_t begin;
    std::int32_t end;
};
class LoopCommand : public PlaylistEditorTest, public ::testing::WithParamInterface<LoopCase> {};

// The menu's commands act on the ruler column held when it opened (pressed at column 2 and
// dragged there first).
TEST_P(LoopCommand, SetsTheLoopMarkersOfTheColumnHeld)
{
    const LoopCase& c = GetParam();
    song().setLoopBegin(1);
    song().setLoopEnd(9);
    chooseFromLoopMenu(2, c.column, c.item);
    EXPECT_EQ(song().getColumn(), c.column) << "the drag seeks to the last position touched";
    EXPECT_EQ(song().getLoopBegin(), c.begin);
    EXPECT_EQ(loopEndSet(), c.end);
    EXPECT_EQ(editorHost().modifiedMarks, 1);
    chooseFromLoopMenu(c.column, c.column, c.item);
    EXPECT_EQ(editorHost().modifiedMarks, 1) << "the same command again changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Commands, LoopCommand,
                         ::testing::Values(LoopCase{0, 7, 7, 7}, LoopCase{2, 3, 3, 9}, LoopCase{3, 2, 1, 2},
                                           LoopCase{5, 5, 0, -1}));

TEST_F(PlaylistEditorTest, HoldingTheRulerOpensTheLoopMenuBesideTheCellAndDismissingItChangesNothing)
{
    const platform::Menu& menu = playlist().loopCommandMenu();
    ASSERT_EQ(menu.count(), 6u);
    const char* texts[] = {"Loop", "", "Begin Loop", "End Loop", "", "Default"};
    const std::uint32_t ids[] = {40300, 0, 40301, 40302, 0, 40303};
    for (std::size_t i = 0; i < menu.count(); ++i) {
        EXPECT_EQ(menu.text(i), texts[i]) << i;
        EXPECT_EQ(menu.item(i).separator, ids[i] == 0) << i;
        if (ids[i]) {
            EXPECT_EQ(menu.item(i).id, ids[i]) << i;
        }
    }
    song().setLoopBegin(1);
    const platform::Point position7 = ruler(playlist(), 7);
    down(position7.x, position7.y);
    // The user looks at the menu (it is on the screen, right of the cell held) and taps
    // outside it.
    ASSERT_TRUE(showsCell(skin().playlistCells, grid_cell::ruler, playlist().cellRect(8, -1)));
    bool menuShown = false;
    host.user.push_back([&] {
        menuShown = !showsCell(skin().playlistCells, grid_cell::ruler, playlist().cellRect(8, -1));
        host.screen.tap(5, 280);
    });
    host.advance(GridEditor::holdDelay);
    pump();
    up(position7.x, position7.y);
    EXPECT_TRUE(host.user.empty());
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(song().getLoopBegin(), 1);
    EXPECT_EQ(editorHost().modifiedMarks, 0);
    EXPECT_EQ(song().getColumn(), 7) << "the press itself moved playback there";
}

TEST_F(PlaylistEditorTest, ARightClickOnTheRulerOpensTheLoopMenuToo)
{
    const platform::Point position4 = ruler(playlist(), 4);
    const platform::Point menuAt{playlist().cellRect(5, -1).x, playlist().getRect().y};
    const platform::Point endLoop = menuItem(playlist().loopCommandMenu(), menuAt, 3);
    down(position4.x, position4.y, 1);
    host.user.push_back([&] { host.screen.tap(endLoop.x, endLoop.y); });
    up(position4.x, position4.y, 1);
    EXPECT_EQ(loopEndSet(), 4);
    EXPECT_EQ(editorHost().modifiedMarks, 1);
}

TEST_F(PlaylistEditorTest, CommandsTheApplicationHandsOnActOnTheLastMenuColumnAndOthersChangeNothing)
{
    chooseFromLoopMenu(6, 6, 2);
    ASSERT_EQ(song().getLoopBegin(), 6);
    playlist().onCommand(loop_command::endLoop);
    EXPECT_EQ(loopEndSet(), 6);
    EXPECT_EQ(editorHost().modifiedMarks, 2);
    song().setLoopBegin(2);
    playlist().onCommand(40299);
    EXPECT_EQ(song().getLoopBegin(), 2);
    EXPECT_EQ(editorHost().modifiedMarks, 2);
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
    chooseFromLoopMenu(3, 3, 0);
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
