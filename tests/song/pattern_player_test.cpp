/*
 * Drives a PatternPlayer block by block and checks which notes reach the voices, at which frame,
 * and how position, tempo, mute and solo affect them. Each RecordingVoice appends the notes it is
 * given to one shared event list and counts its resets and blocks, so no real sound is needed.
 * Step onsets are whole frames cut down from a fractional step length, which is why many expected
 * numbers lie one frame below the round value. Rows must be set before the voices, and a format is
 * needed before any note can sound.
 */
#include "song/pattern_player.h"
#include "song_test.h"

#include <vector>

namespace {

// A player of two tracks on recording voices, at 44100 Hz, 16 steps, 4 beats, 150 BPM:
// a step lasts 4409.99951171875 frames.
class PlayerTest : public SongTest {
protected:
    void SetUp() override
    {
        SongTest::SetUp();
        // Comes before setVoice because setting the row count builds a new track table, even when
        // the count is unchanged.
        player.setRowCount(2);
        for (int t = 0; t < 2; ++t) {
            voices[t].attach(&events, t);
            player.setVoice(t, &voices[t]);
        }
        player.setFormat(&format);
        // Set after the voices are in place, so they are told the step rate of 16 × 150 / 4 = 600
        // that a later test reads back.
        player.setTempo(150.0f);
    }

    // Renders blocks of the given sizes; returns the events of this call.
    std::vector<NoteEvent> play(std::initializer_list<int> blocks)
    {
        // Events of an earlier call are dropped, so each call returns only its own; the player's
        // position still carries on from the call before.
        events.clear();
        for (int frames : blocks) {
            std::vector<float> out(std::size_t(frames) * format.channels);
            player.render(out.data(), frames, format.channels);
        }
        return events;
    }
    // A note whose pitch tells its step.
    void mark(int track, int step) { player.pattern().setNote(track, step, {1.0f, float(step + 1), 0}); }

    AudioFormat format{44100, 32, 1};
    PatternPlayer player;
    RecordingVoice voices[2];
    std::vector<NoteEvent> events;
};

// Records the wraps the player reports.
class WrapRecordingPlayer : public PatternPlayer {
public:
    void onWrap(int track) override { wraps.push_back(track); }
    std::vector<int> wraps;
};

} // namespace

TEST_F(PlayerTest, StepLengthIsComputedInSinglePrecision)
{
    // The exact result would be 44100 × 60 / 150 × 4 / 16 = 4410. Float rounding leaves it just
    // below, and 16 such steps make 70559.99, cut to 70559. Computing in double would shift the
    // onsets by a frame.
    EXPECT_EQ(player.getStepLength(), 4409.99951171875);
    EXPECT_EQ(player.getLength(), 70559);
}

TEST_F(PlayerTest, StepsStartAtTheirOnsetInsideTheBlock)
{
    mark(0, 0);
    mark(0, 1);
    player.start();
    const std::vector<NoteEvent> got = play({1024, 1024, 1024, 1024, 1024});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].block, 0);
    EXPECT_EQ(got[0].offset, 0);
    EXPECT_EQ(got[0].note.pitch, 1.0f);
    // Step 1 starts at 4409, in the block that begins at 4096.
    EXPECT_EQ(got[1].block, 4);
    EXPECT_EQ(got[1].offset, 313);
    EXPECT_EQ(got[1].note.pitch, 2.0f);
    EXPECT_EQ(player.getPosition(), 5120);
}

TEST_F(PlayerTest, NotesCarryTheMasterVolume)
{
    player.pattern().setNote(1, 0, {0.5f, 1.0f, 768});
    player.setVolume(0.7f);
    player.start();
    const std::vector<NoteEvent> got = play({64});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].track, 1);
    // The product is written as the same float multiplication so that the comparison can be exact.
    EXPECT_EQ(got[0].note.volume, 0.7f * 0.5f);
    EXPECT_EQ(got[0].note.length, 768);
}

TEST_F(PlayerTest, NothingPlaysWhenStopped)
{
    mark(0, 0);
    // Filled with ones so that the zero checked below proves that render cleared the buffer
    // itself, even when it returns 0 and asks no voice for a block.
    std::vector<float> out(256, 1.0f);
    EXPECT_EQ(player.render(out.data(), 256, 1), 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(voices[0].blocks, 0);
}

TEST_F(PlayerTest, ATempoChangeRescalesThePosition)
{
    // Halving the tempo doubles the step length, so frame 8818 becomes 17636 and the player stays
    // at the same musical place, just under step 2.
    player.setPosition(8818);
    player.setTempo(75.0f);
    EXPECT_EQ(player.getStepLength(), 8819.9990234375);
    EXPECT_EQ(player.getPosition(), 17636);
    // Only a tempo change tells the voices the step rate: 16 × 75 / 4.
    EXPECT_EQ(voices[0].stepRate, 300.0f);
    EXPECT_EQ(voices[1].stepRate, 300.0f);
}

TEST_F(PlayerTest, StepsAndBeatsChangeTheStepLengthButNotTheStepRate)
{
    player.setBeatsPerPattern(8);
    EXPECT_EQ(player.getStepLength(), 8819.9990234375);
    player.setColumnCount(32);
    EXPECT_EQ(player.getStepLength(), 4409.99951171875);
    // Still the 600 from the fixture's setTempo, although 8 beats alone would have given 300.
    EXPECT_EQ(voices[0].stepRate, 600.0f);
}

TEST_F(PlayerTest, ATempoBelowOneCountsAsOne)
{
    player.setTempo(0.25f);
    EXPECT_EQ(player.getTempo(), 1.0f);
}

TEST(PatternPlayerWrap, ABlockAcrossTheCycleEndWrapsEveryTrackOnce)
{
    platform::HeadlessServices services;
    platform::install(services);
    AudioFormat format{44100, 32, 1};
    WrapRecordingPlayer player;
    RecordingVoice voices[2];
    std::vector<NoteEvent> events;
    player.setRowCount(2);
    for (int t = 0; t < 2; ++t) {
        voices[t].attach(&events, t);
        player.setVoice(t, &voices[t]);
    }
    player.setTempo(150.0f);
    player.setFormat(&format);
    player.pattern().setNote(0, 15, {1.0f, 16.0f, 0});
    player.pattern().setNote(0, 0, {1.0f, 1.0f, 0});
    // Must not play: in the next cycle step 1 falls at about 74950, beyond the block's end at
    // 66000 + 8192 = 74192.
    player.pattern().setNote(1, 1, {1.0f, 2.0f, 0});
    player.setPosition(66000);
    player.start();
    std::vector<float> out(8192);
    player.render(out.data(), 8192, 1);

    // Each track reports its wrap in order, then -1 follows once for the pattern as a whole.
    EXPECT_EQ(player.wraps, (std::vector<int>{0, 1, -1}));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].note.pitch, 16.0f);
    EXPECT_EQ(events[0].offset, 15 * 4409 - 66000);
    // Step 0 of the next cycle: its offset counts from the pattern length (70559), which is
    // 15 frames beyond the cycle of 16 × 4409.
    EXPECT_EQ(events[1].note.pitch, 1.0f);
    EXPECT_EQ(events[1].offset, 70559 - 66000);
    // The position wraps at 16 × 4409 = 70544, not at the 70559 of getLength, which gives 74192 -
    // 70544 = 3648.
    EXPECT_EQ(player.getPosition(), (66000 + 8192) % 70544);
}

TEST_F(PlayerTest, TheDisplayCursorRunsAheadWithTheClock)
{
    player.start();
    play({1024});
    // This column comes from the rendered position: 1024 frames are less than one step, and time
    // passing on the clock doesn't move it.
    EXPECT_EQ(player.getColumn(), 0);
    // 250 ms at 16 steps per 4 beats and 150 BPM: 2.5 steps.
    host.spend(250);
    EXPECT_EQ(player.getPlayingColumn(), 2);
    player.stop();
    EXPECT_EQ(player.getPlayingColumn(), 0);
}

TEST_F(PlayerTest, PreviewPlaysTheTrackOnceAtItsOwnPitch)
{
    mark(0, 0);
    player.setVolume(0.7f);
    // Selecting track 1 replaces the pattern by a single note on that track, so the note marked on
    // track 0 must stay unheard.
    player.selectRow(1, 0);
    player.start();
    const std::vector<NoteEvent> first = play({512});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].track, 1);
    EXPECT_EQ(first[0].offset, 0);
    EXPECT_EQ(first[0].note.volume, 0.7f);
    EXPECT_EQ(first[0].note.pitch, 1.0f);
    EXPECT_EQ(first[0].note.length, 0);
    EXPECT_EQ(voices[0].blocks, 0);
    // The note is triggered once only; the player keeps running while the voice still reports
    // sound.
    EXPECT_TRUE(play({512}).empty());
    EXPECT_EQ(player.getState(), PlayState::Playing);
    // The sample has ended: the player stops itself.
    voices[1].sounding = 0;
    play({512});
    EXPECT_EQ(player.getState(), PlayState::Stopped);
    // Stopping a preview silences its voice.
    EXPECT_EQ(voices[1].resets, 1);
}

TEST_F(PlayerTest, LiveactDisablesThePreview)
{
    // Set before the row is selected; with it on, the pattern plays as usual and track 0 is heard
    // instead of the selected track 1.
    player.setLiveact(true);
    player.selectRow(1, 0);
    mark(0, 0);
    player.start();
    const std::vector<NoteEvent> got = play({64});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].track, 0);
}

TEST_F(PlayerTest, PrepareRewindsAndSilencesEveryTrack)
{
    player.prepare(200);
    EXPECT_EQ(voices[0].resets, 1);
    EXPECT_EQ(voices[1].resets, 1);
}

TEST_F(PlayerTest, APatternWithoutStepsGets16AtTheFirstBlock)
{
    player.pattern().resize(2, 0);
    player.start();
    play({64});
    EXPECT_EQ(player.getColumnCount(), 16u);
}

TEST_F(PlayerTest, SetColumnMovesToTheStepOnset)
{
    player.setColumn(3);
    // 3 × 4409.9995 = 13229.9985 is cut to 13229, a fraction of a frame before the step, so
    // reading the column back gives 2, not 3.
    EXPECT_EQ(player.getPosition(), 13229);
    EXPECT_EQ(player.getColumn(), 2); // 13229 / 4409.9995 = 2.9998
}

TEST(PatternPlayerWithoutFormat, RendersSilenceWithoutFaulting)
{
    platform::HeadlessServices services;
    platform::install(services);
    PatternPlayer player;
    RecordingVoice voice;
    std::vector<NoteEvent> events;
    voice.attach(&events, 0);
    player.setRowCount(1);
    player.setVoice(0, &voice);
    player.setColumnCount(16);
    player.pattern().setNote(0, 0, {1.0f, 1.0f, 0});
    player.start();
    std::vector<float> out(512);
    // Returns 1 because the player is running, unlike the 0 of a stopped one, though no note can
    // be placed without a sample rate.
    EXPECT_EQ(player.render(out.data(), 512, 1), 1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(player.getColumn(), 0);
    EXPECT_EQ(player.getLength(), 0);
    EXPECT_EQ(player.getPlayingColumn(), 0);
}

TEST(PatternPlayerWithoutFormat, AskingForTheFormatIsFatal)
{
    platform::HeadlessServices services;
    // The exit check matches its text against the child process's standard error, so the message
    // box has to be written there.
    services.boxesToStderr = true;
    platform::install(services);
    PatternPlayer player;
    EXPECT_EXIT(player.getFormat(), ::testing::ExitedWithCode(255), "SS: no format defined");
}

// The mix rule: a track sounds when it is not muted and either no track is soloed or it is.
// A block through mixTracks (the stems) plays every track whatever mute and solo say.
TEST_F(PlayerTest, MuteAndSoloDecideWhichTracksPlayTheirNotes)
{
    struct Case {
        bool mute[2];
        bool solo[2];
        std::vector<int> sounding;
    };
    const Case cases[] = {
        {{false, false}, {false, false}, {0, 1}},
        {{true, false}, {false, false}, {1}},
        {{true, true}, {false, false}, {}},
        {{false, false}, {true, false}, {0}},
        {{false, false}, {true, true}, {0, 1}},
        // A muted track stays silent though soloed; the solo still silences the others.
        {{true, false}, {true, false}, {}},
        {{false, true}, {false, true}, {}},
        {{true, false}, {false, true}, {1}},
    };
    mark(0, 0);
    mark(1, 0);
    for (const Case& c : cases) {
        for (std::uint32_t t = 0; t < 2; ++t) {
            player.setMuted(t, c.mute[t]);
            player.setSoloed(t, c.solo[t]);
        }
        std::vector<int> expected;
        for (std::uint32_t t = 0; t < 2; ++t)
            if (player.trackSounds(t))
                expected.push_back(int(t));
        EXPECT_EQ(expected, c.sounding);

        // Every case has to start at frame 0, where the marked notes lie; the blocks of the
        // previous case have moved the position on.
        player.setPosition(0);
        player.start();
        std::vector<int> heard;
        for (const NoteEvent& e : play({1000}))
            heard.push_back(e.track);
        EXPECT_EQ(heard, c.sounding) << "mute " << c.mute[0] << c.mute[1] << " solo " << c.solo[0] << c.solo[1];

        player.setPosition(0);
        // The list still holds what render played, which would be added to the two events expected
        // from the stems.
        events.clear();
        std::vector<float> a(1000), b(1000);
        float* outs[2] = {a.data(), b.data()};
        player.mixTracks(outs, 1000, 1);
        EXPECT_EQ(events.size(), 2u) << "the stems play every track";
    }
}

TEST_F(PlayerTest, ATrackThatStopsSoundingHasItsNoteCut)
{
    mark(0, 0);
    player.start();
    play({1000});
    // Taken after the first block, so that only a reset caused by the mute can raise the count.
    const int before = voices[0].resets;
    player.setMuted(0, true);
    play({1000});
    EXPECT_GT(voices[0].resets, before);
    EXPECT_EQ(voices[1].resets, 0) << "a track that sounds keeps its note";
}

TEST_F(PlayerTest, MuteAndSoloOutsideTheTracksAreIgnored)
{
    player.setMuted(2, true);
    player.setSoloed(7, true);
    EXPECT_FALSE(player.isMuted(2));
    EXPECT_FALSE(player.isSoloed(7));
    // Had the solo on track 7 been kept, it would silence track 0, since any solo mutes the tracks
    // without one.
    EXPECT_TRUE(player.trackSounds(0));
    player.setSoloed(1, true);
    player.setRowCount(2);
    EXPECT_FALSE(player.isSoloed(1)) << "a new track table starts without mute or solo";
}
