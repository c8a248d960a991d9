#pragma once
// A path the user can choose through the platform's open and save dialogs, with the dialog's
// type list. The dialogs start in the folder of the chooser's path; when it names no folder
// that exists, they start where the user last chose a file (one folder shared by every
// chooser).
#include "core/text_buffer.h"
#include "platform/file_request.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class FileChooser : public PathBuffer {
public:
    // The types of files the dialogs offer: description and pattern ("*.vlu").
    std::vector<platform::FileFilter> filter;
    // The type the user chose in the last dialog, 1 for the first.
    std::int32_t filterIndex = 0;

    // The open dialog on the path (a folder ending in '/' proposes that folder): true, and the
    // chosen file in the path, when the user chose an existing file; false, and the path
    // unchanged, when the dialog was cancelled. selected, when given, is told each file the
    // user selects in the dialog's list before choosing (platform/file_request.h).
    bool chooseOpen(const std::function<void(const std::string& path)>& selected = {});
    // The save dialog proposing the path: true, and the chosen path, when the user chose a
    // name (the dialog adds the type's extension to a name without one, and asks before
    // replacing a file); false, and the path unchanged, when cancelled.
    bool chooseSave();

private:
    bool choose(platform::FileDialogKind kind, const std::function<void(const std::string& path)>& selected);
};

// The folder the dialogs fall back on: where the user last chose a file.
const char* lastChosenFolder();
