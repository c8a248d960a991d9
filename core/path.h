#pragma once
// Operations on host paths ('/' separated) held in PathBuffers. A result that does not fit a
// PathBuffer is the fatal buffer overflow.
#include "core/text_buffer.h"

constexpr char pathSeparator = '/';

bool isAbsolutePath(const char* path);
// True when path names an existing regular file that can be opened for reading.
bool fileExists(const char* path);
// The part after the last separator (all of path when it has none), inside path.
const char* fileNamePart(const char* path);
// dest = name when dir is null or empty or name is absolute; otherwise dir, a separator unless
// dir already ends with one, then name. dest may be one of the inputs.
void joinPath(PathBuffer& dest, const char* dir, const char* name);
// dest = path cut at its last separator; a path without any is taken whole.
void parentFolder(PathBuffer& dest, const char* path);
// target as seen from the folder base, with "../" steps. Returns the number of steps, -1 when
// the two have nothing in common (dest = target) and -2 for an empty target (dest untouched).
int relativePath(PathBuffer& dest, const char* base, const char* target);
// The folder name between the first separator after path's first character and the next
// separator; empty when there is no such folder ("/Documents/a.vlu" has none).
void subfolderName(const char* path, PathBuffer& out);
