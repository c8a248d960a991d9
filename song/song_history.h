#pragma once
// The undo history of one song: the states it went through (song_state.h), oldest first, and
// where the song is among them. Each change the user makes that leaves the song different is
// one step; undo and redo move along them; a new change after an undo drops the steps that
// could have been redone. The state that was last saved is marked, so that the program can tell
// whether the song differs from its file.
//
// Memory is bounded: at most `steps` steps, and at most `bytes` held beyond what the state the
// song is in holds (each shared part counted once; the song has all of its parts itself: its
// patterns and playlist as copies, its samples as they are); the oldest states go first. The
// state the song is in always stays.
#include "song/song_state.h"

#include <cstddef>
#include <deque>
#include <unordered_map>

class SongHistory {
public:
    struct Limits {
        std::size_t steps;
        std::size_t bytes;
    };
    // 500 steps. A stroke adds its pattern and the state's record, 38 KB: 500 strokes take
    // 20 MB, inside 32 MiB, which bounds the history whatever its steps hold (samples the song
    // no longer has, a song of changes to many patterns).
    static constexpr Limits defaultLimits{500, std::size_t(32) << 20};

    explicit SongHistory(Limits limits = defaultLimits) : limit(limits) {}

    // A new song: the history holds only state, marked as saved when it is its file's.
    void reset(SongState state, bool saved);
    // Nothing held yet (before the first song).
    bool empty() const { return states.empty(); }
    // The state the song is in; null while empty.
    const SongState* current() const { return empty() ? nullptr : &states[position]; }
    // The song reached state: a new step unless it equals the current one (then nothing
    // changes). An empty history takes it as its start. True when a step was added.
    bool commit(SongState state);
    // One step back or forward: the state to give the song, or null when there is none.
    const SongState* undo();
    const SongState* redo();
    bool canUndo() const { return position > 0; }
    bool canRedo() const { return position + 1 < states.size(); }
    // The current state is the one in the file now.
    void markSaved();
    // The song is as last saved; false also when that state was dropped or never held.
    bool atSaved() const { return hasSaved && saved == position; }

    // Steps that can be undone now.
    std::size_t undoable() const { return position; }
    // Steps that can be undone now plus those that can be redone.
    std::size_t steps() const { return states.empty() ? 0 : states.size() - 1; }
    // The bytes the held states take beyond the current state's, shared parts once.
    std::size_t bytes() const;
    const Limits& limits() const { return limit; }

private:
    void add(SongState state);
    void dropFront();
    void dropBack();
    void count(const SongState& state, int direction);

    Limits limit;
    std::deque<SongState> states;
    std::size_t position = 0;
    std::size_t saved = 0;
    bool hasSaved = false;
    std::size_t totalBytes = 0;
    // How many held states use each shared part.
    std::unordered_map<const void*, std::size_t> users;
};
