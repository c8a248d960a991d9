/*
 * Converts a song to JSON and back, and parses JSON text with a check for repeated keys. Writing
 * walks the engine's tracks, patterns and playlist grid and leaves out what is empty. Reading goes
 * through a Reader that fills the target song as it validates: settings first, then tracks,
 * patterns and playlist, stopping at the first problem and recording its place. Because a failed
 * read may leave a half-built song, songFromJson empties it afterwards. Repeated keys can be seen
 * only during parsing, so parseJson follows the parser's events to report them.
 */
#include "app/cli/song_json.h"

#include "app/cli/render_summary.h"
#include "app/cli/tool_song.h"
#include "song/utf16.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <set>
#include <vector>
#include <string_view>

namespace cli {

namespace {

// The values the composer's controls can set, to which the song file reader brings whatever a
// file holds: a song is built only from values it keeps as they are.
struct Range {
    double low;
    double high;
};
constexpr Range tempoRange = {1.0, 309.0};
constexpr Range volumeRange = {0.0, 1.0};
constexpr Range panRange = {-1.0, 1.0};
constexpr Range noteVolumeRange = {0.0, 1.2};
// C of the lowest octave to B of the highest.
constexpr Range pitchRange = {1.0 / 16.0, 15.101989002907098};
constexpr int maxNoteLength = 64 * 256;

// Indexed together with editorIds below: the same index must mean the same editor in both, as
// songToJson and readEditor pair them by it.
constexpr const char* viewEditors[2] = {"playlistEditor", "patternEditor"};
constexpr GridEditorId editorIds[2] = {GridEditorId::Playlist, GridEditorId::Pattern};

Json editorToJson(ToolSong& song, GridEditorId editor)
{
    int column = 0;
    int row = 0;
    song.getScroll(editor, column, row);
    return {{"selectedRow", song.selectedRow(editor)}, {"firstColumn", column}, {"firstRow", row}};
}

Json trackToJson(ToolSong& song, std::uint32_t t)
{
    const char* name = song.engine().player().getName(t);
    Json track = {{"track", t},
                  {"name", name ? name : ""},
                  {"sample", song.sample(t).stored},
                  {"volume", jsonReal(*song.engine().instrument(t).volumeRef())}};
    // Mute, solo and pan only where they are not the default (false, false, 0.0), as the
    // song file keeps them.
    PatternPlayer& player = song.engine().player();
    if (player.isMuted(t))
        track["mute"] = true;
    if (player.isSoloed(t))
        track["solo"] = true;
    if (const float pan = song.engine().instrument(t).getPan(); pan != 0.0f)
        track["pan"] = jsonReal(pan);
    // Where the named sample was found; null when none that can be played was.
    const TrackSample& sample = song.sample(t);
    if (sample.state != TrackSample::State::None)
        track["resolved"] = sample.state == TrackSample::State::Found ? Json(sample.path) : Json(nullptr);
    // What its header says, when only the header was read (info).
    if (const SoundFileInfo& h = sample.header; sample.state == TrackSample::State::Found && h.channels) {
        // A channel count of 0 means no header was read, so the block is left out. A bit count of
        // 0 is written as null rather than as a depth of zero.
        track["sampleFormat"] = {{"container", h.container},
                                 {"encoding", h.encoding},
                                 {"rate", h.rate},
                                 {"channels", h.channels},
                                 {"bits", h.bits ? Json(h.bits) : Json(nullptr)},
                                 {"frames", h.frames}};
    }
    return track;
}

// True when leaving the track out loses nothing on reading back, so each value readTrack can set
// is compared with the default it starts from. A new track property has to be added here as well
// as in trackToJson and readTrack, or a track that differs only in it would vanish from the JSON.
bool emptyTrack(ToolSong& song, std::uint32_t t)
{
    return !song.engine().player().getName(t) && song.sample(t).stored.empty() &&
           *song.engine().instrument(t).volumeRef() == SongEngine::instrumentVolume &&
           !song.engine().player().isMuted(t) && !song.engine().player().isSoloed(t) &&
           song.engine().instrument(t).getPan() == 0.0f;
}

// Visits every cell of the pattern row by row, so notes come out ordered by track and then by
// step. A negative volume marks a cell without a note; a note of volume 0 is still written.
Json notesToJson(const NoteGrid& pattern)
{
    Json notes = Json::array();
    for (std::uint32_t t = 0; t < pattern.getRows(); ++t)
        for (std::uint32_t s = 0; s < NoteGrid::stepsPerRow; ++s) {
            NoteCell cell;
            pattern.getNote(t, s, cell);
            if (cell.volume >= 0.0f)
                notes.push_back({{"track", t},
                                 {"step", s},
                                 {"pitch", jsonReal(cell.pitch)},
                                 {"volume", jsonReal(cell.volume)},
                                 {"length", cell.length}});
        }
    return notes;
}

// Reading: each value is checked where it is read, and the first problem ends the reading.
class Reader {
public:
    explicit Reader(ToolSong& target) : song(target), engine(target.engine()) {}

    bool read(const Json& json);
    std::string problem;

private:
    bool fail(const std::string& where, const std::string& what)
    {
        problem = where + ": " + what;
        return false;
    }
    // The readers below leave value unchanged when the key is absent, so the caller's initial
    // value is the default; list instead points value at an empty list. They do not test the type
    // of object, so checkKeys has to run first: a lookup in a list or a number finds nothing, and
    // optional keys would pass as left out.
    bool checkKeys(const Json& object, const std::string& where, std::initializer_list<std::string_view> keys);
    bool integer(const Json& object, const std::string& where, const char* key, int low, int high, int& value,
                 bool required = false);
    bool real(const Json& object, const std::string& where, const char* key, const Range& range, float& value);
    bool text(const Json& object, const std::string& where, const char* key, std::string& value);
    bool boolean(const Json& object, const std::string& where, const char* key, bool& value);
    bool name(const Json& object, const std::string& where, std::string& value);
    bool list(const Json& object, const std::string& where, const char* key, const Json*& value);

    bool readEditor(const Json& json, int editor);
    bool readTrack(const Json& json, const std::string& where, std::set<int>& seen);
    bool readPattern(const Json& json, const std::string& where, std::set<int>& seen);
    bool readNote(const Json& json, const std::string& where, NoteGrid& pattern, std::set<std::pair<int, int>>& seen);
    bool readPosition(const Json& json, const std::string& where, std::set<int>& seen);

    ToolSong& song;
    SongEngine& engine;
};

// Joins a place and a key: "tracks[0]" and "name" give "tracks[0].name", while a top-level "tempo"
// stays "tempo" with no leading dot.
std::string at(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }

// Where an object is, for a message about the object itself.
std::string subject(const std::string& where) { return where.empty() ? "the song" : where; }

bool Reader::checkKeys(const Json& object, const std::string& where, std::initializer_list<std::string_view> keys)
{
    if (!object.is_object())
        return fail(subject(where), "expected an object");
    for (const auto& item : object.items()) {
        bool known = false;
        for (std::string_view key : keys)
            known = known || item.key() == key;
        if (!known)
            return fail(subject(where), "unknown key \"" + item.key() + "\"");
    }
    return true;
}

// Accepts a JSON integer within low ... high, both included. 4.0 is refused, since the parser
// stores it as a floating-point number. A required key that is missing is reported against the
// object, as there is no value whose place could be named.
bool Reader::integer(const Json& object, const std::string& where, const char* key, int low, int high, int& value,
                     bool required)
{
    const auto found = object.find(key);
    if (found == object.end())
        return !required || fail(subject(where), std::string("\"") + key + "\" is missing");
    const std::string place = at(where, key);
    if (!found->is_number_integer())
        return fail(place, "expected a whole number");
    // Read as 64 bits so that a number such as 3000000000 is compared with the limits before it is
    // narrowed to int.
    const auto n = found->get<std::int64_t>();
    if (n < low || n > high)
        return fail(place, std::to_string(n) + " is outside " + std::to_string(low) + " ... " + std::to_string(high));
    value = static_cast<int>(n);
    return true;
}

bool Reader::real(const Json& object, const std::string& where, const char* key, const Range& range, float& value)
{
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    const std::string place = at(where, key);
    if (!found->is_number())
        return fail(place, "expected a number");
    const double v = found->get<double>();
    // Compared as the float the song holds, which the file's reader keeps as it is.
    const bool fits = std::fabs(v) <= std::numeric_limits<float>::max();
    // Converting a double beyond the float range is undefined, so such a number, 1e300 for
    // instance, is replaced by 0 here and refused through fits below. The limits are narrowed too:
    // 1.2 as a float is about 1.20000005, above the double 1.2, and would fail against the limit
    // left as a double.
    const float narrowed = fits ? static_cast<float>(v) : 0.0f;
    if (!fits || !(narrowed >= static_cast<float>(range.low) && narrowed <= static_cast<float>(range.high)))
        return fail(place, found->dump() + " is outside " + Json(jsonReal(static_cast<float>(range.low))).dump() +
                               " ... " + Json(jsonReal(static_cast<float>(range.high))).dump());
    value = narrowed;
    return true;
}

bool Reader::text(const Json& object, const std::string& where, const char* key, std::string& value)
{
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    if (!found->is_string())
        return fail(at(where, key), "expected a text");
    // value is already overwritten when the NUL check fails, so a caller must not use it after
    // false.
    value = found->get<std::string>();
    // A name or path ends at its first NUL in the song file: the rest would be lost unseen.
    if (value.find('\0') != std::string::npos)
        return fail(at(where, key), "holds the character \\u0000, which a song file cannot keep");
    return true;
}

bool Reader::boolean(const Json& object, const std::string& where, const char* key, bool& value)
{
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    if (!found->is_boolean())
        return fail(at(where, key), "expected true or false");
    value = found->get<bool>();
    return true;
}

// The limit counts UTF-16 units, not bytes or code points: a character outside the Basic
// Multilingual Plane takes two. decodeUtf8 moves p past the character it returns, which is what
// brings the loop to the terminating zero. text() has refused embedded NULs by then, so the count
// covers the whole name.
bool Reader::name(const Json& object, const std::string& where, std::string& value)
{
    if (!text(object, where, "name", value))
        return false;
    std::size_t units = 0;
    for (const char* p = value.c_str(); *p;)
        units += utf16Units(decodeUtf8(p));
    if (units > Sequence::nameUnits)
        return fail(at(where, "name"), "longer than " + std::to_string(Sequence::nameUnits) + " characters");
    return true;
}

bool Reader::list(const Json& object, const std::string& where, const char* key, const Json*& value)
{
    // One empty list shared by the calls for absent keys; being static it outlives the call, so
    // value is never null and callers loop without a test. Otherwise value points into the
    // caller's JSON, which must stay alive while it is used.
    static const Json none = Json::array();
    const auto found = object.find(key);
    value = &none;
    if (found == object.end())
        return true;
    if (!found->is_array())
        return fail(at(where, key), "expected a list");
    value = &*found;
    return true;
}

// Checks the top level and applies each part in turn, writing to the song as it goes. A false
// return can therefore leave earlier parts applied; songFromJson clears them.
bool Reader::read(const Json& json)
{
    if (!checkKeys(json, "",
                   {"tempo", "masterVolume", "stepsPerPattern", "beatsPerPattern", "durationSeconds", "loop", "view",
                    "playlistEditor", "patternEditor", "tracks", "patterns", "playlist"}))
        return false;
    song.resetSong();
    engine.applyTempo(SongEngine::initialTempo);
    engine.applyMasterVolume(SongEngine::initialMasterVolume);

    float tempo = static_cast<float>(SongEngine::initialTempo);
    float volume = static_cast<float>(SongEngine::initialMasterVolume);
    int steps = 16;
    int beats = 4;
    int view = 0;
    if (!real(json, "", "tempo", tempoRange, tempo) || !real(json, "", "masterVolume", volumeRange, volume) ||
        !integer(json, "", "stepsPerPattern", 1, static_cast<int>(NoteGrid::stepsPerRow), steps) ||
        !integer(json, "", "beatsPerPattern", 1, 64, beats) || !integer(json, "", "view", 0, 2, view))
        return false;
    // Through the song file's operations, as a loaded song gets them.
    song.applyMasterVolume(volume);
    song.applyTempo(tempo);
    song.setPatternLength(steps);
    song.applyBeatsPerPattern(beats);
    song.switchView(static_cast<EditorView>(view));

    const int lastColumn = static_cast<int>(SongEngine::playlistLength) - 1;
    if (const auto loop = json.find("loop"); loop != json.end()) {
        int begin = 0;
        // -1 stands for no loop end, which is why its range starts one below that of begin. A loop
        // object with just "begin" gets this default.
        int end = -1;
        if (!checkKeys(*loop, "loop", {"begin", "end"}) || !integer(*loop, "loop", "begin", 0, lastColumn, begin) ||
            !integer(*loop, "loop", "end", -1, lastColumn, end))
            return false;
        engine.song().setLoopBegin(begin);
        engine.song().setLoopEnd(end);
    }
    for (int editor = 0; editor < 2; ++editor)
        if (const auto state = json.find(viewEditors[editor]); state != json.end() && !readEditor(*state, editor))
            return false;

    const Json* tracks = nullptr;
    const Json* patterns = nullptr;
    const Json* playlist = nullptr;
    if (!list(json, "", "tracks", tracks) || !list(json, "", "patterns", patterns) ||
        !list(json, "", "playlist", playlist))
        return false;
    std::set<int> seen;
    for (std::size_t i = 0; i < tracks->size(); ++i)
        if (!readTrack((*tracks)[i], "tracks[" + std::to_string(i) + "]", seen))
            return false;
    // Numbers are unique within one list only: track 0 and pattern 0 may both be present, so the
    // set is emptied between lists.
    seen.clear();
    for (std::size_t i = 0; i < patterns->size(); ++i)
        if (!readPattern((*patterns)[i], "patterns[" + std::to_string(i) + "]", seen))
            return false;
    seen.clear();
    for (std::size_t i = 0; i < playlist->size(); ++i)
        if (!readPosition((*playlist)[i], "playlist[" + std::to_string(i) + "]", seen))
            return false;
    return true;
}

bool Reader::readEditor(const Json& json, int editor)
{
    const std::string where = viewEditors[editor];
    // Scroll offsets are kept as the file has them; the composer ignores those outside its grid.
    const int low = std::numeric_limits<int>::min();
    const int high = std::numeric_limits<int>::max();
    int row = 0;
    int firstColumn = 0;
    int firstRow = 0;
    if (!checkKeys(json, where, {"selectedRow", "firstColumn", "firstRow"}) ||
        !integer(json, where, "selectedRow", 0, static_cast<int>(SongEngine::trackCount) - 1, row) ||
        !integer(json, where, "firstColumn", low, high, firstColumn) ||
        !integer(json, where, "firstRow", low, high, firstRow))
        return false;
    song.setSelectedRow(editorIds[editor], row);
    song.scrollTo(editorIds[editor], firstColumn, firstRow);
    return true;
}

// Reads the whole entry into locals first and touches the engine after the last check, so a track
// that fails a check is not applied in part. "resolved" and "sampleFormat" are allowed as keys but
// never read, which lets the output of songToJson be fed back in.
bool Reader::readTrack(const Json& json, const std::string& where, std::set<int>& seen)
{
    int t = 0;
    std::string trackName;
    std::string sample;
    float volume = SongEngine::instrumentVolume;
    bool mute = false;
    bool solo = false;
    float pan = 0.0f;
    if (!checkKeys(json, where,
                   {"track", "name", "sample", "volume", "mute", "solo", "pan", "resolved", "sampleFormat"}) ||
        !integer(json, where, "track", 0, static_cast<int>(SongEngine::trackCount) - 1, t, true) ||
        !name(json, where, trackName) || !text(json, where, "sample", sample) ||
        !real(json, where, "volume", volumeRange, volume) || !boolean(json, where, "mute", mute) ||
        !boolean(json, where, "solo", solo) || !real(json, where, "pan", panRange, pan))
        return false;
    if (!seen.insert(t).second)
        return fail(where, "track " + std::to_string(t) + " is given twice");
    const auto track = static_cast<std::uint32_t>(t);
    *engine.instrument(track).volumeRef() = volume;
    engine.instrument(track).setPan(pan);
    engine.player().setMuted(track, mute);
    engine.player().setSoloed(track, solo);
    engine.player().setName(track, trackName.c_str());
    if (!sample.empty())
        song.setSample(track, sample.c_str());
    return true;
}

// Unlike a track, a pattern is applied piece by piece: its name is set, and each note goes into
// the song's own grid as soon as it passes. When a later note fails, the earlier ones remain until
// songFromJson resets the song.
bool Reader::readPattern(const Json& json, const std::string& where, std::set<int>& seen)
{
    int p = 0;
    std::string patternName;
    const Json* notes = nullptr;
    if (!checkKeys(json, where, {"pattern", "name", "notes"}) ||
        !integer(json, where, "pattern", 0, static_cast<int>(SongEngine::patternCount) - 1, p, true) ||
        !name(json, where, patternName) || !list(json, where, "notes", notes))
        return false;
    if (!seen.insert(p).second)
        return fail(where, "pattern " + std::to_string(p) + " is given twice");
    engine.song().setName(static_cast<std::uint32_t>(p), patternName.c_str());
    NoteGrid& pattern = *engine.song().getPattern(static_cast<std::uint32_t>(p));
    // Keyed by track and step, and fresh for each pattern, so two patterns may each have a note at
    // the same cell.
    std::set<std::pair<int, int>> cells;
    for (std::size_t i = 0; i < notes->size(); ++i)
        if (!readNote((*notes)[i], at(where, "notes") + "[" + std::to_string(i) + "]", pattern, cells))
            return false;
    return true;
}

// A cell holds one note, so a second for the same track and step is an error rather than a silent
// replacement. The volume range starts at 0, which keeps a note that was read apart from an empty
// cell, whose volume is negative in notesToJson.
bool Reader::readNote(const Json& json, const std::string& where, NoteGrid& pattern, std::set<std::pair<int, int>>& seen)
{
    int track = 0;
    int step = 0;
    int length = 0;
    NoteCell note{1.0f, 1.0f, 0};
    if (!checkKeys(json, where, {"track", "step", "pitch", "volume", "length"}) ||
        !integer(json, where, "track", 0, static_cast<int>(SongEngine::trackCount) - 1, track, true) ||
        !integer(json, where, "step", 0, static_cast<int>(NoteGrid::stepsPerRow) - 1, step, true) ||
        !real(json, where, "pitch", pitchRange, note.pitch) ||
        !real(json, where, "volume", noteVolumeRange, note.volume) ||
        !integer(json, where, "length", 0, maxNoteLength, length))
        return false;
    if (!seen.insert({track, step}).second)
        return fail(where, "a second note for track " + std::to_string(track) + " at step " + std::to_string(step));
    note.length = length;
    pattern.setNote(static_cast<std::uint32_t>(track), static_cast<std::uint32_t>(step), note);
    return true;
}

// Marks cells of the playlist grid, with patterns as rows and positions as columns. A pattern
// number has to be within the grid but need not be listed under "patterns", since songToJson
// leaves out a pattern without name and notes even when the playlist uses it. The same number
// twice in one position sets the same cell to the same value again.
bool Reader::readPosition(const Json& json, const std::string& where, std::set<int>& seen)
{
    int position = 0;
    const Json* patterns = nullptr;
    if (!checkKeys(json, where, {"position", "patterns"}) ||
        !integer(json, where, "position", 0, static_cast<int>(SongEngine::playlistLength) - 1, position, true) ||
        !list(json, where, "patterns", patterns))
        return false;
    if (!seen.insert(position).second)
        return fail(where, "position " + std::to_string(position) + " is given twice");
    for (std::size_t i = 0; i < patterns->size(); ++i) {
        const Json& p = (*patterns)[i];
        const std::string place = at(where, "patterns") + "[" + std::to_string(i) + "]";
        if (!p.is_number_integer())
            return fail(place, "expected a pattern number");
        const auto pattern = p.get<std::int64_t>();
        if (pattern < 0 || pattern >= SongEngine::patternCount)
            return fail(place, std::to_string(pattern) + " is outside 0 ... " +
                                   std::to_string(SongEngine::patternCount - 1));
        engine.song().getGrid().setCell(static_cast<std::uint32_t>(pattern), static_cast<std::uint32_t>(position), 1.0f);
    }
    return true;
}

} // namespace

// Gathers the song in the shape Reader::read accepts. Empty tracks, patterns and positions are
// skipped, so each entry carries its own number, and the index in the list must not be taken for
// it: with tracks 0 and 5 in use, tracks[1] has "track": 5.
Json songToJson(ToolSong& song)
{
    SongEngine& engine = song.engine();
    Song& theSong = engine.song();
    Json tracks = Json::array();
    for (std::uint32_t t = 0; t < SongEngine::trackCount; ++t)
        if (!emptyTrack(song, t))
            tracks.push_back(trackToJson(song, t));

    Json patterns = Json::array();
    for (std::uint32_t p = 0; p < theSong.getPatternCount(); ++p) {
        const char* name = theSong.getName(p);
        Json notes = notesToJson(*theSong.getPattern(p));
        if (name || !notes.empty())
            patterns.push_back({{"pattern", p}, {"name", name ? name : ""}, {"notes", std::move(notes)}});
    }

    Json playlist = Json::array();
    Grid& grid = theSong.getGrid();
    for (std::uint32_t c = 0; c < grid.getColumns(); ++c) {
        Json at = Json::array();
        for (std::uint32_t p = 0; p < grid.getRows(); ++p)
            if (grid.getCell(p, c) > 0.0f)
                at.push_back(p);
        if (!at.empty())
            playlist.push_back({{"position", c}, {"patterns", std::move(at)}});
    }

    return {
        {"tempo", jsonReal(theSong.getTempo())},
        {"masterVolume", jsonReal(theSong.getVolume())},
        {"stepsPerPattern", engine.player().getColumnCount()},
        {"beatsPerPattern", engine.player().getBeatsPerPattern()},
        {"durationSeconds", durationSeconds(std::max<std::int64_t>(theSong.lengthFrames(), 0), engine.format().rate)},
        {"loop", {{"begin", theSong.getLoopBegin()}, {"end", theSong.getLoopEnd()}}},
        {"view", static_cast<int>(song.view())},
        {viewEditors[0], editorToJson(song, editorIds[0])},
        {viewEditors[1], editorToJson(song, editorIds[1])},
        {"tracks", std::move(tracks)},
        {"patterns", std::move(patterns)},
        {"playlist", std::move(playlist)},
    };
}

// problem is set on failure alone. The reset covers both ways a read can fail: partway, with some
// parts applied, and at the top-level key check, where the reader has not yet cleared the previous
// song.
bool songFromJson(const Json& json, ToolSong& song, std::string& problem)
{
    Reader reader(song);
    if (reader.read(json))
        return true;
    problem = reader.problem;
    song.resetSong();
    return false;
}

namespace {

// Where the parser is, as the song's reader names places ("tracks[0].name"), to name a key
// given twice in an object (the parser would keep the last without a word).
class KeyChecker {
public:
    std::string problem;

    // Keeps a stack of the open objects and lists in step with the parser. A starting object or
    // list first counts as a value of the level around it, then gets a level of its own, popped at
    // its end. Returning true tells the parser to keep the value; false would drop it from the
    // result.
    bool event(int depth, Json::parse_event_t event, const Json& parsed)
    {
        using Event = Json::parse_event_t;
        switch (event) {
        case Event::object_start:
        case Event::array_start:
            enterValue();
            // The index starts at -1 because enterValue raises it before each item is read, making
            // the first item 0.
            levels.push_back({event == Event::object_start, {}, -1, ""});
            break;
        case Event::key: {
            Level& object = levels.back();
            object.key = parsed.get<std::string>();
            // Just the first repeat is recorded, and parsing goes on. For {"tracks": [{"name":
            // "a", "name": "b"}]} the message is: tracks[0]: "name" is given twice.
            if (!object.keys.insert(object.key).second && problem.empty())
                problem = subject(place()) + ": \"" + object.key + "\" is given twice";
            break;
        }
        case Event::value:
            enterValue();
            break;
        case Event::object_end:
        case Event::array_end:
            levels.pop_back();
            break;
        }
        (void)depth;
        return true;
    }

private:
    struct Level {
        bool object;
        std::set<std::string> keys;
        int index; // in a list: the item being read
        std::string key;
    };

    // A value (or an object or list starting) in the level around it: a list's next item.
    void enterValue()
    {
        if (!levels.empty() && !levels.back().object)
            ++levels.back().index;
    }

    // The object whose keys are being read, as "tracks[0]"; empty for the song itself.
    std::string place() const
    {
        std::string where;
        // Stops one short of the innermost level, which is the object being named and not a step
        // on the way to it. With the song, its "tracks" list and the first track open, the song
        // adds "tracks" and the list adds "[0]".
        for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
            const Level& level = levels[i];
            where = level.object ? at(where, level.key.c_str()) : where + "[" + std::to_string(level.index) + "]";
        }
        return where;
    }

    std::vector<Level> levels;
};

} // namespace

// A repeated key is found during parsing but reported after it, so json has already been replaced
// when false is returned for that reason, while a syntax error leaves it as it was. A syntax error
// also takes precedence: the exception skips the check of keys.problem.
bool parseJson(const std::string& text, Json& json, std::string& problem)
{
    try {
        KeyChecker keys;
        json = Json::parse(text, [&](int depth, Json::parse_event_t event, Json& parsed) {
            return keys.event(depth, event, parsed);
        });
        if (!keys.problem.empty()) {
            problem = keys.problem;
            return false;
        }
        return true;
    } catch (const Json::exception& error) {
        // A syntax error, or a number out of range ("number overflow parsing '1e999'"): the
        // library's text without its "[json.exception.parse_error.101] " prefix.
        const std::string what = error.what();
        const std::size_t start = what.find("] ");
        problem = start == std::string::npos ? what : what.substr(start + 2);
        return false;
    }
}

} // namespace cli
