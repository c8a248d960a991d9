#include "app/cli/console.h"

#include "app/cli/exit_status.h"
#include "platform/file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace cli {

namespace {
std::atomic<bool> progressLineOpen{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read by a signal handler");
} // namespace

std::string printable(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
            continue;
        }
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default: {
            static constexpr char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        }
        }
    }
    return out;
}

void say(const std::string& line)
{
    endProgressLine();
    std::fprintf(stderr, "%s\n", printable(line).c_str());
}

void openProgressLine() { progressLineOpen = true; }

void endProgressLine()
{
    if (progressLineOpen.exchange(false))
        (void)::write(STDERR_FILENO, "\n", 1);
}

int finishStandardOutput(const std::string& where, int status)
{
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && !std::ferror(stdout))
        return status;
    // A failure of an earlier write (a long output flushed half way) leaves errno as it was
    // set then, unless something since changed it.
    const int error = errno ? errno : EIO;
    say(where + ": standard output could not be written: " + platform::errorText(error));
    return Failure;
}

} // namespace cli
