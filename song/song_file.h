#pragma once
// Songs (.vlu) and song templates (.vlt) in the qvSong format: the magic "QVS0" and a
// little-endian tagged tree holding the master volume, tempo, steps and beats per pattern,
// the tracks (name, sample path, volume), the patterns (name, notes), the playlist, the loop
// markers and the view and editor state. Text is UTF-16LE in the file; sample paths use '\'.
class SongFileHost;

class SongFile {
public:
    explicit SongFile(SongFileHost& application) : host(application) {}

    // Replaces the song with the file's content. False, with a recoverable report, when the
    // file cannot be opened or is not a song (the song is untouched) or is corrupted (the
    // song is then left empty, as after New). Reports name the file and the system's reason.
    bool load(const char* path);
    // The file last loaded ended inside an item (a download or copy cut short): what it held
    // up to there was read, the rest of the song is missing. Not a failure of the load; the
    // program says so as it sees fit.
    bool loadEndedEarly() const { return endedEarly; }
    // Writes the song. False, with a recoverable report naming the file and the system's
    // reason, when the file cannot be created or completely written; an existing file is then
    // left as it was.
    bool save(const char* path);
    // Writes the song as save() does, without leaving the view the user is in: save() returns
    // to the playlist and back, which starts an edited pattern again; here the edited pattern
    // is only stored into its pattern first and playback goes on untouched. For copies written
    // while the user works (recovery copies).
    bool saveCopy(const char* path);

private:
    SongFileHost& host;
    bool endedEarly = false;
};
