/*
 * Walks the file front to back through one small buffer: the fixed start is read in sequence, then
 * later chunks are reached by absolute seeks until "data" turns up. The first failure returns its
 * text at once, so info may then be partly filled. On success the file is left positioned at the
 * first sample byte.
 */
#include "sound/wave_file_reader.h"

#include <cstring>

namespace {

std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t le32(const unsigned char* p)
{
    // Widened before shifting: a top byte of 0x80 or more would not fit a signed int after << 24.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Reads 4 bytes and compares them with id; a short read does not match.
bool readId(platform::File& file, const char* id)
{
    unsigned char bytes[4] = {};
    return file.read(bytes, 4) == 4 && std::memcmp(bytes, id, 4) == 0;
}

// A chunk body of odd size is followed by one pad byte.
std::uint64_t paddedSize(std::uint32_t size) { return std::uint64_t(size) + (size & 1u); }

constexpr std::uint32_t formatBytesUsed = 18;
constexpr std::uint32_t formatBytesNeeded = 14;
// WAVE_FORMAT_EXTENSIBLE: the first two bytes of its sub-format are the encoding's tag.
constexpr std::uint32_t subFormatOffset = 24;

} // namespace

const char* readWaveFileInfo(platform::File& file, WaveFileInfo& info)
{
    info = WaveFileInfo{};
    const std::uint64_t fileSize = file.size();
    unsigned char bytes[subFormatOffset + 2] = {};

    if (!file.seek(0) || !readId(file, "RIFF"))
        return "Missing RIFF: Can't read WAV file.";
    // These 4 bytes are the RIFF size, which is ignored; the bounds come from fileSize.
    if (file.read(bytes, 4) != 4 || !readId(file, "WAVE"))
        return "Missing WAVE: Can't read WAV file.";
    if (!readId(file, "fmt "))
        return "Missing fmt : Can't read WAV file.";
    if (file.read(bytes, 4) != 4)
        return "Missing fmt : Can't read WAV file.";
    const std::uint32_t formatSize = le32(bytes);
    const std::uint32_t wanted = formatSize < formatBytesUsed ? formatSize : formatBytesUsed;
    if (wanted < formatBytesNeeded || file.read(bytes, wanted) != wanted)
        return "Missing fmt : Can't read WAV file.";
    info.encoding = le16(bytes);
    if (info.encoding == wave_encoding_tag::Extensible) {
        // Bytes 18 to 25, directly after the first read, which took all 18 since formatSize is at
        // least 26. A shorter chunk gives encoding 0.
        const std::uint32_t more = subFormatOffset + 2 - formatBytesUsed;
        const bool read = formatSize >= subFormatOffset + 2 && file.read(bytes + formatBytesUsed, more) == more;
        info.encoding = read ? le16(bytes + subFormatOffset) : 0;
    }
    info.channels = le16(bytes + 2);
    info.rate = le32(bytes + 4);
    info.blockAlign = le16(bytes + 12);

    // 12 bytes of RIFF header plus the 8-byte chunk header: an 18-byte format chunk puts the next
    // one at 38.
    std::uint64_t chunk = 20 + paddedSize(formatSize);
    for (;;) {
        if (chunk + 8 > fileSize || !file.seek(chunk) || file.read(bytes, 8) != 8)
            return "Missing data: Can't read WAV file.";
        const std::uint32_t size = le32(bytes + 4);
        const std::uint64_t body = chunk + 8;
        if (std::memcmp(bytes, "data", 4) == 0) {
            // Cannot wrap below zero, as chunk + 8 ≤ fileSize was checked above.
            if (size > fileSize - body)
                return "The file is shorter than its header says: Can't read WAV file.";
            info.dataOffset = body;
            info.dataSize = size;
            return file.seek(body) ? nullptr : "buff read error";
        }
        chunk = body + paddedSize(size);
    }
}
