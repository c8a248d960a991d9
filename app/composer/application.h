#pragma once
// The composer's window: the one window element that wires the rooms together - the song
// engine, the document (document.h), the player (player.h) and the main screen
// (main_screen.h) - and answers the window's messages: keys and menu commands through the
// command table (command_table.h), requests, dropped files, the first paint.
//
// It is the song file's host (what a load or save asks of the program around the song), the
// editors' host, the document's view and the search for samples a song names but that cannot
// be found. Start-up, the message loop and shutdown are composer.cpp's; what the user sees and
// does is described in app/README.md.
#include "app/composer/desktop_opener.h"
#include "app/composer/document.h"
#include "app/composer/folders.h"
#include "app/composer/live_input.h"
#include "app/composer/main_screen.h"
#include "app/composer/player.h"
#include "app/composer/settings.h"
#include "gui/window_element.h"
#include "platform/midi/midi_input.h"
#include "song/editor_view_state.h"
#include "song/song_engine.h"
#include "song/song_file.h"
#include "song/song_file_host.h"

#include <string>
#include <vector>

class SingleInstance;

// What the application posts to its own window (User messages, beside the requests of a
// second start, single_instance.h).
namespace app_request {
// The first paint's work: open the song and start playing.
constexpr std::uintptr_t openStartSong = 16;
// The MIDI input has messages waiting, or a server to look after.
constexpr std::uintptr_t midiInput = 17;
} // namespace app_request

class Application : public WindowElement,
                    public SongFileHost,
                    public EditorViewState,
                    public EditorHost,
                    private SongPropertiesHost,
                    private SampleChooser,
                    private MissingSampleQuestion,
                    private DocumentView {
public:
    static constexpr const char* demoSongName = "zzzDemo.vlu";
    static constexpr const char* demoSampleName = "Kick1.wav";

    Application(const Folders& folders, SingleInstance& instance);
    ~Application();

    // Before the window exists: the settings, the skin, the controls and the engine. songPath: the
    // song of the command line (absolute), else null. False, with the reason, when the program
    // cannot run (no skin).
    bool initialise(const char* songPath, std::string& problem);
    // Opens the window with its menu bar and shows it. The first paint posts the opening of the
    // song, which then starts playing; on a first start (no settings file) the demo song and
    // its samples are copied into the songs folder first, and the demo is the song opened.
    // False when there is no window to be had.
    bool openWindow();
    // At the end, after the message loop: the sound device closed, then the settings written.
    // False, with the reason, when they could not be written.
    bool close(std::string& problem);

    // The window's messages: keys, commands, requests, close and destroy; the rest as a
    // window element.
    std::intptr_t windowProc(const WindowEvent& event) override;
    void setRect(const platform::Rect& rect) override;
    bool draw(platform::DeviceContext& dc, DrawKind kind) override;
    bool refreshWanted() override;

    // The song file's host.
    SongEngine& engine() override { return songEngine; }
    void resetSong() override;
    void applyTempo(double bpm) override;
    void applyMasterVolume(double volume) override;
    void setPatternLength(int steps) override;
    void applyBeatsPerPattern(int beats) override;
    void resolveSamplePath(const char* name, int instrument) override;
    const char* relativeSamplePath(const char* path) override;
    // Also the editors' re-cue: in the instrument view the previewed track from its start.
    void startPlayback() override;
    void stopPlayback() override;
    void switchView(EditorView shown) override;
    // Where the user stands in the grid editors, for the song file.
    int selectedRow(GridEditorId editor) override { return screen.gridEditor(editor).selectedRow(); }
    void setSelectedRow(GridEditorId editor, int row) override { screen.gridEditor(editor).setSelectedRow(row); }
    void getScroll(GridEditorId editor, int& column, int& row) override;
    void scrollTo(GridEditorId editor, int column, int row) override { screen.gridEditor(editor).scrollTo(column, row); }

    // The editors' host (and the song file's: the view shown). markModified: the song was
    // changed, the title gets its "*".
    void markModified() override;
    EditorView view() const override { return screen.view(); }
    void setView(EditorView view) override;
    void invalidateApplication() override { invalidate(area); }
    bool liveact() const override { return settings.liveact; }
    void stopOutput() override { player.output().stopOutput(); }
    void startOutput() override { player.output().startOutput(); }
    void previewSound(const char* path) override { player.preview(path); }
    void stopPreview() override { player.stopPreview(); }

    // The commands of the menu bar and the keys that are not the document's (command_table.h
    // runs them).
    void exit();
    void switchLiveact();
    // Edit > Record: its check mark and the red mark on the screen.
    void switchRecord();
    void showSettings();
    void showSongProperties() { openModal(songProperties); }
    void showHelp();
    void showAbout();
    void playOrStop();
    // The arrows move the grid in view by one column or row.
    void scrollGrid(std::int32_t columns, std::int32_t rows) { screen.scrollGrid(columns, rows); }
    // An open pop-up slider goes first, then a selection; otherwise Escape is Exit, with its
    // question.
    void closeOrExit();
    // The Edit menu on the grid in view (editing.cpp): a selection of every cell, the
    // selection copied (true when the clipboard took it), cut or cleared, the clipboard's cells
    // pasted at the cursor cell, Duplicate Pattern, the pattern's selected notes transposed.
    void selectAll();
    bool copySelection();
    void cutSelection();
    void deleteSelection();
    void paste();
    void duplicatePattern();
    void transpose(std::int32_t semitones);

    // Where the red mark of Edit > Record is drawn while record is on.
    platform::Rect recordMark() const;
    // MIDI messages received so far (any thread; 0 without MIDI input).
    std::uint64_t midiReceived() const { return midi ? midi->received() : 0; }

private:
    // Settings and folders.
    void readSettings();
    // The window's size and scale, for the settings written at the end.
    void rememberWindow();
    void copyDemo();
    void makeTemplatesFolder();
    // The grid editor in view (the song's or the pattern's), null while a pop-up or the
    // instrument dialog is over it.
    GridEditor* gridInView();
    // A menu item chosen, or a command posted: the table's row, a template or a loop command.
    void runCommand(std::uint32_t id);
    bool keyDown(const WindowEvent& event);
    // The piano keys in the pattern view (live_input.h); true when the key was one.
    bool pianoKey(const WindowEvent& event);
    void answerRequest(std::uintptr_t request);
    // The MIDI input's ports made (the setting "MidiInput"); its messages to the piano.
    void startMidi();
    // The Settings dialog's MIDI input: the ports opened or closed, and the setting kept.
    void switchMidi(bool on);
    void takeMidi();
    void firstPaint();
    void openStartSong();
    // A file dropped on the window (dropped_file.cpp).
    void fileDropped(std::int32_t x, std::int32_t y, const char* path);
    void dropSample(std::int32_t x, std::int32_t y, const char* path);
    void dropSong(const char* path);

    // DocumentView (document_view.cpp).
    void showTitle(const char* title) override;
    void showEmptySong() override;
    void showUntitledSong() override;
    void showOpenedSong() override;
    void showRestoredSong(const SongState& state) override;
    ScreenPlaces screenPlaces() override;
    void showSongKept(const SongState* kept, const ScreenPlaces& places) override;
    bool stylusHeld() override;

    // SampleChooser: the open dialog for a sample a song names but that cannot be found.
    bool chooseSample(PathBuffer& path) override;
    // MissingSampleQuestion: a message box, before that dialog.
    MissingSampleAnswer askMissingSample(const char* text, const char* caption) override;

    // SongPropertiesHost.
    void songShapeChosen(int steps, int beats) override;

    Folders places;
    SingleInstance& instance;
    Settings settings;
    SongEngine songEngine;
    SongFile songFile{*this, *this};
    Player player{songEngine, settings};
    MainScreen screen{*this, *this, songEngine, player, player, *this};
    // The screen's parts the application's jobs work with.
    PlaylistEditor& playlistEditor = screen.playlistEditor;
    ControlBar& controlBar = screen.controlBar;
    TempoFaders& tempoFaders = screen.tempoFaders;
    SongPropertiesPanel& songProperties = screen.songProperties;
    // The piano keys and MIDI notes.
    LiveInput live{player, playlistEditor.patternEditor(), songEngine.player()};
    std::unique_ptr<platform::MidiInput> midi;
    // Help > Help's browser, reaped when it ends.
    DesktopOpener helpOpener;

    // No settings file at start: the demo goes into the songs folder once the window is there.
    bool firstStart = false;
    // The clipping outline is shown (to take it away when the clipping stops).
    bool clipShown = false;

public:
    // The song's file, title, history and recovery copies, and the flows that replace or
    // write it (after the parts it works with).
    Document document{places, songEngine, songFile, player, *this};
};
