#pragma once
// The rules of the file dialogs for names and folders: which names a type's pattern shows,
// the extension a typed name gets, where a typed name or path leads, where a dialog starts, and
// what a folder lists.
#include <string>
#include <vector>

namespace platform {

// True when name matches one of the patterns ("*.vlu;*.vlt"), without regard to case.
bool matchesPattern(const std::string& name, const std::string& patterns);
// The extension the first pattern gives a name (".vlu" for "*.vlu"); empty when it names no
// single extension ("*", "*.*").
std::string patternExtension(const std::string& patterns);
// True when the file name (the part after the last '/') has an extension: a '.' after its
// first character.
bool hasExtension(const std::string& name);
// Where a typed name leads from folder: an absolute path as it is, "~/" from the home folder,
// anything else from folder; "." and ".." steps resolved.
std::string resolveTyped(const std::string& folder, const std::string& typed);
// The folder a dialog starts in: the folder of the proposed path (the path itself when it ends
// with '/') when it exists, else initial when that exists, else the nearest folder above the
// proposed one that exists. Without a proposed path: initial, else the current folder.
std::string startFolder(const std::string& proposed, const std::string& initial);
// The folder holding path ("/" for a path in the root).
std::string folderOf(const std::string& path);
bool isFolder(const std::string& path);
bool isFile(const std::string& path);

struct FolderEntry {
    std::string name;
    bool folder = false;
};

// The entries of folder: its folders, then its files that match patterns, each group sorted by
// name (without regard to case, then byte for byte). Hidden entries (a leading '.') are left
// out. False when the folder cannot be read.
bool listFolder(const std::string& folder, const std::string& patterns, std::vector<FolderEntry>& entries);

} // namespace platform
