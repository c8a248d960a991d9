// The clipboard's text of the editors' clips: written as info --json writes notes and
// playlist cells, read back to the same clip, and text that is no clip refused with a reason.
#include "app/composer/clip_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Cells lie track by track, so index = track × columns + step: index 1 is track 0, step 1, and
// index 3 is track 1, step 0.
TEST(ClipText, NotesAreWrittenAsInfoWritesThemAndReadBackTheSame)
{
    GridClip clip;
    clip.kind = GridClip::Kind::Notes;
    clip.columns = 3;
    clip.rows = 2;
    clip.notes.assign(6, emptyNoteCell);
    // The order is volume, pitch, length, unlike in the text, where pitch comes before volume.
    clip.notes[1] = {0.7f, 1.4983071f, 512};
    clip.notes[3] = {1.2f, 0.0625f, 0};
    const std::string text = clipText(clip);
    const auto json = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(json["clip"], "notes");
    EXPECT_EQ(json["steps"], 3);
    EXPECT_EQ(json["tracks"], 2);
    // The four empty cells are left out of the list.
    ASSERT_EQ(json["notes"].size(), 2u);
    // Compares the text itself: ordered_json keeps the keys in the order written, and 0.7 must not
    // appear as the longer decimal a float widened to double would give.
    EXPECT_EQ(json["notes"][0].dump(), R"({"track":0,"step":1,"pitch":1.4983071,"volume":0.7,"length":512})");
    GridClip back;
    std::string problem;
    ASSERT_TRUE(clipFromText(text, back, problem)) << problem;
    EXPECT_EQ(back.columns, 3);
    EXPECT_EQ(back.rows, 2);
    ASSERT_EQ(back.notes.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        // Empty cells need only come back empty; their other fields are not compared. Notes must
        // match exactly, with no tolerance, so the decimals written have to give back the same
        // floats.
        EXPECT_EQ(back.notes[i].holdsNote(), clip.notes[i].holdsNote()) << i;
        if (clip.notes[i].holdsNote()) {
            EXPECT_EQ(back.notes[i].pitch, clip.notes[i].pitch) << i;
            EXPECT_EQ(back.notes[i].volume, clip.notes[i].volume) << i;
            EXPECT_EQ(back.notes[i].length, clip.notes[i].length) << i;
        }
    }
}

TEST(ClipText, PlaylistCellsRoundTrip)
{
    GridClip clip;
    clip.kind = GridClip::Kind::Playlist;
    clip.columns = 2;
    clip.rows = 3;
    // Two positions wide, three patterns high, row by row: index 0 is pattern 0 at position 0, and
    // indices 4 and 5 are pattern 2 at positions 0 and 1. The text groups them by position
    // instead.
    clip.set = {true, false, false, false, true, true};
    const std::string text = clipText(clip);
    EXPECT_EQ(nlohmann::ordered_json::parse(text)["playlist"].dump(),
              R"([{"position":0,"patterns":[0,2]},{"position":1,"patterns":[2]}])");
    GridClip back;
    std::string problem;
    ASSERT_TRUE(clipFromText(text, back, problem)) << problem;
    EXPECT_EQ(back.kind, GridClip::Kind::Playlist);
    EXPECT_EQ(back.set, clip.set);
}

TEST(ClipText, TextThatIsNoClipIsRefusedAndTheClipKept)
{
    // In order: text that is no JSON object, an unknown kind, sizes out of range, a missing list,
    // then notes and cells with bad values. Steps, positions and patterns count from 0, so step 2
    // of 2 is already outside. Volume 1.3 is refused where the first test's 1.2 is accepted.
    const char* const refused[] = {
        "",
        "some words from an editor",
        "[1, 2]",
        R"({"clip": "drums", "steps": 1, "tracks": 1, "notes": []})",
        R"({"clip": "notes", "steps": 0, "tracks": 1, "notes": []})",
        R"({"clip": "notes", "steps": 65, "tracks": 1, "notes": []})",
        R"({"clip": "notes", "steps": 2, "tracks": 41, "notes": []})",
        R"({"clip": "notes", "steps": 2, "tracks": 1})",
        R"({"clip": "notes", "steps": 2, "tracks": 1, "notes": [{"track": 0, "step": 2, "pitch": 1, "volume": 1, "length": 0}]})",
        R"({"clip": "notes", "steps": 2, "tracks": 1, "notes": [{"track": 0, "step": 0, "pitch": 16, "volume": 1, "length": 0}]})",
        R"({"clip": "notes", "steps": 2, "tracks": 1, "notes": [{"track": 0, "step": 0, "pitch": 1, "volume": 1.3, "length": 0}]})",
        R"({"clip": "notes", "steps": 2, "tracks": 1, "notes": [{"track": 0, "step": 0, "pitch": 1, "volume": 1, "length": -1}]})",
        R"({"clip": "notes", "steps": 2, "tracks": 1, "notes": [{"track": 0, "step": 0}]})",
        R"({"clip": "playlist", "positions": 257, "patterns": 1, "playlist": []})",
        R"({"clip": "playlist", "positions": 2, "patterns": 1, "playlist": [{"position": 0, "patterns": [1]}]})",
        R"({"clip": "playlist", "positions": 2, "patterns": 1, "playlist": [{"position": 2, "patterns": [0]}]})",
    };
    for (const char* text : refused) {
        GridClip clip;
        // A mark no refused text contains as a size: a reader that changed the clip's columns
        // before refusing would show.
        clip.columns = 7;
        std::string problem;
        EXPECT_FALSE(clipFromText(text, clip, problem)) << text;
        EXPECT_FALSE(problem.empty()) << text;
        EXPECT_EQ(clip.columns, 7) << text;
    }
}

} // namespace
