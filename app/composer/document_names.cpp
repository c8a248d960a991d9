/*
 * Derives names from a song's path and lists the template files of a folder. The path work runs on
 * views into the caller's string, and the pieces are copied into a std::string before a PathBuffer
 * is filled. The disk is reached only through the caller's exists check and, for templates, the
 * folder listing.
 */
#include "app/composer/document_names.h"

#include "core/path.h"
#include "platform/file.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <string_view>

namespace {
// Version numbers that always fit an int, however many are tried.
constexpr std::size_t maxVersionDigits = 9;

bool endsWithTemplateExtension(std::string_view name)
{
    // Also keeps the substr below and the four tail indexes in range.
    if (name.size() <= 4)
        return false;
    const std::string_view tail = name.substr(name.size() - 4);
    return tail[0] == '.' && std::tolower(static_cast<unsigned char>(tail[1])) == 'v' &&
           std::tolower(static_cast<unsigned char>(tail[2])) == 'l' &&
           std::tolower(static_cast<unsigned char>(tail[3])) == 't';
}
} // namespace

void titleName(const char* path, PathBuffer& name)
{
    const std::string_view file = fileNamePart(path);
    // With no '.', find gives npos and substr keeps the whole name.
    name.assign(std::string(file.substr(0, file.find('.'))).c_str());
}

bool nextVersionPath(const char* path, PathBuffer& next, bool (*exists)(const char*))
{
    const std::string_view whole = path;
    const std::string_view file = fileNamePart(path);
    const std::string_view folder = whole.substr(0, whole.size() - file.size());
    const std::size_t dot = file.rfind('.');
    // A name such as ".vlu" counts as all stem, so the number goes after it.
    const bool hasExtension = dot != std::string_view::npos && dot > 0;
    std::string_view stem = hasExtension ? file.substr(0, dot) : file;
    const std::string_view extension = hasExtension ? file.substr(dot) : std::string_view();

    std::size_t digitsFrom = stem.size();
    while (digitsFrom > 0 && std::isdigit(static_cast<unsigned char>(stem[digitsFrom - 1])))
        --digitsFrom;
    const std::size_t digits = stem.size() - digitsFrom;
    long long version = 1;
    // For "beat_007" digitsFrom is 5: the version becomes 7, the stem "beat", and the first
    // candidate is "beat_7", without the zeros. "take12" has no '_' before its digits, so it gives
    // "take12_1".
    if (digits > 0 && digits <= maxVersionDigits && digitsFrom > 0 && stem[digitsFrom - 1] == '_') {
        version = std::stoll(std::string(stem.substr(digitsFrom)));
        stem = stem.substr(0, digitsFrom - 1);
    }
    for (;; ++version) {
        const std::string candidate =
            std::string(folder) + std::string(stem) + "_" + std::to_string(version) + std::string(extension);
        // Candidates never get shorter as the version counts up, so the first one too long ends
        // the search, with next untouched.
        if (candidate.size() >= PathBuffer::capacity)
            return false;
        if (!exists(candidate.c_str())) {
            next.assign(candidate.c_str());
            return true;
        }
    }
}

std::vector<std::string> templateFiles(const char* folder, std::size_t limit)
{
    std::vector<std::string> names;
    DIR* listing = opendir(folder);
    if (!listing)
        return names;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (!endsWithTemplateExtension(name))
            continue;
        PathBuffer full;
        // The 2 covers the '/' and the closing null.
        if (std::string_view(folder).size() + name.size() + 2 >= PathBuffer::capacity)
            continue;
        joinPath(full, folder, name.c_str());
        if (platform::isRegularFile(full.str()))
            names.push_back(name);
    }
    closedir(listing);
    std::sort(names.begin(), names.end());
    // Cut only after sorting: readdir promises no order, so an earlier cut would keep an arbitrary
    // set.
    if (names.size() > limit)
        names.resize(limit);
    return names;
}

// Expects a name that templateFiles accepted, which is longer than four characters.
std::string templateLabel(const std::string& fileName) { return fileName.substr(0, fileName.size() - 4); }
