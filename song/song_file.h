#pragma once
// Songs (.vlu) and song templates (.vlt) in the qvSong format: the magic "QVS0" and a
// little-endian tagged tree holding the master volume, tempo, steps and beats per pattern,
// the tracks (name, sample path, volume), the patterns (name, notes), the playlist, the loop
// markers and the view and editor state. Text is UTF-16LE in the file; sample paths use '\'.
#include <string>

class ByteOutput;
class EditorViewState;
class SongFileHost;

// How the file last loaded ended. The writer ends every file with the loop item, so a file
// that ends anywhere else, inside an item or between two, was cut short: what it held up to
// there was read, the rest of the song is missing. A damaged file holds what no writer makes
// (a value of a type its item cannot hold, a list that is still open where the file ends):
// what made sense was read, and what follows the damage may be missing or wrong.
enum class LoadEnd { Whole, EndedEarly, Damaged };

class SongFile {
public:
    // The editors' selected rows and scroll positions go through views.
    SongFile(SongFileHost& application, EditorViewState& views) : host(application), editors(views) {}

    // Replaces the song with the file's content. False, with a recoverable report, when the
    // file cannot be opened or is not a song (the song is untouched) or cannot be read (the
    // song is then left empty, as after New). Reports name the file and the system's reason.
    bool load(const char* path);
    // How the file last loaded ended. A file cut short or damaged is not a failure of the
    // load: the program says so as it sees fit, loadWarning() in hand.
    LoadEnd loadEnd() const { return ending; }
    // "the song file ends early; some of it may be missing", "the song file is damaged at byte
    // N; some of it may be missing or wrong"; empty for a whole file.
    const std::string& loadWarning() const { return warning; }
    // Writes the song. False, with a recoverable report naming the file and the system's
    // reason, when the file cannot be created or completely written; an existing file is then
    // left as it was.
    bool save(const char* path);
    // Writes the song as save() does into target (standard output); false, without a report,
    // when target did not take every byte (the target keeps the reason).
    bool save(ByteOutput& target);
    // Writes the song as save() does, without leaving the view the user is in: save() returns
    // to the playlist and back, which starts an edited pattern again; here the edited pattern
    // is only stored into its pattern first and playback goes on untouched. For copies written
    // while the user works (recovery copies).
    bool saveCopy(const char* path);

private:
    SongFileHost& host;
    EditorViewState& editors;
    LoadEnd ending = LoadEnd::Whole;
    std::string warning;
};
