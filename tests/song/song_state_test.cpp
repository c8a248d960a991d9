// A song's state taken and given back: every kind of change the user makes comes back as it
// was, unchanged patterns are shared with the state before, the pattern being edited counts
// as it is in the player, and a sample comes back by its file.
#include "song/headless_song_host.h"
#include "song/song_state.h"
#include "song_test.h"

#include <functional>
#include <memory>

namespace {

class SongStateTest : public SongTest {
protected:
    void SetUp() override
    {
        SongTest::SetUp();
        // The base SetUp must run first, since it creates the folder that path("") names and the
        // fresh platform the host is built on.
        song = std::make_unique<HeadlessSongHost>(path("").c_str());
    }

    SongEngine& engine() { return song->engine(); }
    Song& model() { return engine().song(); }

    // Held by pointer so that the host is built in SetUp, after the platform is ready, and not
    // together with the fixture.
    std::unique_ptr<HeadlessSongHost> song;
};

struct Change {
    const char* what;
    std::function<void(SongFileHost&)> make;
};

TEST_F(SongStateTest, EachChangeIsSeenAndUndoneByTheStateBefore)
{
    const NoteCell quiet{0.5f, 2.0f, 128};
    // Each entry changes one thing, so a failure names the part of the state that was missed. The
    // note at step 40 lies beyond the 16 steps in use, so a capture limited to the visible steps
    // would lose it.
    const Change changes[] = {
        {"a note", [&](SongFileHost& h) { h.engine().song().getPattern(3)->setNote(5, 7, quiet); }},
        {"a note beyond the steps in use",
         [&](SongFileHost& h) { h.engine().song().getPattern(0)->setNote(0, 40, quiet); }},
        {"a track's name", [](SongFileHost& h) { h.engine().player().setName(2, "Bass"); }},
        {"a pattern's name", [](SongFileHost& h) { h.engine().song().setName(4, "Verse"); }},
        {"a track's volume", [](SongFileHost& h) { *h.engine().instrument(6).volumeRef() = 0.25f; }},
        {"a track's pan", [](SongFileHost& h) { h.engine().instrument(6).setPan(-0.75f); }},
        {"a track muted", [](SongFileHost& h) { h.engine().player().setMuted(7, true); }},
        {"a track soloed", [](SongFileHost& h) { h.engine().player().setSoloed(8, true); }},
        {"the tempo", [](SongFileHost& h) { h.applyTempo(97.0); }},
        {"the steps", [](SongFileHost& h) { h.setPatternLength(12); }},
        {"the beats", [](SongFileHost& h) { h.applyBeatsPerPattern(3); }},
        {"the loop begin", [](SongFileHost& h) { h.engine().song().setLoopBegin(5); }},
        {"the loop end", [](SongFileHost& h) { h.engine().song().setLoopEnd(9); }},
        {"a playlist cell", [](SongFileHost& h) { h.engine().song().getGrid().setCell(2, 30, 1.0f); }},
    };
    for (const Change& change : changes) {
        const SongState before = captureSong(engine(), nullptr);
        change.make(*song);
        // Passing the state before lets the capture share what did not change; a change that is
        // wrongly taken as unchanged would make the two states equal here.
        const SongState after = captureSong(engine(), &before);
        EXPECT_FALSE(after == before) << change.what;
        restoreSong(*song, before);
        // This capture gets no earlier state to share parts with, so it is taken from the song
        // alone.
        EXPECT_TRUE(captureSong(engine(), nullptr) == before) << change.what;
        restoreSong(*song, after);
        EXPECT_TRUE(captureSong(engine(), nullptr) == after) << change.what;
        // Back to the unchanged song, so that the changes do not pile up from one entry to the
        // next.
        restoreSong(*song, before);
    }
    // Given back, the playlist's end follows its cells again.
    EXPECT_EQ(model().getLoopEnd(), 0);
}

TEST_F(SongStateTest, TheTempoAndStepsComeBackAsTheSequencerPlaysThem)
{
    const SongState before = captureSong(engine(), nullptr);
    // Compared exactly after the restore: the sequencer must get the same step length again, not
    // one that is merely close, or the timing would drift from what was played before.
    const double stepLength = engine().player().getStepLength();
    song->setPatternLength(32);
    song->applyBeatsPerPattern(8);
    song->applyTempo(200.0);
    restoreSong(*song, before);
    EXPECT_EQ(engine().player().getColumnCount(), 16u);
    EXPECT_EQ(engine().player().getBeatsPerPattern(), 4);
    EXPECT_FLOAT_EQ(model().getTempo(), 150.0f);
    EXPECT_EQ(engine().player().getStepLength(), stepLength);
    // The tempo panel has its own value, which must follow the restored tempo as well.
    EXPECT_DOUBLE_EQ(engine().tempoPanelValue(), 0.5);
}

TEST_F(SongStateTest, UnchangedPartsAreSharedWithTheStateBefore)
{
    const SongState before = captureSong(engine(), nullptr);
    model().getPattern(7)->setNote(1, 1, NoteCell{1.0f, 1.0f, 0});
    const SongState after = captureSong(engine(), &before);
    ASSERT_EQ(after.patterns.size(), SongEngine::patternCount);
    // Expecting p != 7 checks both directions at once: the edited pattern must differ, and each
    // other one must be the same as in the state before.
    for (std::size_t p = 0; p < after.patterns.size(); ++p)
        EXPECT_EQ(after.patterns[p] == before.patterns[p], p != 7) << p;
    EXPECT_EQ(after.playlist, before.playlist);
}

TEST_F(SongStateTest, ThePatternBeingEditedCountsAsThePlayerHoldsIt)
{
    model().selectRow(2, 0);
    const SongState before = captureSong(engine(), nullptr);
    const NoteCell note{1.0f, 1.0f, 0};
    // The note is only in the player's working copy and not yet in pattern 2, so a capture that
    // read the stored patterns alone would miss it.
    engine().player().pattern().setNote(0, 3, note);
    const SongState after = captureSong(engine(), &before);
    ASSERT_FALSE(after == before);
    NoteCell seen = emptyNoteCell;
    // Given back while the pattern is still open, the player's copy changes too.
    restoreSong(*song, before);
    engine().player().pattern().getNote(0, 3, seen);
    EXPECT_FALSE(seen.holdsNote());
    restoreSong(*song, after);
    engine().player().pattern().getNote(0, 3, seen);
    EXPECT_TRUE(seen.holdsNote());
    // Back in the playlist the pattern keeps it.
    model().selectRow(-1, 0);
    // Leaving the pattern writes the player's copy over the stored one. Had the restore updated
    // only the stored pattern, an outdated working copy would have replaced it here.
    model().getPattern(2)->getNote(0, 3, seen);
    EXPECT_TRUE(seen.holdsNote());
}

TEST_F(SongStateTest, ASampleComesBackByItsFileAndAClearedOneGoesAgain)
{
    // The two samples differ in length, 3 frames and 2, so the frame count alone tells which one
    // came back.
    const std::string kick = writeFile("kick.wav", wav16({100, 200, 300}));
    const std::string snare = writeFile("snare.wav", wav16({7, 7}));
    WaveSample& sample = engine().instrument(4).sample();
    sample.load(kick.c_str());
    const SongState withKick = captureSong(engine(), nullptr);
    sample.load(snare.c_str());
    const SongState withSnare = captureSong(engine(), &withKick);
    sample.unload();
    // A track without a sample is a state of its own: restoring it has to unload whatever is
    // there, not leave the current sample in place.
    const SongState without = captureSong(engine(), &withSnare);

    // The files are gone: the samples come back from the states all the same.
    std::filesystem::remove(kick);
    std::filesystem::remove(snare);
    restoreSong(*song, withKick);
    EXPECT_EQ(std::string(sample.getPath()), kick);
    ASSERT_EQ(sample.frameCount(), 3);
    // 16-bit values are scaled by 1/32767, so the third frame shows that the contents came back
    // and not just the count.
    EXPECT_NEAR(sample.frames()[2], 300.0 / 32767.0, 1e-6);
    restoreSong(*song, without);
    EXPECT_EQ(std::string(sample.getPath()), "");
    EXPECT_EQ(sample.frameCount(), 0);
    restoreSong(*song, withSnare);
    EXPECT_EQ(std::string(sample.getPath()), snare);
    EXPECT_EQ(sample.frameCount(), 2);
    // Reporting a missing file would have opened a message box; none may appear, because the
    // states hold what they need.
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(SongStateTest, ASampleMadeForAnotherOutputFormatIsLoadedAgainFromItsFile)
{
    // This file must stay on disk, unlike in the test before, because the frames kept in the state
    // were made for the earlier output format and cannot be used at the new one.
    const std::string kick = writeFile("kick.wav", wav16({100, 200, 300, 400}));
    WaveSample& sample = engine().instrument(4).sample();
    sample.load(kick.c_str());
    const SongState withKick = captureSong(engine(), nullptr);
    sample.unload();
    // At 22050 Hz the 44100 Hz file's four frames are two.
    engine().setOutputFormat(22050, 1);
    restoreSong(*song, withKick);
    EXPECT_EQ(std::string(sample.getPath()), kick);
    EXPECT_EQ(sample.frameCount(), 2);
}

TEST_F(SongStateTest, TheSameFileLoadedAgainIsNoChange)
{
    const std::string kick = writeFile("kick.wav", wav16({100}));
    WaveSample& sample = engine().instrument(0).sample();
    sample.load(kick.c_str());
    const SongState before = captureSong(engine(), nullptr);
    sample.load(kick.c_str());
    // Loading again must not make the sample part differ, or reloading a file would look like an
    // edit by the user.
    EXPECT_TRUE(captureSong(engine(), &before) == before);
}

} // namespace

namespace {

// Notes what it saw of the song at each notice: the tempo, so that a notice sent before the
// state was all given back shows.
class TempoWatcher : public SongWatcher {
public:
    // Keeps only a reference, so the engine has to outlive the watcher.
    explicit TempoWatcher(SongEngine& watched) : engine(watched) {}
    void songRestored() override { tempos.push_back(engine.song().getTempo()); }
    SongEngine& engine;
    std::vector<float> tempos;
};

} // namespace

TEST_F(SongStateTest, WhatShowsTheSongHearsOfEachRestoreOnceTheStateIsBack)
{
    TempoWatcher first(engine());
    TempoWatcher second(engine());
    engine().watch(first);
    engine().watch(second);
    const SongState before = captureSong(engine(), nullptr);
    // The tempo moves away from 150 first, so a notice sent too early would record 200.
    song->applyTempo(200.0);
    restoreSong(*song, before);
    EXPECT_EQ(first.tempos, std::vector<float>{150.0f});
    EXPECT_EQ(second.tempos, std::vector<float>{150.0f});
    // Changes made another way (a load, an editor) are no restore.
    song->applyTempo(90.0);
    EXPECT_EQ(first.tempos.size(), 1u);
    // After this only the second watcher may hear of a restore; the first stays at its one entry.
    engine().unwatch(first);
    restoreSong(*song, before);
    EXPECT_EQ(first.tempos.size(), 1u);
    EXPECT_EQ(second.tempos, (std::vector<float>{150.0f, 150.0f}));
}
