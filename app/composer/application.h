#pragma once
// The composer: the one window element that owns the song engine, the sound device, the main
// screen's controls and the editors, keeps the document (its file, the modified mark, the
// title, the undo history) and runs the commands of the menu bar and the keys.
//
// It is the song file's host (loads and saves go through the same code as the command-line
// tools'), the editors' host, the control bar's host and the search for samples a song names
// but that cannot be found. Start-up, the message loop and shutdown are composer.cpp's; what the user sees and
// does is described in app/README.md.
#include "app/composer/desktop_opener.h"
#include "app/composer/folders.h"
#include "app/composer/main_screen.h"
#include "app/composer/player.h"
#include "app/composer/recovery.h"
#include "app/composer/settings.h"
#include "core/file_chooser.h"
#include "gui/window_element.h"
#include "song/editor_view_state.h"
#include "song/song_engine.h"
#include "song/song_file.h"
#include "song/song_file_host.h"
#include "song/song_history.h"

#include <string>
#include <vector>

class SingleInstance;

// What the application posts to its own window (User messages, beside the requests of a
// second start, single_instance.h).
namespace app_request {
// The first paint's work: open the song and start playing.
constexpr std::uintptr_t openStartSong = 16;
} // namespace app_request

class Application : public WindowElement,
                    public SongFileHost,
                    public EditorViewState,
                    public EditorHost,
                    private SongPropertiesHost,
                    private SampleChooser,
                    private MissingSampleQuestion,
                    private RecoveryHost {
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
    int viewMode() override { return static_cast<int>(screen.view()); }
    void setViewMode(int mode) override;
    // Where the user stands in the grid editors, for the song file.
    int selectedRow(GridEditorId editor) override { return screen.gridEditor(editor).selectedRow(); }
    void setSelectedRow(GridEditorId editor, int row) override { screen.gridEditor(editor).setSelectedRow(row); }
    void getScroll(GridEditorId editor, int& column, int& row) override;
    void scrollTo(GridEditorId editor, int column, int row) override { screen.gridEditor(editor).scrollTo(column, row); }

    // The editors' host. markModified: the song was changed, the title gets its "*".
    void markModified() override;
    EditorView view() const override { return screen.view(); }
    void setView(EditorView view) override;
    void invalidateApplication() override { invalidate(area); }
    bool liveact() const override { return settings.liveact; }
    void stopOutput() override { player.output().stopOutput(); }
    void startOutput() override { player.output().startOutput(); }

    // After each message, when the program waits for input again: a change the song took
    // since the last one becomes an undo step, unless the stylus is still down (a stroke or a
    // slider's drag is one step, taken at its release). undo.cpp.
    void settleChanges();

    // The commands of the menu bar and the keys (command_table.h runs them).
    void newEmptySong();
    void openSong();
    bool save();
    bool saveAs();
    bool saveNewVersion();
    void exportWav();
    void exit();
    void undo() { moveInHistory(&SongHistory::undo, "undone"); }
    void redo() { moveInHistory(&SongHistory::redo, "redone"); }
    void switchLiveact();
    void showSettings();
    void showSongProperties() { openModal(songProperties); }
    void showHelp();
    void showAbout();
    void playOrStop();
    // The arrows move the grid in view by one column or row.
    void scrollGrid(std::int32_t columns, std::int32_t rows) { screen.scrollGrid(columns, rows); }
    // An open pop-up slider goes first; otherwise Escape is Exit, with its question.
    void closeOrExit();

    // What the screen shows, for tests.
    bool isModified() const { return modified; }
    const char* currentSongPath() const { return songPath.str(); }

private:
    // Settings and folders.
    void readSettings();
    // The window's size and scale, for the settings written at the end.
    void rememberWindow();
    void copyDemo();
    void makeTemplatesFolder();
    // A menu item chosen, or a command posted: the table's row, a template or a loop command.
    void runCommand(std::uint32_t id);
    bool keyDown(const WindowEvent& event);
    void answerRequest(std::uintptr_t request);
    void firstPaint();
    void openStartSong();
    void newSong();
    void newFromTemplate(std::uint32_t index);
    // A file dropped on the window (dropped_file.cpp).
    void fileDropped(std::int32_t x, std::int32_t y, const char* path);
    void dropSample(std::int32_t x, std::int32_t y, const char* path);
    void dropSong(const char* path);
    // Writes the song to path, which becomes the song's path; on failure everything stays as it
    // was (path, title, modified mark). True when written.
    bool writeSong(const char* path);
    // writeSong under a name the song had not: the template list is made again.
    bool writeNewFile(const char* path);
    // Asks before the song is replaced; true when the user cancelled (or the save failed).
    bool confirmDiscard(const char* caption);
    // Opens songPath; on failure a new song (no question; the failed path is not kept). For
    // the song at start, which replaces nothing.
    bool loadCurrentSong();
    // Opens path as the song (Open, a template, a dropped song). A file that cannot be opened
    // (reported) leaves everything as it was: the song, its path, title, modified mark and undo
    // history. True when opened.
    bool openFile(const char* path);
    // After a load: the title, the modified mark, a new history, the warning of a file that
    // ends early.
    void songLoaded();
    void makeUntitled();
    void updateTitle();
    void rebuildTemplateMenu();
    // Undo and redo (undo.cpp). A song loaded or made new starts its history.
    void startHistory();
    void commitChanges();
    // Undo or redo (move), then the screen shows the song as restored; what: for the transcript.
    void moveInHistory(const SongState* (SongHistory::*move)(), const char* what);

    // SampleChooser: the open dialog for a sample a song names but that cannot be found.
    bool chooseSample(PathBuffer& path) override;
    // MissingSampleQuestion: a message box, before that dialog.
    MissingSampleAnswer askMissingSample(const char* text, const char* caption) override;

    // SongPropertiesHost.
    void songShapeChosen(int steps, int beats) override;

    // RecoveryHost (recovery_host.cpp).
    bool writeRecoveryCopy(const char* path) override;
    RecoveryInfo recoveryInfo() override;
    bool openRecoveryCopy(const char* path, const RecoveryInfo& info) override;
    bool stylusHeld() override;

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
    // Help > Help's browser, reaped when it ends.
    DesktopOpener helpOpener;

    FileChooser songPath;
    FileChooser wavPath;
    PathBuffer baseName;
    std::string titleText;
    bool modified = false;
    bool untitled = false;
    // The song's undo history, and whether it changed since the last step was taken.
    SongHistory history;
    bool changesPending = false;
    // The template files listed under File > New, in menu order.
    std::vector<std::string> templates;
    // No settings file at start: the demo goes into the songs folder once the window is there.
    bool firstStart = false;
    // The clipping outline is shown (to take it away when the clipping stops).
    bool clipShown = false;
    Recovery recovery{*this};
    // A recovery copy is being written: its samples are named by their whole paths.
    bool writingRecovery = false;
};
