#pragma once
// What shows the song (the editors) hears from the engine when the song is given back a state
// of its own as a whole: undo, redo, an open that failed part way and came back to the song
// before it (restoreSong, song_state.h). Each watcher shows its part again itself, so that
// whatever gave the state back needs to know none of them. A watcher registers with
// SongEngine::watch and leaves with unwatch before it goes.
class SongWatcher {
public:
    virtual void songRestored() = 0;

protected:
    ~SongWatcher() = default;
};
