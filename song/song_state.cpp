/*
 * Copies the running song into a SongState value and puts such a value back. captureSong() reads
 * settings, names, notes and playlist from the engine and reuses the previous state's parts where
 * shared() finds equal content. restoreSong() goes the other way: timing first, then tracks,
 * patterns and playlist, and last the call that tells the engine. Both use the same layout, row
 * times row length plus column, for notes and playlist cells.
 */
#include "song/song_state.h"

#include "song/song_engine.h"
#include "song/song_file_host.h"

#include <cstring>
#include <functional>

namespace {

constexpr std::uint32_t stepsPerRow = NoteGrid::stepsPerRow;

// A null name becomes an empty string, as std::string can't be built from null. The two therefore
// compare equal.
std::string nameOf(const Sequence& sequence, std::uint32_t row)
{
    const char* name = sequence.getName(row);
    return name ? name : "";
}

// NoteCell is three 4-byte fields without padding: equal bytes are equal notes (a volume of
// -0.0 against 0.0 counts as a change, which only costs a step).
bool sameNotes(const PatternNotes& a, const PatternNotes& b)
{
    // The empty test keeps memcmp from being given the data() of an empty vector, which may be
    // null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(NoteCell)) == 0);
}

template <typename Part, typename Same>
bool sameParts(const std::shared_ptr<const Part>& a, const std::shared_ptr<const Part>& b, Same same)
{
    // Also true for two nulls. Past this line, a null on one side means different.
    if (a == b)
        return true;
    return a && b && same(*a, *b);
}

PatternNotes notesOf(const NoteGrid& grid, std::uint32_t tracks)
{
    // Step 5 of track 2 lands at 2 * 64 + 5 = 133.
    PatternNotes notes(std::size_t(tracks) * stepsPerRow, emptyNoteCell);
    for (std::uint32_t t = 0; t < tracks; ++t)
        for (std::uint32_t s = 0; s < stepsPerRow; ++s)
            grid.getNote(t, s, notes[std::size_t(t) * stepsPerRow + s]);
    return notes;
}

// Fills the whole grid, whatever the size of notes: cells beyond the end of notes are emptied, so
// nothing of the earlier pattern stays behind.
void putNotes(NoteGrid& grid, const PatternNotes& notes)
{
    const std::uint32_t tracks = grid.getRows();
    for (std::uint32_t t = 0; t < tracks; ++t)
        for (std::uint32_t s = 0; s < stepsPerRow; ++s) {
            const std::size_t at = std::size_t(t) * stepsPerRow + s;
            grid.setNote(t, s, at < notes.size() ? notes[at] : emptyNoteCell);
        }
}

// The previous state's part when it holds the same as made; else made as a new part.
template <typename Part, typename Same>
std::shared_ptr<const Part> shared(Part&& made, const std::shared_ptr<const Part>* previous, Same same)
{
    // Returning the previous pointer lets sameParts() finish without comparing contents and lets
    // SongHistory count the part once. made is moved from only when there is no match.
    if (previous && *previous && same(**previous, made))
        return *previous;
    return std::make_shared<const Part>(std::move(made));
}

} // namespace

bool SongState::operator==(const SongState& other) const
{
    if (tempo != other.tempo || steps != other.steps || beats != other.beats || loopBegin != other.loopBegin ||
        loopEnd != other.loopEnd || tracks != other.tracks || patternNames != other.patternNames ||
        patterns.size() != other.patterns.size())
        return false;
    // The sizes were found equal above, so i is valid in both lists. Comparing notes comes after
    // the cheaper fields.
    for (std::size_t i = 0; i < patterns.size(); ++i)
        if (!sameParts(patterns[i], other.patterns[i], sameNotes))
            return false;
    return sameParts(playlist, other.playlist, std::equal_to<PlaylistCells>());
}

// Uses capacity rather than size, since that is what is allocated. The pointers to patterns are
// counted here, but what they point to is left to forEachPart().
std::size_t SongState::ownBytes() const
{
    std::size_t bytes = sizeof(SongState) + tracks.capacity() * sizeof(TrackState) +
                        patternNames.capacity() * sizeof(std::string) +
                        patterns.capacity() * sizeof(std::shared_ptr<const PatternNotes>);
    for (const TrackState& track : tracks)
        bytes += track.name.capacity() + track.sample.capacity();
    for (const std::string& name : patternNames)
        bytes += name.capacity();
    return bytes;
}

SongState captureSong(SongEngine& engine, const SongState* previous)
{
    Song& song = engine.song();
    PatternPlayer& player = engine.player();
    SongState state;
    state.tempo = song.getTempo();
    state.steps = static_cast<std::int32_t>(player.getColumnCount());
    state.beats = player.getBeatsPerPattern();
    state.loopBegin = song.getLoopBegin();
    // Takes the marker itself, where -1 means that no end is set, so that restoring can unset it
    // again.
    state.loopEnd = song.loopEndMarker();

    state.tracks.resize(SongEngine::trackCount);
    for (std::uint32_t t = 0; t < SongEngine::trackCount; ++t) {
        TrackState& track = state.tracks[t];
        Instrument& instrument = engine.instrument(t);
        track.name = nameOf(player, t);
        track.sample = instrument.sample().getPath();
        // Holds on to the loaded frames, so that restoreSong() can hand them back after the track
        // has moved to another sample.
        track.wave = instrument.sample().shared();
        track.volume = *instrument.volumeRef();
        track.pan = instrument.getPan();
        track.mute = player.isMuted(t);
        track.solo = player.isSoloed(t);
    }

    const std::uint32_t patterns = song.getPatternCount();
    const std::uint32_t tracks = player.pattern().getRows();
    // Pattern p is compared with the previous pattern p, so the counts must match; this also keeps
    // the index in range. Otherwise all patterns become new parts.
    const bool comparable = previous && previous->patterns.size() == patterns;
    state.patternNames.resize(patterns);
    state.patterns.resize(patterns);
    for (std::uint32_t p = 0; p < patterns; ++p) {
        state.patternNames[p] = nameOf(song, p);
        // The pattern being edited lives in the player until the playlist is shown again.
        const NoteGrid* grid = static_cast<std::int32_t>(p) == song.getSelectedPattern() ? &player.pattern()
                                                                                            : song.getPattern(p);
        // A pattern without a grid is recorded as an empty part, not as a null pointer.
        PatternNotes notes = grid ? notesOf(*grid, tracks) : PatternNotes{};
        state.patterns[p] = shared(std::move(notes), comparable ? &previous->patterns[p] : nullptr, sameNotes);
    }

    Grid& playlist = song.getGrid();
    const std::uint32_t rows = playlist.getRows();
    const std::uint32_t columns = playlist.getColumns();
    PlaylistCells cells(std::size_t(rows) * columns, 0);
    // Cells are reduced to whether they play: 0.5 and 1.0 both become 1, so a change between them
    // is no change of the state.
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < columns; ++c)
            cells[std::size_t(r) * columns + c] = playlist.getCell(r, c) > 0.0f ? 1 : 0;
    state.playlist =
        shared(std::move(cells), previous ? &previous->playlist : nullptr, std::equal_to<PlaylistCells>());
    return state;
}

// State and song may differ in size: the track and pattern loops stop at the shorter of the two.
void restoreSong(SongFileHost& host, const SongState& state)
{
    SongEngine& engine = host.engine();
    Song& song = engine.song();
    PatternPlayer& player = engine.player();
    if (state.steps != static_cast<std::int32_t>(player.getColumnCount()))
        host.setPatternLength(state.steps);
    // Also the step length for the steps just set.
    host.applyBeatsPerPattern(state.beats);
    if (state.tempo != song.getTempo())
        host.applyTempo(state.tempo);
    song.setLoopBegin(state.loopBegin);
    song.setLoopEnd(state.loopEnd);

    for (std::uint32_t t = 0; t < SongEngine::trackCount && t < state.tracks.size(); ++t) {
        const TrackState& track = state.tracks[t];
        Instrument& instrument = engine.instrument(t);
        player.setName(t, track.name.c_str());
        *instrument.volumeRef() = track.volume;
        instrument.setPan(track.pan);
        player.setMuted(t, track.mute);
        player.setSoloed(t, track.solo);
        // Compares paths, not frames: a track that already has this file keeps the wave it has
        // now, even if it was loaded later than the state's.
        if (track.sample != instrument.sample().getPath())
            instrument.sample().adopt(track.wave);
    }

    for (std::uint32_t p = 0; p < song.getPatternCount() && p < state.patterns.size(); ++p) {
        song.setName(p, state.patternNames[p].c_str());
        NoteGrid* grid = song.getPattern(p);
        // The name has been set by now; only the notes are skipped.
        if (!grid || !state.patterns[p])
            continue;
        putNotes(*grid, *state.patterns[p]);
        // The selected pattern exists twice, stored and as the player's working copy.
        // captureSong() reads the working copy, so without this the next capture would bring the
        // old notes back as a new step.
        if (static_cast<std::int32_t>(p) == song.getSelectedPattern())
            putNotes(player.pattern(), *state.patterns[p]);
    }

    Grid& playlist = song.getGrid();
    const std::uint32_t rows = playlist.getRows();
    const std::uint32_t columns = playlist.getColumns();
    // Cells are laid out by the number of columns, so a playlist of another size can't be mapped
    // and the grid is left as it is.
    if (state.playlist && state.playlist->size() == std::size_t(rows) * columns)
        for (std::uint32_t r = 0; r < rows; ++r)
            for (std::uint32_t c = 0; c < columns; ++c) {
                // Only the cells that differ: a cleared cell at the song's end makes the grid
                // look for the new end.
                const bool plays = (*state.playlist)[std::size_t(r) * columns + c] != 0;
                // Uses the same threshold as the capture: a cell at 0.5 that should play is left
                // at 0.5, not rewritten as 1.
                if (plays != (playlist.getCell(r, c) > 0.0f))
                    playlist.setCell(r, c, plays ? 1.0f : 0.0f);
            }
    // Comes last, so that whoever is told finds tracks, patterns and playlist already in place.
    engine.songRestored();
}
