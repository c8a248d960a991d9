#pragma once
// What the tools say about a song they open: why it could not be opened, that its file ended
// early, which of its samples cannot be played and why (not found, not a readable sound file, not
// loaded for lack of memory), and that a file to be written is one of its samples.
#include "app/cli/command.h"
#include "app/cli/tool_song.h"

#include <string>

namespace cli {

// Opens the song at path. False, after saying why ("PATH: cannot be opened as a song: Not a
// qvSong file"), when it cannot be; a song file that ends early or is damaged is opened as
// far as it makes sense, with a warning.
bool openSong(const Command& command, ToolSong& song, const std::string& path);
// The exit status of a command that did its work (status) on the song: SongDamaged when the
// song file was damaged, which outweighs missing samples.
int statusAfter(const ToolSong& song, int status);

// Names every sample of the song that cannot be played; consequence ("the track stays
// silent") ends each line when given. True when there was none.
bool warnUnplayableSamples(const Command& command, ToolSong& song, const std::string& samplesFolder,
                           const char* consequence);

// The message when out is a sample of the song (the same file, however reached), so that
// writing out would destroy it; empty when it is not.
std::string overwritesSample(const ToolSong& song, const std::string& out);

} // namespace cli
