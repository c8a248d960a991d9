#pragma once
// What the tools write for the user on the terminal: messages on stderr, one line each, and
// the one line a progress display redraws in place; and the check that standard output took
// everything written to it.
#include <string>

namespace cli {

// Writes one message line on stderr, control characters escaped (a file or track name can hold
// any character; a newline or an escape sequence must not reach the terminal as one). An open
// progress line is ended first.
void say(const std::string& line);

// text with its control characters written as \n, \t, \r or \xNN; everything else as it is.
std::string printable(const std::string& text);

// The columns a terminal gives text in UTF-8 (a wide character two, a combining mark none, a
// malformed byte one, as the terminal's replacement character).
std::size_t displayWidth(const std::string& text);
// text with blanks after it up to width columns, as printf's "%-20s" pads ASCII.
std::string padded(const std::string& text, std::size_t width);

// A progress display is about to draw its line (without a newline) on stderr.
void openProgressLine();
// Ends the progress line, if one is open, with a newline. Async-signal-safe: it also ends the
// line when a signal ends the program.
void endProgressLine();

// Writes text on standard output; a write that fails keeps the system's reason for
// finishStandardOutput.
void printOut(const std::string& text);

// Stderr goes to /dev/null while one lives (what libraries print where they should not).
class SilencedStderr {
public:
    SilencedStderr();
    ~SilencedStderr();
    SilencedStderr(const SilencedStderr&) = delete;
    SilencedStderr& operator=(const SilencedStderr&) = delete;

private:
    int saved;
};

// Ends the program as signal would have, once what it had to say is said: standard output
// flushed, the signal's own action, which the shell sees as 128 + signal.
[[noreturn]] void endAsSignalled(int signal);

// After a command: standard output flushed, and the status, or Failure with the system's
// reason on stderr when what was written to standard output did not all reach it.
int finishStandardOutput(const std::string& where, int status);

} // namespace cli
