#pragma once
// The editors in the headless window with the default skin, a fresh song, the stylus and the
// manual clock.
#include "gui/skin.h"
#include "platform/shell/menu_layout.h"
#include "platform/shell/shell.h"
#include "platform/window.h"
#include "song/headless_song_host.h"
#include "tests/gui/editors/editor_screen.h"
#include "tests/gui/stylus_test.h"

#include <optional>

class EditorScreenTest : public StylusTest {
protected:
    void SetUp() override
    {
        StylusTest::SetUp();
        loadSkin(VELOTUNE_DATA_DIR, "Default");
        screen.emplace(songHost.engine());
        ASSERT_TRUE(screen->createWindow("Velotune editors"));
        pump();
    }
    void TearDown() override { host.screen.destroy(); }

    // Pressed and held still for the hold time (the timer fires), not yet released.
    void hold(std::int32_t x, std::int32_t y)
    {
        down(x, y);
        host.advance(GridEditor::holdDelay);
        pump();
    }
    // The middle of a cell of an editor.
    static platform::Point at(const GridEditor& editor, std::int32_t column, std::int32_t row)
    {
        const platform::Rect r = editor.cellRect(column, row);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // The middle of a row's label.
    static platform::Point label(const GridEditor& editor, std::int32_t row)
    {
        const platform::Rect r = editor.cellRect(editor.firstColumn(), row);
        return {editor.getRect().x + editor.layout().headerWidth / 2, r.y + r.h / 2};
    }
    // The middle of a ruler cell.
    static platform::Point ruler(const GridEditor& editor, std::int32_t column)
    {
        const platform::Rect r = editor.cellRect(column, editor.firstRow() - 1);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void tapAt(platform::Point p) { tap(p.x, p.y); }
    // The middle of an item of a pop-up menu opened at `at`.
    platform::Point menuItem(const platform::Menu& menu, platform::Point at, int item)
    {
        namespace layout = platform::menulayout;
        const platform::Rect size = layout::panelSize(menu, 0);
        const platform::Rect panel =
            layout::keepInside({at.x, at.y, size.w, size.h}, host.window().shell().programArea());
        const platform::Rect row = layout::itemRect(menu, panel, item);
        return {row.x + row.w / 2, row.y + row.h / 2};
    }
    // A stroke along cells: pressed on the first, moved over the others, released on the last.
    void stroke(std::initializer_list<platform::Point> points)
    {
        const platform::Point* p = points.begin();
        down(p->x, p->y);
        for (++p; p != points.end(); ++p)
            move(p->x, p->y);
        up((points.end() - 1)->x, (points.end() - 1)->y);
    }

    SongEngine& engine() { return songHost.engine(); }
    PlaylistEditor& playlist() { return screen->playlist; }
    PatternEditor& patterns() { return screen->patterns; }
    RecordingEditorHost& editorHost() { return screen->host; }
    // Opens a pattern from the playlist with a tap on its label (the playlist scrolled to the
    // top).
    void openPattern(std::int32_t pattern)
    {
        playlist().scrollTo(0, 0);
        pump();
        tapAt(label(playlist(), pattern));
    }
    NoteCell noteAt(std::uint32_t track, std::uint32_t step)
    {
        NoteCell cell = emptyNoteCell;
        engine().player().pattern().getNote(track, step, cell);
        return cell;
    }
    // True when the screen shows sub-image `sub` of an editor's cell image in the box.
    bool showsCell(const CellImage& cells, std::int32_t sub, const platform::Rect& box) const
    {
        return shows(cells.image, {sub * cells.cellWidth(), 0, box.w, box.h}, box.x, box.y);
    }

    HeadlessSongHost songHost{""};
    std::optional<EditorScreen> screen;
};
