// velotune render: what the composer's Export to WAV writes, after opening the song with the
// given output settings; the playlist from its first position to its last. Beyond the
// composer: 24-bit and float samples, stems, a part of the playlist, a tail, normalizing,
// standard output as the target, and a summary of what was written.
#include "app/cli/commands.h"
#include "app/cli/exit_status.h"
#include "app/cli/progress_bar.h"
#include "app/cli/progress_source.h"
#include "app/cli/render_options.h"
#include "app/cli/render_stems.h"
#include "app/cli/render_summary.h"
#include "app/cli/song_messages.h"
#include "app/cli/standard_output.h"
#include "app/cli/tool_host.h"
#include "app/cli/tool_options.h"
#include "app/cli/tool_paths.h"
#include "app/cli/tool_song.h"

#include "song/song_span.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

namespace cli {

namespace {

// The names here are the ones readRenderRequest, readOutputSettings and render() look up in the
// parsed arguments; the help text at the end of the file describes them and has to be kept in
// step.
constexpr OptionRow options[] = {
    outputOption,
    {"stems", 0, true},
    {"replace-stems", 0, false},
    {"format", 0, true},
    {"quality", 0, true},
    {"positions", 0, true},
    {"tail", 0, false},
    {"normalize", 0, true, true},
    {"quiet", 'q', false},
    {"rate", 0, true},
    {"channels", 0, true},
    {"interpolation", 0, true},
    samplesOption,
};

// The longest tail after the last position, in seconds.
constexpr int longestTailSeconds = 10;

// A render of the song with the request's settings: where it goes and what is said about it.
class Render {
public:
    // Keeps references to the song, the request and the path, so these must outlive the job; in
    // render() they are locals declared before it.
    Render(ToolSong& tool, const RenderRequest& asked, const std::string& wav)
        : song(tool), engine(tool.engine()), request(asked), wavPath(wav), span(engine.song())
    {
    }

    // Lets render() narrow the span to the chosen positions. That has to happen before measure(),
    // whose tail and gain hold only for the positions it rendered.
    SongSpan& songSpan() { return span; }
    // Renders without writing, for the tail and the gain; false after saying why.
    bool measure();
    // The mix into the file or standard output; false after saying why.
    bool writeMix();
    // The stems; false after saying why.
    bool writeStems(StemFiles& files, const std::string& folder);

private:
    // Runs a render through the writer, with a progress bar; the writer's source is the
    // song again afterwards.
    template <typename Write>
    bool throughWriter(const char* label, Write write);
    void summary(const std::string& target, const WaveLevels& levels);

    ToolSong& song;
    SongEngine& engine;
    // Read again at each step rather than copied, so it must not change between measuring and
    // writing.
    const RenderRequest& request;
    const std::string& wavPath;
    // The part of the song that is rendered. The measuring pass, the mix and the stems share it,
    // so a tail set by measure() applies to all of them.
    SongSpan span;
    // Stays 1 unless measure() works out a gain, so the measuring pass itself sees the unscaled
    // render. The mix and the stems use the same value and keep their balance to each other.
    float gain = 1.0f;
};

// The writer belongs to the engine and outlives this call, while the bar and the progress source
// are locals. That is why the source is put back before returning: left in place, it would point
// to a destroyed object. Encoding and file type go back to 16-bit WAV as well, so the next user of
// the writer does not inherit this request's settings.
template <typename Write>
bool Render::throughWriter(const char* label, Write write)
{
    ProgressBar bar(label, request.quiet);
    ProgressSource progress(span, bar);
    WaveFileWriter& writer = engine.wavWriter();
    writer.setEncoding(request.format, gain);
    writer.setFileType(request.fileType, request.quality);
    // Frames now come from the span through the progress source, not from the whole song.
    writer.setSource(&progress);
    // The result is held, not returned at once, because the writer must be restored after a
    // failure too.
    const bool done = write();
    writer.setSource(&engine.song());
    writer.setEncoding(SampleFormat::Pcm16);
    writer.setFileType(FileType::Wav);
    bar.finish();
    return done;
}

// One pass at full length serves both the tail and the gain. With a tail it first renders the
// longest one allowed, then shortens the span to where the sound ended; with normalizing it
// derives the gain from the peak of the same pass.
bool Render::measure()
{
    // In frames: at 44100 Hz the 10 seconds are 441000.
    const std::int32_t longestTail = engine.format().rate * longestTailSeconds;
    if (request.tail)
        span.setTail(longestTail);
    // Taken before the render, so that a failure message gives what was reported from here on as
    // its reason.
    const std::size_t mark = reportMark();
    // A null target makes this a pass without output; the levels are what is wanted from it.
    if (!throughWriter("Measuring", [&] { return engine.writeWav(nullptr); })) {
        warn(renderCommand, "the song could not be rendered" + becauseOf(takeReports(mark)));
        return false;
    }
    const WaveLevels& levels = engine.wavWriter().levels();
    // Until the last sound of the notes ringing out.
    if (request.tail)
        span.setTail(static_cast<std::int32_t>(
            std::clamp<std::int64_t>(levels.soundingEnd - span.positionFrames(), 0, longestTail)));
    if (!request.normalize)
        return true;
    // A peak of 0 would mean dividing by zero below. The gain stays 1 and the render goes on,
    // since silence is no reason to fail. Written as a negation, the test also catches a peak that
    // is not a number.
    if (!(levels.peak > 0.0f)) {
        if (!request.quiet)
            warn(renderCommand, "the render is silent; there is nothing to normalize");
        return true;
    }
    // Decibels to a linear peak: -6 dBFS is about 0.5012, so a measured peak of 0.25 gives a gain
    // of about 2.0047. A gain below 1 makes a loud render quieter in the same way.
    const double target = std::pow(10.0, request.peakDb / 20.0);
    gain = static_cast<float>(target / levels.peak);
    if (!request.quiet) {
        char factor[32];
        std::snprintf(factor, sizeof factor, " (x%.4f)", static_cast<double>(gain));
        warn(renderCommand, "normalized to " + dbfsText(target) + " with a gain of " + decibelText(gain) + factor);
    }
    return true;
}

// Writes through the engine's stream call for standard output and through its export call for a
// file. In both cases the summary comes only after success and uses the levels of the pass just
// made.
bool Render::writeMix()
{
    const std::size_t mark = reportMark();
    if (request.toStandardOutput()) {
        StandardOutput out;
        if (!throughWriter("Rendering", [&] { return engine.writeWav(&out); })) {
            // A write error of the stream is named first; without one the fault lay in the render,
            // and its reports give the reason.
            warn(renderCommand, out.error() ? std::string("standard output could not be written: ") +
                                                  platform::errorText(out.error())
                                            : "the song could not be rendered" + becauseOf(takeReports(mark)));
            return false;
        }
        summary("standard output", engine.wavWriter().levels());
        return true;
    }
    if (!throughWriter("Rendering", [&] { return engine.exportWav(wavPath.c_str()); })) {
        warn(renderCommand, wavPath + ": could not be written" + becauseOf(takeReports(mark)));
        return false;
    }
    summary(wavPath, engine.wavWriter().levels());
    return true;
}

// Three steps in a fixed order: create the files, render into them, commit. A failure in any step
// returns before the next, so commit() is reached only when the whole set has been rendered.
bool Render::writeStems(StemFiles& files, const std::string& folder)
{
    std::string problem;
    if (!files.create(problem)) {
        warn(renderCommand, problem);
        return false;
    }
    const std::size_t mark = reportMark();
    ProgressBar bar("Stems", request.quiet);
    // The encoding and gain are passed here because this path does not go through throughWriter;
    // the file type was given to the StemFiles when they were built.
    const bool written = engine.exportStems(span, files.stems(), request.format, gain,
                                            [&](std::int64_t done, std::int64_t total) {
                                                bar.update(static_cast<std::uint64_t>(done),
                                                           static_cast<std::uint64_t>(total));
                                            });
    bar.finish();
    if (!written) {
        // The files' own failure text is preferred, as it tells more than the general message; the
        // reports serve when it is empty.
        const std::string failure = files.failure();
        warn(renderCommand, !failure.empty() ? failure : folder + ": the stems could not be rendered" +
                                                             becauseOf(takeReports(mark)));
        return false;
    }
    if (!files.commit(problem)) {
        warn(renderCommand, problem);
        return false;
    }
    // One line for all stems: the highest peak and the sum of the clipped samples. Peaks of 0.5
    // and 0.8 with 2 and 3 clipped samples give 0.8 and 5.
    WaveLevels all;
    for (const Stem& stem : files.stems()) {
        all.peak = std::max(all.peak, stem.levels.peak);
        all.clipped += stem.levels.clipped;
    }
    summary(folder + ": " + std::to_string(files.stems().size()) + (files.stems().size() == 1 ? " stem" : " stems"),
            all);
    return true;
}

// Uses the span's length, not the song's, so chosen positions and the tail are counted. It goes
// out through warn() like the problems do, but is left out with --quiet.
void Render::summary(const std::string& target, const WaveLevels& levels)
{
    if (!request.quiet)
        warn(renderCommand, target + ": " + levelsSummary(span.getLength(), engine.format().rate, levels));
}

// "2 stems (05-Bass.wav, 07-Pad.wav)": the first few named.
std::string stemList(const std::vector<std::string>& names)
{
    // Six names a to f give "6 stems (a, b, c, d, ...)": the count is the full one, only the list
    // is cut.
    constexpr std::size_t named = 4;
    std::string text = std::to_string(names.size()) + (names.size() == 1 ? " stem (" : " stems (");
    for (std::size_t i = 0; i < names.size() && i < named; ++i)
        text += (i ? ", " : "") + names[i];
    if (names.size() > named)
        text += ", ...";
    return text + ")";
}

// --replace-stems: the earlier render's stems go once this render's are all in place.
bool removeStems(const std::string& folder, const std::vector<std::string>& names, bool quiet)
{
    // Stops at the first file that cannot be removed, leaving the ones after it. A file that is
    // already gone counts as removed.
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
            warn(renderCommand, path + ": the stem of an earlier render could not be removed: " +
                                    platform::errorText(errno));
            return false;
        }
    }
    if (!quiet)
        warn(renderCommand, folder + ": removed " + stemList(names) + " of an earlier render");
    return true;
}

// Goes from cheap checks to lasting effects: the command line, the paths, the song, the clashes
// between files, and only then the measuring pass, the mix, the stems and the removal of old
// stems. A new check belongs before the first write, so that a refused request leaves existing
// files as they were.
int render(const Arguments& args)
{
    if (args.positional().size() != 1)
        return usageError(renderCommand, "give one song file");
    RenderRequest request;
    OutputSettings settings;
    std::string problem;
    if (!readRenderRequest(args, request, problem) || !readOutputSettings(args, settings, problem))
        return usageError(renderCommand, problem);
    // Opus is made at 48000 Hz; a render at another rate is resampled for it.
    if (request.fileType == FileType::Opus && !args.value("rate"))
        settings.rate = 48000;
    // Checked before the song is opened, so binary data does not reach the screen and no time is
    // spent on loading.
    if (request.toStandardOutput() && StandardOutput::isTerminal())
        return usageError(renderCommand, "standard output is a terminal; send the WAV to a file or a program");
    const std::string songPath = absolutePath(args.positional()[0]);
    // False both without -o and for standard output; wavPath is then empty and the file checks
    // below are skipped.
    const bool toFile = !request.output.empty() && !request.toStandardOutput();
    const std::string wavPath = toFile ? absolutePath(request.output) : "";
    const std::string stemsFolder = request.stemsFolder.empty() ? "" : absolutePath(request.stemsFolder);
    if (const std::string why = unreadable(songPath, "song file"); !why.empty())
        return failed(renderCommand, why);
    // Writing would replace the song that is being read, so this is refused before it is opened.
    if (toFile && sameFile(songPath, wavPath))
        return failed(renderCommand, wavPath + ": is the song itself; choose another file to write");

    installToolHost();
    const std::string samples = samplesFolder(args);
    // The folder's text is passed as a pointer; samples is declared first and so outlives the
    // song.
    ToolSong song(samples.c_str(), settings);
    if (!openSong(renderCommand, song, songPath))
        return Failure;
    if (toFile)
        if (const std::string why = overwritesSample(song, wavPath); !why.empty())
            return failed(renderCommand, why);
    // Known only once the song is open, which is why a range beyond the playlist is a usage error
    // reported this late.
    const int lastUsed = song.engine().song().getPlaylist().lastUsedColumn();
    if (request.lastPosition > lastUsed)
        return usageError(renderCommand, "--positions " + std::string(args.value("positions")) +
                                             ": the song's playlist has positions 0 to " + std::to_string(lastUsed));
    // Missing samples do not stop the render; the result is kept for the exit status at the end.
    const bool allSamples = warnUnplayableSamples(renderCommand, song, samples, "the track stays silent");

    Render job(song, request, wavPath);
    // A negative first position stands for no --positions, and the span is left as it was built.
    if (request.firstPosition >= 0)
        job.songSpan().setPositions(request.firstPosition, request.lastPosition);
    std::vector<std::uint32_t> stemTracks;
    if (!stemsFolder.empty()) {
        // Stems are chosen for the positions actually rendered: --positions 2-5 looks at 2 to 5,
        // no option at 0 to the last used one. A track with notes only elsewhere gets no file.
        stemTracks = tracksWithStems(song, std::max(request.firstPosition, 0),
                                     request.firstPosition >= 0 ? request.lastPosition : lastUsed);
        // Only a warning: a mix asked for with -o is still written, and the steps for stems below
        // are skipped because the list is empty.
        if (stemTracks.empty())
            warn(renderCommand, stemsFolder + ": no stems written: no track with a sample has notes at the positions rendered");
        else if (const std::string why = makeStemsFolder(stemsFolder); !why.empty())
            return failed(renderCommand, why);
    }
    StemFiles stems(song, stemsFolder, stemTracks, request.fileType, request.quality);
    // Each stem's path is checked against the song, its samples and the mix before rendering
    // starts. The message relies on paths() and stemTracks having the same order; tracks count
    // from 0 and are shown from 1.
    for (std::size_t k = 0; k < stems.paths().size(); ++k) {
        const std::string& path = stems.paths()[k];
        if (sameFile(songPath, path))
            return failed(renderCommand, path + ": is the song itself; choose another stems folder");
        if (const std::string why = overwritesSample(song, path); !why.empty())
            return failed(renderCommand, why);
        // The stem would be written over the mix (or the mix over the stem).
        if (toFile && samePlace(wavPath, path))
            return failed(renderCommand, wavPath + ": is the stem of track " + std::to_string(stemTracks[k] + 1) +
                                             " this render writes; choose another file to write");
    }
    // Stems an earlier render left of tracks this one does not write would pass for this
    // render's: the folder is refused unless the user asks for them to go.
    const std::vector<std::string> earlier = stemTracks.empty() ? std::vector<std::string>{}
                                                                : earlierStems(stemsFolder, stems.paths());
    // Refused before anything is rendered, so the user can choose without having lost the time or
    // mixed two renders in one folder.
    if (!earlier.empty() && !request.replaceStems)
        return failed(renderCommand, stemsFolder + ": holds " + stemList(earlier) +
                                         " of an earlier render that this render does not write; "
                                         "--replace-stems removes them, or choose another folder");

    // Without a tail or normalizing the extra pass is not needed. Otherwise it must come before
    // both writers, which use the span and gain it sets.
    if ((request.tail || request.normalize) && !job.measure())
        return Failure;
    if (!request.output.empty() && !job.writeMix())
        return Failure;
    if (!stemTracks.empty() && !job.writeStems(stems, stemsFolder))
        return Failure;
    // Last on purpose: if the mix or the stems fail, the function has already returned and the
    // earlier stems are still there.
    if (!earlier.empty() && !removeStems(stemsFolder, earlier, request.quiet))
        return Failure;
    // Reached only when everything asked for went through; a sample that could not be played turns
    // plain success into its own status.
    return statusAfter(song, allSamples ? Success : SamplesMissing);
}

} // namespace

// The name is what findCommand matches, the summary appears in the program's help, and the
// synopsis and details in the command's own. The limits quoted in the text, such as the 10 s tail,
// are typed by hand and must follow the constants.
const Command renderCommand = {
    "render",
    "render a song to a WAV (or FLAC, Ogg, Opus, MP3) file, as the composer's Export does",
    "render SONG.vlu -o OUT.wav|- [options]",
    "Renders the song's playlist from its first position to its last into a 16-bit PCM WAV\n"
    "file, exactly as the composer's Export to WAV does after opening the song with these\n"
    "settings, whatever view the song was saved in. The options below change that render;\n"
    "without them the file is the composer's, byte for byte.\n"
    "\n"
    "Options:\n"
    "  -o, --output OUT.wav    the file to write (replaced if it exists); - writes a WAV to\n"
    "                          standard output (a pipe or a file, not a terminal)\n"
    "  --format FORMAT         s16: 16-bit PCM WAV (default), s24: 24-bit PCM WAV, f32:\n"
    "                          32-bit float WAV (keeps what goes beyond full scale); flac:\n"
    "                          FLAC of the 16-bit render (lossless); ogg: Ogg Vorbis; opus:\n"
    "                          Opus (made at 48000 Hz); mp3: MP3. Without it the extension\n"
    "                          of -o chooses (.flac, .ogg, .opus, .mp3; else 16-bit WAV)\n"
    "  --quality 0..10         quality of ogg, opus and mp3, 0 smallest to 10 best\n"
    "                          (default 7)\n"
    "  --stems DIR             also (or, without -o, only) one file per track that has a\n"
    "                          sample and notes, NN-NAME.wav (track number from 01; the\n"
    "                          extension of the format), each the render with only that\n"
    "                          track sounding; DIR is made if missing. A DIR holding\n"
    "                          stems of an earlier render that this one does not write is\n"
    "                          refused\n"
    "  --replace-stems         with --stems: remove those earlier stems (only files named\n"
    "                          NN.wav or NN-NAME.wav, NN 01 to 40) once the new ones are\n"
    "                          written\n"
    "  --positions A-B         only playlist positions A to B (numbered from 0, as info shows\n"
    "                          them), in order, with the same fade at the end\n"
    "  --tail                  after the last position, let the notes still sounding ring\n"
    "                          out (at most 10 s), then fade\n"
    "  --normalize[=DB]        scale the render so that its peak is at DB dBFS (default\n"
    "                          -0.1); the gain is printed\n"
    "  -q, --quiet             print only problems: no summary, no progress bar\n"
    "  --rate HZ               sample rate, 8000 to 192000 (default 44100; opus: 48000)\n"
    "  --channels 1|2          mono or stereo (default 1)\n"
    "  --interpolation none|linear  resampling of pitched notes (default none)\n"
    "  --samples DIR           second folder where samples are looked for (default: the\n"
    "                          composer's samples folder, ~/Documents/Velotune)\n"
    "\n"
    "After a render a line on stderr gives its length, its peak in dBFS and how many samples\n"
    "were clipped. With --positions or --tail nothing of the positions after the last one\n"
    "sounds, and loop markers are not followed. A sample the song names but that is not\n"
    "found, is not a readable sound file or cannot be loaded is named on stderr with the reason, and\n"
    "its track stays silent; nothing is asked. A progress bar is shown when stderr is a\n"
    "terminal. The song and its samples are never written over. Ctrl+C stops the render and\n"
    "leaves no partly written file.\n"
    "\n"
    "Exit status: 0 written with every sample; 3 written, but samples were missing;\n"
    "4 written from what could be read of a damaged song file; 1 the song could not be\n"
    "read or a file not written; 2 wrong command line.\n",
    options,
    render,
};

} // namespace cli
