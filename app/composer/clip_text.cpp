/*
 * Turns a grid clip into JSON text and back. Both directions address a cell as row * columns +
 * column and list filled cells only, so a reader first makes the whole clip empty and then sets
 * what the list names. The readers check the clip's size before anything else, because the size
 * bounds the cell indexes that follow. clipFromText() reads into a clip of its own, so a failed
 * read leaves the caller's clip as it was.
 */
#include "app/composer/clip_text.h"

#include "app/cli/json_text.h"
#include "song/note_grid.h"
#include "song/song_engine.h"

#include <cmath>

namespace {

using cli::Json;

// The longest note length accepted, 16384; a length of 0 is accepted too.
constexpr std::int32_t maxLength = 64 * 256;
// C1 ... B8, as the note panel sets them and a song file keeps them.
constexpr double lowestPitch = 1.0 / 16.0;
// B8 lies 95 semitones above C1, and a semitone is a factor of 2^(1/12): 2^(95/12) / 16 =
// 15.10199. Pitch 1.0 is 48 semitones above C1.
constexpr double highestPitch = 15.101989002907098;
constexpr double highestVolume = 1.2;

// Writes out only on success. The range is checked on 64 bits before narrowing, so 4294967297 is
// refused instead of wrapping to 1. A number written as 3.0 is not an integer to the parser and is
// refused as well.
bool whole(const Json& json, const char* key, std::int32_t low, std::int32_t high, std::int32_t& out)
{
    const auto found = json.find(key);
    if (found == json.end() || !found->is_number_integer())
        return false;
    const auto value = found->get<std::int64_t>();
    if (value < low || value > high)
        return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

// Takes integers too, so a volume may be written as 1. The range test is negated because a
// comparison with NaN is false, which makes NaN fail it.
bool real(const Json& json, const char* key, double low, double high, float& out)
{
    const auto found = json.find(key);
    if (found == json.end() || !found->is_number())
        return false;
    const double value = found->get<double>();
    if (!(value >= low && value <= high))
        return false;
    out = static_cast<float>(value);
    return true;
}

bool readNotes(const Json& json, GridClip& clip, std::string& problem)
{
    if (!whole(json, "steps", 1, static_cast<std::int32_t>(NoteGrid::stepsPerRow), clip.columns) ||
        !whole(json, "tracks", 1, static_cast<std::int32_t>(SongEngine::trackCount), clip.rows)) {
        problem = "\"steps\" must be 1 ... 64 and \"tracks\" 1 ... 40";
        return false;
    }
    // The size check above limits this to 64 * 40 = 2560 cells.
    clip.notes.assign(static_cast<std::size_t>(clip.columns * clip.rows), emptyNoteCell);
    const auto notes = json.find("notes");
    if (notes == json.end() || !notes->is_array()) {
        problem = "\"notes\" must be a list";
        return false;
    }
    for (const Json& n : *notes) {
        std::int32_t track = 0;
        std::int32_t step = 0;
        // These starting values never reach the clip, since pitch, volume and length are each
        // required below.
        NoteCell note{1.0f, 1.0f, 0};
        if (!n.is_object() || !whole(n, "track", 0, clip.rows - 1, track) || !whole(n, "step", 0, clip.columns - 1, step) ||
            !real(n, "pitch", lowestPitch, highestPitch, note.pitch) || !real(n, "volume", 0.0, highestVolume, note.volume) ||
            !whole(n, "length", 0, maxLength, note.length)) {
            problem = "a note is outside the clip or holds a value no note can have: " + n.dump();
            return false;
        }
        // Track and step were checked against the clip's own size, so the index stays inside: with
        // 4 steps and 2 tracks, track 1 and step 3 give 7, the last of 8 cells. A cell listed
        // twice keeps the later note.
        clip.notes[static_cast<std::size_t>(track * clip.columns + step)] = note;
    }
    return true;
}

bool readPlaylist(const Json& json, GridClip& clip, std::string& problem)
{
    if (!whole(json, "positions", 1, static_cast<std::int32_t>(SongEngine::playlistLength), clip.columns) ||
        !whole(json, "patterns", 1, static_cast<std::int32_t>(SongEngine::patternCount), clip.rows)) {
        problem = "\"positions\" or \"patterns\" is outside the playlist";
        return false;
    }
    clip.set.assign(static_cast<std::size_t>(clip.columns * clip.rows), false);
    const auto positions = json.find("playlist");
    if (positions == json.end() || !positions->is_array()) {
        problem = "\"playlist\" must be a list";
        return false;
    }
    for (const Json& p : *positions) {
        std::int32_t position = 0;
        // An entry that is no object gets end() here, and the is_object() test below refuses it
        // before the iterator is used.
        const auto patterns = p.is_object() ? p.find("patterns") : p.end();
        if (!p.is_object() || !whole(p, "position", 0, clip.columns - 1, position) || patterns == p.end() ||
            !patterns->is_array()) {
            problem = "a playlist position is outside the clip: " + p.dump();
            return false;
        }
        for (const Json& pattern : *patterns) {
            if (!pattern.is_number_integer() || pattern.get<std::int64_t>() < 0 || pattern.get<std::int64_t>() >= clip.rows) {
                problem = "a pattern is outside the clip: " + p.dump();
                return false;
            }
            // Cells are only ever switched on, so a pattern or position listed twice does no harm:
            // two entries for one position are merged.
            clip.set[static_cast<std::size_t>(pattern.get<std::int32_t>() * clip.columns + position)] = true;
        }
    }
    return true;
}

} // namespace

std::string clipText(const GridClip& clip)
{
    Json json;
    if (clip.kind == GridClip::Kind::Notes) {
        // Made an array at once, not left null, so that a clip without notes is written with an
        // empty list; readNotes() refuses anything but a list.
        Json notes = Json::array();
        for (std::int32_t t = 0; t < clip.rows; ++t)
            for (std::int32_t s = 0; s < clip.columns; ++s) {
                const NoteCell& cell = clip.notes[static_cast<std::size_t>(t * clip.columns + s)];
                if (cell.holdsNote())
                    notes.push_back({{"track", t},
                                     {"step", s},
                                     {"pitch", cli::jsonReal(cell.pitch)},
                                     {"volume", cli::jsonReal(cell.volume)},
                                     {"length", cell.length}});
            }
        json = {{"clip", "notes"}, {"steps", clip.columns}, {"tracks", clip.rows}, {"notes", std::move(notes)}};
    } else {
        Json playlist = Json::array();
        for (std::int32_t c = 0; c < clip.columns; ++c) {
            Json at = Json::array();
            for (std::int32_t p = 0; p < clip.rows; ++p)
                if (clip.set[static_cast<std::size_t>(p * clip.columns + c)])
                    at.push_back(p);
            // A position without patterns is left out, and reading gives it back as empty because
            // the clip's width is written separately.
            if (!at.empty())
                playlist.push_back({{"position", c}, {"patterns", std::move(at)}});
        }
        json = {{"clip", "playlist"},
                {"positions", clip.columns},
                {"patterns", clip.rows},
                {"playlist", std::move(playlist)}};
    }
    return cli::formatJson(json);
}

bool clipFromText(const std::string& text, GridClip& clip, std::string& problem)
{
    // The last argument turns the parser's exceptions off; bad text comes back as a discarded
    // value, tested next.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        problem = "it is not JSON";
        return false;
    }
    const auto kind = json.find("clip");
    GridClip read;
    bool ok = false;
    if (kind != json.end() && *kind == "notes") {
        read.kind = GridClip::Kind::Notes;
        ok = readNotes(json, read, problem);
    } else if (kind != json.end() && *kind == "playlist") {
        read.kind = GridClip::Kind::Playlist;
        ok = readPlaylist(json, read, problem);
    } else {
        problem = "it has no \"clip\": \"notes\" or \"playlist\"";
    }
    if (ok)
        clip = std::move(read);
    return ok;
}
