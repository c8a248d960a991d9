#pragma once
// Files on the host: read an existing regular file, or write one completely or not at all.
// Shared by every backend.
//
// A file is written to a temporary file beside it (a short random name, so that any name the
// file system takes can be written) and replaces it only when every byte is on the device:
// a failed or abandoned write leaves the old file as it was. Written through a symbolic link,
// the file the link leads to is replaced (the temporary file lies beside that file) and the
// link stays. An existing file keeps its mode and, where the system lets the user give it,
// its owner; a file with other hard links is rewritten in place once the new content is
// complete, so that every link sees it. A file the user may not write is refused with the
// system's reason. A device, FIFO or socket is written directly.
//
// Every failure keeps the system's reason: error() and reason() name it for the report.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// An error of the file operations: an errno value, or this one for a path that names a
// device, FIFO or socket where a regular file is needed.
constexpr int NotRegularFile = -1;
// The system's words for an error ("Permission denied", "No space left on device"); empty for 0.
const char* errorText(int error);

class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { close(); }

    // Opens an existing regular file for reading. Folders, devices and FIFOs are refused
    // (without blocking), so a path from a song can never hang the program.
    bool openRead(const char* path);
    // Starts writing path; nothing at path changes before commit().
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

    // The error of the first operation that failed since the last open or create; 0 when none.
    int error() const { return lastError; }
    const char* reason() const { return errorText(lastError); }

    // The longest name a temporary file gets, with its terminating zero.
    static constexpr std::size_t temporaryNameSize = 24;

private:
    bool fail(int error);
    bool openDirect(const char* path, int flags);
    bool putInPlace();
    bool rewriteInPlace();
    void forgetTemporary();

    int fd = -1;
    // The folder of the file written (O_PATH), its name there, and the temporary file's name.
    int folder = -1;
    std::string name;
    char temporary[temporaryNameSize] = {};
    int cleanupSlot = -1;
    bool writing = false;
    bool failed = false;
    int lastError = 0;
    // The file replaced, when it exists: which one, and whether other names link to it.
    bool replacing = false;
    bool hardLinked = false;
    std::uint64_t replacedDevice = 0;
    std::uint64_t replacedInode = 0;
};

bool isRegularFile(const char* path);

// From now on SIGINT, SIGTERM and SIGHUP end the program without leaving a temporary file
// behind: the handler removes the temporary files of the writes in progress, calls beforeEnd
// (when given; it must be async-signal-safe) and ends the process as the signal does. A
// signal that comes while a file is being rewritten in place ends the program once that
// file is complete.
void removeTemporaryFilesOnSignals(void (*beforeEnd)());

} // namespace platform
