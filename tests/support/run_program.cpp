/*
 * Runs a program as a child process and gathers its output, exit status and peak memory. Standard
 * output goes to a file while the parent reads only stderr, so a full stdout pipe cannot stall the
 * child. The reading loop also sends the requested signal and enforces the time limit; it ends
 * when stderr closes, and only then is the child waited for and its output file read.
 * whyUserCannotReach() uses a child too, since giving up a user's rights must not affect the test
 * itself.
 */
#include "tests/support/run_program.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

// Generous: the slowest program of the suite ends in seconds even on a loaded machine.
constexpr int watchdogSeconds = 240;

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A temporary file, already removed from its folder: the descriptor is all that is needed.
int anonymousFile(const std::string& content)
{
    char path[] = "/tmp/velotune-run-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return -1;
    std::remove(path);
    if (!content.empty() && write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
        close(fd);
        return -1;
    }
    // The child inherits this descriptor with its offset; without rewinding it would start at the
    // end and read nothing.
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// The two ends stderr goes through: a pipe, or a pseudo-terminal that passes bytes unchanged.
bool stderrChannel(bool terminal, int& reading, int& writing)
{
    if (!terminal) {
        int ends[2];
        // Close-on-exec keeps these ends out of other programs started at the same time. A stray
        // copy of the writing end would keep the reader from seeing the end.
        if (pipe2(ends, O_CLOEXEC) != 0)
            return false;
        reading = ends[0];
        writing = ends[1];
        return true;
    }
    reading = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (reading < 0 || grantpt(reading) != 0 || unlockpt(reading) != 0)
        return false;
    writing = open(ptsname(reading), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (writing < 0)
        return false;
    termios mode{};
    tcgetattr(writing, &mode);
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST); // no "\n" to "\r\n"
    tcsetattr(writing, TCSANOW, &mode);
    return true;
}

// This process's environment with the changes: "NAME=VALUE" sets, "NAME" removes.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry)
        variables.emplace_back(*entry);
    for (const std::string& change : changes) {
        // Without a '=' the whole string is the name, since substr() takes everything up to npos.
        const std::string name = change.substr(0, change.find('='));
        // The '=' belongs to the comparison: changing LANG leaves LANGUAGE alone.
        std::erase_if(variables, [&name](const std::string& v) { return v.compare(0, name.size() + 1, name + "=") == 0; });
        if (change.find('=') != std::string::npos)
            variables.push_back(change);
    }
    return variables;
}

double now()
{
    // The monotonic clock keeps the deadline right when the system's time is set during a run.
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args, const RunOptions& options)
{
    ProgramResult result;
    char outPath[] = "/tmp/velotune-out-XXXXXX";
    // A given output file is opened without O_CREAT, so it must exist already; it is neither
    // emptied here nor read back or removed at the end.
    const int outFd = options.outputFile ? open(options.outputFile->c_str(), O_WRONLY | O_CLOEXEC) : mkstemp(outPath);
    const int inFd = options.input ? anonymousFile(*options.input) : open("/dev/null", O_RDONLY | O_CLOEXEC);
    int errRead = -1;
    int errWrite = -1;
    if (outFd < 0 || inFd < 0 || !stderrChannel(options.terminalStderr, errRead, errWrite)) {
        result.err = "the test could not set up the program's input and output";
        return result;
    }
    // `argv` and `envp` hold pointers into the strings of `path`, `copies` and `variables`, which
    // must stay unchanged until execve().
    std::vector<char*> argv;
    std::string path = program;
    argv.push_back(path.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The environment is made before the fork: a test may run programs from several threads.
    std::vector<std::string> variables = environmentWith(options.environment);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        // dup2() clears close-on-exec on the copies, so exactly these three survive into the
        // program.
        dup2(inFd, STDIN_FILENO);
        dup2(outFd, STDOUT_FILENO);
        dup2(errWrite, STDERR_FILENO);
        if (options.user) {
            const gid_t group = static_cast<gid_t>(*options.user);
            // The order matters: after setuid() the process no longer has the right to change its
            // groups. The group takes the same number as the user.
            if (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(*options.user) != 0)
                _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve() failed. _exit() skips the exit handlers and the stdio buffers
        // copied from the parent, which would otherwise be written twice.
        _exit(127);
    }
    // The parent's own copy of the writing end would keep the pipe open, and the loop below would
    // never see its end.
    close(errWrite);

    const double deadline = now() + watchdogSeconds;
    char buffer[4096];
    bool killed = false;
    for (;;) {
        pollfd wait{errRead, POLLIN, 0};
        // The timeout lets the loop go round while the program is silent: every second for the
        // deadline, every 20 ms when `signalWhen` has to be asked.
        const int ready = poll(&wait, 1, options.signalWhen ? 20 : 1000);
        if (options.signal && options.signalWhen && !result.signalSent && options.signalWhen()) {
            kill(child, options.signal);
            result.signalSent = true;
        }
        if (ready > 0) {
            const ssize_t n = read(errRead, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            // The end of a pipe reads as 0, that of a terminal as EIO.
            if (n <= 0)
                break;
            result.err.append(buffer, static_cast<std::size_t>(n));
            // Searches all the text so far, not just the new piece, so a phrase split between two
            // reads is found. An empty `signalAfter` matches at the first output.
            if (options.signal && !options.signalWhen && !result.signalSent &&
                result.err.find(options.signalAfter) != std::string::npos) {
                kill(child, options.signal);
                result.signalSent = true;
            }
        }
        // After the kill the loop goes on reading, so what the program had already written is
        // kept.
        if (!killed && now() > deadline) {
            kill(child, SIGKILL);
            killed = true;
        }
    }
    close(errRead);
    int status = 0;
    rusage usage{};
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        // A death by signal is reported as shells do: SIGKILL, number 9, gives 137.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.maxResidentKb = usage.ru_maxrss;
    }
    if (killed)
        result.err += "\n[the test killed the program: it had not ended after " + std::to_string(watchdogSeconds) + " s]";
    close(outFd);
    close(inFd);
    if (!options.outputFile) {
        result.out = slurp(outPath);
        std::remove(outPath);
    }
    return result;
}

std::string whyUserCannotReach(uid_t user, const std::vector<std::string>& paths)
{
    // Every folder on the way to each path, then the path; made before the fork, so that the
    // child only calls the system.
    struct Step {
        std::string path;
        std::size_t of;
    };
    std::vector<Step> steps;
    // "/a/b" gives the steps "/a" and "/a/b"; the search starts at 1 to pass over the leading
    // slash. The last round finds no slash, and substr() then takes the whole path.
    for (std::size_t i = 0; i < paths.size(); ++i)
        for (std::size_t slash = paths[i].find('/', 1);; slash = paths[i].find('/', slash + 1)) {
            steps.push_back({paths[i].substr(0, slash), i});
            if (slash == std::string::npos)
                break;
        }
    int channel[2];
    if (pipe(channel) != 0)
        return "the test could not make a pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // The first number is the step that failed, or -1; the second is the errno. {-1, 0} means
        // every step was reached, {-1, error} that the change of user failed.
        int answer[2] = {-1, 0};
        const gid_t group = static_cast<gid_t>(user);
        if (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(user) != 0) {
            answer[1] = errno;
        } else {
            for (std::size_t i = 0; i < steps.size(); ++i)
                if (access(steps[i].path.c_str(), F_OK) != 0) {
                    answer[0] = static_cast<int>(i);
                    answer[1] = errno;
                    break;
                }
        }
        (void)!write(channel[1], answer, sizeof answer);
        _exit(0);
    }
    // With this copy closed, a child that dies without answering ends the read below instead of
    // leaving it waiting.
    close(channel[1]);
    int answer[2] = {-1, 0};
    std::size_t got = 0;
    while (got < sizeof answer) {
        const ssize_t n = read(channel[0], reinterpret_cast<char*>(answer) + got, sizeof answer - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const std::string who = "user " + std::to_string(user);
    // A partial answer is as useless as none, so both numbers must have arrived before either is
    // looked at.
    if (got != sizeof answer)
        return "the test could not ask as " + who;
    if (answer[0] < 0)
        return answer[1] == 0 ? std::string() : "the test could not become " + who + ": " + std::strerror(answer[1]);
    const Step& step = steps[static_cast<std::size_t>(answer[0])];
    return who + " cannot reach " + paths[step.of] + " (" + step.path + ": " + std::strerror(answer[1]) + ")";
}
