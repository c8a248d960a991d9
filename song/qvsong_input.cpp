#include "song/qvsong_input.h"

#include "song/utf16.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

bool QvSongInput::open(const char* path)
{
    atEnd = false;
    broken = false;
    damageAt = -1;
    tagPending = false;
    bufferFill = bufferPos = 0;
    fileOffset = 0;
    if (!file.openRead(path))
        return false;
    fileSize = file.size();
    return true;
}

std::size_t QvSongInput::readBytes(void* out, std::size_t n)
{
    auto* dest = static_cast<std::uint8_t*>(out);
    // Most reads are a few bytes from the buffer: a song of 2 MB makes millions of them.
    if (n <= bufferFill - bufferPos) {
        std::memcpy(dest, buffer + bufferPos, n);
        bufferPos += n;
        return n;
    }
    std::size_t done = 0;
    while (done < n) {
        if (bufferPos == bufferFill) {
            const std::uint64_t left = fileSize > fileOffset ? fileSize - fileOffset : 0;
            if (left == 0 || !file.isOpen())
                break;
            const std::size_t want = left < sizeof buffer ? static_cast<std::size_t>(left) : sizeof buffer;
            const std::size_t got = file.read(buffer, want);
            fileOffset += got;
            bufferPos = 0;
            bufferFill = got;
            // The file said it holds these bytes: a short read is a read error, not the end.
            if (got < want)
                readError();
            if (got == 0)
                break;
        }
        const std::size_t take = std::min(n - done, bufferFill - bufferPos);
        std::memcpy(dest + done, buffer + bufferPos, take);
        bufferPos += take;
        done += take;
    }
    std::memset(dest + done, 0, n - done);
    return done;
}

void QvSongInput::readError()
{
    broken = true;
    atEnd = true;
}

void QvSongInput::damage(std::uint64_t at)
{
    if (damageAt < 0)
        damageAt = static_cast<std::int64_t>(at);
}

void QvSongInput::wrongType(std::uint32_t type, std::uint64_t at)
{
    damage(at);
    if (type == 0) {
        // No value at all: the end tag is the list's own.
        tagPending = true;
        pendingTag = 0;
    } else {
        skipItem(type);
    }
}

std::uint32_t QvSongInput::readUnsigned(std::size_t bytes)
{
    if (atEnd)
        return 0;
    if (bytes <= bufferFill - bufferPos) {
        // Little-endian, byte by byte from the buffer.
        std::uint32_t value = 0;
        for (std::size_t i = bytes; i-- > 0;)
            value = value << 8 | buffer[bufferPos + i];
        bufferPos += bytes;
        return value;
    }
    std::uint8_t data[4] = {};
    if (readBytes(data, bytes) == 0) {
        atEnd = true;
        return 0;
    }
    return std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 | std::uint32_t(data[2]) << 16 |
           std::uint32_t(data[3]) << 24;
}

std::uint32_t QvSongInput::readTagByte() { return readUnsigned(1); }

std::uint32_t QvSongInput::nextTag()
{
    if (tagPending) {
        tagPending = false;
        return pendingTag;
    }
    if (atEnd)
        return 0;
    const std::uint32_t t = readTagByte();
    if (t < 0x80)
        return t;
    return (t << 8) | readTagByte();
}

std::uint32_t QvSongInput::nextItem()
{
    const std::uint64_t at = offset();
    const std::uint32_t tag = nextTag();
    // The writer never closes the top level; an end tag with more of the file after it is
    // what damage or a reader gone astray makes of it. The rest is not read.
    if (tag == 0 && !atEnd && offset() < fileSize) {
        damage(at);
        atEnd = true;
    }
    return tag;
}

bool QvSongInput::readInteger(std::int32_t& value)
{
    const std::uint64_t at = offset();
    const std::uint32_t type = nextTag();
    if (atEnd)
        return false;
    switch (type) {
    case qvsong::UInt8:
        value = static_cast<std::int32_t>(readUnsigned(1));
        break;
    case qvsong::UInt16:
        value = static_cast<std::int32_t>(readUnsigned(2));
        break;
    case qvsong::Int32:
        value = static_cast<std::int32_t>(readUnsigned(4));
        break;
    default:
        wrongType(type, at);
        return false;
    }
    // A value whose data the file does not hold at all is not applied; one cut in half is,
    // with its missing bytes as 0.
    return !atEnd;
}

bool QvSongInput::readReal(double& value)
{
    const std::uint64_t at = offset();
    const std::uint32_t type = nextTag();
    if (atEnd)
        return false;
    if (type == qvsong::Int32) {
        const std::uint32_t bits = readUnsigned(4);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        value = f;
    } else if (type == qvsong::Float64) {
        std::uint8_t data[8];
        if (readBytes(data, 8) == 0)
            atEnd = true;
        std::uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | data[i];
        std::memcpy(&value, &bits, sizeof value);
    } else {
        wrongType(type, at);
        return false;
    }
    if (atEnd)
        return false;
    // The program only ever writes floats: anything a float cannot hold is not a song value.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) {
        damage(at);
        return false;
    }
    return true;
}

bool QvSongInput::readStringField(TextSink& text)
{
    const std::uint32_t type = nextTag();
    if (type == 0)
        return false;
    if (type != qvsong::String) {
        skipItem(type);
        skipRest();
        return false;
    }
    std::size_t n = 0;
    bool tooLong = false;
    for (;;) {
        const std::uint32_t unit = readUnsigned(2);
        if (unit == 0)
            break;
        if (n < maxStringUnits)
            units[n++] = static_cast<std::uint16_t>(unit);
        else
            tooLong = true;
    }
    skipRest();
    if (tooLong || n == 0)
        return false;
    appendUtf16(units, n, text);
    return true;
}

void QvSongInput::skipString()
{
    while (readUnsigned(2) != 0) {
    }
}

void QvSongInput::skipBytes(std::uint64_t n)
{
    const std::size_t buffered = bufferFill - bufferPos;
    if (n <= buffered) {
        bufferPos += static_cast<std::size_t>(n);
        return;
    }
    const std::uint64_t beyond = n - buffered;
    bufferPos = bufferFill;
    // A block that reaches past the end of the file ends the load. The writer makes no
    // blocks: one that is cut is damage, not a file cut short.
    if (beyond > fileSize - fileOffset || !file.seek(fileOffset + beyond)) {
        damage(offset());
        atEnd = true;
        return;
    }
    fileOffset += beyond;
}

void QvSongInput::skipItem(std::uint32_t tag)
{
    // Lists are skipped with a depth counter: any nesting costs no stack.
    std::uint64_t depth = 0;
    // Where the item started (its tag is read): a list of it still open at the end of the
    // file is damage.
    const std::uint64_t start = offset() - (tag >= 0x80 ? 2 : 1);
    for (;;) {
        switch (tag) {
        case 0:
            if (depth > 0)
                --depth;
            break;
        case qvsong::UInt8:
            readUnsigned(1);
            break;
        case qvsong::UInt16:
            readUnsigned(2);
            break;
        case qvsong::Int32:
            readUnsigned(4);
            break;
        case qvsong::Float64:
            readUnsigned(4);
            readUnsigned(4);
            break;
        case qvsong::String:
            skipString();
            break;
        case qvsong::Block:
            skipBytes(readUnsigned(4));
            break;
        default:
            ++depth;
            break;
        }
        if (atEnd && depth > 0 && !broken)
            damage(start);
        if (depth == 0 || atEnd)
            return;
        tag = nextTag();
    }
}

void QvSongInput::skipRest()
{
    for (std::uint32_t tag = nextTag(); tag != 0; tag = nextTag())
        skipItem(tag);
}

bool QvSongInput::endsWithLoopItem()
{
    constexpr std::size_t size = 12;
    std::uint8_t tail[size];
    if (!file.isOpen() || fileSize < 4 + size || !file.seek(fileSize - size) || file.read(tail, size) != size)
        return false;
    return tail[0] == qvsong::Loop && tail[1] == qvsong::Int32 && tail[6] == qvsong::Int32 && tail[11] == 0;
}
