#pragma once
// Files on the host: read an existing regular file, or create one (truncating) for writing.
// Shared by every backend.
#include <cstddef>
#include <cstdint>

namespace platform {

class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { close(); }

    // Opens an existing regular file for reading. Folders, devices and FIFOs are refused
    // (without blocking), so a path from a song can never hang the program.
    bool openRead(const char* path);
    // Creates or truncates a file for writing.
    bool create(const char* path);
    bool isOpen() const { return fd >= 0; }
    // Reads up to n bytes; a short count means the end of the file (or an error).
    std::size_t read(void* buffer, std::size_t n);
    // Writes all n bytes; false when they could not all be written.
    bool write(const void* buffer, std::size_t n);
    bool seek(std::uint64_t offset);
    std::uint64_t size() const;
    // Flushes to the device and closes; false when anything written may be lost.
    bool close();

private:
    int fd = -1;
};

bool isRegularFile(const char* path);

} // namespace platform
