#pragma once
// libsndfile over the program's own files: a platform::File opened for reading, or one being
// written (created and committed by the caller), handed to the library through its virtual
// I/O, so that sound files go through the same file layer as songs and WAV files (regular
// files only, written completely or not at all, the system's reason kept for the report).
#include "platform/file.h"

#include <sndfile.h>

#include <cstdint>

class SoundFileIo {
public:
    explicit SoundFileIo(platform::File& file) : target(file) {}
    SoundFileIo(const SoundFileIo&) = delete;
    SoundFileIo& operator=(const SoundFileIo&) = delete;
    ~SoundFileIo() { close(); }

    // Opens the file for the library from its start. For reading, info is filled in; for
    // writing, info says what to write. Null when the library refuses it (lastError() says why).
    SNDFILE* open(int mode, SF_INFO& info);
    // Closes the library's handle; false when the library reported an error on it.
    bool close();
    SNDFILE* handle() const { return sound; }
    // The library's words for what went wrong last.
    const char* lastError() const;

private:
    static sf_count_t length(void* self);
    static sf_count_t seek(sf_count_t offset, int whence, void* self);
    static sf_count_t read(void* buffer, sf_count_t count, void* self);
    static sf_count_t write(const void* buffer, sf_count_t count, void* self);
    static sf_count_t tell(void* self);

    platform::File& target;
    SNDFILE* sound = nullptr;
    // The library asks where it is; platform::File keeps no position of its own.
    std::uint64_t position = 0;
    // Bytes written so far (the size of a file being written).
    std::uint64_t written = 0;
    bool writing = false;
};
