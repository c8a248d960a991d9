// Editing end to end: the real velotune binary in scripted sessions selects, copies, pastes
// into another pattern, duplicates and transposes; the saved song, read with velotune info
// --json, is exactly the song expected. Each edit is one undo step; Escape clears a selection
// before it asks Exit; the wheel scrolls the grid in view.
#include "tests/app/composer_session.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// Cells of the grid in view below the control bar, 12 pixels each, the labels 48 wide.
std::string cell(int column, int row)
{
    return std::to_string(54 + 12 * column) + " " + std::to_string(54 + 12 * row);
}
std::string label(int row) { return "24 " + std::to_string(54 + 12 * row); }
// The view selector's "Song" segment.
const char* const songView = "tap 20 8\n";
// Opens a new, empty song: pattern 1 in view.
const char* const newSong = "answer no\nkey ctrl+n\n";

// A pitch semitones from C1 as the song keeps it (a float) and JSON writes it.
double pitch(int semitone)
{
    const auto value = static_cast<float>(std::pow(2.0, semitone / 12.0) / 16.0);
    char text[32];
    *std::to_chars(text, text + sizeof text - 1, value).ptr = '\0';
    return std::strtod(text, nullptr);
}

nlohmann::json note(int track, int step, int semitone)
{
    return {{"track", track}, {"step", step}, {"pitch", pitch(semitone)}, {"volume", 1.0}, {"length", 0}};
}

// The song without what only says how it was shown.
nlohmann::json content(nlohmann::json song)
{
    for (const char* shown : {"view", "playlistEditor", "patternEditor", "file", "path", "durationSeconds"})
        song.erase(shown);
    return song;
}

} // namespace

TEST_F(ComposerSession, SelectCopyPasteDuplicateAndTransposeMakeExactlyTheSongExpected)
{
    const std::string saved = songs() + "/edited.vlu";
    const std::string script = std::string(newSong) +
                               // Three notes in pattern 1, and the 3 x 2 cells round them selected.
                               "tap " + cell(0, 0) + "\ntap " + cell(2, 0) + "\ntap " + cell(1, 1) + "\n" +
                               "shift-press " + cell(0, 0) + "\ndrag " + cell(1, 1) + "\nrelease " + cell(2, 1) + "\n" +
                               "key ctrl+c\n" +
                               // Pattern 2: the pen's tap puts the cursor at step 5 of track 4, the paste
                               // writes there and a semitone up moves what it pasted.
                               songView + "tap " + label(1) + "\ntap " + cell(4, 3) + "\nkey ctrl+v\nkey ctrl+up\n" +
                               // Its copy opens; all of it an octave down.
                               "key ctrl+d\nkey ctrl+a\nkey ctrl+shift+down\n" + "file " + saved + "\nkey ctrl+shift+s\n";
    const ProgramResult r = run(script);
    ASSERT_TRUE(inOrder(r.out, {"copied 3 x 2 cells", "pasted 3 x 2 cells at 4, 3", "duplicated into pattern 3",
                                "saved " + saved}))
        << r.out << r.err;
    const nlohmann::json song = info(saved);
    const nlohmann::json expected = {
        {{"pattern", 0}, {"name", ""}, {"notes", {note(0, 0, 48), note(0, 2, 48), note(1, 1, 48)}}},
        {{"pattern", 1}, {"name", ""}, {"notes", {note(3, 4, 49), note(3, 6, 49), note(4, 5, 49)}}},
        {{"pattern", 2}, {"name", "patt 2 copy"}, {"notes", {note(3, 4, 37), note(3, 6, 37), note(4, 5, 37)}}},
    };
    EXPECT_EQ(song["patterns"], expected) << song.dump(1);
    EXPECT_EQ(song["playlist"], nlohmann::json::parse(R"([{"position": 0, "patterns": [0]}])"))
        << "the playlist of a new song, as it was";
    EXPECT_EQ(song["tracks"], nlohmann::json::array());
}

TEST_F(ComposerSession, EveryEditIsOneUndoStep)
{
    // Pattern 1 holds three notes, selected; each edit is saved, undone and saved again.
    const std::string setUp = std::string(newSong) + "tap " + cell(0, 0) + "\ntap " + cell(2, 0) + "\ntap " + cell(1, 1) +
                              "\nshift-press " + cell(0, 0) + "\nrelease " + cell(2, 1) + "\n";
    struct Case {
        const char* name;
        // Done before the song is saved as it was before the edit.
        std::string first;
        std::string edit;
    };
    const Case cases[] = {
        {"cut", "", "key ctrl+x\n"},
        {"delete", "", "key delete\n"},
        // The pen's tap sets the cursor cell (and a note there, a step of its own).
        {"paste", "key ctrl+c\ntap " + cell(8, 4) + "\n", "key ctrl+v\n"},
        {"transpose", "", "key ctrl+shift+up\n"},
        {"duplicate", "", "key ctrl+d\n"},
    };
    std::string script = setUp;
    for (const Case& c : cases) {
        const std::string base = songs() + "/" + c.name;
        script += c.first + "file " + base + "-before.vlu\nkey ctrl+shift+s\n" + c.edit + "file " + base +
                  "-after.vlu\nkey ctrl+shift+s\nkey ctrl+z\nfile " + base + "-undone.vlu\nkey ctrl+shift+s\n" +
                  // The three notes selected again for the next edit.
                  "shift-press " + cell(0, 0) + "\nrelease " + cell(2, 1) + "\n";
    }
    const ProgramResult r = run(script);
    ASSERT_TRUE(hasLine(r.out, "saved " + songs() + "/duplicate-undone.vlu")) << r.out << r.err;
    for (const Case& c : cases) {
        const std::string base = songs() + "/" + c.name;
        const nlohmann::json before = content(info(base + "-before.vlu"));
        EXPECT_NE(content(info(base + "-after.vlu")), before) << c.name << " changed nothing";
        EXPECT_EQ(content(info(base + "-undone.vlu")), before) << c.name << " is not one undo step";
    }
}

TEST_F(ComposerSession, EscapeClearsTheSelectionBeforeItAsksExit)
{
    // The song has no changes: Exit ends the composer without a question.
    const ProgramResult r = run(std::string(newSong) + "shift-press " + cell(0, 0) + "\nrelease " + cell(3, 3) +
                                "\nkey escape\nkey ctrl+a\nkey escape\nkey escape\n");
    EXPECT_EQ(r.status, 0) << "the third Escape ended it (a script left over gives 124)\n" << r.out << r.err;
    EXPECT_TRUE(inOrder(r.out, {"> key escape", "> key ctrl+a", "> key escape", "> key escape", "stopped",
                                "settings written"}))
        << r.out;
}

TEST_F(ComposerSession, TheWheelScrollsTheGridInViewAndSidewaysWithShift)
{
    const std::string saved = songs() + "/scrolled.vlu";
    // Three notches towards the user in the song view: six rows down; two sideways: four
    // positions on. In the pattern then open (the one shown first now), one notch towards the
    // user: two tracks down.
    const ProgramResult r = run(std::string(newSong) + songView + "wheel -3 120 150\nhwheel 2 120 150\ntap " + label(0) +
                                "\nwheel -1 120 150\nhwheel 1 120 150\nfile " + saved + "\nkey ctrl+shift+s\n");
    ASSERT_TRUE(hasLine(r.out, "saved " + saved)) << r.out << r.err;
    const nlohmann::json song = info(saved);
    EXPECT_EQ(song["playlistEditor"]["firstRow"], 6);
    EXPECT_EQ(song["playlistEditor"]["firstColumn"], 4);
    EXPECT_EQ(song["patternEditor"]["firstRow"], 2);
    EXPECT_EQ(song["patternEditor"]["firstColumn"], 0) << "all 16 steps are shown: nothing to scroll sideways";
}
