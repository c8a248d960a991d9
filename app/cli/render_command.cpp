// velotune render: what the composer's Export to WAV writes, after opening the song with the
// given output settings; the playlist from its first position to its last.
#include "app/cli/commands.h"
#include "app/cli/exit_status.h"
#include "app/cli/progress_bar.h"
#include "app/cli/progress_source.h"
#include "app/cli/song_messages.h"
#include "app/cli/tool_host.h"
#include "app/cli/tool_options.h"
#include "app/cli/tool_paths.h"
#include "app/cli/tool_song.h"

namespace cli {

namespace {

constexpr OptionSpec options[] = {
    outputOption, {"rate", 0, true}, {"channels", 0, true}, {"interpolation", 0, true}, samplesOption,
};

int render(const Arguments& args)
{
    if (args.positional().size() != 1)
        return usageError(renderCommand, "give one song file");
    if (!args.has("output"))
        return usageError(renderCommand, "give the WAV file to write with -o OUT.wav");
    OutputSettings settings;
    std::string problem;
    if (!readOutputSettings(args, settings, problem))
        return usageError(renderCommand, problem);
    const std::string songPath = absolutePath(args.positional()[0]);
    const std::string wavPath = absolutePath(args.value("output"));
    if (const std::string why = unreadable(songPath, "song file"); !why.empty())
        return failed(renderCommand, why);
    if (sameFile(songPath, wavPath))
        return failed(renderCommand, wavPath + ": is the song itself; choose another file to write");

    installToolHost();
    const std::string samples = samplesFolder(args);
    ToolSong song(samples.c_str(), settings);
    if (!openSong(renderCommand, song, songPath))
        return Failure;
    if (const std::string why = overwritesSample(song, wavPath); !why.empty())
        return failed(renderCommand, why);
    const bool allSamples = warnUnplayableSamples(renderCommand, song, samples, "the track stays silent");

    // The export renders through the progress source; the file is the same.
    ProgressBar bar("Rendering");
    ProgressSource progress(song.engine().song(), bar);
    WaveFileWriter& writer = song.engine().wavWriter();
    writer.setSource(&progress);
    const std::size_t mark = reportMark();
    const bool written = song.exportWav(wavPath.c_str());
    writer.setSource(&song.engine().song());
    bar.finish();
    if (!written)
        return failed(renderCommand, wavPath + ": could not be written" + becauseOf(takeReports(mark)));
    return allSamples ? Success : SamplesMissing;
}

} // namespace

const Command renderCommand = {
    "render",
    "render a song to a WAV file, as the composer's Export to WAV does",
    "render SONG.vlu -o OUT.wav [options]",
    "Renders the song's playlist from its first position to its last into a 16-bit PCM WAV\n"
    "file, exactly as the composer's Export to WAV does after opening the song with these\n"
    "settings, whatever view the song was saved in.\n"
    "\n"
    "Options:\n"
    "  -o, --output OUT.wav    the WAV file to write (replaced if it exists)\n"
    "  --rate 11025|22050|44100  sample rate (default 44100)\n"
    "  --channels 1|2          mono or stereo (default 1)\n"
    "  --interpolation none|linear  resampling of pitched notes (default none)\n"
    "  --samples DIR           second folder where samples are looked for (default: the\n"
    "                          composer's samples folder, ~/Documents/Velotune)\n"
    "\n"
    "A sample the song names but that is not found, is not a readable WAV or cannot be\n"
    "loaded is named on stderr with the reason, and its track stays silent; nothing is\n"
    "asked. A progress bar is shown when stderr is a terminal. The song and its samples are\n"
    "never written over. Ctrl+C stops the render and leaves no partly written file.\n"
    "\n"
    "Exit status: 0 written with every sample; 3 written, but samples were missing;\n"
    "1 the song could not be read or the WAV not written; 2 wrong command line.\n",
    options,
    render,
};

} // namespace cli
