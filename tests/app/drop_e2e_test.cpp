// Files dropped on the composer's window (the headless backend's drop, in scripted sessions):
// a WAV file on a track row becomes the track's sample, a song opens after the save question,
// and everything else is refused with a message, nothing changed.
#include "tests/app/composer_session.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// In the pattern editor (opened by the playlist's "Beat" label), the Bass row (track 4).
const char* const openBeat = "tap 24 54\n";
constexpr const char* bassRow = "66 102";

} // namespace

TEST_F(ComposerSession, AWavDroppedOnATrackRowBecomesItsSample)
{
    startedBefore(demoSong());
    fs::create_directories(folder.path("drums"));
    const std::string wav = folder.path("drums/Snare 2.wav");
    fs::copy_file(std::string(SOURCE_DIR) + "/data/demo/Kick1.wav", wav);
    const nlohmann::json before = info(demoSong());
    ASSERT_NE(before["tracks"][4]["sample"], wav);
    // On the Bass row of the pattern editor, or anywhere on the Bass track's instrument dialog
    // (a tap on the row's label opens it).
    for (const std::string& how : {std::string(openBeat) + "drop " + bassRow + " " + wav,
                                   std::string(openBeat) + "tap 20 102\ndrop 120 200 " + wav}) {
        SCOPED_TRACE(how);
        fs::copy_file(std::string(SOURCE_DIR) + "/data/demo/zzzDemo.vlu", demoSong(),
                      fs::copy_options::overwrite_existing);
        const ProgramResult r = run(how + "\nkey ctrl+s\nkey Escape\n");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_TRUE(inOrder(r.out, {"dropped " + wav + " at ...", "title Velotune - zzzDemo*",
                                    "sample " + wav + " loaded", "saved " + demoSong()}));
        const nlohmann::json saved = info(demoSong());
        EXPECT_EQ(saved["tracks"][4]["sample"], wav);
        EXPECT_EQ(saved["tracks"][4]["resolved"], wav);
        // The other tracks keep theirs.
        for (int t : {0, 1, 2, 3, 5})
            EXPECT_EQ(saved["tracks"][t]["sample"], before["tracks"][t]["sample"]) << t;
    }
}

TEST_F(ComposerSession, ASongDroppedOnTheWindowOpensAfterTheSaveQuestion)
{
    startedBefore(demoSong());
    const std::string other = folder.path("other.vlu");
    fs::copy_file(demoSong(), other);
    const ProgramResult r = run(std::string(raiseTempo) + "answer no\ndrop 120 300 " + other + "\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"title Velotune - zzzDemo*", "dropped " + other + " at 120 300",
                                "box Open Song: Save changes to \"zzzDemo\"? -> no", "loaded " + other,
                                "title Velotune - other", "settings written"}));
    EXPECT_NE(fileContent(settingsFile()).find("LastSong=" + other + "\n"), std::string::npos);
}

TEST_F(ComposerSession, WhatCannotBeDroppedIsRefusedWithAMessageAndNothingChanges)
{
    startedBefore(demoSong());
    const std::string notes = folder.write("notes.txt", "hello");
    const std::string fakeWav = folder.write("fake.wav", "not a wave file at all");
    const std::string fakeSong = folder.write("fake.vlu", "not a song");
    fs::create_directories(folder.path("a folder.wav"));
    const std::string realWav = std::string(SOURCE_DIR) + "/data/demo/Kick1.wav";
    struct Case {
        std::string before;
        std::string drop;
        std::string box;
    } cases[] = {
        {"", "66 102 " + notes, "box Drop: \"notes.txt\" is neither a sound file (WAV, AIFF, FLAC, Ogg, Opus, MP3) nor a Velotune song (.vlu, .vlt). -> ok"},
        {openBeat, std::string(bassRow) + " " + fakeWav, "box Drop: \"fake.wav\" cannot be loaded as a sample (..."},
        {"", "66 102 " + fakeSong, "box Drop: \"fake.vlu\" cannot be opened (it is not a Velotune song). -> ok"},
        {"", "66 102 " + folder.path("a folder.wav"), "box Drop: \"a folder.wav\" is not a file that can be opened. -> ok"},
        {"", "66 102 relative.vlu", "box Drop: \"relative.vlu\" is not a file that can be opened. -> ok"},
        // A sample needs a track: the playlist has none, nor has the menu strip.
        {"", "66 102 " + realWav, "box Drop: Drop a sound file on a track of the pattern editor to load it into that track. -> ok"},
        {openBeat, "66 310 " + realWav, "box Drop: Drop a sound file on a track of the pattern editor to load it into that track. -> ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        const ProgramResult r = run(c.before + "answer ok\ndrop " + c.drop + "\nkey Escape\n");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_TRUE(inOrder(r.out, {"dropped ...", c.box, "> key Escape", "settings written"}));
        EXPECT_EQ(r.out.find("title Velotune - zzzDemo*"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("box Exit"), std::string::npos) << r.out;
    }
}
