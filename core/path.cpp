/*
 * Takes paths apart and puts them together as plain text; only fileExists goes to the disk. Names
 * are compared byte by byte, and "." or ".." in an input is not resolved. Joining, cutting and the
 * relative form read their inputs fully before dest changes, or copy with overlap allowed, so an
 * input may be dest's own text.
 */
#include "core/path.h"

#include "platform/file.h"

#include <cstring>
#include <string>

bool isAbsolutePath(const char* path) { return path && path[0] == pathSeparator; }

bool fileExists(const char* path)
{
    platform::File file;
    return path && file.openRead(path);
}

const char* fileNamePart(const char* path)
{
    // A path that ends in a separator gives the empty text at its end.
    const char* last = std::strrchr(path, pathSeparator);
    return last ? last + 1 : path;
}

void joinPath(PathBuffer& dest, const char* dir, const char* name)
{
    if (!dir || !*dir || isAbsolutePath(name)) {
        if (name != dest.str())
            dest.assign(name);
        return;
    }
    PathBuffer joined;
    joined.assign(dir);
    if (dir[std::strlen(dir) - 1] != pathSeparator)
        joined.appendChar(pathSeparator);
    joined << name;
    dest = joined;
}

void parentFolder(PathBuffer& dest, const char* path)
{
    std::string parent = path;
    const std::size_t last = parent.rfind(pathSeparator);
    if (last != std::string::npos)
        parent.resize(last);
    dest.assign(parent.c_str());
}

int relativePath(PathBuffer& dest, const char* base, const char* target)
{
    if (!*target)
        return -2;
    if (!*base || base[0] != target[0]) {
        if (target != dest.str())
            dest.assign(target);
        return -1;
    }
    std::size_t p = 0;
    while (base[p] && base[p] == target[p])
        ++p;
    auto boundary = [](char c) { return c == pathSeparator || c == '\0'; };
    std::size_t i = p;
    // The shared prefix must end between whole names. For base /a/bc and target /a/bd/x it is
    // /a/b, which stops inside a name, so i goes back to 3, just after the last shared separator,
    // and the result is ../bd/x.
    if (!(p == 0 || base[p - 1] == pathSeparator || (boundary(base[p]) && boundary(target[p])))) {
        i = 0;
        for (std::size_t k = 0; k < p; ++k)
            if (base[k] == pathSeparator)
                i = k + 1;
    }
    std::size_t t = i;
    if (target[t] == pathSeparator)
        ++t;

    PathBuffer result;
    int steps = 0;
    if (base[i]) {
        // Starts after i so that a separator at i itself does not count as the end of a name: base
        // /a/b and target /a share 2 characters and give one step.
        for (std::size_t k = i + 1;; ++k) {
            if (boundary(base[k])) {
                result << "../";
                ++steps;
            }
            if (!base[k])
                break;
        }
    }
    result << target + t;
    dest = result;
    return steps;
}

void subfolderName(const char* path, PathBuffer& out)
{
    out.clear();
    if (!*path)
        return;
    const char* first = std::strchr(path + 1, pathSeparator);
    if (!first)
        return;
    // Only a folder counts: a name with no separator after it is the file itself.
    const char* end = std::strchr(first + 1, pathSeparator);
    if (end)
        out.assign(std::string(first + 1, end).c_str());
}
