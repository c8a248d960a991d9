// The undo history on its own: steps, redo, the saved mark and the limits, with states told
// apart by their tempo (and, for the byte count, by parts of a known size).
#include "song/song_history.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

SongState tempo(float bpm)
{
    SongState state;
    state.tempo = bpm;
    return state;
}

// A state holding one pattern part of its own (or the one given).
SongState withPart(float bpm, std::shared_ptr<const PatternNotes> part)
{
    SongState state = tempo(bpm);
    state.patterns.push_back(std::move(part));
    return state;
}

std::shared_ptr<const PatternNotes> part(std::size_t notes)
{
    return std::make_shared<const PatternNotes>(notes, emptyNoteCell);
}

struct Case {
    const char* name;
    SongHistory::Limits limits;
    // The first state (tempo 100) counts as saved.
    bool startSaved;
    // "c110" commits tempo 110, "u" undoes, "r" redoes, "s" marks the state saved; "u!" and
    // "r!" expect nothing to undo or redo.
    const char* ops;
    float tempo;
    std::size_t undoable;
    std::size_t steps;
    bool atSaved;
};

constexpr SongHistory::Limits roomy{100, std::size_t(1) << 30};

const Case cases[] = {
    {"undo of a fresh song does nothing", roomy, true, "u! r!", 100, 0, 0, true},
    {"an equal state is no step", roomy, true, "c100 c100", 100, 0, 0, true},
    {"steps back and forth", roomy, true, "c110 c120 u", 110, 1, 2, false},
    {"undo to the start then redo", roomy, true, "c110 c120 u u u! r", 110, 1, 2, false},
    {"redo at the newest does nothing", roomy, true, "c110 r!", 110, 1, 1, false},
    {"a new change drops the redo steps", roomy, true, "c110 c120 u u c130 r!", 130, 1, 1, false},
    {"the step limit drops the oldest", {2, std::size_t(1) << 30}, true, "c110 c120 c130 u u u!", 110, 0, 2, false},
    {"undo back to the saved state", roomy, true, "c110 u", 100, 0, 1, true},
    {"redo away from the saved state", roomy, true, "c110 u r", 110, 1, 1, false},
    {"the saved mark moves with a save", roomy, true, "c110 s c120 u", 110, 1, 2, true},
    {"the saved mark goes with the saved state dropped by the limit", {2, std::size_t(1) << 30}, true,
     "c110 c120 c130 u u", 110, 0, 2, false},
    {"the saved mark goes with the saved state dropped by a new change", roomy, true, "c110 s u c120 u", 100, 0, 1,
     false},
    // The new step takes the dropped state's place in the list: redone, it is no saved state.
    {"a step that replaces the saved state is not saved", roomy, true, "c110 s u c120 u r", 120, 1, 1, false},
    {"the saved mark stays on an older state the limit keeps", {2, std::size_t(1) << 30}, true,
     "c110 s c120 c130 u u", 110, 0, 2, true},
    {"a song that starts changed is never at its saved state by undo", roomy, false, "c110 u", 100, 0, 1, false},
};

class SongHistoryCases : public ::testing::TestWithParam<Case> {};

TEST_P(SongHistoryCases, EndsWhereExpected)
{
    const Case& c = GetParam();
    SongHistory history(c.limits);
    history.reset(tempo(100), c.startSaved);
    std::istringstream ops(c.ops);
    std::string op;
    while (ops >> op) {
        const bool none = op.back() == '!';
        switch (op[0]) {
        case 'c': history.commit(tempo(std::stof(op.substr(1)))); break;
        case 'u': EXPECT_EQ(history.undo() == nullptr, none) << op; break;
        case 'r': EXPECT_EQ(history.redo() == nullptr, none) << op; break;
        case 's': history.markSaved(); break;
        default: FAIL() << "unknown op " << op;
        }
    }
    ASSERT_NE(history.current(), nullptr);
    EXPECT_EQ(history.current()->tempo, c.tempo);
    EXPECT_EQ(history.undoable(), c.undoable);
    EXPECT_EQ(history.steps(), c.steps);
    EXPECT_EQ(history.atSaved(), c.atSaved);
    EXPECT_LE(history.steps(), c.limits.steps);
}

INSTANTIATE_TEST_SUITE_P(Table, SongHistoryCases, ::testing::ValuesIn(cases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

TEST(SongHistory, AnEmptyHistoryHasNothingToUndoAndTakesItsFirstStateAsTheStart)
{
    SongHistory history;
    EXPECT_EQ(history.undo(), nullptr);
    EXPECT_EQ(history.redo(), nullptr);
    EXPECT_EQ(history.current(), nullptr);
    EXPECT_FALSE(history.commit(tempo(120)));
    ASSERT_NE(history.current(), nullptr);
    EXPECT_EQ(history.current()->tempo, 120);
    EXPECT_EQ(history.steps(), 0u);
}

TEST(SongHistory, ASharedPartCountsOnceAndOnlyWhenTheSongHasItNoMore)
{
    SongHistory history;
    const auto big = part(1000);
    const std::size_t partBytes = 1000 * sizeof(NoteCell);
    history.reset(withPart(100, big), true);
    // The state the song is in costs nothing beyond the song.
    EXPECT_EQ(history.bytes(), 0u);
    // A second state sharing the part: the first one's record alone.
    history.commit(withPart(110, big));
    const std::size_t record = history.bytes();
    EXPECT_GT(record, 0u);
    EXPECT_LT(record, partBytes);
    // A third with a part of its own: two records and the shared part, once.
    history.commit(withPart(120, part(1000)));
    EXPECT_EQ(history.bytes(), 2 * record + partBytes);
    // Undone and replaced by one sharing the first part: the third state's part is gone.
    history.undo();
    history.commit(withPart(130, big));
    EXPECT_EQ(history.bytes(), 2 * record);
}

TEST(SongHistory, TheByteLimitDropsTheOldestAndKeepsTheCurrentState)
{
    const std::size_t partBytes = 1000 * sizeof(NoteCell);
    SongHistory history({100, 3 * partBytes + 2048});
    history.reset(withPart(100, part(1000)), true);
    for (int i = 1; i <= 10; ++i) {
        history.commit(withPart(100.0f + float(i), part(1000)));
        EXPECT_LE(history.bytes(), history.limits().bytes) << i;
    }
    // Three states with their parts fit beside the current one.
    EXPECT_EQ(history.steps(), 3u);
    EXPECT_EQ(history.current()->tempo, 110);
    EXPECT_FALSE(history.atSaved());
    // However large, the state the song is in stays.
    SongHistory tight({100, 16});
    tight.reset(withPart(100, part(1000)), true);
    tight.commit(withPart(110, part(1000)));
    EXPECT_EQ(tight.steps(), 0u);
    ASSERT_NE(tight.current(), nullptr);
    EXPECT_EQ(tight.current()->tempo, 110);
}

} // namespace
