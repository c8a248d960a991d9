#pragma once
// The song as a document: the file it came from and goes to, the title with its modified mark,
// the undo history, the recovery copies, the templates under File > New, and the flows that
// replace or write the song (New, Open, a template, a dropped song, the saves, Export) with
// their questions. The song's bytes go through the song file, the same code as the
// command-line tools'; what a flow needs of the screen it asks through DocumentView.
//
// Undo: nothing that changes the song knows of the history. A change marks the song modified,
// and once the program waits for input again (the stylus up, the key or command done, a
// dialog closed) the song's state is compared with the last step taken; if it differs it is
// the next step. The modified mark follows the history: back at the state last saved it goes,
// one step away it comes again.
#include "app/composer/folders.h"
#include "app/composer/recovery.h"
#include "core/file_chooser.h"
#include "song/song_history.h"

#include <string>
#include <vector>

class Player;
class SongEngine;
class SongFile;

// What no undo step holds and a load that fails part way must give back: where the editors
// stand and the master volume's panel.
struct ScreenPlaces {
    double volumePanel = 0.0;
    // [playlist, pattern editor][column, row]
    int scroll[2][2] = {};
    int rows[2] = {};
};

// What the document asks of the window it belongs to.
class DocumentView {
public:
    virtual void showTitle(const char* title) = 0;
    // A new, empty song: the engine reset, the first tempo and volume, the panels showing them.
    virtual void showEmptySong() = 0;
    // A song made untitled (new, or from a template): the pattern view at its first cell.
    virtual void showUntitledSong() = 0;
    // A song just opened: the screen painted again, the editors' cursors at the first cell.
    virtual void showOpenedSong() = 0;
    // The song restored from a step of the history (undo, redo): an open pop-up slider closed,
    // the song as the step holds it, the tempo faders and the editors showing it.
    virtual void showRestoredSong(const SongState& state) = 0;
    virtual ScreenPlaces screenPlaces() = 0;
    // After a load failed part way: the song from the step kept (null: the song was not
    // touched) and the places from before.
    virtual void showSongKept(const SongState* kept, const ScreenPlaces& places) = 0;
    // A stroke or a drag is under way (the stylus is held).
    virtual bool stylusHeld() = 0;

protected:
    ~DocumentView() = default;
};

class Document : private RecoveryHost {
public:
    Document(const Folders& places, SongEngine& engine, SongFile& file, Player& player, DocumentView& view);
    ~Document();

    // At start: the song to open (the command line's, else the last one), the recovery copies'
    // slot taken. openAtStart: a copy left by a composer that did not end properly is offered;
    // else the song opens, else a new one is made.
    void start(const char* songPath);
    void openAtStart();
    // Before the first paint: the title without the "*" the set-up's changes gave, the templates
    // listed under File > New.
    void showAtStart();
    // At the end: the recovery copy removed, the slot given up.
    void end() { recovery.end(); }
    // The song to open at the next start ("" for an untitled one).
    const char* lastSongPath() const { return untitled ? "" : songPath.str(); }

    // The song's folder for its samples; null-free.
    const char* path() const { return songPath.str(); }
    // A recovery copy is being written: its samples are named by their whole paths.
    bool writingRecoveryCopy() const { return writingRecovery; }

    // Asks before the song is replaced (caption: the question's); true when it may be: it was
    // not changed, the user answered No, or answered Yes and the save succeeded.
    bool mayReplaceSong(const char* caption);

    // The commands.
    void newEmptySong();
    void openSong();
    bool save();
    bool saveAs();
    bool saveNewVersion();
    void exportWav();
    void newFromTemplate(std::uint32_t index);
    void undo() { moveInHistory(&SongHistory::undo, "undone"); }
    void redo() { moveInHistory(&SongHistory::redo, "redone"); }
    // Opens path as the song (Open, a template, a dropped song). A file that cannot be opened
    // (reported) leaves everything as it was: the song, its path, title, modified mark and undo
    // history. True when opened.
    bool openFile(const char* path);

    // The song was changed: the title gets its "*", the next wait for input takes the step.
    void markModified();
    // After each message, when the program waits for input again: a change the song took
    // since the last one becomes an undo step, unless the stylus is still down (a stroke or a
    // slider's drag is one step, taken at its release).
    void settleChanges();

private:
    void newSong();
    // Opens songPath; on failure a new song (no question; the failed path is not kept). For
    // the song at start, which replaces nothing.
    bool loadCurrentSong();
    // After a load: the title, the modified mark, a new history, the warning of a file that
    // ends early.
    void songLoaded();
    void makeUntitled();
    void updateTitle();
    void rebuildTemplateMenu();
    // Writes the song to path, which becomes the song's path; on failure everything stays as it
    // was (path, title, modified mark). True when written.
    bool writeSong(const char* path);
    // writeSong under a name the song had not: the template list is made again.
    bool writeNewFile(const char* path);
    // A song loaded or made new starts its history.
    void startHistory();
    void commitChanges();
    // Undo or redo (move), then the screen shows the song as restored; what: for the transcript.
    void moveInHistory(const SongState* (SongHistory::*move)(), const char* what);

    // RecoveryHost: the copy is written as a save writes the song, and opened as the changed
    // song it stands for.
    bool writeRecoveryCopy(const char* path) override;
    RecoveryInfo recoveryInfo() override;
    bool openRecoveryCopy(const char* path, const RecoveryInfo& info) override;
    bool stylusHeld() override { return view.stylusHeld(); }

    const Folders& places;
    SongEngine& engine;
    SongFile& songFile;
    Player& player;
    DocumentView& view;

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
    Recovery recovery{*this};
    bool writingRecovery = false;
};
