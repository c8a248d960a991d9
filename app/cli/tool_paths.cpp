/*
 * Makes paths absolute, compares them and explains why one cannot be read, by asking the file
 * system where the text alone does not settle it.
 */
#include "app/cli/tool_paths.h"

#include "app/composer/folders.h"
#include "platform/file.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace cli {

std::string absolutePath(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    if (absolute.empty())
        return path;
    // The ".." parts go by text alone, without following links: "/a/link/../b" becomes "/a/b"
    // wherever link leads.
    return absolute.lexically_normal().string();
}

std::string defaultSamplesFolder()
{
    Folders folders;
    std::string problem;
    return findUserFolders(folders, problem) ? absolutePath(folders.songs.str()) : std::string();
}

bool sameFile(const std::string& a, const std::string& b)
{
    // A path that stat cannot reach matches nothing, not even itself.
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool samePlace(const std::string& a, const std::string& b)
{
    const std::filesystem::path first(a);
    const std::filesystem::path second(b);
    // For a file not yet written the folders are compared, so both paths need a folder part, as
    // absolutePath gives them.
    return sameFile(a, b) || (first.filename() == second.filename() &&
                              sameFile(first.parent_path().string(), second.parent_path().string()));
}

std::string unreadable(const std::string& path, const char* what)
{
    platform::File file;
    if (file.openRead(path.c_str()))
        return "";
    if (file.error() == ENOENT)
        return path + ": no such " + what;
    return path + ": cannot be read: " + file.reason();
}

} // namespace cli
