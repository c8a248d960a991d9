#pragma once
// What the song file reader and writer need of the program around the song: the engine with
// the song and its instruments, the operations that change the song together with whatever
// shows it (tempo and volume controls, properties panel), playback, and the view a song file
// keeps (where the user stands in each grid goes through EditorViewState). The composer's
// window implements it, and so does the headless host of the command-line tools, so both load
// and save through the same code.
#include "song/editor_view.h"

class SongEngine;

class SongFileHost {
public:
    virtual SongEngine& engine() = 0;

    // The empty song (the engine's resetSong), the grids scrolled to their origin, the playlist
    // in view.
    virtual void resetSong() = 0;
    virtual void applyTempo(double bpm) = 0;
    virtual void applyMasterVolume(double volume) = 0;
    virtual void setPatternLength(int steps) = 0;
    virtual void applyBeatsPerPattern(int beats) = 0;
    // Finds and loads the sample a song names for one instrument (it may ask the user).
    virtual void resolveSamplePath(const char* name, int instrument) = 0;
    // The form in which a sample path is stored; valid until the next call.
    virtual const char* relativeSamplePath(const char* path) = 0;

    virtual void startPlayback() = 0;
    virtual void stopPlayback() = 0;

    // The view shown. Switching to the playlist ends any pattern editing, which writes the
    // working pattern back into its pattern.
    virtual EditorView view() const = 0;
    virtual void switchView(EditorView view) = 0;

protected:
    ~SongFileHost() = default;
};
