// velotune build: a song file from the JSON form that velotune info --json prints.
#include "app/cli/commands.h"
#include "app/cli/exit_status.h"
#include "app/cli/song_json.h"
#include "app/cli/song_messages.h"
#include "app/cli/standard_output.h"
#include "app/cli/tool_host.h"
#include "app/cli/tool_options.h"
#include "app/cli/tool_paths.h"
#include "app/cli/tool_song.h"

#include <fstream>
#include <iostream>
#include <iterator>

namespace cli {

namespace {

// buildCommand keeps a span on this array, so it has to last as long as the program. The names
// passed to has and value below must be long names of these rows, since any other name simply
// counts as not given.
constexpr OptionRow options[] = {outputOption, samplesOption};

// Works in stages that each return on failure: command line, input text, JSON, song, samples, and
// the write last. A new check belongs before the save, so that a refusal still leaves the output
// untouched.
int build(const Arguments& args)
{
    if (args.positional().size() != 1)
        return usageError(buildCommand, "give one JSON file");
    // This check also guarantees that value("output") is not null below, where it is made into a
    // std::string.
    if (!args.has("output"))
        return usageError(buildCommand, "give the song file to write with -o SONG.vlu");
    // "-" reads the JSON from standard input (velotune info --json SONG | velotune build - ...)
    // and, as -o, writes the song to standard output.
    const bool fromInput = args.positional()[0] == "-";
    // The std::string makes this a comparison of texts; two char pointers would compare addresses.
    const bool toOutput = std::string(args.value("output")) == "-";
    // Asked before standard input is read, so the user is not left typing JSON that could never be
    // written.
    if (toOutput && StandardOutput::isTerminal())
        return usageError(buildCommand, "standard output is a terminal; send the song file to a file or a program");
    // For standard input this is only a label, used to start the messages about bad JSON; the file
    // checks below are for real paths.
    const std::string jsonPath = fromInput ? "standard input" : absolutePath(args.positional()[0]);
    // Written to standard output, the song's samples are where they would be for a song in the
    // working folder.
    const std::string songPath = absolutePath(args.value("output"));
    std::string text;
    if (fromInput) {
        // The stream buffer iterators take every character as it comes, where >> would skip white
        // space.
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        if (std::cin.bad())
            return failed(buildCommand, "standard input could not be read");
    } else {
        if (const std::string why = unreadable(jsonPath, "file"); !why.empty())
            return failed(buildCommand, why);
        // The save would replace the very file being read. With "-" as output no file is written
        // under songPath, so there is nothing to compare.
        if (!toOutput && sameFile(jsonPath, songPath))
            return failed(buildCommand, songPath + ": is the JSON file itself; choose another file to write");
        std::ifstream in(jsonPath, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad())
            return failed(buildCommand, jsonPath + ": could not be read");
    }
    Json json;
    std::string problem;
    if (!parseJson(text, json, problem))
        return failed(buildCommand, jsonPath + ": " + problem);

    installToolHost();
    const std::string samples = samplesFolder(args);
    ToolSong song(samples.c_str(), OutputSettings{});
    // Samples are found, and their paths stored, as for the song file being written.
    song.setSongFile(songPath.c_str());
    // problem is shared with parseJson above, which has returned already if it failed, so the
    // message holds the reason of this step alone.
    if (!songFromJson(json, song, problem))
        return failed(buildCommand, jsonPath + ": " + problem);
    // A song file can only name a sample that was found: write nothing rather than lose one.
    if (!warnUnplayableSamples(buildCommand, song, samples, nullptr))
        return failed(buildCommand, songPath + ": not written, samples are missing or cannot be played");
    // This branch returns before overwritesSample is asked: no path is replaced, so no sample can
    // be written over. The reason for a failure comes from out itself, not from the reports used
    // for a file.
    if (toOutput) {
        StandardOutput out;
        if (!song.save(out, songPath.c_str()))
            return failed(buildCommand, std::string("standard output could not be written: ") +
                                            platform::errorText(out.error()));
        return Success;
    }
    // Can be asked only now, because the samples to protect are known once the song has been
    // filled from the JSON. An empty answer means the write may go ahead.
    if (const std::string why = overwritesSample(song, songPath); !why.empty())
        return failed(buildCommand, why);
    // Taken right before the save and handed to takeReports after it, which ties the reasons in
    // the message to this save and not to earlier steps.
    const std::size_t mark = reportMark();
    if (!song.save(songPath.c_str()))
        return failed(buildCommand, songPath + ": could not be written" + becauseOf(takeReports(mark)));
    return Success;
}

} // namespace

// A const object at namespace scope is private to its source file unless declared extern first;
// the declaration in commands.h is what lets the command table refer to it. The values follow the
// order of Command's fields.
const Command buildCommand = {
    "build",
    "make a song file from its JSON form (velotune info --json)",
    "build SONG.json|- -o SONG.vlu|- [--samples DIR]",
    "Makes a song file from the JSON form that velotune info --json prints; - reads it from\n"
    "standard input (velotune info --json A.vlu | velotune build - -o B.vlu). Sample paths are\n"
    "as a song file stores them: relative to the song file written (or to the samples folder),\n"
    "or absolute; every sample must be found, or nothing is written. What the JSON leaves out\n"
    "has the value of an empty new song.\n"
    "\n"
    "Options:\n"
    "  -o, --output SONG.vlu   the song file to write (replaced if it exists); - writes it to\n"
    "                          standard output (a pipe or a file, not a terminal), its\n"
    "                          samples found as for a song in the working folder\n"
    "  --samples DIR           second folder where samples are looked for (default: the\n"
    "                          composer's samples folder, ~/Documents/Velotune)\n"
    "\n"
    "The JSON file and the song's samples are never written over; Ctrl+C leaves no partly\n"
    "written file.\n"
    "\n"
    "Exit status: 0 written; 1 the JSON is not a song, a sample is missing or cannot be\n"
    "played, or the file could not be written (nothing is written then); 2 wrong command line.\n",
    options,
    build,
};

} // namespace cli
