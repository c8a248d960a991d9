#pragma once
// Standard output as the target of a render (-o -): the WAV's bytes written as they come,
// with write(2), to whatever the shell connected (a pipe, a file, a device), with nothing
// buffered in between. A failed write keeps the system's reason.
#include "sound/byte_output.h"

#include <cstddef>

namespace cli {

class StandardOutput final : public ByteOutput {
public:
    ~StandardOutput() = default;

    // Writes all n bytes, continuing after interruptions and partial writes.
    bool write(const void* data, std::size_t n) override;
    // The error of the write that failed; 0 when none did.
    int error() const { return failure; }

    // Whether standard output is a terminal, which binary sound would only garble.
    static bool isTerminal();

private:
    int failure = 0;
};

} // namespace cli
