// The velotune program's command line: a subcommand runs a tool without a window; a song path
// alone (or nothing), with the window's scale, is for the composer.
#include "app/cli/command.h"
#include "app/cli/console.h"
#include "app/cli/exit_status.h"
#include "app/cli/tool_host.h"

#include "app/cli/tool_paths.h"
#include "app/version.h"
#include "platform/file.h"
#include "platform/sdl/scale_option.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace cli {

namespace {

void printVersion() { std::printf("velotune %s\n", velotune::version); }

void printProgramHelp(std::FILE* out)
{
    std::fprintf(out,
                 "Usage: velotune [--scale N] [SONG.vlu]\n"
                 "       velotune COMMAND [options]\n"
                 "\n"
                 "Velotune, a pattern-based sample composer. Without a command it opens the\n"
                 "composer's window on the song (else on the last song), each pixel shown N x N\n"
                 "(--scale, 1 to 8; without it, as the last run's window, or the largest that\n"
                 "fits the screen).\n"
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
                 "'velotune COMMAND --help' (or 'velotune help COMMAND') describes a command.\n"
                 "Exit status: 0 done; 1 a file could not be read, written or understood;\n"
                 "2 wrong command line; 3 (render) samples missing or not playable, WAV written\n"
                 "anyway; 4 the song file is damaged, what could be read of it was used;\n"
                 "128+N stopped by signal N; 255 the program met a fatal error.\n");
}

// The synopsis follows the program's name and the details are printed as they stand, so a
// command's details must bring their own line breaks.
void printCommandHelp(const Command& command)
{
    std::printf("Usage: velotune %s\n\n%s", command.synopsis, command.details);
}

// Prints the problem and a pointer to the help, and returns the exit status, so that a caller can
// report and leave in one return statement.
int usageError(const std::string& where, const std::string& problem)
{
    say(where + ": " + problem);
    say("Try '" + where + " --help'.");
    return UsageError;
}

std::string where(const Command& command) { return std::string("velotune ") + command.name; }

int runCommand(const Command& command, std::span<const char* const> args)
{
    // Set before parsing, so the name is already in place when the arguments turn out to be wrong.
    setToolName(where(command));
    Arguments parsed;
    // A parse error comes before --help: a line with an unknown option is refused even if it also
    // asks for help.
    if (!parsed.parse(args, command.options))
        return usageError(command, parsed.error());
    // Help and version are answered before the command runs, so they need no song file and do not
    // meet the command's own checks of its arguments.
    if (parsed.has("help")) {
        printCommandHelp(command);
        return Success;
    }
    if (parsed.has("version")) {
        printVersion();
        return Success;
    }
    const int status = command.run(parsed);
    // Reports gathered during the run are printed after it, whether it succeeded or not; the
    // status was fixed before and is not changed by them.
    printReports();
    return status;
}

// The ending is enough even when no such file exists, so a mistyped song.vlu reaches the composer
// instead of being called an unknown command. A name with another ending must be an existing
// regular file.
bool looksLikeSong(const char* arg)
{
    const std::string_view name = arg;
    return name.ends_with(".vlu") || name.ends_with(".vlt") || platform::isRegularFile(arg);
}

} // namespace

int usageError(const Command& command, const std::string& problem) { return usageError(where(command), problem); }

// For problems that end the command: the caller returns this result as its exit status. Use warn()
// where the command goes on.
int failed(const Command& command, const std::string& problem)
{
    warn(command, problem);
    return Failure;
}

void warn(const Command& command, const std::string& problem) { say(where(command) + ": " + problem); }

// Exact, case-sensitive match on the command's name; null when there is none, which callers use to
// try other readings of the word.
const Command* findCommand(const char* name)
{
    for (const Command* command : commands())
        if (std::strcmp(command->name, name) == 0)
            return command;
    return nullptr;
}

namespace {

constexpr OptionRow composerOptions[] = {{"scale", 0, true}};

// velotune [--scale N] [SONG]: the composer, the song's path made absolute.
int runComposer(std::span<const char* const> args, Composer composer)
{
    // The window's own check of the scale, with its message ("--scale wants a whole number
    // from 1 to 8"), also for a scale left out.
    const auto checkScale = [](const char* given, int& scale, std::string& problem) {
        // The check expects a command line, so a small one is built for it. Without a value argc
        // is 2 and the list ends after --scale, which is how a left-out value is presented.
        char* argv[] = {const_cast<char*>("velotune"), const_cast<char*>("--scale"), const_cast<char*>(given), nullptr};
        int argc = given ? 3 : 2;
        return platform::takeScaleOption(argc, argv, scale, problem);
    };
    // 0: chosen to fit the screen, unless the settings remember one.
    int scale = 0;
    std::string problem;
    Arguments parsed;
    if (!parsed.parse(args, composerOptions)) {
        // The window's message is kept only if the parser's complaint is the missing scale value
        // and the check refuses it too; otherwise the parser's text is used. The comparison
        // depends on the parser's exact wording: if that changes, the window's message is no
        // longer chosen here.
        if (parsed.error() != "option --scale needs a value" || checkScale(nullptr, scale, problem))
            problem = parsed.error();
        return usageError("velotune", problem);
    }
    if (parsed.has("help")) {
        printProgramHelp(stdout);
        return Success;
    }
    if (parsed.has("version")) {
        printVersion();
        return Success;
    }
    if (const char* given = parsed.value("scale"); given && !checkScale(given, scale, problem))
        return usageError("velotune", problem);
    const std::vector<std::string>& songs = parsed.positional();
    if (songs.size() > 1)
        return usageError("velotune", "give one song file at most");
    if (songs.empty())
        return composer(nullptr, scale);
    // A first word that is neither a command nor a song ends here, so a mistyped command is
    // reported and no window opens.
    if (!looksLikeSong(songs[0].c_str()))
        return usageError("velotune", "unknown command '" + songs[0] + "'");
    // The temporary path lives until the composer returns; the pointer must not be used after
    // that.
    return composer(absolutePath(songs[0]).c_str(), scale);
}

// velotune help [COMMAND]: the program's help, or the command's.
int runHelp(std::span<const char* const> args)
{
    if (args.empty()) {
        printProgramHelp(stdout);
        return Success;
    }
    // Any count other than one gives null without a lookup, and the message below then tells the
    // two cases apart.
    const Command* command = args.size() == 1 ? findCommand(args[0]) : nullptr;
    if (!command)
        return usageError("velotune", args.size() == 1 ? "unknown command '" + std::string(args[0]) + "'"
                                                 : std::string("help takes one command"));
    printCommandHelp(*command);
    return Success;
}

int runArguments(std::span<const char* const> args, Composer composer)
{
    // Must come first: the lines below read args[0].
    if (args.empty())
        return runComposer(args, composer);
    // A command's name wins over a song file of that name.
    if (const Command* command = findCommand(args[0]))
        return runCommand(*command, args.subspan(1));
    if (std::string_view(args[0]) == "help")
        return runHelp(args.subspan(1));
    return runComposer(args, composer);
}

} // namespace

int runProgram(int argc, const char* const* argv, Composer composer)
{
    const std::span<const char* const> args(argv + 1, argc > 1 ? static_cast<std::size_t>(argc - 1) : 0);
    // Looked up here only to name the command in a message about standard output; runArguments
    // does its own lookup.
    const Command* command = args.empty() ? nullptr : findCommand(args[0]);
    // The run is an argument of this call, so the command has finished before standard output is,
    // and finishStandardOutput decides the final exit status.
    return finishStandardOutput(command ? where(*command) : "velotune", runArguments(args, composer));
}

} // namespace cli
