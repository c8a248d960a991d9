#pragma once
// Writing the qvSong tagged tree. Bytes collect in a buffer and go to the file in large
// writes; the file replaces the old one only when every byte was written (commit). The bytes
// can also go to any byte output (standard output) instead of a file.
#include "platform/file.h"
#include "sound/byte_output.h"

#include <cstddef>
#include <cstdint>

class QvSongOutput {
public:
    QvSongOutput() = default;
    QvSongOutput(const QvSongOutput&) = delete;
    QvSongOutput& operator=(const QvSongOutput&) = delete;

    bool create(const char* path);
    // Writes into target instead of a file; commit then says whether it took every byte.
    void start(ByteOutput& target);
    // Writes what is buffered and puts the file in place; false when any byte could not be
    // written (the old file is then untouched).
    bool commit();
    // Why the file could not be created or written, in the system's words.
    const char* reason() const { return file.reason(); }

    void bytes(const void* data, std::size_t n);
    // A one-byte tag: a field (7 and above) or the end of a list (0).
    void tag(std::uint8_t t);
    void end() { tag(0); }
    void integer(std::int32_t value);
    void real(double value);
    // UTF-8 text written as a zero-terminated UTF-16LE string.
    void string(const char* text);

private:
    void flush();
    void unit(std::uint16_t u);

    platform::File file;
    ByteOutput* output = nullptr;
    bool failed = false;
    std::uint8_t buffer[16384];
    std::size_t used = 0;
};
