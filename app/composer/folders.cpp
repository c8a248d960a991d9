/*
 * Works out the user's folders from the environment, the password database and the user-dirs.dirs
 * file, and the program's data folder from the running executable. Each source that is missing or
 * unusable gives way to the next, down to a default under the home folder. findUserFolders comes
 * first, since it gives the place of the settings file, and the settings hold the folder that
 * findInstallFolder falls back on. The find functions only fill in paths; makeFolders is what
 * creates folders.
 */
#include "app/composer/folders.h"

#include "core/path.h"
#include "platform/file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An environment variable that holds an absolute path; empty otherwise.
std::string absoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    // A relative or overlong value counts as unset, so callers need only test for empty.
    return value && isAbsolutePath(value) && std::strlen(value) < PATH_MAX ? std::string(value) : std::string();
}

std::string homeFolder()
{
    std::string home = absoluteVariable("HOME");
    if (home.empty())
        if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && isAbsolutePath(user->pw_dir))
            home = user->pw_dir;
    return home;
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" as xdg-user-dirs writes it into user-dirs.dirs.
std::string documentsFromUserDirs(const std::string& configHome, const std::string& home)
{
    std::ifstream in(configHome + "/user-dirs.dirs");
    std::string line;
    const std::string_view key = "XDG_DOCUMENTS_DIR=\"";
    // A file that cannot be opened fails the first getline and ends in the empty result.
    while (std::getline(in, line)) {
        // The key itself ends in a quote, so a line holding just the key would pass the back()
        // test with that same quote; the size test rejects it and keeps the length below from
        // wrapping.
        if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // With home "/home/u", "$HOME/Music" loses its first 5 characters and becomes
        // "/home/u/Music".
        if (value.starts_with("$HOME"))
            value = home + value.substr(5);
        // The first matching line decides, even if its path is not absolute.
        return isAbsolutePath(value.c_str()) ? value : std::string();
    }
    return {};
}

bool holdsSkins(const char* folder)
{
    PathBuffer skins;
    joinPath(skins, folder, "Skins");
    return isFolder(skins.str());
}

// The 64 leaves room for what is appended later; the longest tail on the home folder,
// "/.config/velotune/settings", takes 26.
bool fits(const std::string& path) { return path.size() + 64 < PATH_MAX; }

} // namespace

bool isFolder(const char* path)
{
    struct stat info {};
    // stat follows links, so a link to a folder counts as one.
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeFolders(const char* path, std::string& reason)
{
    if (isFolder(path))
        return true;
    std::string partial;
    const std::string_view whole = path;
    std::size_t at = 0;
    while (at != std::string_view::npos) {
        // Starting at 1 skips the leading '/': "/a/b" gives "/a", then npos gives the whole path
        // and ends the loop.
        at = whole.find('/', at + 1);
        partial = std::string(whole.substr(0, at));
        if (partial.empty() || isFolder(partial.c_str()))
            continue;
        // EEXIST is no failure here, as another process may have just made the folder. If
        // something else has that name, a later mkdir or the final check reports it.
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            reason = std::string(partial) + ": " + platform::errorText(errno);
            return false;
        }
    }
    if (!isFolder(path)) {
        reason = std::string(path) + ": not a folder";
        return false;
    }
    return true;
}

bool findUserFolders(Folders& folders, std::string& problem)
{
    const std::string home = homeFolder();
    if (home.empty() || !fits(home)) {
        problem = "the user's home folder is not known (HOME is not set)";
        return false;
    }
    std::string config = absoluteVariable("XDG_CONFIG_HOME");
    if (config.empty() || !fits(config))
        config = home + "/.config";
    std::string documents = absoluteVariable("XDG_DOCUMENTS_DIR");
    if (documents.empty())
        documents = documentsFromUserDirs(config, home);
    if (documents.empty() || !fits(documents))
        documents = home + "/Documents";
    joinPath(folders.songs, documents.c_str(), "Velotune");
    joinPath(folders.templates, documents.c_str(), "Templates");
    joinPath(folders.settingsFile, config.c_str(), "velotune/settings");
    std::string state = absoluteVariable("XDG_STATE_HOME");
    if (state.empty() || !fits(state))
        state = home + "/.local/state";
    joinPath(folders.state, state.c_str(), "velotune");
    return true;
}

bool findInstallFolder(Folders& folders, const char* remembered)
{
    folders.install.clear();
    char program[PATH_MAX] = {};
    // readlink writes no closing null; the zeroed buffer and the byte held back supply it.
    const ssize_t n = readlink("/proc/self/exe", program, sizeof program - 1);
    if (n > 0) {
        PathBuffer bin;
        // "/usr/bin/velotune" gives "/usr/bin", then "/usr", and so the candidate
        // "/usr/share/velotune".
        parentFolder(bin, program);
        PathBuffer prefix;
        parentFolder(prefix, bin.str());
        PathBuffer candidate;
        joinPath(candidate, prefix.str(), "share/velotune");
        if (holdsSkins(candidate.str()))
            folders.install = candidate;
    }
    // The remembered folder is tried only when the one beside the program has no Skins, and must
    // pass the same test.
    if (folders.install.empty() && remembered && *remembered && holdsSkins(remembered))
        folders.install.assign(remembered);
    if (folders.install.empty())
        return false;
    joinPath(folders.demo, folders.install.str(), "demo");
    return true;
}
