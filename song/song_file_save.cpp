// Writing the song as a qvSong file.
#include "song/song_file.h"

#include "core/error_report.h"
#include "core/text_buffer.h"
#include "song/editor_view_state.h"
#include "song/qvsong_format.h"
#include "song/qvsong_output.h"
#include "song/song_engine.h"
#include "song/song_file_host.h"

namespace {

using namespace qvsong;

// An item is opened by its tag and closed by end(). Items nest the same way, so each tag needs its
// own end() before the next sibling starts.
void writeReal(QvSongOutput& out, std::uint8_t tag, double value)
{
    out.tag(tag);
    out.real(value);
    out.end();
}

void writeInteger(QvSongOutput& out, std::uint8_t tag, std::int32_t value)
{
    out.tag(tag);
    out.integer(value);
    out.end();
}

void writeString(QvSongOutput& out, std::uint8_t tag, const char* text)
{
    out.tag(tag);
    out.string(text);
    out.end();
}

// Tracks are written in engine order without a number, so a track is known by its place alone.
// That is why one without a name or sample still gets its Track item.
void writeTracks(QvSongOutput& out, SongFileHost& host)
{
    SongEngine& engine = host.engine();
    for (std::uint32_t t = 0; t < SongEngine::trackCount; ++t) {
        Instrument& instrument = engine.instrument(t);
        out.tag(Track);
        if (const char* name = engine.player().getName(t))
            writeString(out, Name, name);
        const char* samplePath = instrument.sample().getPath();
        TextBuilder stored;
        // A relative path drums/kick.wav is stored as drums\kick.wav. Without a sample nothing is
        // appended, and SamplePath is still written below.
        if (*samplePath) {
            // The handheld's form, so that songs move between machines.
            for (const char* c = host.relativeSamplePath(samplePath); *c; ++c)
                stored.appendChar(*c == '/' ? '\\' : *c);
        }
        writeString(out, SamplePath, stored.str());
        writeReal(out, Volume, *instrument.volumeRef());
        // After the items every reader knows, and only when set: a song without them is
        // written byte for byte as before.
        if (engine.player().isMuted(t))
            writeInteger(out, Mute, 1);
        if (engine.player().isSoloed(t))
            writeInteger(out, Solo, 1);
        if (instrument.getPan() != 0.0f)
            writeReal(out, Pan, instrument.getPan());
        out.end();
    }
}

// Each pattern gives two items in a row: a List of the playlist columns where it plays, then the
// Pattern itself. No pattern number is written, so the pairing and the order carry it.
void writePatterns(QvSongOutput& out, Song& song)
{
    Grid& playlist = song.getGrid();
    for (std::uint32_t p = 0; p < song.getPatternCount(); ++p) {
        out.tag(List);
        // A pattern placed at columns 0 and 3 gives the entries 0 and 3; one that is never placed
        // gives an empty List, which keeps the pairs aligned.
        for (std::uint32_t c = 0; c < playlist.getColumns(); ++c)
            if (playlist.getCell(p, c) > 0.0f)
                writeInteger(out, Entry, static_cast<std::int32_t>(c));
        out.end();

        out.tag(Pattern);
        if (const char* name = song.getName(p))
            writeString(out, Name, name);
        // This reads the song's stored pattern, not the player's working copy, so an edit in
        // progress must have been stored before writing starts.
        const NoteGrid* pattern = song.getPattern(p);
        for (std::uint32_t t = 0; t < SongEngine::trackCount; ++t) {
            out.tag(List);
            // The null test sits in the inner loop so that a missing pattern still yields one
            // empty List per track. The loop covers the full row, not just the steps in use, so
            // notes beyond a shortened pattern's end are kept.
            for (std::uint32_t s = 0; pattern && s < NoteGrid::stepsPerRow; ++s) {
                NoteCell note;
                pattern->getNote(t, s, note);
                if (!note.holdsNote())
                    continue;
                // Steps without a note are skipped, so the step number goes first in the entry:
                // notes at steps 0 and 16 give two entries, starting with 0 and 16.
                out.tag(Entry);
                out.integer(static_cast<std::int32_t>(s));
                writeReal(out, Pitch, note.pitch);
                writeReal(out, Volume, note.volume);
                writeInteger(out, Length, note.length);
                out.end();
            }
            out.end();
        }
        out.end();
    }
}

void writeEditor(QvSongOutput& out, EditorViewState& editors, std::uint8_t tag, GridEditorId editor)
{
    int column = 0;
    int row = 0;
    editors.getScroll(editor, column, row);
    out.tag(tag);
    writeInteger(out, SelectedRow, editors.selectedRow(editor));
    // Scroll holds two bare integers, column before row. Of the two end() calls that follow, the
    // first closes Scroll and the second the editor's item.
    out.tag(Scroll);
    out.integer(column);
    out.integer(row);
    out.end();
    out.end();
}

// The view is a parameter because save() has already switched the host to the song view by now,
// and host.view() would give that one. Write failures are not checked here; the caller learns of
// them from commit().
void writeSong(QvSongOutput& out, SongFileHost& host, EditorViewState& editors, EditorView view)
{
    SongEngine& engine = host.engine();
    Song& song = engine.song();
    out.bytes(qvsong::magic, sizeof qvsong::magic);
    writeReal(out, Volume, song.getVolume());
    writeReal(out, Tempo, song.getTempo());
    writeInteger(out, Steps, static_cast<std::int32_t>(engine.player().getColumnCount()));
    writeTracks(out, host);
    writePatterns(out, song);
    writeInteger(out, Beats, engine.player().getBeatsPerPattern());
    writeInteger(out, View, static_cast<int>(view));
    writeEditor(out, editors, PlaylistEditor, GridEditorId::Playlist);
    writeEditor(out, editors, PatternEditor, GridEditorId::Pattern);
    out.tag(Loop);
    out.integer(song.getLoopBegin());
    out.integer(song.getLoopEnd());
    out.end();
}

// NotCreated and Failed are kept apart so that reported() can word them differently.
enum class Written { Done, NotCreated, Failed };

// Reports nothing itself, which lets save() put the view back before an error is shown. The caller
// owns out, since reported() still asks it for the reason afterwards.
Written writeFile(QvSongOutput& out, const char* path, SongFileHost& host, EditorViewState& editors, EditorView view)
{
    if (!out.create(path))
        return Written::NotCreated;
    writeSong(out, host, editors, view);
    return out.commit() ? Written::Done : Written::Failed;
}

// True when written; otherwise the report, naming the file and the system's reason.
bool reported(Written result, const char* path, const QvSongOutput& out)
{
    switch (result) {
    case Written::Done: return true;
    case Written::NotCreated: REPORT_FILE_ERROR(Recoverable, "cant open qvSong file to save", path, out.reason()); break;
    case Written::Failed: REPORT_FILE_ERROR(Recoverable, "Can't write qvSong file", path, out.reason()); break;
    }
    return false;
}

} // namespace

// The view is read before the switch, written into the file as the user had it, and restored
// whether or not the writing succeeded.
bool SongFile::save(const char* path)
{
    // The playlist view writes an edited pattern back before the song is written.
    const EditorView view = host.view();
    host.switchView(EditorView::Song);
    QvSongOutput out;
    const Written result = writeFile(out, path, host, editors, view);
    host.switchView(view);
    return reported(result, path, out);
}

// Stores the edited pattern directly instead of switching views, so the view stays as it is and
// can be read at the call.
bool SongFile::saveCopy(const char* path)
{
    host.engine().song().storeEditedPattern();
    QvSongOutput out;
    return reported(writeFile(out, path, host, editors, host.view()), path, out);
}

// Writes the same content to a caller's target, with start() in place of create(). A failure comes
// back as false without a report.
bool SongFile::save(ByteOutput& target)
{
    const EditorView view = host.view();
    host.switchView(EditorView::Song);
    QvSongOutput out;
    out.start(target);
    writeSong(out, host, editors, view);
    const bool written = out.commit();
    host.switchView(view);
    return written;
}
