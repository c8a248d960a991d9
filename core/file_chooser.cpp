/*
 * Lets the user pick a path in the platform's dialog and keeps it in the chooser. Opening and
 * saving share choose, which copies the answer back only after it is accepted, so a cancelled
 * dialog changes neither the path, the filter index nor the shared folder.
 */
#include "core/file_chooser.h"

#include "core/path.h"
#include "platform/services.h"

namespace {
PathBuffer sharedFolder;
}

const char* lastChosenFolder() { return sharedFolder.str(); }

bool FileChooser::chooseOpen(const std::function<void(const std::string& path)>& selected)
{
    return choose(platform::FileDialogKind::Open, selected);
}

bool FileChooser::chooseSave() { return choose(platform::FileDialogKind::Save, {}); }

bool FileChooser::choose(platform::FileDialogKind kind, const std::function<void(const std::string& path)>& selected)
{
    platform::FileRequest request;
    request.kind = kind;
    request.path = str();
    request.filters = filter;
    request.initialFolder = sharedFolder.str();
    request.selected = selected;
    // The dialog refuses paths a PathBuffer cannot hold; an empty answer counts as cancelled.
    if (!platform::services().fileDialog(request) || request.path.empty() || request.path.size() >= capacity)
        return false;
    filterIndex = request.filterIndex;
    assign(request.path.c_str());
    // Must follow assign, since the folder is taken from the newly stored path.
    parentFolder(sharedFolder, str());
    return true;
}
