#pragma once
// The program around a song without a window: what the command-line tools use to load a
// song, render or export it and save it, through the same song file code as the composer.
// The view and editor state a song file carries are kept as given and written back. The
// question about a missing sample goes to the installed platform services' message box
// (answered from a script, or printed).
//
//     platform::HeadlessServices services; platform::install(services);
//     HeadlessSongHost host(samplesFolder);
//     if (host.load("song.vlu")) host.exportWav("song.wav");
#include "core/text_buffer.h"
#include "song/editor_view_state.h"
#include "song/song_engine.h"
#include "song/song_file.h"
#include "song/song_file_host.h"

class HeadlessSongHost : public SongFileHost, public EditorViewState, private MissingSampleQuestion {
public:
    explicit HeadlessSongHost(const char* samplesFolder);

    // Opens a song as the composer does: on success the tempo and volume are applied as the
    // controls hold them and the song counts as modified only if a sample was relocated; on
    // failure (reported) the song is a new, empty one.
    bool load(const char* path);
    // False (reported) when the file could not be written; the song stays modified.
    bool save(const char* path);
    // Writes the song into target (standard output) as save(path) would write it at path
    // (sample paths stored relative to its folder); false when target did not take it all.
    bool save(ByteOutput& target, const char* path);
    // The whole song into a 16-bit WAV file in the engine's output format.
    bool exportWav(const char* path);
    // File → New → Empty: the empty song at 150 BPM and volume 0.7, pattern 0 at position 0,
    // untitled, in the pattern view.
    void newSong();

    bool modified() const { return changed; }
    // How the song file last loaded ended (cut short, damaged), and what to say about it.
    LoadEnd loadEnd() const { return songFile.loadEnd(); }
    const std::string& loadWarning() const { return songFile.loadWarning(); }
    const char* songPath() const { return currentPath.str(); }

    SongEngine& engine() override { return songEngine; }
    void resetSong() override;
    void applyTempo(double bpm) override { songEngine.applyTempo(bpm); }
    void applyMasterVolume(double volume) override { songEngine.applyMasterVolume(volume); }
    void setPatternLength(int steps) override { songEngine.setPatternLength(steps); }
    void applyBeatsPerPattern(int beats) override { songEngine.applyBeatsPerPattern(beats); }
    void resolveSamplePath(const char* name, int instrument) override;
    const char* relativeSamplePath(const char* path) override;
    void startPlayback() override;
    void stopPlayback() override { songEngine.stopPlayback(); }
    EditorView view() const override { return shown; }
    void switchView(EditorView view) override { shown = view; }
    // EditorViewState.
    int selectedRow(GridEditorId editor) override { return editors[index(editor)].selectedRow; }
    void setSelectedRow(GridEditorId editor, int row) override { editors[index(editor)].selectedRow = row; }
    void getScroll(GridEditorId editor, int& column, int& row) override;
    void scrollTo(GridEditorId editor, int column, int row) override;

private:
    MissingSampleAnswer askMissingSample(const char* text, const char* caption) override;

    struct EditorState {
        int selectedRow = 0;
        int firstColumn = 0;
        int firstRow = 0;
    };
    static int index(GridEditorId editor) { return editor == GridEditorId::Playlist ? 0 : 1; }

    SongEngine songEngine;
    SongFile songFile{*this, *this};
    PathBuffer currentPath;
    EditorView shown = EditorView::Song;
    EditorState editors[2];
    bool changed = false;
};
