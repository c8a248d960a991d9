#pragma once
// Paths as the command-line tools take them: relative to the working folder on the command
// line, absolute inside, so that a song's folder and its samples' relative paths are exact.
#include <string>

namespace cli {

// path made absolute against the working folder, without "." and ".." parts.
std::string absolutePath(const std::string& path);

// The samples folder the composer uses until the user picks another: the songs folder
// (app/composer/folders.h); empty without a home folder.
std::string defaultSamplesFolder();

// True when both name the same existing file: the same device and inode, however either is
// reached (symbolic links, hard links, "..").
bool sameFile(const std::string& a, const std::string& b);

// True when both paths name the same place, whether or not a file is there yet: the same
// file, or the same name in the same folder (however the folder is reached).
bool samePlace(const std::string& a, const std::string& b);

// Empty when path names a regular file the user may read; otherwise the message that says
// why not: "PATH: no such song file" (what is "song file") or "PATH: cannot be read: REASON".
std::string unreadable(const std::string& path, const char* what);

} // namespace cli
