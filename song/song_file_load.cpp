// Reading a qvSong file into the song.
#include "song/song_file.h"

#include "core/error_report.h"
#include "core/text_buffer.h"
#include "song/editor_view_state.h"
#include "song/qvsong_input.h"
#include "song/song_engine.h"
#include "song/song_file_host.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using namespace qvsong;

// Sizes the sequencer can work with; other values in a file are ignored.
constexpr std::int32_t maxSteps = 64;
constexpr std::int32_t maxBeats = 64;

// Real values a file gives are brought into the range the program's own controls set, so
// that neither the sequencer nor what shows them (the tempo caption, the volume bars, the note
// panel's octave from log2 of the pitch) meets a value it cannot take. Values outside a float
// are damage (QvSongInput): they are ignored.
// Tempo: 1 BPM is the sequencer's floor; 309 is 300 on the tempo control raised 3 % by the
// Liveact fine fader.
constexpr double minTempo = 1.0;
constexpr double maxTempo = 309.0;
// Master and instrument volume: their controls go from 0 to 100 %.
constexpr double maxVolume = 1.0;
// A note: volume 0 … 120 % (a negative one is no note), pitch from C of the lowest octave
// (1/16) to B of the highest (2^(7 + 11/12) / 16), length from 0 (the whole sample) to 64 steps.
constexpr double maxNoteVolume = 1.2;
constexpr double minPitch = 1.0 / 16.0;
constexpr double maxPitch = 15.101989002907098;
constexpr std::int32_t maxNoteLength = 64 * 256;

// The cell a note read from a file stores.
NoteCell noteCell(double volume, double pitch, std::int32_t length)
{
    if (volume < 0.0)
        return emptyNoteCell;
    return NoteCell{static_cast<float>(std::clamp(volume, 0.0, maxNoteVolume)),
                    static_cast<float>(std::clamp(pitch, minPitch, maxPitch)),
                    std::clamp(length, 0, maxNoteLength)};
}

class SongReader {
public:
    SongReader(QvSongInput& input, SongFileHost& application, EditorViewState& views)
        : in(input), host(application), editors(views), engine(application.engine())
    {
    }

    // Reads the top-level items; returns the view to show (shown when the file has none).
    EditorView readItems(EditorView shown);
    // The loop item was read whole. The writer ends every file with it: a file without it
    // was cut short, though it may end between two items.
    bool readLoop() const { return loopRead; }

private:
    void readTrack(std::uint32_t track);
    void readPlaylistRow(std::uint32_t pattern);
    void readPattern(std::uint32_t pattern);
    void readNotes(NoteGrid* pattern, std::uint32_t track);
    void readNote(NoteGrid* pattern, std::uint32_t track);
    void readEditor(GridEditorId editor);
    // Reads the field's leading value; the rest of the field is skipped.
    bool integerField(std::int32_t& value);
    bool realField(double& value);

    QvSongInput& in;
    SongFileHost& host;
    EditorViewState& editors;
    SongEngine& engine;
    bool loopRead = false;
};

bool SongReader::integerField(std::int32_t& value)
{
    const bool read = in.readInteger(value);
    in.skipRest();
    return read;
}

bool SongReader::realField(double& value)
{
    const bool read = in.readReal(value);
    in.skipRest();
    return read;
}

EditorView SongReader::readItems(EditorView shown)
{
    std::uint32_t tracks = 0;
    std::uint32_t playlistRows = 0;
    std::uint32_t patterns = 0;
    Song& song = engine.song();
    for (std::uint32_t tag = in.nextItem(); tag != 0; tag = in.nextItem()) {
        std::int32_t n = 0;
        std::int32_t m = 0;
        double real = 0.0;
        switch (tag) {
        case Volume:
            if (realField(real))
                host.applyMasterVolume(std::clamp(real, 0.0, maxVolume));
            break;
        case Tempo:
            if (realField(real))
                host.applyTempo(std::clamp(real, minTempo, maxTempo));
            break;
        case Steps:
            if (integerField(n) && n >= 1 && n <= maxSteps)
                host.setPatternLength(n);
            break;
        case Track:
            readTrack(tracks++);
            break;
        case List:
            readPlaylistRow(playlistRows++);
            break;
        case Pattern:
            readPattern(patterns++);
            break;
        case View:
            if (integerField(n) && n >= static_cast<int>(EditorView::Song) &&
                n <= static_cast<int>(EditorView::Instrument))
                shown = static_cast<EditorView>(n);
            break;
        case PlaylistEditor:
            readEditor(GridEditorId::Playlist);
            break;
        case PatternEditor:
            readEditor(GridEditorId::Pattern);
            break;
        case Beats:
            if (integerField(n) && n >= 1 && n <= maxBeats)
                host.applyBeatsPerPattern(n);
            break;
        case Loop: {
            const bool read = in.readInteger(n) && in.readInteger(m);
            in.skipRest();
            if (!read)
                break;
            loopRead = !in.ended();
            // Markers are playlist columns; the loop end may also be -1, not set.
            const auto columns = static_cast<std::int32_t>(song.getColumnCount());
            if (n >= 0 && n < columns)
                song.setLoopBegin(n);
            if (m >= -1 && m < columns)
                song.setLoopEnd(m);
            break;
        }
        default:
            in.skipItem(tag);
            break;
        }
    }
    return shown;
}

void SongReader::readTrack(std::uint32_t track)
{
    const bool known = track < SongEngine::trackCount;
    for (std::uint32_t tag = in.nextTag(); tag != 0; tag = in.nextTag()) {
        double real = 0.0;
        TextBuilder text;
        switch (tag) {
        case Volume:
            if (realField(real) && known)
                *engine.instrument(track).volumeRef() = static_cast<float>(std::clamp(real, 0.0, maxVolume));
            break;
        case SamplePath:
            // A path too long for this host cannot name a file here.
            if (in.readStringField(text) && known && text.length() < PathBuffer::capacity) {
                // Stored in the handheld's form; the host's separator is '/'.
                PathBuffer name;
                for (const char* c = text.str(); *c; ++c)
                    name.appendChar(*c == '\\' ? '/' : *c);
                host.resolveSamplePath(name.str(), static_cast<int>(track));
            }
            break;
        case Name:
            if (in.readStringField(text) && known)
                engine.player().setName(track, text.str());
            break;
        case Mute:
        case Solo:
            if (std::int32_t on = 0; integerField(on) && known) {
                if (tag == Mute)
                    engine.player().setMuted(track, on != 0);
                else
                    engine.player().setSoloed(track, on != 0);
            }
            break;
        case Pan:
            // Kept within -1 ... 1, as the pan's controls set it.
            if (realField(real) && known)
                engine.instrument(track).setPan(static_cast<float>(std::clamp(real, -1.0, 1.0)));
            break;
        default:
            in.skipItem(tag);
            break;
        }
    }
}

void SongReader::readPlaylistRow(std::uint32_t pattern)
{
    Grid& playlist = engine.song().getGrid();
    for (std::uint32_t tag = in.nextTag(); tag != 0; tag = in.nextTag()) {
        std::int32_t column = 0;
        if (tag == Entry || tag == Volume) {
            // Rows and columns outside the playlist are ignored by the grid.
            if (integerField(column))
                playlist.setCell(pattern, static_cast<std::uint32_t>(column), 1.0f);
        } else {
            in.skipItem(tag);
        }
    }
}

void SongReader::readPattern(std::uint32_t index)
{
    // Pattern fields beyond the song's patterns are read and dropped.
    NoteGrid* pattern = engine.song().getPattern(index);
    std::uint32_t track = 0;
    for (std::uint32_t tag = in.nextTag(); tag != 0; tag = in.nextTag()) {
        TextBuilder text;
        if (tag == List) {
            readNotes(pattern, track++);
        } else if (tag == Name) {
            if (in.readStringField(text) && pattern)
                engine.song().setName(index, text.str());
        } else {
            in.skipItem(tag);
        }
    }
}

void SongReader::readNotes(NoteGrid* pattern, std::uint32_t track)
{
    for (std::uint32_t tag = in.nextTag(); tag != 0; tag = in.nextTag()) {
        if (tag == Entry || tag == Volume)
            readNote(pattern, track);
        else
            in.skipItem(tag);
    }
}

void SongReader::readNote(NoteGrid* pattern, std::uint32_t track)
{
    std::int32_t step = 0;
    if (!in.readInteger(step)) {
        in.skipRest();
        return;
    }
    double volume = 1.0;
    double pitch = 1.0;
    std::int32_t length = 0;
    for (std::uint32_t tag = in.nextTag(); tag != 0; tag = in.nextTag()) {
        switch (tag) {
        case Pitch:
            realField(pitch);
            break;
        case Volume:
            realField(volume);
            break;
        case Length:
            integerField(length);
            break;
        default:
            in.skipItem(tag);
            break;
        }
    }
    if (pattern)
        pattern->setNote(track, static_cast<std::uint32_t>(step), noteCell(volume, pitch, length));
}

void SongReader::readEditor(GridEditorId editor)
{
    for (std::uint32_t tag = in.nextTag(); tag != 0; tag = in.nextTag()) {
        std::int32_t column = 0;
        std::int32_t row = 0;
        if (tag == SelectedRow) {
            // Both editors show 40 rows: patterns and tracks.
            if (integerField(row) && row >= 0 && row < static_cast<std::int32_t>(SongEngine::trackCount))
                editors.setSelectedRow(editor, row);
        } else if (tag == Scroll) {
            const bool read = in.readInteger(column) && in.readInteger(row);
            in.skipRest();
            if (read)
                editors.scrollTo(editor, column, row);
        } else {
            in.skipItem(tag);
        }
    }
}

void reportCantOpen(const char* path, const char* reason)
{
    TextBuilder text;
    text << "Can't open qvSong file \"" << path << "\"";
    REPORT_FILE_ERROR(Recoverable, text.str(), path, reason);
}

} // namespace

bool SongFile::load(const char* path)
{
    QvSongInput in;
    ending = LoadEnd::Whole;
    warning.clear();
    if (!in.open(path)) {
        reportCantOpen(path, in.reason());
        return false;
    }
    char magic[4];
    if (in.readBytes(magic, sizeof magic) != sizeof magic || std::memcmp(magic, qvsong::magic, sizeof magic) != 0) {
        in.close();
        REPORT_FILE_ERROR(Recoverable, "Not a qvSong file", path, nullptr);
        return false;
    }
    const bool wasPlaying = host.engine().song().playing();
    host.stopPlayback();
    const EditorView notedView = host.view();
    host.resetSong();

    SongReader reader(in, host, editors);
    EditorView view = reader.readItems(notedView);
    // A file that seems to end early but holds the writer's last item lost its way inside.
    const bool astray = !in.damaged() && !in.readFailed() && !reader.readLoop() &&
                        in.endsWithLoopItem();
    in.close();
    const bool failed = in.readFailed();
    if (failed) {
        REPORT_FILE_ERROR(Recoverable, "Can't read qvSong file", path, in.reason());
        // What was read before the failure may be anything: the song is the empty one.
        host.resetSong();
        view = notedView;
    } else if (in.damaged() || astray) {
        ending = LoadEnd::Damaged;
        warning = "the song file is damaged" +
                  (in.damaged() ? " at byte " + std::to_string(in.damageOffset()) : std::string()) +
                  "; some of it may be missing or wrong";
    } else if (!reader.readLoop()) {
        ending = LoadEnd::EndedEarly;
        warning = "the song file ends early; some of it may be missing";
    }
    host.switchView(view);
    if (wasPlaying)
        host.startPlayback();
    return !failed;
}
