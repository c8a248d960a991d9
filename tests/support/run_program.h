#pragma once
// Runs a real program of the build with an argument vector, without a shell, and collects
// what it printed, its exit status and the most memory it held. Standard input is /dev/null
// unless the test gives it. Stderr can be a pseudo-terminal (progress displays draw only on a
// terminal), and a signal can be sent once stderr shows a given text or a condition holds: the
// program is then under way, however fast or slow the machine is. A program that has not ended after four
// minutes is killed, so that a hang fails the test instead of stopping the suite.
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct RunOptions {
    // Standard input's content; /dev/null when not given.
    std::optional<std::string> input;
    // Standard output goes to this file (such as /dev/full) instead of into the result.
    std::optional<std::string> outputFile;
    // Stderr on a pseudo-terminal instead of a pipe.
    bool terminalStderr = false;
    // Sent once stderr holds signalAfter (0: none), or, when signalWhen is given, once it says
    // true (asked every 20 ms while the program runs: a file it writes has appeared).
    int signal = 0;
    std::string signalAfter;
    std::function<bool()> signalWhen;
    // Runs the program as this user and group id (the test must be root to ask).
    std::optional<uid_t> user;
    // Changes to the program's environment: "NAME=VALUE" sets, "NAME" alone removes.
    std::vector<std::string> environment;
};

struct ProgramResult {
    int status = -1; // exit status; 128 + signal when it was killed
    std::string out;
    std::string err;
    bool signalSent = false;
    long maxResidentKb = 0; // the most memory the program held at once
};

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const RunOptions& options = {});

// The user tests run a program as when the test itself is root, so that file permissions
// apply to it (root may write any file).
constexpr uid_t unprivilegedUser = 65534;

// Why user cannot reach every path given (a folder on the way that the user may not enter, as
// for a checkout in a private folder such as `mktemp -d` makes); empty when it can. A test that
// runs a program as that user skips with this reason rather than failing on what the program
// could not do.
std::string whyUserCannotReach(uid_t user, const std::vector<std::string>& paths);

#ifdef VELOTUNE_BINARY
// The velotune binary of the build; a test target that uses it defines VELOTUNE_BINARY.
inline ProgramResult runVelotune(const std::vector<std::string>& args, const RunOptions& options = {})
{
    return runProgram(VELOTUNE_BINARY, args, options);
}
#endif
