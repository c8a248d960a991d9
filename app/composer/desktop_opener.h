#pragma once
// Hands a file to the desktop's opener (xdg-open by default), which shows it in the program the
// user chose for its type: the help page in a browser.
//
// The opener is looked up in PATH and started from an argument vector (posix_spawn, no shell),
// its standard input /dev/null and its standard output going to our stderr (a session's
// transcript on standard output stays ours), in a process group of its own, with the default
// signal handling. It is not waited for: a timer asks every 200 ms whether one of the openers
// this object started has ended and reaps it (waitpid on its own process ids with WNOHANG, so
// that no zombie is left and no child of other code is taken), and stops once none is left.
#include "core/timer.h"

#include <string>
#include <sys/types.h>
#include <vector>

class DesktopOpener : private Timer {
public:
    static constexpr const char* defaultProgram = "xdg-open";
    static constexpr std::int32_t reapIntervalMs = 200;

    explicit DesktopOpener(const char* program = defaultProgram) : name(program)
    {
        onTimer = [this] { return reapTick(); };
    }
    // The openers still running are left to run on (the system adopts them when we end).
    ~DesktopOpener();

    // Starts `PROGRAM path`; false, with a one-line reason, when the program is not in PATH or
    // could not be started. started: its process id.
    bool open(const char* path, std::string& problem, pid_t* started = nullptr);
    // Openers started and not reaped yet.
    std::size_t running() const { return children.size(); }
    // The program's path found in PATH; empty when it is in none of its folders.
    std::string find() const;

private:
    // The timer: reaps, and stops once no opener is left.
    std::int32_t reapTick();
    // Reaps the openers that have ended.
    void reap();

    std::string name;
    std::vector<pid_t> children;
};
