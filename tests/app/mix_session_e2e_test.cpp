// Mute, solo and pan through the real velotune binary: a scripted session mutes, solos and
// pans tracks of the demo from their labels' menu and the instrument dialog, saves, and undoes
// one change at a time; velotune info --json shows exactly the song at each point. The menu
// and the rows' looks are the golden images.
#include "platform/draw/surface.h"
#include "tests/app/composer_session.h"
#include "tests/support/golden.h"

namespace {

// The demo's pattern 0 ("Beat") opened from the playlist; then its rows' labels: Kick (track
// 0), Snare (1), Hi-hat (2), Clap (3).
const char* const openBeat = "tap 24 54\n";
// The label's menu from the keyboard: the first Down lights Rename.
const char* const muteKick = "right-tap 24 54\nkey Down\nkey Down\nkey Return\n";
const char* const soloSnare = "right-tap 24 66\nkey Down\nkey Down\nkey Down\nkey Return\n";
// Pan's sub-menu opens with its first place, Left, lit.
const char* const hiHatLeft = "right-tap 24 78\nkey Down\nkey Down\nkey Down\nkey Down\nkey Right\nkey Return\n";
// Clap's instrument dialog; its pan slider's left arrow steps 1 % to the left.
const char* const clapStepLeft = "tap 24 90\ntap 70 199\n";

nlohmann::json content(nlohmann::json song)
{
    for (const char* shown : {"view", "playlistEditor", "patternEditor"})
        song.erase(shown);
    return song;
}

} // namespace

TEST_F(ComposerSession, MuteSoloAndPanAreSavedAndEachIsOneUndoStep)
{
    startedBefore(demoSong());
    const nlohmann::json original = content(info(demoSong()));
    const auto saveAs = [&](const std::string& name) { return "file " + songs() + "/" + name + ".vlu\nkey ctrl+shift+s\n"; };
    const ProgramResult r = run(std::string(openBeat) + muteKick + soloSnare + hiHatLeft + clapStepLeft +
                                saveAs("mixed") + "key ctrl+z\n" + saveAs("undid3") + "key ctrl+z\n" +
                                saveAs("undid2") + "key ctrl+z\n" + saveAs("undid1") + "key ctrl+z\n" +
                                saveAs("undid0") + "key Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"> key Return", "undo history 1 steps, ...", "> key Return", "undo history 2 steps, ...",
                                "> key Return", "undo history 3 steps, ...", "> tap 70 199",
                                "undo history 4 steps, ...", "saved " + songs() + "/mixed.vlu"}));

    nlohmann::json expected = original;
    expected["tracks"][0]["mute"] = true;
    expected["tracks"][1]["solo"] = true;
    expected["tracks"][2]["pan"] = -1.0;
    expected["tracks"][3]["pan"] = -0.01;
    const char* steps[] = {"mixed", "undid3", "undid2", "undid1", "undid0"};
    const std::pair<int, const char*> undone[] = {{3, "pan"}, {2, "pan"}, {1, "solo"}, {0, "mute"}};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(steps[k]);
        if (k > 0)
            expected["tracks"][undone[k - 1].first].erase(undone[k - 1].second);
        nlohmann::json saved = content(info(songs() + "/" + steps[k] + ".vlu"));
        // The file's own name and the resolved samples' folder are the same for every step.
        for (auto& t : saved["tracks"])
            t.erase("resolved");
        nlohmann::json want = expected;
        for (auto& t : want["tracks"])
            t.erase("resolved");
        EXPECT_EQ(saved, want);
    }
}

TEST_F(ComposerSession, TheTrackMenuAndTheRowsOfMutedAndSoloedTracksAreTheGoldenImages)
{
    startedBefore(demoSong());
    const std::string menu = folder.path("track_menu.png");
    const std::string rows = folder.path("mix_rows.png");
    // Kick muted, Snare soloed; Kick's menu open with Pan's places shown.
    const ProgramResult r =
        run("play 2\nkey space\nadvance 50\n" + std::string(openBeat) + muteKick + soloSnare +
            "right-tap 24 54\nkey Down\nkey Down\nkey Down\nkey Down\nkey Right\npng " + menu +
            "\nkey Escape\nkey Escape\npng " + rows + "\nanswer no\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    platform::Surface screen;
    ASSERT_TRUE(screen.readPng(menu.c_str()));
    EXPECT_TRUE(matchesGolden(screen, VELOTUNE_APP_GOLDEN_DIR "/track_menu.png"));
    ASSERT_TRUE(screen.readPng(rows.c_str()));
    EXPECT_TRUE(matchesGolden(screen, VELOTUNE_APP_GOLDEN_DIR "/mix_rows.png"));
}
