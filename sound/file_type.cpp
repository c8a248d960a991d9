/*
 * Translates between file name extensions and file kinds and picks the sample format a kind is
 * encoded from; extensionOf gives one fixed spelling per kind, while fileTypeOfName accepts the
 * table's aliases too.
 */
#include "sound/file_type.h"

#include <cstring>
#include <strings.h>

namespace {

struct Extension {
    const char* text;
    FileType type;
};

constexpr Extension extensions[] = {
    {".wav", FileType::Wav},  {".wave", FileType::Wav}, {".flac", FileType::Flac}, {".ogg", FileType::Ogg},
    {".oga", FileType::Ogg},  {".opus", FileType::Opus}, {".mp3", FileType::Mp3},
};

} // namespace

const char* extensionOf(FileType type)
{
    switch (type) {
    case FileType::Wav: return ".wav";
    case FileType::Flac: return ".flac";
    case FileType::Ogg: return ".ogg";
    case FileType::Opus: return ".opus";
    case FileType::Mp3: return ".mp3";
    }
    return ".wav";
}

std::optional<FileType> fileTypeOfName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    // Searching only from the last slash keeps a directory's dot out: "a.wav/b" is searched as
    // "/b" and names no kind.
    const char* dot = std::strrchr(slash ? slash : path, '.');
    if (!dot)
        return std::nullopt;
    for (const Extension& e : extensions)
        if (strcasecmp(dot, e.text) == 0)
            return e.type;
    return std::nullopt;
}

SampleFormat encodedSamples(FileType type)
{
    return type == FileType::Wav || type == FileType::Flac ? SampleFormat::Pcm16 : SampleFormat::Float32;
}
