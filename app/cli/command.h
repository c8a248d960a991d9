#pragma once
// A subcommand of the velotune program. Each lives in its own file and defines one Command;
// the table in command_table.cpp lists them, so a new subcommand is one more line there.
#include "app/cli/args.h"

#include <span>
#include <string>

namespace cli {

struct Command {
    const char* name;
    const char* summary;  // one line in the program's --help
    const char* synopsis; // "render SONG.vlu -o OUT.wav [options]"
    const char* details;  // the rest of the command's --help
    std::span<const OptionRow> options;
    // Runs with the arguments after the command's name, already checked against options;
    // returns the exit status.
    int (*run)(const Arguments& args);
};

// Every subcommand, in the order the program's --help lists them.
std::span<const Command* const> commands();
// Null when there is no such subcommand.
const Command* findCommand(const char* name);

// Messages of a command, on stderr: "velotune NAME: problem". usageError adds where to find
// help and returns UsageError; failed returns Failure.
int usageError(const Command& command, const std::string& problem);
int failed(const Command& command, const std::string& problem);
void warn(const Command& command, const std::string& problem);

// The composer's window on a song (an absolute path, or null for the last song), each logical
// pixel shown scale x scale; returns the exit status.
using Composer = int (*)(const char* song, int scale);

// Runs the velotune program with its whole command line: a command as a tool, anything else
// (nothing, a song, --scale N) as the composer; returns the exit status.
int runProgram(int argc, const char* const* argv, Composer composer);

} // namespace cli
