#pragma once
// Reading the qvSong tagged tree (see qvsong_format.h) from a file.
//
// The reader survives any input: it reads through a fixed buffer, checks every size against
// the file, skips nested lists with a counter instead of recursion, and never blocks or loops
// without consuming bytes. Once the load must end (the end of the file, a block reaching past
// it, a read error) every further read yields 0, so every loop of the caller ends.
//
// What the reader meets tells a damaged file from one cut short (which the loader knows by
// the writer's last item, never reached). Damage is what no writer makes: a value of a type
// the item cannot hold (skipped, the reading goes on), a list the reader was skipping that is
// still open at the end of the file, a block reaching past it, or a top-level end tag with
// bytes after it (damaged, with the offset of the first of these).
#include "platform/file.h"
#include "song/qvsong_format.h"

#include <cstddef>
#include <cstdint>

class TextSink;

class QvSongInput {
public:
    // Strings longer than this many UTF-16 code units are read past and not used.
    static constexpr std::size_t maxStringUnits = 4096;

    QvSongInput() = default;
    QvSongInput(const QvSongInput&) = delete;
    QvSongInput& operator=(const QvSongInput&) = delete;

    bool open(const char* path);
    void close() { file.close(); }

    // Reads up to n bytes; what the file does not hold is zero-filled. Returns the bytes read.
    std::size_t readBytes(void* out, std::size_t n);

    // The next item of the current list: 0 when the list ends (or the load has ended).
    std::uint32_t nextTag();
    // The next item of the top level, which has no closing tag: 0 at the end of the file.
    std::uint32_t nextItem();
    // The next item as an integer (types 1, 2, 3) or a real (type 3 as a 32-bit float, or
    // type 4, finite and within float range). Anything else in its place is damage: it is
    // skipped (an end tag stays for the list to end) and the result is false, as it is when the
    // load has ended.
    bool readInteger(std::int32_t& value);
    bool readReal(double& value);
    // Reads the rest of a field whose content should be a string, up to and including its
    // closing tag. False when the field holds no string (or one too long to use): the field
    // is then ignored.
    bool readStringField(TextSink& text);
    // Skips one item whose tag has been read: a value's data or a whole list.
    void skipItem(std::uint32_t tag);
    // Skips the rest of the current list, up to and including its closing tag.
    void skipRest();

    // The file could not be read although it holds the bytes.
    bool readFailed() const { return broken; }
    bool ended() const { return atEnd; }
    // The reader met what no writer makes; where the first such thing starts.
    bool damaged() const { return damageAt >= 0; }
    std::int64_t damageOffset() const { return damageAt; }
    // The file's last bytes are a whole loop item as the writer ends every file with it (tag
    // 24, two 32-bit integers, the end tag): a reader that did not get there went astray.
    bool endsWithLoopItem();
    // Why the file could not be opened or read, in the system's words; empty when it could.
    const char* reason() const { return file.reason(); }

private:
    std::uint32_t readUnsigned(std::size_t bytes);
    std::uint32_t readTagByte();
    void skipBytes(std::uint64_t n);
    void skipString();
    void readError();
    // The offset of the next byte to be read.
    std::uint64_t offset() const { return fileOffset - (bufferFill - bufferPos); }
    void damage(std::uint64_t at);
    // A value of a type the item cannot hold, whose tag (at offset at) has been read.
    void wrongType(std::uint32_t type, std::uint64_t at);

    platform::File file;
    std::uint64_t fileSize = 0;
    // File offset of the first byte not yet in the buffer.
    std::uint64_t fileOffset = 0;
    std::uint8_t buffer[8192];
    std::size_t bufferFill = 0;
    std::size_t bufferPos = 0;
    bool atEnd = false;
    bool broken = false;
    std::int64_t damageAt = -1;
    // A tag read and given back, for the next nextTag.
    bool tagPending = false;
    std::uint32_t pendingTag = 0;
    std::uint16_t units[maxStringUnits];
};
