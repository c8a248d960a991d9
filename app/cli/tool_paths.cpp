#include "app/cli/tool_paths.h"

#include <cstdlib>
#include <filesystem>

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
    std::error_code error;
    return absolutePath(a) == absolutePath(b) || std::filesystem::equivalent(a, b, error);
}

} // namespace cli
