// The composer end to end: the real velotune binary in scripted sessions on the headless
// backend, its files checked with velotune info --json and byte for byte.
#include "tests/app/composer_session.h"
#include "platform/draw/surface.h"
#include "tests/support/small_file_system.h"

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// No settings file exists yet in the fresh temporary home, and that is what makes this run a first
// start. The second run uses the same home, so it finds the settings the first one wrote on exit.
TEST_F(ComposerSession, AFirstStartOpensTheDemoAndPlaysIt)
{
    const ProgramResult r = run("play 2\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // The order is part of the check: the demo files are copied before the song is loaded, and
    // playback has begun before the script's first action. The one line "play 2" shows up in the
    // transcript as two "> play 1" lines.
    EXPECT_TRUE(inOrder(r.out, {"settings missing", "icon " + std::string(BUILD_DIR) + "/share/velotune/icons/velotune-48.png",
                                "first start: 9 demo files copied into " + songs(),
                                "loaded " + demoSong(), "title Velotune - zzzDemo", "playing", "> play 1",
                                "> play 1", "> key Escape", "stopped", "settings written"}));
    // The loop walks the source folder, so a demo file added there is compared without a change
    // here. The count of 9 in the transcript line above, and the 8 in the test of the user's own
    // files, are written out and have to follow such an addition.
    for (const auto& entry : fs::directory_iterator(std::string(SOURCE_DIR) + "/data/demo"))
        EXPECT_EQ(fileContent(songs() + "/" + entry.path().filename().string()), fileContent(entry.path().string()))
            << entry.path();
    const std::string settings = fileContent(settingsFile());
    // The newline at the end of the needle pins the whole value: without it a longer path that
    // merely begins with the demo's would pass too.
    EXPECT_NE(settings.find("LastSong=" + demoSong() + "\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("SamplesDir=" + songs() + "\n"), std::string::npos) << settings;
    // The next start is no first start: the user's copy is what opens.
    const ProgramResult again = run("key Escape\n");
    EXPECT_TRUE(inOrder(again.out, {"settings read", "loaded " + demoSong()}));
    EXPECT_FALSE(hasLine(again.out, "first start: 9 demo files copied into " + songs()));
}

TEST_F(ComposerSession, TheFirstBufferPlayedHoldsTheSong)
{
    startedBefore(demoSong());
    // The two presses of space stop the playback and start it again, so the second "play 1"
    // captures the first buffer after a restart and not a later buffer of the same playback.
    const ProgramResult r = run("play 1\nkey space\nkey space\nplay 1\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // 200 ms at 44100 Hz, mono: 8800 values; the demo's first step sounds at once.
    std::istringstream lines(r.out);
    std::string line;
    std::vector<int> peaks;
    while (std::getline(lines, line))
        if (int values = 0, peak = 0; std::sscanf(line.c_str(), "played %d values, peak %d", &values, &peak) == 2) {
            // sscanf returns 2 just for lines of the form "played N values, peak P", so the other
            // transcript lines are passed over without a check.
            EXPECT_EQ(values, 8800);
            peaks.push_back(peak);
        }
    // This has to be an ASSERT: with fewer than two measured buffers, the indexing below would
    // read past the end of the vector.
    ASSERT_EQ(peaks.size(), 2u) << r.out;
    EXPECT_GT(peaks[0], 1000) << "silence at the start";
    EXPECT_GT(peaks[1], 1000) << "silence after play was pressed again";
}

TEST_F(ComposerSession, AFirstStartLeavesTheUsersOwnFilesAsTheyAre)
{
    fs::create_directories(songs());
    // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
    // the file closed before the program starts. The folder exists but no settings file does, so
    // this still counts as a first start.
    std::ofstream(demoSong()) << "mine";
    const ProgramResult r = run("answer ok\nkey Escape\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fileContent(demoSong()), "mine");
    // One of the 9 demo files is already there under its own name, so 8 are copied: an existing
    // file is skipped and not counted.
    EXPECT_TRUE(hasLine(r.out, "first start: 8 demo files copied into " + songs())) << r.out;
}

TEST_F(ComposerSession, ANoteEnteredAndSavedIsInTheFile)
{
    startedBefore(demoSong());
    // Collects the notes of track 4, counted from 0, in pattern 0. A pattern without such notes
    // gives an empty array, not null, so the result can be compared with a parsed JSON array.
    const auto bassNotes = [](const nlohmann::json& song) {
        nlohmann::json notes = nlohmann::json::array();
        for (const auto& pattern : song["patterns"])
            if (pattern["pattern"] == 0)
                for (const auto& note : pattern["notes"])
                    if (note["track"] == 4)
                        notes.push_back(note);
        return notes;
    };
    // The row must be empty beforehand. Otherwise the tap could hit an existing note, and the
    // comparison with exactly one note after the save would prove nothing.
    ASSERT_TRUE(bassNotes(info(demoSong())).empty());
    // The playlist's "Beat" label opens pattern 0; a tap on the Bass row's second step fills it.
    const ProgramResult r = run("tap 24 54\ntap 66 102\nkey ctrl+s\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"> tap 66 102", "title Velotune - zzzDemo*", "saved " + demoSong(),
                                "title Velotune - zzzDemo", "settings written"}));
    const nlohmann::json song = info(demoSong());
    // The tap at 66 102 falls on step 1 of track 4: the cells are 12 pixels square and start at 48
    // 48, so (66 - 48) / 12 = 1.5 and (102 - 48) / 12 = 4.5, both cut to whole numbers counted
    // from 0.
    EXPECT_EQ(bassNotes(song), nlohmann::json::parse(R"([{"track": 4, "step": 1, "pitch": 1.0, "volume": 1.0, "length": 0}])"));
    // The file keeps the view it was saved in: the pattern.
    EXPECT_EQ(song["view"], 1);
    EXPECT_NE(fileContent(settingsFile()).find("LastSong=" + demoSong() + "\n"), std::string::npos);
}

TEST_F(ComposerSession, SaveWritesTheChangeAndExitRemembersTheSong)
{
    startedBefore(demoSong());
    // The std::string around raiseTempo is needed for the +: a char pointer and a string literal
    // cannot be added.
    const ProgramResult r = run(std::string(raiseTempo) + "key ctrl+s\nkey ctrl+q\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // The same title is expected before the change and after the save. Since each line is searched
    // for after the previous one, the second match has to be a new title line written by the save.
    EXPECT_TRUE(inOrder(r.out, {"title Velotune - zzzDemo", "title Velotune - zzzDemo*", "> key ctrl+s",
                                "saved " + demoSong(), "title Velotune - zzzDemo", "settings written"}));
    EXPECT_DOUBLE_EQ(info(demoSong())["tempo"].get<double>(), 121.0);
    EXPECT_NE(fileContent(settingsFile()).find("LastSong=" + demoSong() + "\n"), std::string::npos);
}

TEST_F(ComposerSession, EscapeAsksBeforeAChangedSongIsLost)
{
    startedBefore(demoSong());
    const std::string before = fileContent(demoSong());
    // The transcript writes the box and the answer it got on one line, so the checks below append
    // " -> " and the answer to this common part.
    const std::string question = "box Exit: Save changes to \"zzzDemo\"?";
    // Cancel keeps the program running; No ends it and the file stays as it was.
    ProgramResult r = run(std::string(raiseTempo) + "answer cancel\nkey Escape\nanswer no\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // An answer is scripted ahead of the key that raises its box. That is why "> answer no" stands
    // before the second "> key Escape", and the question with its answer after it.
    EXPECT_TRUE(inOrder(r.out, {"> key Escape", question + " -> cancel", "> answer no", "> key Escape",
                                question + " -> no", "settings written"}));
    EXPECT_EQ(fileContent(demoSong()), before);
    // Yes saves it first.
    r = run(std::string(raiseTempo) + "answer yes\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {question + " -> yes", "saved " + demoSong(), "settings written"}));
    // The file still held 120 BPM after the No of the first run, so one step up gives 121. A value
    // of 122 would mean that the refused change had been written after all.
    EXPECT_DOUBLE_EQ(info(demoSong())["tempo"].get<double>(), 121.0);
    // Escape closes an open pop-up first. Not changed: no question.
    r = run("tap 225 27\nkey Escape\nkey Escape\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(inOrder(r.out, {"> tap 225 27", "> key Escape", "> key Escape", "stopped", "settings written"}));
    EXPECT_EQ(r.out.find("box Exit"), std::string::npos) << r.out;
}

TEST_F(ComposerSession, ASaveOntoAFullDiskKeepsTheSongChangedAndTheOldFile)
{
    fs::create_directories(songs());
    // The folder must exist before the small file system is put on it, and startedBefore() must
    // come after, so that the demo song lies on the small disk. Where no such file system can be
    // had, the test is skipped, not failed.
    SmallFileSystem disk(songs(), 1024 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system here (" << disk.whyNot() << ")";
    startedBefore(demoSong());
    const std::string before = fileContent(demoSong());
    // The disk is filled after the demo is in place and its bytes are read, so the program can
    // load the song but finds no room to write a new one.
    ASSERT_TRUE(disk.fillLeaving(0));
    // The failed save counts as Cancel for the question that called it: the program goes on,
    // and asks again.
    const ProgramResult r = run(std::string(raiseTempo) +
                                "answer ok\nkey ctrl+s\nanswer yes\nanswer ok\nkey Escape\nanswer no\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // No save may be reported as done. The question's "Save changes" does not match, because the
    // search is case-sensitive and "saved " ends differently.
    EXPECT_EQ(r.out.find("saved "), std::string::npos) << r.out;
    EXPECT_TRUE(inOrder(r.out, {"> key ctrl+s", "box error: ...", "box Exit: Save changes to \"zzzDemo\"? -> yes",
                                "box Exit: Save changes to \"zzzDemo\"? -> no", "settings written"}))
        << r.out;
    // Counts the system's error text over the whole transcript. Two are expected: one from Ctrl+S
    // and one from the Yes to the first Exit question. The second Exit is answered with No and
    // does not try to write.
    std::size_t full = 0;
    for (std::size_t at = r.out.find("No space left on device"); at != std::string::npos;
         at = r.out.find("No space left on device", at + 1))
        ++full;
    EXPECT_EQ(full, 2u) << r.out;
    EXPECT_EQ(fileContent(demoSong()), before);
    // A save that fails must also clear away its unfinished output, so no file with the extension
    // .tmp may remain beside the song.
    for (const auto& entry : fs::directory_iterator(songs()))
        EXPECT_NE(entry.path().extension(), ".tmp") << "left behind: " << entry.path();
}

TEST_F(ComposerSession, AFailedSaveAsLeavesTheSongWhereItWas)
{
    // Save as into a folder that is not there fails: the song keeps its file, and Save then
    // writes it there.
    startedBefore(demoSong());
    const std::string nowhere = folder.path("missing") + "/song.vlu";
    const ProgramResult r =
        run(std::string(raiseTempo) + "file " + nowhere + "\nanswer ok\nkey ctrl+shift+s\nkey ctrl+s\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // The "saved" line after the second key names the demo's path: the failed Save as must not
    // have made the missing folder's path the song's own, or this plain save would fail as well.
    EXPECT_TRUE(inOrder(r.out, {"> key ctrl+shift+s", "box error: ...", "> key ctrl+s", "saved " + demoSong(),
                                "title Velotune - zzzDemo"}))
        << r.out;
    EXPECT_FALSE(fs::exists(nowhere));
}

TEST_F(ComposerSession, ExportToWavWritesWhatRenderWrites)
{
    startedBefore(demoSong());
    const std::string exported = folder.path("exported.wav");
    const ProgramResult r = run("file " + exported + "\nkey ctrl+e\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // The dialog proposes the song's own path with the extension changed to .wav. Playback is
    // stopped before the export is reported.
    EXPECT_TRUE(inOrder(r.out, {"file dialog " + songs() + "/zzzDemo.wav -> " + exported, "stopped",
                                "exported " + exported}));
    RunOptions options;
    options.environment = {"HOME=" + home()};
    const std::string rendered = folder.path("rendered.wav");
    const ProgramResult render = runVelotune({"render", demoSong(), "-o", rendered}, options);
    ASSERT_EQ(render.status, 0) << render.err;
    const std::string wav = fileContent(exported);
    // Two empty strings would compare equal below, so the size is checked first to show that there
    // is sound data to compare.
    EXPECT_GT(wav.size(), 44100u);
    // The comparison is made inside EXPECT_TRUE, so a difference prints the short message and not
    // the bytes of two sound files.
    EXPECT_TRUE(wav == fileContent(rendered)) << "the export differs from velotune render";
}

TEST_F(ComposerSession, CancelOnTheSaveQuestionEndsOpenAndNew)
{
    startedBefore(demoSong());
    const ProgramResult r = run(std::string(raiseTempo) +
                                "answer cancel\nkey ctrl+o\nanswer cancel\nkey ctrl+n\nanswer no\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // Each Cancel ends just the command that asked. The change is still unsaved afterwards, which
    // is why New asks again and Exit asks a third time.
    EXPECT_TRUE(inOrder(r.out, {"box Open Song: Save changes to \"zzzDemo\"? -> cancel",
                                "box New Song: Save changes to \"zzzDemo\"? -> cancel", "box Exit: ..."}));
    EXPECT_EQ(r.out.find("file dialog"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("title Velotune - Untitled"), std::string::npos) << r.out;
}

TEST_F(ComposerSession, AFailedOpenKeepsTheOpenSongItsPathTitleMarkAndHistory)
{
    // The content is a std::string and not a char pointer because the sound file's bytes may
    // include zeros, which would cut a C string short.
    struct Case {
        const char* name;
        std::string content;
        const char* report;
    };
    const Case cases[] = {
        {"text.vlu", "hello\n", "Not a qvSong file"},
        {"empty.vlu", "", "Not a qvSong file"},
        {"sound.vlu", fileContent(std::string(SOURCE_DIR) + "/data/demo/Kick1.wav"), "Not a qvSong file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round needs a fresh demo song. The round before saved it at 121 BPM, and one step
        // up from there would give 122 against the 121 expected here.
        startedBefore(demoSong());
        nlohmann::json expected = info(demoSong());
        expected["tempo"] = 121.0;
        // The duration follows from the tempo, so the value read at 120 BPM does not hold at 121.
        // It is taken out of both sides and everything else is compared.
        expected.erase("durationSeconds");
        const std::string bad = folder.write(c.name, c.content);
        // Changed, the change kept on the question, the file chosen: after the report the song
        // is still the changed demo (saved at once where it came from), and its one step still
        // undoes and redoes.
        const ProgramResult r = run(std::string(raiseTempo) + "answer no\nfile " + bad +
                                    "\nanswer ok\nkey ctrl+o\nkey ctrl+s\nkey ctrl+z\nkey ctrl+shift+z\nkey Escape\n");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_TRUE(inOrder(r.out, {"title Velotune - zzzDemo*", "> key ctrl+o",
                                    "box Open Song: Save changes to \"zzzDemo\"? -> no",
                                    "file dialog " + songs() + "/ -> " + bad, "box error: ...", "> key ctrl+s",
                                    "saved " + demoSong(), "title Velotune - zzzDemo", "> key ctrl+z",
                                    "undone, undo history at 0 of 1", "title Velotune - zzzDemo*",
                                    "> key ctrl+shift+z", "redone, undo history at 1 of 1", "title Velotune - zzzDemo",
                                    "> key Escape", "settings written"}));
        EXPECT_NE(r.out.find(c.report), std::string::npos) << r.out;
        // The mark stays until the save: no title without it before.
        const std::size_t opened = r.out.find("> key ctrl+o");
        // The newline keeps the search from matching the marked title "zzzDemo*". The plain search
        // for "> key ctrl+s" would also match "> key ctrl+shift+z"; it finds the right line
        // because the save comes first in the script.
        EXPECT_GT(r.out.find("title Velotune - zzzDemo\n", opened), r.out.find("> key ctrl+s")) << r.out;
        // After undo and redo the song is at step 1 of 1 again, the state that was saved, so
        // Escape ends the program without a question.
        EXPECT_EQ(r.out.find("box Exit"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("title Velotune - Untitled"), std::string::npos) << r.out;
        EXPECT_FALSE(hasLine(r.out, "loaded " + bad)) << r.out;
        // Saved where it came from, as it was: the file that failed is never written.
        nlohmann::json saved = info(demoSong());
        saved.erase("durationSeconds");
        EXPECT_TRUE(saved == expected) << saved.dump(1);
        EXPECT_EQ(fileContent(bad), c.content);
        EXPECT_NE(fileContent(settingsFile()).find("LastSong=" + demoSong() + "\n"), std::string::npos);
    }
}

TEST_F(ComposerSession, AFailedTemplateKeepsTheOpenSong)
{
    startedBefore(demoSong());
    fs::create_directories(templates());
    std::ofstream(templates() + "/Broken.vlt") << "not a song";
    const ProgramResult r = run(std::string(raiseTempo) + "answer no\nanswer ok\ncommand 40200\nanswer no\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // The three scripted answers are used in this order: No to the question before the new song,
    // OK to the error about the template, No to the question on exit. That last question shows
    // that the changed demo is still open.
    EXPECT_TRUE(inOrder(r.out, {"> command 40200", "box New song: ...", "box error: ...",
                                "box Exit: Save changes to \"zzzDemo\"? -> no"}));
    EXPECT_EQ(r.out.find("title Velotune - Untitled"), std::string::npos) << r.out;
}

TEST_F(ComposerSession, SaveNewVersionWritesTheNextFreeNumber)
{
    startedBefore(demoSong());
    fs::copy_file(demoSong(), songs() + "/zzzDemo_2.vlu");
    const ProgramResult r = run("command 40020\ncommand 40020\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // Version 2 is taken, so the second save goes from 1 to 3. The number at the end of the name
    // is replaced, not extended: zzzDemo_1 becomes zzzDemo_3 and not zzzDemo_1_1.
    EXPECT_TRUE(inOrder(r.out, {"saved " + songs() + "/zzzDemo_1.vlu", "title Velotune - zzzDemo_1",
                                "saved " + songs() + "/zzzDemo_3.vlu", "title Velotune - zzzDemo_3"}));
    EXPECT_NE(fileContent(settingsFile()).find("LastSong=" + songs() + "/zzzDemo_3.vlu\n"), std::string::npos);
}

TEST_F(ComposerSession, SaveAsNamesTheSongAndATemplateIsOfferedUnderNew)
{
    startedBefore(demoSong());
    // The folder is made by hand here because startedBefore() sets up a home that is past its
    // first start.
    fs::create_directories(templates());
    // Saved as a template, it becomes the first item after Empty; chosen, it opens as a new
    // untitled song with the template's content.
    const std::string saved = templates() + "/Beat.vlt";
    const ProgramResult r = run(std::string(raiseTempo) + "file " + saved + "\nkey ctrl+shift+s\ncommand 40200\n" +
                                "answer no\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"saved " + saved, "title Velotune - Beat", "> command 40200", "loaded " + saved,
                                "title Velotune - Untitled"}));
    EXPECT_DOUBLE_EQ(info(saved)["tempo"].get<double>(), 121.0);
}

TEST_F(ComposerSession, AFirstStartMakesTheTemplatesFolderAndTheTemplateTypeGoesThere)
{
    // A first start: the demo opens; a new song changed, Save as, the template type chosen in
    // the dialog (Tab from the name to the type list, Down), a name typed: it is a template.
    const ProgramResult r = run(std::string("key ctrl+n\n") + raiseTempo +
                                "key ctrl+shift+s\nkey tab\nkey down\nkey shift+tab\ntype Mine\nkey return\n"
                                "command 40200\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(fs::is_directory(templates()));
    const std::string saved = templates() + "/Mine.vlt";
    // The dialog starts in the songs folder with no name proposed, and just "Mine" is typed. Both
    // the templates folder and the .vlt extension of the result come from the chosen type.
    EXPECT_TRUE(inOrder(r.out, {"first start: templates folder " + templates(), "> key ctrl+shift+s",
                                "file dialog " + songs() + "/ -> " + saved, "saved " + saved,
                                "title Velotune - Mine", "> command 40200", "loaded " + saved,
                                "title Velotune - Untitled"}))
        << r.out;
    // This is a new song, not the demo: one step up gives 151, so a new song starts at 150 BPM
    // where the demo has 120.
    EXPECT_DOUBLE_EQ(info(saved)["tempo"].get<double>(), 151.0);
}

TEST_F(ComposerSession, TheTempoControlSetsWholeBpm)
{
    startedBefore(demoSong());
    // The tempo pop-up's slider dragged (it stops between two steps), then its up arrow: the
    // song has the whole number the button shows.
    const ProgramResult r =
        run("tap 225 27\npress 225 160\ndrag 225 150\nrelease 225 150\ntap 220 41\ntap 100 200\nkey ctrl+s\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    ASSERT_TRUE(hasLine(r.out, "saved " + demoSong())) << r.out;
    const double tempo = info(demoSong())["tempo"].get<double>();
    // Without this check a drag that had no effect would pass, since the untouched 120 is a whole
    // number too.
    EXPECT_NE(tempo, 120.0);
    EXPECT_EQ(tempo, std::round(tempo));
}

TEST_F(ComposerSession, TheCommandLineSongIsOpenedByItsWholePath)
{
    startedBefore(demoSong());
    fs::copy_file(demoSong(), folder.path("other.vlu"));
    // The path is relative to the test's own current folder, so it names the song just as long as
    // the program is started in that same folder. The settings must hold the whole path, which
    // stays valid for a start from elsewhere.
    const std::string relative = fs::relative(folder.path("other.vlu"), fs::current_path()).string();
    const ProgramResult r = run("key Escape\n", {relative});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"loaded " + folder.path("other.vlu"), "title Velotune - other"}));
    EXPECT_NE(fileContent(settingsFile()).find("LastSong=" + folder.path("other.vlu") + "\n"), std::string::npos);
}

TEST_F(ComposerSession, WrongCommandLines)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"a.vlu", "b.vlu"}, "velotune: give one song file at most"},
        {{"--scale", "0"}, "velotune: --scale wants a whole number from 1 to 8, not \"0\""},
        {{"--scale"}, "velotune: --scale wants a whole number from 1 to 8"},
        {{"notasong"}, "velotune: unknown command 'notasong'"},
    };
    for (const Case& c : cases) {
        const ProgramResult r = run("key Escape\n", c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        // rfind with position 0 can match just at the very beginning, so this asks whether stderr
        // starts with the message; text after it is allowed.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // Checked once after all the cases: a refused command line must end before the program writes
    // any settings.
    EXPECT_FALSE(fs::exists(settingsFile()));
}

TEST_F(ComposerSession, WithoutADisplayTheComposerSaysSoAndChangesNothing)
{
    RunOptions options;
    // The names without a value are variables this run must be without. A display or a script from
    // the surroundings would let the program start, so runVelotune() is called directly and not
    // run(), which adds a script.
    options.environment = {"HOME=" + home(), "XDG_RUNTIME_DIR=" + runtime(), "VELOTUNE_SESSION", "DISPLAY",
                           "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"};
    // The second round names a song that does not exist, and the message about the display is
    // still the one expected: the missing window is reported whatever the arguments are.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"missing.vlu"}}) {
        const ProgramResult r = runVelotune(args, options);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("velotune: no window could be opened: there is no display"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(settingsFile()));
    EXPECT_FALSE(fs::exists(songs()));
}

TEST_F(ComposerSession, TemplatesAreListedByNameAtMostAHundred)
{
    startedBefore(demoSong());
    fs::create_directories(templates());
    // Makes 101 files, t100 first and t000 last, so a list in order of creation would come out
    // reversed. The three-digit numbers make the order by name the same as the order by number.
    for (int i = 100; i >= 0; --i) {
        char name[16];
        std::snprintf(name, sizeof name, "t%03d.vlt", i);
        fs::copy_file(demoSong(), templates() + "/" + name);
    }
    // The hundredth (t099) is the last; 40300 is the playlist's loop command (which changes the
    // song), never a template.
    const ProgramResult r = run("command 40299\ncommand 40300\nanswer no\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // Templates are numbered from 40200, so 40299 is index 99, t099. The mark that appears after
    // 40300 shows that the command changed the song in place and did not load another.
    EXPECT_TRUE(inOrder(r.out, {"> command 40299", "loaded " + templates() + "/t099.vlt", "title Velotune - Untitled",
                                "> command 40300", "title Velotune - Untitled*", "> key Escape"}));
    EXPECT_EQ(r.out.find("t100.vlt"), std::string::npos) << r.out;
}

TEST_F(ComposerSession, ASampleFoundByHandIsLoadedAndItsFolderRemembered)
{
    startedBefore(demoSong());
    fs::create_directories(folder.path("elsewhere"));
    fs::rename(songs() + "/Kick1.wav", folder.path("elsewhere/Kick1.wav"));
    const ProgramResult r = run("answer yes\nfile " + folder.path("elsewhere/Kick1.wav") + "\nanswer no\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // Choosing a new place for the sample alters the song while it loads, so the title is marked
    // without any edit and the exit asks about saving.
    EXPECT_TRUE(inOrder(r.out, {"box Sampler: Can't find file \"" + songs() + "/Kick1.wav\", do you want to try to find it manually? -> yes",
                                "file dialog ...", "loaded " + demoSong(), "title Velotune - zzzDemo*",
                                "box Exit: Save changes to \"zzzDemo\"? -> no"}));
    EXPECT_NE(fileContent(settingsFile()).find("SamplesDir=" + folder.path("elsewhere") + "\n"), std::string::npos);
}

TEST_F(ComposerSession, ASongFileCutShortIsOpenedAsFarAsItGoesWithAWarning)
{
    startedBefore(demoSong());
    const std::string whole = fileContent(demoSong());
    // The whole file has to be read before this line, because opening the stream for writing
    // empties it.
    std::ofstream(demoSong(), std::ios::binary) << whole.substr(0, whole.size() / 2);
    const ProgramResult r = run("answer ok\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // The box comes after "loaded": a shortened song is opened and then warned about, unlike a
    // file that is no song, which is refused.
    EXPECT_TRUE(inOrder(r.out, {"loaded " + demoSong(), "box error: ..."}));
    EXPECT_NE(r.out.find("the song file ends early; some of it may be missing"), std::string::npos) << r.out;
}

TEST_F(ComposerSession, WithoutASoundOutputTheWindowSaysSoAndTheComposerWorksOn)
{
    startedBefore(demoSong());
    const std::string shot = folder.path("no-sound.png");
    // The picture is taken before the first tap, so it shows the window as it opened. The taps and
    // the save after it show that editing goes on without sound.
    const ProgramResult r = run("no-sound\npng " + shot + "\ntap 24 54\ntap 66 102\nkey ctrl+s\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"loaded " + demoSong(), "playing without a sound output", "saved " + demoSong()}));
    platform::Surface screen;
    ASSERT_TRUE(screen.readPng(shot.c_str()));
    // Where the meters were (between the hand tool and the play button): dark text on the
    // pressed face, and none of the meters' lit green.
    int dark = 0;
    // The area is 116 by 18 pixels, 2088 in all. A pixel counts when both red and green are below
    // 80, so a bright green one does not; the && yields 0 or 1, which is added to the count.
    for (std::int32_t x = 36; x < 152; ++x)
        for (std::int32_t y = 18; y < 36; ++y)
            dark += platform::redOf(screen.pixel(x, y)) < 80 && platform::greenOf(screen.pixel(x, y)) < 80;
    EXPECT_GT(dark, 20);
}
