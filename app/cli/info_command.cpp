// velotune info: what a song holds, as text or as the JSON form that velotune build reads.
#include "app/cli/commands.h"
#include "app/cli/exit_status.h"
#include "app/cli/song_json.h"
#include "app/cli/tool_host.h"
#include "app/cli/tool_options.h"
#include "app/cli/tool_paths.h"
#include "app/cli/tool_song.h"

#include "platform/file.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace cli {

namespace {

constexpr OptionSpec options[] = {{"json", 0, false}, samplesOption};

std::string number(const Json& value) { return value.dump(); }

// The note a pitch plays when the sample's own pitch is C5, as the composer names it.
std::string noteName(float pitch)
{
    static const char* const names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const double semitones = 12.0 * std::log2(16.0 * pitch) + 0.5;
    if (!(semitones >= 0.0 && semitones < 96.0))
        return "";
    const int m = static_cast<int>(semitones);
    return std::string(names[m % 12]) + std::to_string(m / 12 + 1);
}

std::string lengthText(int length)
{
    if (length == 0)
        return "whole sample";
    const double steps = length / 256.0;
    return Json(steps).dump() + (steps == 1.0 ? " step" : " steps");
}

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

void printText(const std::string& path, const Json& song)
{
    static const char* const views[3] = {"playlist", "pattern editor", "instrument dialog"};
    std::map<int, std::string> trackNames;
    for (const Json& track : song["tracks"])
        trackNames[track["track"].get<int>()] = track["name"].get<std::string>();
    std::map<int, std::string> patternNames;
    for (const Json& pattern : song["patterns"])
        patternNames[pattern["pattern"].get<int>()] = pattern["name"].get<std::string>();

    std::printf("Song:              %s\n", path.c_str());
    std::printf("Tempo:             %s BPM\n", number(song["tempo"]).c_str());
    std::printf("Steps per pattern: %d\n", song["stepsPerPattern"].get<int>());
    std::printf("Beats per pattern: %d\n", song["beatsPerPattern"].get<int>());
    std::printf("Master volume:     %s\n", number(song["masterVolume"]).c_str());
    std::printf("Loop:              positions %d to %d\n", song["loop"]["begin"].get<int>(),
                song["loop"]["end"].get<int>());
    std::printf("View:              %s\n", views[song["view"].get<int>()]);
    for (const char* editor : {"playlistEditor", "patternEditor"}) {
        const Json& state = song[editor];
        std::printf("%-19srow %d selected, first column %d, first row %d\n",
                    editor == std::string("playlistEditor") ? "Playlist editor:" : "Pattern editor:",
                    state["selectedRow"].get<int>(), state["firstColumn"].get<int>(), state["firstRow"].get<int>());
    }

    std::printf("\nTracks (%zu with a name, sample or volume of their own):\n", song["tracks"].size());
    for (const Json& track : song["tracks"]) {
        const std::string sample = track["sample"].get<std::string>();
        std::string where = sample.empty()             ? "no sample"
                            : track["resolved"].is_null() ? "sample " + inQuotes(sample) + ", not found"
                                                          : "sample " + inQuotes(sample) + " -> " +
                                                                track["resolved"].get<std::string>();
        std::printf("  %2d %-20s volume %-8s %s\n", track["track"].get<int>(),
                    inQuotes(track["name"].get<std::string>()).c_str(), number(track["volume"]).c_str(), where.c_str());
    }

    std::printf("\nPatterns (%zu with a name or notes):\n", song["patterns"].size());
    for (const Json& pattern : song["patterns"]) {
        std::printf("  %2d %s, %zu notes\n", pattern["pattern"].get<int>(),
                    inQuotes(pattern["name"].get<std::string>()).c_str(), pattern["notes"].size());
        for (const Json& note : pattern["notes"]) {
            const int track = note["track"].get<int>();
            const std::string name = noteName(note["pitch"].get<float>());
            std::printf("       step %2d  track %2d %-14s pitch %s%s  volume %s  length %s\n", note["step"].get<int>(),
                        track, trackNames.count(track) ? inQuotes(trackNames[track]).c_str() : "",
                        number(note["pitch"]).c_str(), name.empty() ? "" : (" (" + name + ")").c_str(),
                        number(note["volume"]).c_str(), lengthText(note["length"].get<int>()).c_str());
        }
    }

    std::printf("\nPlaylist (%zu positions with patterns):\n", song["playlist"].size());
    for (const Json& position : song["playlist"]) {
        std::string patterns;
        for (const Json& p : position["patterns"]) {
            const int index = p.get<int>();
            patterns += (patterns.empty() ? "" : ", ") + std::to_string(index);
            if (patternNames.count(index) && !patternNames[index].empty())
                patterns += " " + inQuotes(patternNames[index]);
        }
        std::printf("  %3d: %s\n", position["position"].get<int>(), patterns.c_str());
    }
}

int info(const Arguments& args)
{
    if (args.positional().size() != 1)
        return usageError(infoCommand, "give one song file");
    const std::string songPath = absolutePath(args.positional()[0]);
    if (!platform::isRegularFile(songPath.c_str()))
        return failed(infoCommand, songPath + ": no such song file");

    installToolHost();
    const std::string samples = samplesFolder(args);
    ToolSong song(samples.c_str(), OutputSettings{});
    if (!song.open(songPath.c_str()))
        return failed(infoCommand, songPath + ": cannot be opened as a song");
    const Json json = songToJson(song);
    if (args.has("json"))
        std::fputs(formatJson(json).c_str(), stdout);
    else
        printText(songPath, json);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? Success : Failure;
}

} // namespace

const Command infoCommand = {
    "info",
    "print what a song holds, as text or as JSON",
    "info SONG.vlu [--json] [--samples DIR]",
    "Prints the song's tempo, steps and beats per pattern, master volume, loop markers and\n"
    "view, each track (name, sample path as stored and where it was found, volume), each\n"
    "pattern (name, notes) and the playlist.\n"
    "\n"
    "Options:\n"
    "  --json                  print the JSON form instead; velotune build makes the same song\n"
    "                          file from it (\"resolved\" is for reading only)\n"
    "  --samples DIR           second folder where samples are looked for (default: the\n"
    "                          composer's samples folder, ~/Documents/Velotune)\n"
    "\n"
    "Exit status: 0 printed; 1 the song could not be read; 2 wrong command line.\n",
    options,
    info,
};

} // namespace cli
