#pragma once
// What a file open or save dialog is asked, and what it answers.
#include <functional>
#include <string>
#include <vector>

namespace platform {

// One entry of the dialog's type list: "Velotune song files" with "*.vlu". A pattern may hold
// several, separated by ';' ("*.vlu;*.vlt"); names match without regard to case.
struct FileFilter {
    std::string description;
    std::string pattern;
    // Where files of this type are kept: choosing the type in the dialog goes there (unless
    // the dialog shows that folder or one inside it already). Empty: the dialog stays.
    std::string folder;
};

enum class FileDialogKind { Open, Save };

struct FileRequest {
    FileDialogKind kind = FileDialogKind::Open;
    // In: the proposed path (a file, or a folder ending in '/'); the dialog starts in its
    // folder. Out: the chosen file, an absolute path.
    std::string path;
    std::vector<FileFilter> filters;
    // Where to start when path names no folder that exists.
    std::string initialFolder;
    // Out: the type the user had chosen, 1 for the first.
    int filterIndex = 0;
    // Told the absolute path of each file the user selects in the list (a tap, the arrow keys),
    // while the dialog stays open: the composer plays the sound file selected. Not told of
    // folders, nor of the file the dialog selects itself at its start.
    std::function<void(const std::string& path)> selected;
};

} // namespace platform
