// A user's session with the editors in the headless window, at the application's editor
// rectangle with a recording host: a pattern opened from the playlist, a stroke, a note's
// pitch from the piano, a note carried with the hand tool, a track renamed in place, a loop
// set from the ruler's menu. Saved through the song file and loaded into a fresh engine, the
// song holds exactly that; the host saw each change marked.
#include "song/song_engine.h"
#include "tests/gui/editors/editor_screen_fixture.h"
#include "tests/support/temp_folder.h"

#include <cmath>
#include <vector>

namespace {

struct Note {
    std::uint32_t pattern;
    std::uint32_t track;
    std::uint32_t step;
    float pitch;
    friend bool operator==(const Note&, const Note&) = default;
};

std::vector<Note> notesOf(SongEngine& engine)
{
    std::vector<Note> notes;
    Song& song = engine.song();
    for (std::uint32_t p = 0; p < song.getPatternCount(); ++p) {
        for (std::uint32_t t = 0; t < SongEngine::trackCount; ++t) {
            for (std::uint32_t s = 0; s < NoteGrid::stepsPerRow; ++s) {
                NoteCell cell;
                song.getPattern(p)->getNote(t, s, cell);
                if (cell.holdsNote()) {
                    notes.push_back({p, t, s, cell.pitch});
                    EXPECT_EQ(cell.volume, 1.0f);
                    EXPECT_EQ(cell.length, 0);
                }
            }
        }
    }
    return notes;
}

using EditorSessionTest = EditorScreenTest;

TEST_F(EditorSessionTest, WhatTheUserDidIsWhatTheSongFileHolds)
{
    RecordingEditorHost& h = editorHost();
    int marks = h.modifiedMarks;
    const auto changed = [&](const char* step) {
        EXPECT_GT(h.modifiedMarks, marks) << step;
        marks = h.modifiedMarks;
    };
    const auto unchanged = [&](const char* step) { EXPECT_EQ(h.modifiedMarks, marks) << step; };

    // Pattern 1, tapped in the playlist.
    tapAt(label(playlist(), 1));
    ASSERT_EQ(h.view(), EditorView::Pattern);
    EXPECT_STREQ(patterns().caption, "patt 2");
    unchanged("opening a pattern");

    // A stroke along track 0 over steps 0 to 3.
    stroke({at(patterns(), 0, 0), at(patterns(), 1, 0), at(patterns(), 2, 0), at(patterns(), 3, 0)});
    changed("the stroke");

    // F# on the piano: the cursor is on the stroke's last cell, step 3.
    const platform::Rect panel = patterns().notePanel().getRect();
    tap(panel.x + panel.w - 140 + 6 * 11 + 5, panel.y + 9);
    changed("F#");

    // The hand tool carries the note of step 0 to step 5, over the notes of steps 1 to 4.
    playlist().setTool(EditTool::Hand);
    stroke({at(patterns(), 0, 0), at(patterns(), 1, 0), at(patterns(), 2, 0), at(patterns(), 3, 0),
            at(patterns(), 4, 0), at(patterns(), 5, 0)});
    changed("the hand move");

    // Track 1's label held: its name edited in place.
    const platform::Point track1 = label(patterns(), 1);
    hold(track1.x, track1.y);
    up(track1.x, track1.y);
    ASSERT_EQ(patterns().renamedRow(), 1);
    unchanged("opening the name editor");
    ASSERT_TRUE(host.screen.type("Kick"));
    host.screen.pressKey(platform::key::Return);
    pump();
    EXPECT_EQ(patterns().renamedRow(), -1);
    EXPECT_STREQ(patterns().rowLabel(1), "Kick");
    changed("the name");

    // Back in the playlist, ruler position 2 held and "Loop" chosen from its menu.
    playlist().switchView(EditorView::Song);
    unchanged("back to the playlist");
    const platform::Point position2 = ruler(playlist(), 2);
    const platform::Point menuAt{playlist().cellRect(3, -1).x, playlist().getRect().y};
    const platform::Point loopItem = menuItem(playlist().loopCommandMenu(), menuAt, 0);
    down(position2.x, position2.y);
    // While the menu waits for the user (the hold opened it), the user taps "Loop".
    host.user.push_back([&] { host.screen.tap(loopItem.x, loopItem.y); });
    host.advance(GridEditor::holdDelay);
    pump();
    up(position2.x, position2.y);
    EXPECT_TRUE(host.user.empty()) << "the menu was shown and chosen from";
    EXPECT_EQ(engine().song().getLoopBegin(), 2);
    EXPECT_EQ(engine().song().getLoopEnd(), 2);
    changed("the loop");

    TempFolder folder;
    ASSERT_TRUE(songHost.save(folder.path("session.vlu").c_str()));
    HeadlessSongHost fresh("");
    ASSERT_TRUE(fresh.load(folder.path("session.vlu").c_str()));
    const float fSharp = static_cast<float>(std::pow(2.0, 4.5) / 16);
    EXPECT_EQ(notesOf(fresh.engine()),
              (std::vector<Note>{{1, 0, 1, 1.0f}, {1, 0, 2, 1.0f}, {1, 0, 3, fSharp}, {1, 0, 5, 1.0f}}));
    EXPECT_STREQ(fresh.engine().player().getName(1), "Kick");
    EXPECT_EQ(fresh.engine().player().getName(0), nullptr);
    EXPECT_EQ(fresh.engine().song().getLoopBegin(), 2);
    EXPECT_EQ(fresh.engine().song().getLoopEnd(), 2);
}

} // namespace
