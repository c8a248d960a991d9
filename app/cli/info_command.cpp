// velotune info: what a song holds, as text or as the JSON form that velotune build reads.
#include "app/cli/commands.h"
#include "app/cli/console.h"
#include "app/cli/exit_status.h"
#include "app/cli/render_summary.h"
#include "app/cli/song_json.h"
#include "app/cli/song_messages.h"
#include "app/cli/tool_host.h"
#include "app/cli/tool_options.h"
#include "app/cli/tool_paths.h"
#include "app/cli/tool_song.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>

namespace cli {

namespace {

// The name "json" is what info asks for below. Its short name 0 means that there is only the long
// form.
constexpr OptionRow options[] = {{"json", 0, false}, samplesOption};

// Uses the JSON library's own spelling of a number, so no count of decimals has to be chosen here
// as it would be with printf.
std::string number(const Json& value) { return value.dump(); }

// printf into the end of out.
[[gnu::format(printf, 2, 3)]] void appendf(std::string& out, const char* format, ...)
{
    // Formats twice: the first vsnprintf only measures, the second writes into the string grown to
    // fit. A va_list that has been read cannot be read again, so the second pass has its own copy,
    // made before the first.
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // A negative result is a formatting error and 0 is an empty text; out stays as it was for
    // both.
    if (n > 0) {
        const std::size_t at = out.size();
        // vsnprintf also writes a closing zero, so there is room for one character more, cut off
        // again afterwards. For "42", n is 2: the string grows by 3 and ends up 2 longer.
        out.resize(at + static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data() + at, static_cast<std::size_t>(n) + 1, format, again);
        out.resize(at + static_cast<std::size_t>(n));
    }
    va_end(again);
}

// The note a pitch plays when the sample's own pitch is C5, as the composer names it.
std::string noteName(float pitch)
{
    static const char* const names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // Counts semitones up from C1, and the added 0.5 makes the later cut to int round to the
    // nearest one. Pitch 1 gives 12 * 4 + 0.5 = 48.5, so m is 48: name 0 and octave 48 / 12 + 1,
    // "C5". Pitch 1.5 gives about 55.5, so m is 55, which is "G5".
    const double semitones = 12.0 * std::log2(16.0 * pitch) + 0.5;
    // Only C1 to B8 have a name. Pitch 0 gives minus infinity and a negative pitch NaN; written as
    // a negated range test, the condition turns both away before the cast to int, which is
    // undefined for them.
    if (!(semitones >= 0.0 && semitones < 96.0))
        return "";
    const int m = static_cast<int>(semitones);
    return std::string(names[m % 12]) + std::to_string(m / 12 + 1);
}

std::string lengthText(int length)
{
    // A length of 0 is not an empty note: it stands for the sample played to its end.
    if (length == 0)
        return "whole sample";
    // Lengths count 256ths of a step, so 256 is one step and 384 is 1.5 steps.
    const double steps = length / 256.0;
    return Json(steps).dump() + (steps == 1.0 ? " step" : " steps");
}

// Names and paths as the terminal should show them: any character a song or a file name may
// hold, control characters escaped.
std::string inQuotes(const std::string& text) { return "\"" + printable(text) + "\""; }

// "1 note", "2 notes".
std::string count(std::size_t n, const char* thing)
{
    // Makes the plural by adding an "s", so it suits only nouns that form it that way.
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// Where a track's sample is and what it holds, or why it cannot be played.
std::string sampleText(const TrackSample& sample)
{
    // The path as the song stores it begins every answer but "no sample", so a missing file can
    // still be told from the output.
    const std::string named = "sample " + inQuotes(sample.stored);
    switch (sample.state) {
    case TrackSample::State::None:
        return "no sample";
    case TrackSample::State::NotFound:
        return named + ", not found";
    case TrackSample::State::Found: {
        const SoundFileInfo& h = sample.header;
        const std::string channels = h.channels == 1 ? "mono" : h.channels == 2 ? "stereo"
                                                                               : std::to_string(h.channels) + " channels";
        // snprintf cuts the text at the size of this buffer. The path and the format name, whose
        // lengths are not bounded here, are therefore joined as strings outside it.
        char holds[96];
        // A header with rate 0 shows 0.00 s instead of dividing by it; 88200 frames at 44100 Hz
        // show 2.00 s.
        std::snprintf(holds, sizeof holds, " (%.2f s, %u Hz, %s, ",
                      h.rate ? static_cast<double>(h.frames) / h.rate : 0.0, h.rate, channels.c_str());
        return named + " -> " + printable(sample.path) + holds + printable(soundFormatName(h)) + ")";
    }
    // Takes every remaining state, so a state added to TrackSample is reported as unreadable until
    // it gets a case of its own.
    default:
        return named + ", not a readable sound file (" + printable(sample.problem) + ")";
    }
}

// Lays out the JSON form as text, so the keys read here must be those songToJson writes. tool has
// to be the song that the JSON was made from: it supplies the duration and where each track's
// sample was found.
std::string songText(const std::string& path, const Json& song, ToolSong& tool)
{
    std::string out;
    static const char* const views[3] = {"playlist", "pattern editor", "instrument dialog"};
    // Notes and playlist positions refer to tracks and patterns by index alone, so the names are
    // gathered first to be shown beside them.
    std::map<int, std::string> trackNames;
    for (const Json& track : song["tracks"])
        trackNames[track["track"].get<int>()] = track["name"].get<std::string>();
    std::map<int, std::string> patternNames;
    for (const Json& pattern : song["patterns"])
        patternNames[pattern["pattern"].get<int>()] = pattern["name"].get<std::string>();

    appendf(out, "Song:              %s\n", printable(path).c_str());
    appendf(out, "Tempo:             %s BPM\n", number(song["tempo"]).c_str());
    appendf(out, "Steps per pattern: %d\n", song["stepsPerPattern"].get<int>());
    appendf(out, "Beats per pattern: %d\n", song["beatsPerPattern"].get<int>());
    appendf(out, "Master volume:     %s\n", number(song["masterVolume"]).c_str());
    // The length of the default render (info opens the song at 44100 Hz).
    appendf(out, "Duration:          %s\n",
                durationText(std::max<std::int64_t>(tool.engine().song().lengthFrames(), 0), tool.engine().format().rate).c_str());
    appendf(out, "Loop:              positions %d to %d\n", song["loop"]["begin"].get<int>(),
                song["loop"]["end"].get<int>());
    // The view's number indexes the array directly, so a further view needs its name added there.
    appendf(out, "View:              %s\n", views[song["view"].get<int>()]);
    // Both editors have the same three fields, so the key alone picks the object and its label.
    // The label is chosen through a std::string to compare texts, not pointers.
    for (const char* editor : {"playlistEditor", "patternEditor"}) {
        const Json& state = song[editor];
        appendf(out, "%-19srow %d selected, first column %d, first row %d\n",
                    editor == std::string("playlistEditor") ? "Playlist editor:" : "Pattern editor:",
                    state["selectedRow"].get<int>(), state["firstColumn"].get<int>(), state["firstRow"].get<int>());
    }

    appendf(out, "\nTracks (%zu with a name, sample or volume of their own):\n", song["tracks"].size());
    for (const Json& track : song["tracks"]) {
        const int t = track["track"].get<int>();
        // The name is filled up by padded because printf's %-20s counts bytes and would misalign
        // names outside ASCII. The volume is plain digits, so %-8s will do.
        appendf(out, "  %2d %s volume %-8s %s\n", t, padded(inQuotes(track["name"].get<std::string>()), 20).c_str(),
                    number(track["volume"]).c_str(), sampleText(tool.sample(static_cast<std::uint32_t>(t))).c_str());
    }

    appendf(out, "\nPatterns (%zu with a name or notes):\n", song["patterns"].size());
    for (const Json& pattern : song["patterns"]) {
        appendf(out, "  %2d %s, %s\n", pattern["pattern"].get<int>(),
                    inQuotes(pattern["name"].get<std::string>()).c_str(), count(pattern["notes"].size(), "note").c_str());
        for (const Json& note : pattern["notes"]) {
            const int track = note["track"].get<int>();
            const std::string name = noteName(note["pitch"].get<float>());
            // The track list holds only tracks with something of their own, so a note can be on
            // one that is not in it; its name column is then blank. A pitch without a note name
            // loses the parentheses too. The temporary strings behind each c_str() last until the
            // call has returned.
            appendf(out, "       step %2d  track %2d %s pitch %s%s  volume %s  length %s\n", note["step"].get<int>(),
                        track, padded(trackNames.count(track) ? inQuotes(trackNames[track]) : "", 14).c_str(),
                        number(note["pitch"]).c_str(), name.empty() ? "" : (" (" + name + ")").c_str(),
                        number(note["volume"]).c_str(), lengthText(note["length"].get<int>()).c_str());
        }
    }

    appendf(out, "\nPlaylist (%s with patterns):\n", count(song["playlist"].size(), "position").c_str());
    for (const Json& position : song["playlist"]) {
        std::string patterns;
        for (const Json& p : position["patterns"]) {
            const int index = p.get<int>();
            // The separator goes before every entry but the first, giving for example: 0 "Intro",
            // 3.
            patterns += (patterns.empty() ? "" : ", ") + std::to_string(index);
            // count is asked first because operator[] would insert an empty name for a pattern
            // that is not in the map.
            if (patternNames.count(index) && !patternNames[index].empty())
                patterns += " " + inQuotes(patternNames[index]);
        }
        appendf(out, "  %3d: %s\n", position["position"].get<int>(), patterns.c_str());
    }
    return out;
}

int info(const Arguments& args)
{
    if (args.positional().size() != 1)
        return usageError(infoCommand, "give one song file");
    const std::string songPath = absolutePath(args.positional()[0]);
    // Checked before the tool host and the song are set up, so a wrong path ends here with its own
    // reason.
    if (const std::string why = unreadable(songPath, "song file"); !why.empty())
        return failed(infoCommand, why);

    installToolHost();
    const std::string samples = samplesFolder(args);
    // Only shown: each sample's header is enough.
    ToolSong song(samples.c_str(), OutputSettings{}, SampleUse::HeaderOnly);
    if (!openSong(infoCommand, song, songPath))
        return Failure;
    // Built for both forms, so the text and --json start from the same reading of the song.
    const Json json = songToJson(song);
    // Whether standard output took it all is checked as the program ends.
    printOut(args.has("json") ? formatJson(json) : songText(songPath, json, song));
    // Success is the status for a sound song. For a damaged one this gives the 4 that the help
    // below promises, though what could be read has been printed.
    return statusAfter(song, Success);
}

} // namespace

// The exit statuses listed in the help have to be kept in step with info: usageError gives the 2,
// failed and a song that does not open give the 1.
const Command infoCommand = {
    "info",
    "print what a song holds, as text or as JSON",
    "info SONG.vlu [--json] [--samples DIR]",
    "Prints the song's tempo, steps and beats per pattern, master volume, duration (the length\n"
    "of velotune render's WAV at 44100 Hz, M:SS.mmm), loop markers and view, each track\n"
    "(name, sample path as stored, where it was found with its length, rate, channels and\n"
    "bits, or why it cannot be played; volume), each pattern (name, notes) and the playlist.\n"
    "Only the samples' headers are read.\n"
    "\n"
    "Options:\n"
    "  --json                  print the JSON form instead; velotune build makes the same song\n"
    "                          file from it (\"resolved\" is for reading only)\n"
    "  --samples DIR           second folder where samples are looked for (default: the\n"
    "                          composer's samples folder, ~/Documents/Velotune)\n"
    "\n"
    "Exit status: 0 printed; 4 printed what could be read of a damaged song file; 1 the\n"
    "song could not be read; 2 wrong command line.\n",
    options,
    info,
};

} // namespace cli
