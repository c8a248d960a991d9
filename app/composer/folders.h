#pragma once
// Where the composer keeps its files on a Linux desktop:
//   songs       $XDG_DOCUMENTS_DIR/Velotune, else ~/Documents/Velotune (XDG_DOCUMENTS_DIR from
//               the environment, else from $XDG_CONFIG_HOME/user-dirs.dirs)
//   templates   the documents folder's Templates, beside the songs
//   settings    $XDG_CONFIG_HOME/velotune/settings, else ~/.config/velotune/settings
//   state       $XDG_STATE_HOME/velotune, else ~/.local/state/velotune: the recovery copies of
//               changed songs (recovery_store.h)
//   install     the folder that holds Skins/ and the demo song: share/velotune beside the
//               program's bin/ folder (the build tree has one too), else the install folder of
//               the settings
// The user's home is $HOME, else the password database's.
#include "core/text_buffer.h"

#include <string>

struct Folders {
    PathBuffer songs;
    PathBuffer templates;
    PathBuffer settingsFile;
    PathBuffer state;
    // Empty when the program's data was not found beside it.
    PathBuffer install;
    // The demo song and its samples, in the install folder.
    PathBuffer demo;
};

// The songs, templates, settings and state places; false, with the reason, when the user has no home.
bool findUserFolders(Folders& folders, std::string& problem);
// The install folder found from the running program (or else given, from the settings); false
// when neither holds Skins/.
bool findInstallFolder(Folders& folders, const char* remembered);

// Creates the folder and the missing folders above it (mode 0700 for new ones); true when it
// exists as a folder afterwards.
bool makeFolders(const char* path, std::string& reason);
bool isFolder(const char* path);
