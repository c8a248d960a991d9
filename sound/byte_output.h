#pragma once
// Where a writer's bytes go: a file being written (FileBytes), the program's standard output
// (the tools' own), or nowhere (NoBytes). The reason of a failed write stays with what lies
// behind the output (the file's error()), for the report.
#include "platform/file.h"

#include <cstddef>

class ByteOutput {
public:
    ByteOutput() = default;
    ByteOutput(const ByteOutput&) = delete;
    ByteOutput& operator=(const ByteOutput&) = delete;

    // Takes all n bytes; false when they could not all be written.
    virtual bool write(const void* data, std::size_t n) = 0;

protected:
    ~ByteOutput() = default;
};

// The bytes of a platform::File being written (create ... commit belong to the caller).
class FileBytes final : public ByteOutput {
public:
    explicit FileBytes(platform::File& target) : file(target) {}
    ~FileBytes() = default;

    bool write(const void* data, std::size_t n) override { return file.write(data, n); }

private:
    platform::File& file;
};

// Takes everything and keeps nothing: a render that is only measured.
class NoBytes final : public ByteOutput {
public:
    ~NoBytes() = default;
    bool write(const void*, std::size_t) override { return true; }
};
