/*
 * Finds a program, starts it on one file and collects its exit status later. open gets the path
 * from find, records the child in children and arms the timer, whose ticks call reap until the
 * list is empty.
 */
#include "app/composer/desktop_opener.h"

#include "platform/file.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The file test is needed because a folder can pass X_OK as well.
bool isProgram(const std::string& path)
{
    return platform::isRegularFile(path.c_str()) && access(path.c_str(), X_OK) == 0;
}

} // namespace

DesktopOpener::~DesktopOpener() { reap(); }

std::string DesktopOpener::find() const
{
    // A name with a slash is taken as a path and PATH is not searched.
    if (name.find('/') != std::string::npos)
        return isProgram(name) ? name : std::string();
    const char* variable = std::getenv("PATH");
    // Without PATH, the folders a shell would search (confstr's _CS_PATH).
    const std::string_view folders = variable ? variable : "/bin:/usr/bin";
    // "/a::/b" has 6 characters: the rounds start at 0, 3 and 4 and give "/a", an empty entry that
    // is skipped, and "/b"; the next start, 7, ends the loop.
    std::size_t from = 0;
    while (from <= folders.size()) {
        std::size_t to = folders.find(':', from);
        if (to == std::string_view::npos)
            to = folders.size();
        // An empty entry would mean the current folder: never searched for a program we start.
        const std::string_view folder = folders.substr(from, to - from);
        if (!folder.empty()) {
            std::string candidate = std::string(folder) + "/" + name;
            if (isProgram(candidate))
                return candidate;
        }
        from = to + 1;
    }
    return {};
}

bool DesktopOpener::open(const char* path, std::string& problem, pid_t* started)
{
    const std::string program = find();
    if (program.empty()) {
        problem = name.find('/') != std::string::npos ? name + " is not a program that can be run"
                                                      : name + " was not found in PATH";
        return false;
    }
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files, STDERR_FILENO, STDOUT_FILENO);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    // A blocked or ignored signal would otherwise be inherited by the opener and stay so after its
    // exec.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    // The three attributes set above take effect only through these flags.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    // argv wants writable strings, so both are copied.
    std::string argument = path;
    std::string program0 = program;
    char* argv[] = {program0.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawn(&child, program.c_str(), &files, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns the error number itself; errno is not the place to look.
    if (error != 0) {
        problem = program + " could not be started: " + platform::errorText(error);
        return false;
    }
    children.push_back(child);
    if (started)
        *started = child;
    // A timer already running for an earlier opener is left alone, and its ticks cover this child
    // too.
    if (!armed())
        setTimer(reapIntervalMs);
    return true;
}

void DesktopOpener::reap()
{
    std::erase_if(children, [](pid_t child) {
        int status = 0;
        // With WNOHANG a child still running gives 0, and its id stays in the list for the next
        // tick.
        const pid_t done = waitpid(child, &status, WNOHANG);
        // ECHILD: someone else reaped it; it is gone either way.
        return done == child || (done < 0 && errno == ECHILD);
    });
}

std::int32_t DesktopOpener::reapTick()
{
    reap();
    return children.empty() ? -1 : 0;
}
