/*
 * Answers a file dialog's questions about paths by combining plain string work with checks on the
 * disk. Patterns pass through one splitter, so matching a name and deriving an extension read a
 * list such as "*.vlu;*.vlt" the same way. Typed and proposed paths are normalised as text first
 * and only then tested with stat, which lets a path that does not exist still be resolved. Nothing
 * is kept between calls, but relative starting paths depend on the process's current folder and
 * "~" on HOME.
 */
#include "platform/shell/file_names.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Cuts the list at each ';', trims blanks and drops empty parts: " *.vlu ; ;*.vlt" gives "*.vlu"
// and "*.vlt". An empty list gives no parts, and so matches no name.
std::vector<std::string> splitPatterns(const std::string& patterns)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = patterns.find(';', from);
        std::string part = patterns.substr(from, end == std::string::npos ? std::string::npos : end - from);
        // For a part of blanks only, the first erase removes everything; the search below then
        // returns npos, and npos + 1 wraps to 0, which is a valid position in the empty string.
        part.erase(0, part.find_first_not_of(' '));
        part.erase(part.find_last_not_of(' ') + 1);
        if (!part.empty())
            parts.push_back(part);
        if (end == std::string::npos)
            return parts;
        from = end + 1;
    }
}

// Folds ASCII letters only, so the bytes of a UTF-8 character pass unchanged and the order does
// not depend on the locale.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names equal but for case fall back to byte order, so "A.txt" comes before "a.txt". Without that
// tie-break their order after std::sort would be unspecified.
bool byName(const FolderEntry& a, const FolderEntry& b)
{
    const bool less = std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                                   [](char x, char y) { return folded(x) < folded(y); });
    const bool greater = std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                                                      [](char x, char y) { return folded(x) < folded(y); });
    return less || (!greater && a.name < b.name);
}

std::string currentFolder()
{
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    return error ? std::string("/") : here.string();
}

} // namespace

bool matchesPattern(const std::string& name, const std::string& patterns)
{
    for (const std::string& pattern : splitPatterns(patterns))
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            return true;
    return false;
}

std::string patternExtension(const std::string& patterns)
{
    const std::vector<std::string> parts = splitPatterns(patterns);
    if (parts.empty())
        return {};
    const std::string& first = parts.front();
    // At least one character must follow "*.". The result keeps the dot and all that follows it:
    // "*.tar.gz" gives ".tar.gz".
    if (first.size() < 3 || first.compare(0, 2, "*.") != 0)
        return {};
    const std::string extension = first.substr(1);
    if (extension.find_first_of("*?[") != std::string::npos)
        return {};
    return extension;
}

bool hasExtension(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    const std::size_t dot = file.rfind('.');
    // Neither ".profile" (dot at 0) nor "notes." (nothing after the dot) counts as having an
    // extension.
    return dot != std::string::npos && dot > 0 && dot + 1 < file.size();
}

std::string resolveTyped(const std::string& folder, const std::string& typed)
{
    namespace fs = std::filesystem;
    fs::path path;
    const char* home = std::getenv("HOME");
    if (!typed.empty() && typed[0] == '/')
        path = typed;
    else if (home && (typed == "~" || typed.rfind("~/", 0) == 0))
        path = fs::path(home) / typed.substr(typed.size() > 1 ? 2 : 1);
    else
        path = fs::path(folder) / typed;
    std::string result = path.lexically_normal().string();
    if (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool isFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string startFolder(const std::string& proposed, const std::string& initial)
{
    const std::string here = currentFolder();
    if (!proposed.empty()) {
        const std::string part = proposed.back() == '/' ? proposed : folderOf(proposed);
        // A bare file name has no folder part; "." then resolves to the current folder.
        std::string folder = resolveTyped(here, part.empty() ? "." : part);
        if (isFolder(folder))
            return folder;
        if (!initial.empty() && isFolder(initial))
            return resolveTyped(here, initial);
        // Climbs one level at a time, for example "/a/b/c", "/a/b", "/a", "/". The path is
        // absolute here, so the climb ends at the root at the latest.
        while (!isFolder(folder) && folder != "/")
            folder = folderOf(folder);
        return folder;
    }
    if (!initial.empty() && isFolder(initial))
        return resolveTyped(here, initial);
    return here;
}

bool listFolder(const std::string& folder, const std::string& patterns, std::vector<FolderEntry>& entries)
{
    DIR* dir = opendir(folder.c_str());
    // On failure entries keeps its old content; on success it is replaced, not added to.
    if (!dir)
        return false;
    std::vector<FolderEntry> folders;
    std::vector<FolderEntry> files;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.')
            continue;
        const std::string path = folder == "/" ? "/" + name : folder + "/" + name;
        // The checks use stat, which follows symbolic links: a link to a folder is listed as a
        // folder, while broken links and devices match neither branch.
        if (isFolder(path))
            folders.push_back({name, true});
        else if (isFile(path) && matchesPattern(name, patterns))
            files.push_back({name, false});
    }
    closedir(dir);
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    entries = std::move(folders);
    entries.insert(entries.end(), files.begin(), files.end());
    return true;
}

} // namespace platform
