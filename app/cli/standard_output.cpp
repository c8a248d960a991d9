/*
 * Pushes a block to file descriptor 1 in as many write(2) calls as it takes and keeps the first
 * failure, after which further blocks are refused.
 */
#include "app/cli/standard_output.h"

#include <cerrno>
#include <unistd.h>

namespace cli {

bool StandardOutput::write(const void* data, std::size_t n)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (n > 0 && failure == 0) {
        const ssize_t done = ::write(STDOUT_FILENO, bytes, n);
        if (done < 0) {
            if (errno != EINTR)
                failure = errno;
            continue;
        }
        // Nothing accepted and no error: counted as a failure, or the loop would never end.
        if (done == 0) {
            failure = EIO;
            continue;
        }
        bytes += done;
        n -= static_cast<std::size_t>(done);
    }
    return failure == 0;
}

bool StandardOutput::isTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

} // namespace cli
