#include "app/cli/tool_paths.h"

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
    return absolute.lexically_normal().string();
}

std::string defaultSamplesFolder()
{
    if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && *documents)
        return absolutePath(std::string(documents) + "/Velotune");
    if (const char* home = std::getenv("HOME"); home && *home)
        return absolutePath(std::string(home) + "/Documents/Velotune");
    return "";
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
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
