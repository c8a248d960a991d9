// Undo and redo end to end: the real velotune binary in scripted sessions, the song saved at
// each point and read back with velotune info --json.
#include "tests/app/composer_session.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Opens pattern 0 from the playlist ("Beat"), then a tap on the Bass row's second step.
const char* const openBeat = "tap 24 54\n";
const char* const strokeOnBass = "tap 66 102\n";
// Holding the Bass row's label opens its name editor; Return keeps the name typed.
const char* const renameBass = "press 24 102\nadvance 300\nrelease 24 102\ntype Low\nkey Return\n";

// The song without what only says how it was shown.
nlohmann::json content(nlohmann::json song)
{
    for (const char* shown : {"view", "playlistEditor", "patternEditor", "file", "path"})
        song.erase(shown);
    return song;
}

nlohmann::json trackNamed(const nlohmann::json& song, int index) { return song["tracks"][index]["name"]; }

// "undo history N steps, B bytes" lines of a transcript.
std::vector<std::pair<std::size_t, std::size_t>> historySizes(const std::string& transcript)
{
    std::vector<std::pair<std::size_t, std::size_t>> sizes;
    std::istringstream lines(transcript);
    std::string line;
    while (std::getline(lines, line))
        if (std::size_t steps = 0, bytes = 0; std::sscanf(line.c_str(), "undo history %zu steps, %zu bytes", &steps, &bytes) == 2)
            sizes.emplace_back(steps, bytes);
    return sizes;
}

} // namespace

TEST_F(ComposerSession, AStrokeARenameAndATempoChangeAreUndoneOneByOneAndRedone)
{
    startedBefore(demoSong());
    const nlohmann::json original = content(info(demoSong()));
    const auto saveAs = [&](const std::string& name) { return "file " + songs() + "/" + name + ".vlu\nkey ctrl+shift+s\n"; };
    const ProgramResult r = run(std::string(openBeat) + strokeOnBass + renameBass + raiseTempo + saveAs("did3") +
                                "key ctrl+z\n" + saveAs("undid2") + "key ctrl+z\n" + saveAs("undid1") +
                                "key ctrl+z\n" + saveAs("undid0") + "key ctrl+z\n" + saveAs("still0") +
                                "key ctrl+shift+z\n" + saveAs("redid1") + "key ctrl+y\n" + saveAs("redid2") +
                                "key ctrl+shift+z\n" + saveAs("redid3") + "key ctrl+y\n" + saveAs("still3") +
                                "key Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"> tap 66 102", "undo history 1 steps, ...", "> key Return", "undo history 2 steps, ...",
                                "> tap 220 41", "undo history 3 steps, ...", "> key ctrl+z", "undone, undo history at 2 of 3",
                                "> key ctrl+z", "undone, undo history at 1 of 3", "> key ctrl+z",
                                "undone, undo history at 0 of 3", "> key ctrl+shift+z", "redone, undo history at 1 of 3",
                                "> key ctrl+y", "redone, undo history at 2 of 3", "> key ctrl+shift+z",
                                "redone, undo history at 3 of 3"}))
        << r.out;

    const nlohmann::json did3 = content(info(songs() + "/did3.vlu"));
    const nlohmann::json undid2 = content(info(songs() + "/undid2.vlu"));
    const nlohmann::json undid1 = content(info(songs() + "/undid1.vlu"));
    const nlohmann::json undid0 = content(info(songs() + "/undid0.vlu"));
    // Each step took back one change, the last first.
    EXPECT_DOUBLE_EQ(did3["tempo"].get<double>(), 121.0);
    EXPECT_EQ(trackNamed(did3, 4), "Low");
    EXPECT_DOUBLE_EQ(undid2["tempo"].get<double>(), 120.0);
    EXPECT_EQ(trackNamed(undid2, 4), "Low");
    EXPECT_EQ(trackNamed(undid1, 4), trackNamed(original, 4));
    EXPECT_NE(undid1, original);
    EXPECT_EQ(undid0, original);
    EXPECT_EQ(content(info(songs() + "/still0.vlu")), original);
    // Redone, each is the song as it was before the undo.
    EXPECT_EQ(content(info(songs() + "/redid1.vlu")), undid1);
    EXPECT_EQ(content(info(songs() + "/redid2.vlu")), undid2);
    EXPECT_EQ(content(info(songs() + "/redid3.vlu")), did3);
    EXPECT_EQ(content(info(songs() + "/still3.vlu")), did3);
}

TEST_F(ComposerSession, UndoBackToTheSavedSongTakesTheMarkAwayAndRedoBringsItBack)
{
    startedBefore(demoSong());
    // The menu's Redo and Undo (Edit) in the middle.
    const ProgramResult r = run(std::string(raiseTempo) + "key ctrl+s\n" + raiseTempo +
                                "key ctrl+z\ncommand 40041\ncommand 40040\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"title Velotune - zzzDemo*", "saved " + demoSong(), "title Velotune - zzzDemo",
                                "> tap 220 41", "title Velotune - zzzDemo*", "> key ctrl+z",
                                "title Velotune - zzzDemo", "> command 40041", "title Velotune - zzzDemo*",
                                "> command 40040", "title Velotune - zzzDemo", "> key Escape", "settings written"}))
        << r.out;
    // Not changed: no question at the end.
    EXPECT_EQ(r.out.find("box Exit"), std::string::npos) << r.out;
    EXPECT_DOUBLE_EQ(info(demoSong())["tempo"].get<double>(), 121.0);
    // Undone past the save, the song differs from its file again; New and Open start afresh.
    const ProgramResult past = run(std::string(raiseTempo) + "key ctrl+s\nkey ctrl+z\nanswer no\nkey ctrl+n\n" +
                                   "key ctrl+z\nkey Escape\n");
    ASSERT_EQ(past.status, 0) << past.err << past.out;
    EXPECT_TRUE(inOrder(past.out, {"saved " + demoSong(), "> key ctrl+z", "undone, undo history at 0 of 1",
                                   "title Velotune - zzzDemo*", "box New Song: Save changes to \"zzzDemo\"? -> no",
                                   "title Velotune - Untitled", "> key ctrl+z", "> key Escape"}))
        << past.out;
    EXPECT_EQ(past.out.find("undone", past.out.find("> key ctrl+n")), std::string::npos) << past.out;
    EXPECT_DOUBLE_EQ(info(demoSong())["tempo"].get<double>(), 122.0);
}

TEST_F(ComposerSession, UndoBackToASongItsLoadChangedKeepsTheMark)
{
    startedBefore(demoSong());
    fs::create_directories(folder.path("elsewhere"));
    fs::rename(songs() + "/Kick1.wav", folder.path("elsewhere/Kick1.wav"));
    // The sample found by hand changes the song as it loads: undone back to there, it still
    // differs from its file.
    const ProgramResult r = run("answer yes\nfile " + folder.path("elsewhere/Kick1.wav") + "\n" + raiseTempo +
                                "key ctrl+z\nanswer no\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"loaded " + demoSong(), "title Velotune - zzzDemo*", "> key ctrl+z",
                                "undone, undo history at 0 of 1", "box Exit: Save changes to \"zzzDemo\"? -> no"}))
        << r.out;
    EXPECT_EQ(r.out.find("title Velotune - zzzDemo\n", r.out.find("> key ctrl+z")), std::string::npos) << r.out;
}

TEST_F(ComposerSession, AChangeAfterUndoingPastTheSaveIsNeverTakenForTheSavedSong)
{
    startedBefore(demoSong());
    // Saved at 121 BPM, undone to 120, a note entered there: the note's step takes the place
    // of the saved one in the history. Undone and redone, the song (120 BPM and the note) is
    // still not the file's (121 BPM): the mark stays, and Exit asks.
    const ProgramResult r = run(std::string(raiseTempo) + "key ctrl+s\nkey ctrl+z\n" + openBeat + strokeOnBass +
                                "key ctrl+z\nkey ctrl+shift+z\nanswer no\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"saved " + demoSong(), "title Velotune - zzzDemo", "> key ctrl+z",
                                "title Velotune - zzzDemo*", "> tap 66 102", "> key ctrl+z",
                                "undone, undo history at 0 of 1", "> key ctrl+shift+z", "redone, undo history at 1 of 1",
                                "> key Escape", "box Exit: Save changes to \"zzzDemo\"? -> no", "settings written"}))
        << r.out;
    const std::size_t redone = r.out.find("> key ctrl+shift+z");
    EXPECT_EQ(r.out.find("title Velotune - zzzDemo\n", redone), std::string::npos) << r.out;
    EXPECT_DOUBLE_EQ(info(demoSong())["tempo"].get<double>(), 121.0);
}

TEST_F(ComposerSession, TheHistoryStaysInItsLimitOverALongSession)
{
    startedBefore(demoSong());
    const nlohmann::json original = content(info(demoSong()));
    // Strokes on random cells of pattern 0, more of them than the history keeps, with the
    // tempo changed now and then; then everything undone that can be.
    std::mt19937 random(17);
    std::uniform_int_distribution<int> column(0, 15);
    std::uniform_int_distribution<int> row(0, 7);
    std::string script = openBeat;
    for (int i = 0; i < 560; ++i) {
        if (i % 50 == 0)
            script += raiseTempo;
        // The cells are 12 pixels square, the first step's from x = 48, the first track's
        // (Kick) from y = 48: a tap on the middle of one.
        script += "tap " + std::to_string(54 + 12 * column(random)) + " " + std::to_string(54 + 12 * row(random)) + "\n";
    }
    script += "file " + songs() + "/long.vlu\nkey ctrl+shift+s\n";
    for (int i = 0; i < 520; ++i)
        script += "key ctrl+z\n";
    script += "file " + songs() + "/oldest.vlu\nkey ctrl+shift+s\nkey Escape\n";
    const ProgramResult r = run(script);
    ASSERT_EQ(r.status, 0) << r.err << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
    const auto sizes = historySizes(r.out);
    ASSERT_GT(sizes.size(), 500u);
    std::size_t most = 0;
    for (const auto& [steps, bytes] : sizes) {
        EXPECT_LE(steps, 500u);
        EXPECT_LE(bytes, std::size_t(32) << 20);
        most = std::max(most, steps);
    }
    EXPECT_EQ(most, 500u);
    EXPECT_TRUE(inOrder(r.out, {"saved " + songs() + "/long.vlu", "undone, undo history at 0 of 500",
                                "saved " + songs() + "/oldest.vlu"}));
    // Both songs save and load; the oldest step kept is not the song as it was opened, whose
    // state the limit dropped.
    EXPECT_TRUE(info(songs() + "/long.vlu").contains("patterns"));
    EXPECT_NE(content(info(songs() + "/oldest.vlu")), original);
}

TEST_F(ComposerSession, ASliderDragIsOneStepAndTheScreenShowsTheSongRestored)
{
    startedBefore(demoSong());
    const std::string before = folder.path("before.png");
    const std::string undone = folder.path("undone.png");
    const std::string tempoBefore = folder.path("tempo-before.png");
    const std::string tempoUndone = folder.path("tempo-undone.png");
    const std::string dragged = songs() + "/dragged.vlu";
    const std::string restored = songs() + "/restored.vlu";
    // Pattern 0, then the Kick's instrument dialog; its volume slider (60 %) dragged to the
    // right in four moves, undone at once. Then the tempo raised and undone in the playlist.
    const ProgramResult r = run(std::string(openBeat) + "tap 24 54\npng " + before + "\n" +
                                "press 160 155\ndrag 170 155\ndrag 180 155\ndrag 190 155\ndrag 200 155\n" +
                                "release 200 155\nfile " + dragged + "\nkey ctrl+shift+s\nkey ctrl+z\npng " + undone +
                                "\nfile " + restored + "\nkey ctrl+shift+s\ntap 18 8\ntap 18 8\npng " + tempoBefore + "\n" +
                                raiseTempo + "key ctrl+z\npng " + tempoUndone + "\nplay 2\nkey Escape\nanswer no\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"> press 160 155", "title Velotune - zzzDemo*", "> release 200 155",
                                "undo history 1 steps, ...", "> key ctrl+z", "undone, undo history at 0 of 1"}))
        << r.out;
    // One step for the whole drag.
    EXPECT_EQ(historySizes(r.out.substr(0, r.out.find("> key ctrl+z"))).size(), 1u) << r.out;
    const double draggedVolume = info(dragged)["tracks"][0]["volume"].get<double>();
    EXPECT_GT(draggedVolume, 0.8);
    EXPECT_NEAR(info(restored)["tracks"][0]["volume"].get<double>(), 0.6, 1e-6);
    // The dialog shows the volume from before (slider and percent), the tempo button 120 BPM.
    EXPECT_TRUE(fileContent(before) == fileContent(undone)) << "the dialog differs after undo: " << undone;
    EXPECT_TRUE(fileContent(tempoBefore) == fileContent(tempoUndone)) << "the screen differs after undo: " << tempoUndone;
    // The song plays on.
    std::size_t sounding = 0;
    for (std::size_t at = r.out.find("played "); at != std::string::npos; at = r.out.find("played ", at + 1))
        if (int values = 0, peak = 0; std::sscanf(r.out.c_str() + at, "played %d values, peak %d", &values, &peak) == 2 && peak > 1000)
            ++sounding;
    EXPECT_EQ(sounding, 2u) << r.out;
}

TEST_F(ComposerSession, AnUndoneTempoIsTheFineFadersBaseAgain)
{
    startedBefore(demoSong());
    std::ofstream(settingsFile(), std::ios::app) << "Liveact=1\n";
    const double before = info(demoSong())["tempo"].get<double>();
    // The tempo control one step up (the fine fader's base with it), undone; then the fine
    // fader's right arrow (at 234 267 in the Liveact layout) once: one step from the middle
    // around the tempo from before, not around the undone one.
    const ProgramResult r =
        run(std::string(raiseTempo) + "key ctrl+z\ntap 234 267\nkey ctrl+s\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"undone, undo history at 0 of 1", "saved " + demoSong()}));
    EXPECT_NEAR(info(demoSong())["tempo"].get<double>(), before * (0.97 + 0.06 * 0.504), 0.001);
}

TEST_F(ComposerSession, AStrokeOverSeveralCellsIsOneStep)
{
    startedBefore(demoSong());
    const nlohmann::json original = content(info(demoSong()));
    const std::string stroked = songs() + "/stroked.vlu";
    const std::string undone = songs() + "/undone.vlu";
    // Along the Clap row from its second step to its fifth.
    const ProgramResult r = run(std::string(openBeat) + "press 66 90\ndrag 78 90\ndrag 90 90\ndrag 102 90\n" +
                                "release 102 90\nfile " + stroked + "\nkey ctrl+shift+s\nkey ctrl+z\nfile " + undone +
                                "\nkey ctrl+shift+s\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(historySizes(r.out).size(), 1u) << r.out;
    EXPECT_TRUE(inOrder(r.out, {"> release 102 90", "undo history 1 steps, ...", "> key ctrl+z", "undone, undo history at 0 of 1"}))
        << r.out;
    const auto notesInPattern0 = [](const nlohmann::json& song) {
        std::size_t count = 0;
        for (const auto& pattern : song["patterns"])
            if (pattern["pattern"] == 0)
                count += pattern["notes"].size();
        return count;
    };
    // Three new notes; the clap on the fifth step was there before.
    EXPECT_EQ(notesInPattern0(info(stroked)), notesInPattern0(original) + 3);
    EXPECT_EQ(content(info(undone)), original);
}

TEST_F(ComposerSession, ASampleOpenedAndClearedComesBack)
{
    startedBefore(demoSong());
    const std::string opened = songs() + "/opened.vlu";
    const std::string cleared = songs() + "/cleared.vlu";
    const std::string undone = songs() + "/undone.vlu";
    fs::copy_file(songs() + "/Snare1.wav", folder.path("Other.wav"));
    // The Kick's instrument dialog: another file opened; then cleared (Yes), which closes
    // the dialog; both undone.
    const ProgramResult r =
        run(std::string(openBeat) + "tap 24 54\nfile " + folder.path("Other.wav") + "\ntap 95 110\nfile " + opened +
            "\nkey ctrl+shift+s\ntap 24 54\nanswer yes\ntap 200 110\nfile " + cleared + "\nkey ctrl+shift+s\n" +
            "key ctrl+z\nkey ctrl+z\nfile " + undone + "\nkey ctrl+shift+s\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(info(opened)["tracks"][0]["sample"], folder.path("Other.wav"));
    EXPECT_EQ(info(cleared)["tracks"][0]["sample"], "");
    const nlohmann::json back = info(undone)["tracks"][0];
    EXPECT_EQ(back["sample"], "Kick1.wav");
    EXPECT_DOUBLE_EQ(back["volume"].get<double>(), 0.6);
    EXPECT_TRUE(inOrder(r.out, {"undone, undo history at 1 of 2", "undone, undo history at 0 of 2"})) << r.out;
    EXPECT_EQ(r.out.find("box error"), std::string::npos) << r.out;
}

TEST_F(ComposerSession, APatternRenameUndoneWhileThePatternIsOpenShowsTheOldNameAsCaption)
{
    startedBefore(demoSong());
    const std::string plain = folder.path("plain.png");
    const std::string undone = folder.path("undone.png");
    // Pattern 0 ("Beat") opened as it is, in one session; renamed from the playlist, opened and
    // the rename undone, in another: the same screen.
    ProgramResult r = run(std::string(openBeat) + "png " + plain + "\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    r = run("press 24 54\nadvance 300\nrelease 24 54\ntype Intro\nkey Return\n" + std::string(openBeat) +
            "key ctrl+z\npng " + undone + "\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"undo history 1 steps, ...", "> key ctrl+z", "undone, undo history at 0 of 1"})) << r.out;
    EXPECT_TRUE(fileContent(plain) == fileContent(undone)) << "the screen differs after undo: " << undone;
}

TEST_F(ComposerSession, NewOpenAndATemplateEachStartTheHistoryAfresh)
{
    startedBefore(demoSong());
    fs::create_directories(templates());
    fs::copy_file(demoSong(), templates() + "/Beat.vlt");
    fs::copy_file(demoSong(), songs() + "/other.vlu");
    // Before each replacement a change (not saved: No); after it, undo finds nothing.
    const std::string changeAndDrop = std::string(raiseTempo) + "answer no\n";
    const ProgramResult r = run(changeAndDrop + "key ctrl+n\nkey ctrl+z\n" + changeAndDrop + "file " + songs() +
                                "/other.vlu\nkey ctrl+o\nkey ctrl+z\n" + changeAndDrop + "command 40200\nkey ctrl+z\n" +
                                raiseTempo + "key ctrl+z\nanswer no\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"title Velotune - Untitled", "> key ctrl+z", "loaded " + songs() + "/other.vlu",
                                "> key ctrl+z", "loaded " + templates() + "/Beat.vlt", "> key ctrl+z", "> tap 220 41",
                                "undo history 1 steps, ...", "> key ctrl+z", "undone, undo history at 0 of 1"}))
        << r.out;
    std::size_t undone = 0;
    for (std::size_t at = r.out.find("undone,"); at != std::string::npos; at = r.out.find("undone,", at + 1))
        ++undone;
    EXPECT_EQ(undone, 1u) << r.out;
}
