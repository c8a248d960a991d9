#pragma once
// The song as the user changes it, held as a value: tempo, steps and beats per pattern, the
// loop markers, each track's name, sample, volume, pan, mute and solo, each pattern's name and notes, and the
// playlist. Not in it: the view and the editors' scroll, and the master volume (a setting of
// the listening, which never marks the song changed).
//
// The history of the song's changes (song_history.h) keeps one of these per step. A pattern's
// notes (40 tracks x 64 steps, 30 KB), the playlist (40 x 256 cells, 10 KB) and each track's
// loaded sample are read-only parts shared: patterns and playlist with the state taken before
// whenever they did not change, so that a stroke costs the one pattern it changed, not the
// whole song (1.2 MB of notes); samples with the instruments that play them, so that a sample
// given back plays the frames it played before, without its file being read again.
#include "sound/note_cell.h"
#include "sound/wave_sample.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SongEngine;
class SongFileHost;

struct TrackState {
    std::string name;
    // The sample's file as loaded (empty: none).
    std::string sample;
    float volume = 0.0f;
    float pan = 0.0f;
    bool mute = false;
    bool solo = false;
    // What the load of that file made. Not compared: the same file loaded again (or converted
    // for a new output format) is no change of the song.
    std::shared_ptr<const LoadedWave> wave;
    friend bool operator==(const TrackState& a, const TrackState& b)
    {
        return a.name == b.name && a.sample == b.sample && a.volume == b.volume && a.pan == b.pan &&
               a.mute == b.mute && a.solo == b.solo;
    }
};

// One pattern: track t's step s at t * 64 + s; every step of a row, also those beyond the
// steps in use (they come back when the pattern is lengthened).
using PatternNotes = std::vector<NoteCell>;
// The playlist: pattern p at position c at p * positions + c, 1 where it plays.
using PlaylistCells = std::vector<std::uint8_t>;

struct SongState {
    float tempo = 0.0f;
    std::int32_t steps = 0;
    std::int32_t beats = 0;
    std::int32_t loopBegin = 0;
    // -1: no loop end set.
    std::int32_t loopEnd = -1;
    std::vector<TrackState> tracks;
    std::vector<std::string> patternNames;
    std::vector<std::shared_ptr<const PatternNotes>> patterns;
    std::shared_ptr<const PlaylistCells> playlist;

    // Equal content (shared parts compare by pointer first).
    bool operator==(const SongState& other) const;
    // The bytes held by the state itself: the record, the names and paths.
    std::size_t ownBytes() const;
    // Each shared part with its size in bytes, for a count in which shared parts count once.
    template <typename Visit>
    void forEachPart(Visit visit) const
    {
        for (const auto& pattern : patterns)
            if (pattern)
                visit(pattern.get(), pattern->size() * sizeof(NoteCell));
        if (playlist)
            visit(playlist.get(), playlist->size());
        for (const TrackState& track : tracks)
            if (track.wave)
                visit(track.wave.get(), std::size_t(track.wave->data.size()));
    }
};

// The state of the engine's song now. While a pattern is edited its working copy in the player
// is what counts. Parts equal to those of previous (if given) are shared with it.
SongState captureSong(SongEngine& engine, const SongState* previous);
// Gives the song that state through the host, so that what shows tempo and steps follows:
// tempo, steps and beats as a song file's load sets them, the state's sample where it names
// another file (its frames; the file again when they were made for another output format),
// the edited pattern's working copy too. The other
// tracks' working notes while the playlist plays follow at their next position, as after any
// change to the patterns. Then the engine's watchers show the song again (SongWatcher).
void restoreSong(SongFileHost& host, const SongState& state);
