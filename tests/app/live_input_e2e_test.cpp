// The piano keys and Edit > Record end to end: the real velotune binary in scripted sessions
// (keys held, repeated and let go, the manual clock), the song saved and read back with
// velotune info --json.
#include "platform/draw/surface.h"
#include "tests/app/composer_session.h"

#include <cmath>
#include <sstream>

namespace {

// Opens pattern 0 from the playlist ("Beat"); the cursor cell is its first step on the first
// row (the Kick track).
const char* const openBeat = "tap 24 54\n";

std::string saveAs(const std::string& path) { return "file " + path + "\nkey ctrl+shift+s\n"; }

double semitones(int n) { return std::pow(2.0, n / 12.0); }

int count(const std::string& text, const std::string& line)
{
    std::istringstream in(text);
    std::string l;
    int n = 0;
    while (std::getline(in, l))
        n += l == line;
    return n;
}

} // namespace

TEST_F(ComposerSession, APianoKeyPlaysTheCursorRowsTrackWhileHeldOnceAndWritesNothing)
{
    startedBefore(demoSong());
    const nlohmann::json before = info(demoSong());
    // Stopped (the output closed: "nothing to play"), so that only the key sounds; its repeats
    // play nothing again; after the release the output plays out what it holds and closes.
    const ProgramResult r = run(std::string(openBeat) + "key space\nplay 1\nhold z\nplay 1\nrepeat z\nrepeat z\n"
                                                        "play 1\nlift z\nplay 1\nplay 1\nhold q\nlift q\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"> key space", "stopped", "> play 1", "nothing to play", "> hold z",
                                "note C5 on track 1 at 100%", "> play 1", "played 8800 values, peak ...", "> repeat z",
                                "> repeat z", "> play 1", "played 8800 values, peak ...", "> lift z", "note released",
                                "> play 1", "played 8800 values, peak ...", "> play 1", "nothing to play", "> hold q",
                                "note C6 on track 1 at 100%", "> lift q", "note released"}))
        << r.out;
    EXPECT_EQ(count(r.out, "note C5 on track 1 at 100%"), 1) << r.out;
    EXPECT_EQ(count(r.out, "note released"), 2) << r.out;
    // The kick sounds: the first buffer after the press is loud.
    const std::size_t held = r.out.find("> hold z");
    int peak = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str() + r.out.find("played", held), "played 8800 values, peak %d", &peak), 1);
    EXPECT_GT(peak, 5000);
    // Nothing was written: no save question at Exit, the song as it was.
    EXPECT_FALSE(hasLine(r.out, "box Exit: Save changes to \"zzzDemo\"? -> ...")) << r.out;
    EXPECT_EQ(info(demoSong())["patterns"], before["patterns"]);
}

TEST_F(ComposerSession, StepEntryWritesEachKeyAtTheCursorMovesRightWrapsAndUndoesNoteByNote)
{
    startedBefore(demoSong());
    // Seventeen keys up the two rows from C5 in a pattern of 16 steps: the seventeenth (E6)
    // wraps round to the first step.
    const std::string keys = "zsxdcvgbhnjmq2w3e";
    std::string script = std::string(openBeat) + "key space\nkey ctrl+r\n";
    for (const char key : keys)
        script += std::string("hold ") + key + "\nlift " + key + "\n";
    script += saveAs(songs() + "/entered.vlu") + "key ctrl+z\n" + saveAs(songs() + "/undone.vlu") + "key Escape\n";
    const ProgramResult r = run(script);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"> key ctrl+r", "record on", "> hold z", "note written at step 1", "note C5 on track 1 at 100%",
                                "> hold s", "note written at step 2", "> hold 3", "note written at step 16", "> hold e",
                                "note written at step 1", "note E6 on track 1 at 100%", "> key ctrl+z",
                                "undone, undo history at 15 of 16"}))
        << r.out;

    const auto entered = notesOf(info(songs() + "/entered.vlu"), 0);
    ASSERT_EQ(entered.size(), 16u);
    for (int step = 0; step < 16; ++step) {
        const nlohmann::json& note = entered.at(step);
        EXPECT_FLOAT_EQ(note["pitch"].get<float>(), static_cast<float>(semitones(step == 0 ? 16 : step))) << step;
        EXPECT_EQ(note["volume"].get<double>(), 1.0);
        EXPECT_EQ(note["length"].get<int>(), 0);
    }
    // One undo takes back the last note alone: the first step holds C5 again.
    const auto undone = notesOf(info(songs() + "/undone.vlu"), 0);
    ASSERT_EQ(undone.size(), 16u);
    EXPECT_EQ(undone.at(0)["pitch"].get<double>(), 1.0);
    for (int step = 1; step < 16; ++step)
        EXPECT_EQ(undone.at(step), entered.at(step)) << step;
}

TEST_F(ComposerSession, RecordingWhilePlayingLandsOnThePlayingStepOrTheNextAndATakeIsOneUndoStep)
{
    startedBefore(demoSong());
    const auto original = notesOf(info(demoSong()), 0);
    // The demo at 120 BPM, 16 steps of 4 beats: 125 ms a step. Started again (the clock stands
    // still meanwhile), the second of the two buffers rendered at once starts in step 2, where
    // the playing step is counted from. A key 20 ms in lands on step 2; one 70 ms in (past the
    // step's middle) on step 3. Playback goes on, and the take is undone as one step.
    const ProgramResult r = run(std::string(openBeat) + "key space\nkey space\nkey ctrl+r\nadvance 20\nhold c\nlift c\n"
                                                        "advance 50\nhold g\nlift g\nkey space\n" +
                                saveAs(songs() + "/take.vlu") + "key ctrl+z\n" + saveAs(songs() + "/undone.vlu") +
                                "key Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"> key space", "playing", "> key ctrl+r", "record on", "> hold c", "note recorded at step 2",
                                "note E5 on track 1 at 100%", "> hold g", "note recorded at step 3",
                                "note F#5 on track 1 at 100%", "> key space", "stopped", "undo history 1 steps, ...",
                                "> key ctrl+z", "undone, undo history at 0 of 1"}))
        << r.out;
    // Nothing stopped or cued playback again between the start and the space that stopped it.
    const std::string take = r.out.substr(r.out.find("> key ctrl+r"), r.out.find("> key space\nstopped", r.out.find("> key ctrl+r")) - r.out.find("> key ctrl+r"));
    EXPECT_EQ(take.find("stopped"), std::string::npos) << take;
    EXPECT_EQ(take.find("playing"), std::string::npos) << take;

    const auto recorded = notesOf(info(songs() + "/take.vlu"), 0);
    ASSERT_TRUE(recorded.count(1) && recorded.count(2)) << r.out;
    EXPECT_FLOAT_EQ(recorded.at(1)["pitch"].get<float>(), static_cast<float>(semitones(4)));
    EXPECT_FLOAT_EQ(recorded.at(2)["pitch"].get<float>(), static_cast<float>(semitones(6)));
    EXPECT_EQ(recorded.at(1)["volume"].get<double>(), 1.0);
    auto others = recorded;
    auto before = original;
    for (int step : {1, 2}) {
        others.erase(step);
        before.erase(step);
    }
    EXPECT_EQ(others, before) << "only the two steps changed";
    EXPECT_EQ(notesOf(info(songs() + "/undone.vlu"), 0), original);
}

TEST_F(ComposerSession, RecordShowsARedSquareWhileOn)
{
    startedBefore(demoSong());
    const std::string on = folder.path("on.png");
    const std::string off = folder.path("off.png");
    const ProgramResult r = run(std::string(openBeat) + "key space\nkey ctrl+r\npng " + on + "\ncommand 40070\npng " + off +
                                "\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"> key ctrl+r", "record on", "> command 40070", "record off"})) << r.out;
    platform::Surface shownOn;
    platform::Surface shownOff;
    ASSERT_TRUE(shownOn.readPng(on.c_str()) && shownOff.readPng(off.c_str()));
    ASSERT_EQ(shownOn.width(), shownOff.width());
    // The screens differ in the 7 x 7 square at the right end of the view selector's row alone,
    // red while record is on.
    const std::int32_t right = shownOn.width() - 10;
    for (std::int32_t y = 0; y < shownOn.height(); ++y)
        for (std::int32_t x = 0; x < shownOn.width(); ++x) {
            const bool inSquare = x >= right && x < right + 7 && y >= 3 && y < 10;
            if (inSquare)
                ASSERT_EQ(shownOn.pixel(x, y), platform::rgb(255, 0, 0)) << x << "," << y;
            else
                ASSERT_EQ(shownOn.pixel(x, y), shownOff.pixel(x, y)) << x << "," << y;
        }
    EXPECT_NE(shownOff.pixel(right, 3), platform::rgb(255, 0, 0));
}
