#pragma once
// Reading the qvSong tagged tree (see qvsong_format.h) from a file.
//
// The reader survives any input: it reads through a fixed buffer, checks every size against
// the file, skips nested lists with a counter instead of recursion, and never blocks or loops
// without consuming bytes. Once the load must end (the end of the file, a block reaching past
// it, or a corrupted value) every further read yields 0, so every loop of the caller ends.
// A complete file ends between two items of the top level; one that ends anywhere else was
// cut short, and cutShort() says so.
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
    // type 4, finite and within float range). Anything else in its place is a corrupted file;
    // false then, and false when the load has ended.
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

    // A value of the wrong type, or a file that could not be read although it holds the bytes.
    bool corrupted() const { return broken; }
    bool ended() const { return atEnd; }
    // The file ended inside an item: something the file had was cut off.
    bool cutShort() const { return cut; }
    // Why the file could not be opened or read, in the system's words; empty when it could.
    const char* reason() const { return file.reason(); }

private:
    std::uint32_t readUnsigned(std::size_t bytes);
    std::uint32_t readTagByte();
    void skipBytes(std::uint64_t n);
    void skipString();
    void fail();

    platform::File file;
    std::uint64_t fileSize = 0;
    // File offset of the first byte not yet in the buffer.
    std::uint64_t fileOffset = 0;
    std::uint8_t buffer[8192];
    std::size_t bufferFill = 0;
    std::size_t bufferPos = 0;
    bool atEnd = false;
    bool broken = false;
    bool cut = false;
    std::uint16_t units[maxStringUnits];
};
