#pragma once
// Files on the host: read an existing regular file, or write one completely or not at all.
// Shared by every backend.
#include <cstddef>
#include <cstdint>
#include <string>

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
    // Starts writing path. The bytes go to a temporary file beside it; path itself changes only
    // when commit() succeeds, so a failed or abandoned write leaves the old file untouched.
    // A path that is a device (not a regular file or missing) is written directly.
    bool create(const char* path);
    // Flushes the written file to the device and puts it in place. False when anything could
    // not be written; the old file is then untouched and the temporary one removed.
    bool commit();
    bool isOpen() const { return fd >= 0; }
    // Reads up to n bytes; a short count means the end of the file (or an error).
    std::size_t read(void* buffer, std::size_t n);
    // Writes all n bytes; false when they could not all be written.
    bool write(const void* buffer, std::size_t n);
    bool seek(std::uint64_t offset);
    std::uint64_t size() const;
    // Closes; a written file that was not committed is abandoned.
    void close();

private:
    int fd = -1;
    bool writing = false;
    bool failed = false;
    std::string target;
    std::string temporary;
};

bool isRegularFile(const char* path);

} // namespace platform
