// 6000 random stylus presses, drags, holds and releases over the editors, the note panel and
// the instrument dialog (fixed seed), mixed with typing, keys, answers to the menus, boxes and
// file dialogs they open, view changes, tool changes, scroll requests, refresh ticks and window
// sizes: nothing crashes, and the song they leave saves and loads to the same content.
#include "song/song_engine.h"
#include "tests/gui/editors/editor_screen_fixture.h"
#include "tests/support/temp_folder.h"

#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

namespace {

// Everything of a song that a song file keeps, as text.
std::string songContent(SongEngine& engine)
{
    std::ostringstream out;
    Song& song = engine.song();
    PatternPlayer& player = engine.player();
    const auto name = [](const char* n) { return n ? n : ""; };
    out << "steps " << player.getColumnCount() << " beats " << player.getBeatsPerPattern() << " loop "
        << song.getLoopBegin() << " " << song.getLoopEnd() << "\n";
    for (std::uint32_t t = 0; t < SongEngine::trackCount; ++t)
        out << "track " << t << " '" << name(player.getName(t)) << "' " << engine.instrument(t).sample().getPath()
            << " " << *engine.instrument(t).volumeRef() << "\n";
    for (std::uint32_t p = 0; p < song.getPatternCount(); ++p) {
        out << "pattern " << p << " '" << name(song.getName(p)) << "' at";
        for (std::uint32_t c = 0; c < song.getColumnCount(); ++c)
            if (song.getGrid().getCell(p, c) > 0.0f)
                out << " " << c;
        out << "\n";
        for (std::uint32_t t = 0; t < SongEngine::trackCount; ++t) {
            for (std::uint32_t s = 0; s < NoteGrid::stepsPerRow; ++s) {
                NoteCell note;
                song.getPattern(p)->getNote(t, s, note);
                if (note.holdsNote())
                    out << "  " << t << "/" << s << " " << note.volume << " " << note.pitch << " " << note.length << "\n";
            }
        }
    }
    return out.str();
}

class EditorRandomTest : public EditorScreenTest {
protected:
    std::int32_t pick(std::int32_t from, std::int32_t to) { return std::uniform_int_distribution<>(from, to)(random); }
    platform::Point anywhere()
    {
        // Mostly inside the window, now and then a little outside it.
        return {pick(-8, 248), pick(-8, 300)};
    }

    std::mt19937 random{20240613};
};

TEST_F(EditorRandomTest, RandomUseNeverBreaksTheSong)
{
    TempFolder folder;
    const std::string sample = folder.path("Kick1.wav");
    std::filesystem::copy_file(VELOTUNE_DATA_DIR "/demo/Kick1.wav", sample);
    for (std::uint32_t t : {0u, 1u, 7u})
        engine().instrument(t).sample().load(sample.c_str());
    const std::string notWave = folder.write("notes.wav", "not a wave file");

    constexpr int actions = 6000;
    for (int i = 0; i < actions; ++i) {
        const int what = pick(0, 99);
        const platform::Point p = anywhere();
        if (what < 40) {
            tap(p.x, p.y);
        } else if (what < 70) {
            down(p.x, p.y);
            for (int steps = pick(1, 8); steps > 0; --steps) {
                const platform::Point q = pick(0, 3) == 0 ? anywhere() : platform::Point{p.x + pick(-40, 40), p.y + pick(-3, 3)};
                move(q.x, q.y);
            }
            const platform::Point r = anywhere();
            up(pick(0, 1) ? r.x : p.x, pick(0, 1) ? r.y : p.y);
        } else if (what < 78) {
            // A hold: the clock passes the hold time with the stylus down.
            down(p.x, p.y);
            host.advance(static_cast<std::uint32_t>(pick(250, 400)));
            pump();
            up(p.x, p.y);
        } else if (what < 81) {
            down(p.x, p.y, 1);
            up(p.x, p.y, 1);
        } else if (what < 84) {
            // What the user does the next time the program waits: in a menu, a box, a file
            // dialog or the name editor, or on the screen.
            const platform::Point q = anywhere();
            const int kind = pick(0, 3);
            host.user.push_back([this, q, kind] {
                static const std::uint32_t keys[] = {platform::key::Return, platform::key::Escape,
                                                     platform::key::Down, platform::key::Back};
                if (kind == 0)
                    host.screen.tap(q.x, q.y);
                else if (kind == 1)
                    host.screen.type("Kick \xE2\x99\xAA");
                else
                    host.screen.pressKey(keys[pick(0, 3)]);
            });
            const std::string files[] = {sample, folder.path("missing.wav"), notWave, ""};
            host.fileAnswers.push_back({files[pick(0, 3)]});
            pump();
        } else if (what < 86) {
            host.answers.push_back(pick(0, 1) ? platform::Answer::Yes : platform::Answer::No);
            playlist().switchView(static_cast<EditorView>(pick(0, 2)));
            pump();
        } else if (what < 89) {
            playlist().setTool(pick(0, 1) ? EditTool::Draw : EditTool::Hand);
        } else if (what < 93) {
            GridEditor& editor = editorHost().view() == EditorView::Song ? static_cast<GridEditor&>(playlist())
                                                                          : static_cast<GridEditor&>(patterns());
            editor.scrollBy(pick(-20, 20), pick(-6, 6));
            pump();
        } else if (what < 95) {
            engine().song().setColumn(pick(0, 20));
            host.advance(WindowElement::refreshPeriod);
            pump();
        } else if (what < 96) {
            editorHost().live = pick(0, 1) == 1;
            host.screen.resize(pick(60, 320), pick(60, 400));
            pump();
        } else if (what < 97) {
            host.screen.resize(240, 320);
            pump();
        } else {
            host.advance(static_cast<std::uint32_t>(pick(1, 50)));
            pump();
        }
        // Answers the script did not use stay for the next questions only.
        if (host.answers.size() > 2)
            host.answers.clear();
        if (host.fileAnswers.size() > 2)
            host.fileAnswers.clear();
        host.user.clear();
    }
    EXPECT_GT(editorHost().modifiedMarks, 0);

    // Saving goes back to the playlist first, which writes the open pattern back.
    playlist().switchView(EditorView::Song);
    pump();
    const std::string before = songContent(engine());
    ASSERT_TRUE(songHost.save(folder.path("random.vlu").c_str()));
    HeadlessSongHost fresh("");
    ASSERT_TRUE(fresh.load(folder.path("random.vlu").c_str()));
    EXPECT_EQ(songContent(fresh.engine()), before);
}

} // namespace
