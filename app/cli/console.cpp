/*
 * Writes the tools' messages on stderr and checks that standard output took what was printed. One
 * atomic flag records an open progress line; say ends that line before its own text, and a signal
 * handler may do so too. printOut keeps the errno of the first failed write, which
 * finishStandardOutput, called after the last output, turns into a message and the Failure status.
 */
#include "app/cli/console.h"

#include "app/cli/exit_status.h"
#include "platform/file.h"
#include "platform/utf8.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <cwchar>
#include <locale.h>
#include <unistd.h>

namespace cli {

namespace {
std::atomic<bool> progressLineOpen{false};
// The reason of the first write to standard output that failed; 0 while none did.
int outputError = 0;
static_assert(std::atomic<bool>::is_always_lock_free, "read by a signal handler");
} // namespace

std::string printable(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 whole. They would be negative in a
        // signed char, hence the cast.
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

std::size_t displayWidth(const std::string& text)
{
    // The character widths of Unicode, whatever locale the user runs the program in.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    const locale_t before = utf8 ? uselocale(utf8) : static_cast<locale_t>(nullptr);
    std::size_t width = 0;
    // decodeUtf8 moves p forward. The loop ends at the first zero byte, so text behind one is not
    // counted.
    for (const char* p = text.c_str(); *p;) {
        const int columns = ::wcwidth(static_cast<wchar_t>(decodeUtf8(p)));
        width += columns < 0 ? 1 : static_cast<std::size_t>(columns);
    }
    if (utf8)
        uselocale(before);
    return width;
}

std::string padded(const std::string& text, std::size_t width)
{
    const std::size_t shown = displayWidth(text);
    // Two wide characters take 4 columns, so a width of 6 adds 2 blanks however many bytes they
    // have. Longer text is returned uncut.
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

void say(const std::string& line)
{
    endProgressLine();
    std::fprintf(stderr, "%s\n", printable(line).c_str());
}

void openProgressLine() { progressLineOpen = true; }

void endProgressLine()
{
    // Reading and clearing in one step keeps a handler that interrupts this from writing a second
    // newline.
    if (progressLineOpen.exchange(false))
        (void)::write(STDERR_FILENO, "\n", 1);
}

SilencedStderr::SilencedStderr() : saved(::dup(STDERR_FILENO))
{
    // Sends what is already buffered to the real stderr before the descriptor changes.
    std::fflush(stderr);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) {
        ::dup2(nowhere, STDERR_FILENO);
        ::close(nowhere);
    }
}

SilencedStderr::~SilencedStderr()
{
    if (saved < 0)
        return;
    // What was buffered while silenced must go to /dev/null too, not appear after the restore.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
}

void endAsSignalled(int signal)
{
    std::fflush(stdout);
    // With a handler still installed, raise would run it again instead of ending the program.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    // A signal that does not end the program by itself.
    std::_Exit(128 + signal);
}

void printOut(const std::string& text)
{
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() && !outputError)
        outputError = errno;
}

int finishStandardOutput(const std::string& where, int status)
{
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    // ferror also catches an earlier failed write when this last flush succeeds.
    if (flushed && !std::ferror(stdout))
        return status;
    // A long output fails in the write that passes it on at once, whose reason printOut kept;
    // what stayed in the buffer fails here.
    const int error = outputError ? outputError : errno ? errno : EIO;
    say(where + ": standard output could not be written: " + platform::errorText(error));
    return Failure;
}

} // namespace cli
