/*
 * Plays a small song block by block on voices that only record, then checks which notes came out,
 * in what order and at which frame offsets. The playlist decides which patterns are merged into
 * the player's working pattern; rendering hands that pattern's notes to the voices, which append
 * them to one shared event list. Tests that select a pattern bypass the playlist and edit the
 * working copy directly. Positions are counted in frames, where one playlist position is one
 * pattern length.
 */
#include "song/song.h"
#include "song_test.h"

#include <algorithm>
#include <vector>

namespace {

// A song of 8 patterns over 2 tracks and 16 playlist positions, on recording voices, at
// 44100 Hz, 16 steps, 4 beats, 150 BPM (cycle 70544 frames, pattern length 70559).
class SongPlaybackTest : public SongTest {
protected:
    void SetUp() override
    {
        SongTest::SetUp();
        PatternPlayer& player = song.getPlayer();
        // This row count is the number of tracks in the player; the song's own row count, set
        // below, is the number of patterns.
        player.setRowCount(2);
        for (int t = 0; t < 2; ++t) {
            voices[t].attach(&events, t);
            player.setVoice(t, &voices[t]);
        }
        song.setFormat(&format);
        song.setRowCount(8);
        song.setColumnCount(16);
        song.setTempo(150.0f);
        song.setLoopBegin(0);
        // With -1 the loop end follows the last used playlist column, so a test that only places
        // patterns loops over just those.
        song.setLoopEnd(-1);
    }

    // Pattern p holds a note at step 0 of track 0 whose pitch names the pattern.
    void markPatterns()
    {
        for (std::uint32_t p = 0; p < 8; ++p)
            song.getPattern(p)->setNote(0, 0, {1.0f, float(p), 0});
    }
    void place(std::uint32_t pattern, std::uint32_t position) { song.getGrid().setCell(pattern, position, 1.0f); }

    // Plays from the start and returns the patterns heard at step 0 of track 0, in order.
    std::vector<int> playedPositions(std::size_t count)
    {
        song.setPosition(0);
        song.start();
        // The event list outlives a single call, so events from an earlier run would otherwise be
        // counted as heard now.
        events.clear();
        std::vector<float> out(8192);
        // Rendering goes on until enough track 0 notes have arrived, so the playlist must reach a
        // pattern with such a note; markPatterns gives one to each pattern.
        while (std::count_if(events.begin(), events.end(), [](const NoteEvent& e) { return e.track == 0; }) <
               std::ptrdiff_t(count))
            song.render(out.data(), 8192, 1);
        std::vector<int> heard;
        for (const NoteEvent& e : events)
            if (e.track == 0 && heard.size() < count)
                heard.push_back(int(e.note.pitch));
        return heard;
    }

    AudioFormat format{44100, 32, 1};
    Song song;
    RecordingVoice voices[2];
    std::vector<NoteEvent> events;
};

} // namespace

TEST_F(SongPlaybackTest, PlaysThePlaylistAndStartsAgain)
{
    markPatterns();
    for (std::uint32_t p = 0; p < 4; ++p)
        place(p, p);
    EXPECT_EQ(playedPositions(6), (std::vector<int>{0, 1, 2, 3, 0, 1}));
}

TEST_F(SongPlaybackTest, LoopMarkersDecideTheOrder)
{
    struct Case {
        int lastUsed;
        int loopBegin;
        int loopEnd;
        std::vector<int> order;
    };
    // Playing begins at position 0 even when the loop begins later. With {7, 2, 4} positions 0 to
    // 4 play, then 4 leads back to 2. A loop end past the last used position is not reached, so
    // {5, 0, 9} turns back after 5. With the end before the beginning, {5, 3, 1} jumps from 1 to
    // 3, runs on to 5, and starts over at 0.
    const Case cases[] = {
        {0, 0, -1, {0, 0, 0}},
        {7, 2, 4, {0, 1, 2, 3, 4, 2, 3, 4, 2}},
        {5, 0, 9, {0, 1, 2, 3, 4, 5, 0, 1}},
        {5, 0, 2, {0, 1, 2, 0, 1, 2}},
        {5, 3, 1, {0, 1, 3, 4, 5, 0, 1, 3}},
        {3, 3, 3, {0, 1, 2, 3, 3, 3}},
    };
    markPatterns();
    for (const Case& c : cases) {
        song.getGrid().clear();
        for (int p = 0; p <= c.lastUsed; ++p)
            place(std::uint32_t(p), std::uint32_t(p));
        song.setLoopBegin(c.loopBegin);
        song.setLoopEnd(c.loopEnd);
        // The cases share one song, so each run starts from a stopped one.
        song.stop();
        EXPECT_EQ(playedPositions(c.order.size()), c.order) << c.lastUsed << " " << c.loopBegin << " " << c.loopEnd;
    }
}

TEST_F(SongPlaybackTest, TheHigherPatternWinsACellBothSet)
{
    song.getPattern(1)->setNote(0, 0, {1.0f, 1.0f, 0});
    song.getPattern(3)->setNote(0, 0, {1.0f, 3.0f, 0});
    // Pattern 1 is empty in this cell, so the merge has to take single cells from both patterns'
    // grids rather than one whole pattern.
    song.getPattern(3)->setNote(1, 4, {1.0f, 7.0f, 0});
    place(1, 0);
    place(3, 0);
    song.setPosition(0);
    NoteCell cell;
    song.getPlayer().pattern().getNote(0, 0, cell);
    EXPECT_EQ(cell.pitch, 3.0f);
    song.getPlayer().pattern().getNote(1, 4, cell);
    EXPECT_EQ(cell.pitch, 7.0f);
}

TEST_F(SongPlaybackTest, TheNextPositionStartsInTheBlockThatCrossesTheEnd)
{
    song.getPattern(0)->setNote(0, 15, {1.0f, 15.0f, 0});
    song.getPattern(1)->setNote(0, 0, {1.0f, 100.0f, 0});
    place(0, 0);
    place(1, 1);
    // A step is 70544 / 16 = 4409 frames, so step 15 falls at 66135, 135 frames into this block.
    // The block reaches to 74192 and so also crosses the pattern's end at 70559, which puts the
    // next position's first note at offset 4559.
    song.setPosition(66000);
    song.start();
    std::vector<float> out(8192);
    song.render(out.data(), 8192, 1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].note.pitch, 15.0f);
    EXPECT_EQ(events[1].note.pitch, 100.0f);
    EXPECT_EQ(events[1].offset, 70559 - 66000);
    EXPECT_EQ(song.getColumn(), 1);
}

TEST_F(SongPlaybackTest, PositionIsTheStartOfThePlaylistPosition)
{
    place(0, 5);
    song.setColumn(3);
    EXPECT_EQ(song.getColumn(), 3);
    // Three pattern lengths: 3 * 70559 = 211677.
    EXPECT_EQ(song.getPosition(), 211677);
    song.start();
    std::vector<float> out(4096);
    song.render(out.data(), 4096, 1);
    // The 4096 frames just rendered do not show here: the song reports the start of the column,
    // while the player's own position counts the frames inside it.
    EXPECT_EQ(song.getPosition(), 211677);
    EXPECT_EQ(song.getLength(), 70559 * 6);
}

TEST_F(SongPlaybackTest, SetPositionMovesToThePositionAndInsideIt)
{
    // The whole pattern lengths pick column 2 and the remaining 100 frames become the player's
    // position.
    song.setPosition(70559 * 2 + 100);
    EXPECT_EQ(song.getColumn(), 2);
    EXPECT_EQ(song.getPlayer().getPosition(), 100);
    // Before the first reload the position is negative; seeking there counts as the start.
    Song fresh;
    EXPECT_EQ(fresh.getColumn(), -1);
    song.setPosition(-70559);
    EXPECT_EQ(song.getColumn(), 0);
}

TEST_F(SongPlaybackTest, EditingAPatternWritesItBackOnReturn)
{
    for (std::uint32_t p = 0; p < 8; ++p)
        song.getPattern(p)->setNote(1, 2, {1.0f, float(p), 0});
    song.selectRow(5, 0);
    EXPECT_EQ(song.getSelectedPattern(), 5);
    NoteCell cell;
    song.getPlayer().pattern().getNote(1, 2, cell);
    EXPECT_EQ(cell.pitch, 5.0f);
    // This goes into the player's working copy, not into pattern 5; leaving the pattern with
    // selectRow(-1, 0) is what writes it back.
    song.getPlayer().pattern().setNote(0, 9, {0.5f, 2.0f, 256});
    song.selectRow(-1, 0);
    EXPECT_EQ(song.getSelectedPattern(), -1);
    song.getPattern(5)->getNote(0, 9, cell);
    EXPECT_EQ(cell.volume, 0.5f);
    for (std::uint32_t p = 0; p < 8; ++p) {
        song.getPattern(p)->getNote(1, 2, cell);
        EXPECT_EQ(cell.pitch, float(p));
        if (p != 5) {
            song.getPattern(p)->getNote(0, 9, cell);
            // An empty cell reads as volume -1, which shows that the write-back touched no other
            // pattern.
            EXPECT_EQ(cell.volume, -1.0f);
        }
    }
}

TEST_F(SongPlaybackTest, PatternModeLoopsThePatternAndPlaysNoPlaylist)
{
    song.getPattern(2)->setNote(0, 0, {1.0f, 2.0f, 0});
    place(0, 0);
    song.selectRow(2, 0);
    song.start();
    // 17 blocks of 8192 frames cover the onsets at 0 and 70544, not the next at 141088.
    std::vector<float> out(8192);
    for (int block = 0; block < 17; ++block)
        song.render(out.data(), 8192, 1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].note.pitch, 2.0f);
    EXPECT_EQ(song.getLength(), 70559);
}

TEST_F(SongPlaybackTest, SelectingResetsThePositionUnlessLiveact)
{
    // 8818 frames are two steps of 4409, well away from the start, so a reset is visible.
    song.getPlayer().setPosition(8818);
    song.selectRow(2, 0);
    EXPECT_EQ(song.getPlayer().getPosition(), 0);
    song.selectRow(-1, 0);

    song.getPlayer().setLiveact(true);
    song.getPlayer().setPosition(8818);
    song.selectRow(3, 0);
    EXPECT_EQ(song.getPlayer().getPosition(), 8818);
    song.selectRow(-1, 0);
    EXPECT_EQ(song.getPlayer().getPosition(), 8818);
}

TEST_F(SongPlaybackTest, StartingReloadsTheCurrentPosition)
{
    song.getPattern(4)->setNote(1, 0, {1.0f, 4.0f, 0});
    place(4, 2);
    song.setColumn(2);
    // Emptying the working copy means the note can only come back if start() merges column 2 from
    // the patterns again.
    song.getPlayer().pattern().clear();
    song.start();
    NoteCell cell;
    song.getPlayer().pattern().getNote(1, 0, cell);
    EXPECT_EQ(cell.pitch, 4.0f);
    EXPECT_EQ(song.getColumn(), 2);
}

TEST_F(SongPlaybackTest, LoopEndDefaultsToTheLastUsedColumn)
{
    place(0, 6);
    EXPECT_EQ(song.getLoopEnd(), 6);
    song.setLoopEnd(2);
    EXPECT_EQ(song.getLoopEnd(), 2);
    Song constructed;
    EXPECT_EQ(constructed.getLoopBegin(), 0);
    EXPECT_EQ(constructed.getLoopEnd(), 1);
}

TEST_F(SongPlaybackTest, StepsPerPatternChangeEveryPatternAndKeepTheirNotes)
{
    // Step 12 lies outside an 8-step pattern, so the note has to survive out of sight until the
    // length is 16 again.
    song.getPattern(6)->setNote(0, 12, {1.0f, 1.0f, 0});
    song.setStepsPerPattern(8);
    EXPECT_EQ(song.getPattern(6)->getColumns(), 8u);
    EXPECT_EQ(song.getPlayer().getColumnCount(), 8u);
    song.setStepsPerPattern(16);
    EXPECT_EQ(song.getPattern(6)->getCell(0, 12), 1.0f);
}
