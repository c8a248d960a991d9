#pragma once
// The names the composer derives from a song's path: the name in the title, the path of the
// next version (Save new version) and the song templates offered under File > New.
#include "core/text_buffer.h"

#include <string>
#include <vector>

// The file name without its folder and without anything from its first '.' on
// ("/songs/my.song.vlu" gives "my").
void titleName(const char* path, PathBuffer& name);

// Save new version: the file name (never the folders) is split at its last '.' into stem and
// extension (none when the name has no '.' after its first character). A run of digits that
// ends the stem after a '_' is the version to start from and is cut off with the '_'
// ("beat_007" starts from 7); otherwise, or when the digits do not fit 9 places, the version
// starts from 1 and the stem stays whole. The first of stem_N.extension, N counting up, for
// which exists() is false is the result; false when that path would be too long.
bool nextVersionPath(const char* path, PathBuffer& next, bool (*exists)(const char*));

// The template files of a folder, sorted by name, at most `limit`: regular files whose name ends
// in ".vlt" (any case), with something before it.
std::vector<std::string> templateFiles(const char* folder, std::size_t limit);
// The label of a template file under File > New: the name without its last four characters.
std::string templateLabel(const std::string& fileName);
