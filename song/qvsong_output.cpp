/*
 * Encodes tags, numbers and strings into a fixed buffer that drains to a file or to a ByteOutput.
 * Call create or start first, as they reset the state, and commit last, as it flushes the
 * remaining bytes. A failed write is remembered until the next create or start, so a caller can
 * write everything and check commit alone.
 */
#include "song/qvsong_output.h"

#include "song/qvsong_format.h"
#include "song/utf16.h"

#include <cstring>

bool QvSongOutput::create(const char* path)
{
    failed = false;
    used = 0;
    output = nullptr;
    return file.create(path);
}

void QvSongOutput::start(ByteOutput& target)
{
    failed = false;
    used = 0;
    output = &target;
}

void QvSongOutput::flush()
{
    if (used && !failed && !(output ? output->write(buffer, used) : file.write(buffer, used)))
        failed = true;
    // Emptied even after a failure: bytes needs the room, or its loop would never end.
    used = 0;
}

bool QvSongOutput::commit()
{
    flush();
    if (output)
        return !failed;
    const bool written = file.commit();
    return written && !failed;
}

void QvSongOutput::bytes(const void* data, std::size_t n)
{
    const auto* in = static_cast<const std::uint8_t*>(data);
    while (n > 0) {
        if (used == sizeof buffer)
            flush();
        const std::size_t take = n < sizeof buffer - used ? n : sizeof buffer - used;
        std::memcpy(buffer + used, in, take);
        used += take;
        in += take;
        n -= take;
    }
}

void QvSongOutput::tag(std::uint8_t t) { bytes(&t, 1); }

void QvSongOutput::integer(std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    // Shifting the unsigned value fixes the byte order on any machine: 258 becomes 3, 2, 1, 0, 0.
    const std::uint8_t data[5] = {qvsong::Int32, std::uint8_t(v), std::uint8_t(v >> 8),
                                  std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
    bytes(data, sizeof data);
}

void QvSongOutput::real(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::uint8_t data[9] = {qvsong::Float64};
    for (int i = 0; i < 8; ++i)
        data[1 + i] = std::uint8_t(bits >> (8 * i));
    bytes(data, sizeof data);
}

void QvSongOutput::unit(std::uint16_t u)
{
    const std::uint8_t data[2] = {std::uint8_t(u), std::uint8_t(u >> 8)};
    bytes(data, sizeof data);
}

void QvSongOutput::string(const char* text)
{
    tag(qvsong::String);
    while (text && *text) {
        const std::uint32_t cp = decodeUtf8(text);
        // Above 0xFFFF a surrogate pair is needed: 0x1F600 leaves 0xF600, which gives 0xD83D and
        // 0xDE00.
        if (cp > 0xFFFF) {
            unit(static_cast<std::uint16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            unit(static_cast<std::uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            unit(static_cast<std::uint16_t>(cp));
        }
    }
    unit(0);
}
