// The velotune program's command line: a subcommand runs a tool without a window; a song path
// alone (or nothing) is for the composer's window.
#include "app/cli/command.h"
#include "app/cli/console.h"
#include "app/cli/exit_status.h"
#include "app/cli/tool_host.h"

#include "platform/file.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#ifndef VELOTUNE_VERSION
#error "VELOTUNE_VERSION must be defined by the build"
#endif

namespace cli {

namespace {

void printVersion() { std::printf("velotune %s\n", VELOTUNE_VERSION); }

void printProgramHelp(std::FILE* out)
{
    std::fprintf(out,
                 "Usage: velotune [SONG.vlu]\n"
                 "       velotune COMMAND [options]\n"
                 "\n"
                 "Velotune, a pattern-based sample composer.\n"
                 "\n"
                 "Commands:\n");
    for (const Command* command : commands())
        std::fprintf(out, "  %-8s %s\n", command->name, command->summary);
    std::fprintf(out,
                 "\n"
                 "Options:\n"
                 "  -h, --help     show this help\n"
                 "      --version  show the version\n"
                 "\n"
                 "'velotune COMMAND --help' describes a command.\n"
                 "Exit status: 0 done; 1 a file could not be read, written or understood;\n"
                 "2 wrong command line; 3 (render) samples missing or not playable, WAV written\n"
                 "anyway; 128+N stopped by signal N; 255 the program met a fatal error.\n");
}

void printCommandHelp(const Command& command)
{
    std::printf("Usage: velotune %s\n\n%s", command.synopsis, command.details);
}

int usageError(const std::string& where, const std::string& problem)
{
    say(where + ": " + problem);
    say("Try '" + where + " --help'.");
    return UsageError;
}

std::string where(const Command& command) { return std::string("velotune ") + command.name; }

int runCommand(const Command& command, std::span<const char* const> args)
{
    setToolName(where(command));
    Arguments parsed;
    if (!parsed.parse(args, command.options))
        return usageError(command, parsed.error());
    if (parsed.has("help")) {
        printCommandHelp(command);
        return Success;
    }
    if (parsed.has("version")) {
        printVersion();
        return Success;
    }
    const int status = command.run(parsed);
    printReports();
    return status;
}

bool looksLikeSong(const char* arg)
{
    const std::string_view name = arg;
    return name.ends_with(".vlu") || name.ends_with(".vlt") || platform::isRegularFile(arg);
}

// Until the composer's window exists, a song given alone is played when the program can play
// it; otherwise the user learns how to hear it.
int openSong(const char* path)
{
    if (const Command* play = findCommand("play")) {
        const char* args[] = {path};
        return runCommand(*play, args);
    }
    say("velotune: the composer's window is not available yet.");
    say(std::string("To hear ") + path + ", render it: velotune render " + path + " -o OUT.wav");
    return Failure;
}

} // namespace

int usageError(const Command& command, const std::string& problem) { return usageError(where(command), problem); }

int failed(const Command& command, const std::string& problem)
{
    warn(command, problem);
    return Failure;
}

void warn(const Command& command, const std::string& problem) { say(where(command) + ": " + problem); }

const Command* findCommand(const char* name)
{
    for (const Command* command : commands())
        if (std::strcmp(command->name, name) == 0)
            return command;
    return nullptr;
}

namespace {

int runArguments(std::span<const char* const> args)
{
    if (args.empty()) {
        printProgramHelp(stdout);
        say("velotune: the composer's window is not available yet; use a command.");
        return Failure;
    }
    const std::string_view first = args[0];
    if (first == "--help" || first == "-h") {
        printProgramHelp(stdout);
        return Success;
    }
    if (first == "--version") {
        printVersion();
        return Success;
    }
    if (const Command* command = findCommand(args[0]))
        return runCommand(*command, args.subspan(1));
    if (first.starts_with("-"))
        return usageError("velotune", "unknown option " + std::string(first));
    if (args.size() == 1 && looksLikeSong(args[0]))
        return openSong(args[0]);
    return usageError("velotune", "unknown command '" + std::string(first) + "'");
}

} // namespace

int runProgram(int argc, const char* const* argv)
{
    const std::span<const char* const> args(argv + 1, argc > 1 ? static_cast<std::size_t>(argc - 1) : 0);
    const Command* command = args.empty() ? nullptr : findCommand(args[0]);
    return finishStandardOutput(command ? where(*command) : "velotune", runArguments(args));
}

} // namespace cli
