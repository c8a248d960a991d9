#pragma once
// Paths as the command-line tools take them: relative to the working folder on the command
// line, absolute inside, so that a song's folder and its samples' relative paths are exact.
#include <string>

namespace cli {

// path made absolute against the working folder, without "." and ".." parts.
std::string absolutePath(const std::string& path);

// The samples folder the composer uses until the user picks another: the songs folder,
// $XDG_DOCUMENTS_DIR/Velotune, else ~/Documents/Velotune; empty without a home folder.
std::string defaultSamplesFolder();

// True when both name the same existing file (through links, or as the same text).
bool sameFile(const std::string& a, const std::string& b);

} // namespace cli
