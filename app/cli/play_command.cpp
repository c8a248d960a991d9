// velotune play: the song through the sound card in real time, as the composer plays it. The
// output device keeps two buffers queued; each done notice comes back as a message to this
// thread's loop (there is no window), which renders the next buffer and redraws the terminal
// line. What is heard is the export's sound, frame for frame: the same song, the same settings,
// the same render path.
#include "app/cli/commands.h"
#include "app/cli/console.h"
#include "app/cli/exit_status.h"
#include "app/cli/play_display.h"
#include "app/cli/play_output.h"
#include "app/cli/song_messages.h"
#include "app/cli/tool_host.h"
#include "app/cli/tool_options.h"
#include "app/cli/tool_paths.h"
#include "app/cli/tool_song.h"

#include "core/error_report.h"
#include "platform/audio/sdl_wave_out.h"
#include "platform/audio/windowless_services.h"
#include "platform/message_hook.h"

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace cli {

namespace {

constexpr OptionRow options[] = {
    {"seconds", 0, true}, {"rate", 0, true},    {"channels", 0, true},
    {"interpolation", 0, true}, {"latency", 0, true}, samplesOption,
};

// The latency slider of the composer's Settings dialog offers these.
constexpr int minLatencyMs = 30;
constexpr int maxLatencyMs = 600;
constexpr int defaultLatencyMs = 200;
constexpr double maxSeconds = 24.0 * 3600.0;

bool readTimes(const Arguments& args, double& seconds, int& latencyMs, std::string& problem)
{
    if (const char* given = args.value("seconds"); given && (!readNumber(given, 0.0, maxSeconds, seconds) || seconds <= 0.0)) {
        problem = "--seconds takes a number of seconds above 0, not '" + std::string(given) + "'";
        return false;
    }
    long ms = defaultLatencyMs;
    if (const char* given = args.value("latency"); given && !readWholeNumber(given, minLatencyMs, maxLatencyMs, ms)) {
        problem = "--latency takes " + std::to_string(minLatencyMs) + " to " + std::to_string(maxLatencyMs) +
                  " milliseconds, not '" + std::string(given) + "'";
        return false;
    }
    latencyMs = static_cast<int>(ms);
    return true;
}

// The message loop until total frames have been heard or the user stops; returns the frames
// heard.
std::int64_t playThrough(platform::Services& host, MeteredOutput& output, PlaySource& heard, double rate,
                         PlayDisplay& display)
{
    const std::int64_t total = heard.frameLimit();
    std::int64_t played = 0;
    platform::Message message;
    while (played < total && host.waitMessage(message)) {
        if (!platform::hookConsumes(message))
            host.dispatchMessage(message);
        for (int done = output.takeDone(); done > 0; --done) {
            played = std::min(played + heard.blockFrames(), total);
            const BufferMeters meters = output.takeHeard();
            display.update({static_cast<double>(played) / rate, static_cast<double>(total) / rate, meters.left,
                            meters.right, meters.load, meters.clipped});
        }
    }
    return played;
}

int play(const Arguments& args)
{
    if (args.positional().size() != 1)
        return usageError(playCommand, "give one song file");
    OutputSettings settings;
    double seconds = 0.0;
    int latencyMs = defaultLatencyMs;
    std::string problem;
    if (!readOutputSettings(args, settings, problem) || !readTimes(args, seconds, latencyMs, problem))
        return usageError(playCommand, problem);
    const std::string songPath = absolutePath(args.positional()[0]);
    if (const std::string why = unreadable(songPath, "song file"); !why.empty())
        return failed(playCommand, why);

    ToolServices toolHost;
    platform::WindowlessServices host(toolHost);
    platform::install(host);
    setRunState(Running);
    // Before SDL starts its audio thread, which would otherwise take Ctrl+C for itself.
    host.quitOnSignals();
    platform::SdlWaveOut soundCard;
    platform::installWaveOut(soundCard);

    const std::string samples = samplesFolder(args);
    ToolSong song(samples.c_str(), settings);
    if (!openSong(playCommand, song, songPath))
        return Failure;
    warnUnplayableSamples(playCommand, song, samples, "the track stays silent");

    // From the song's start, as the export renders it.
    song.stopPlayback();
    Song& tune = song.engine().song();
    const double rate = settings.rate;
    const std::int64_t total =
        seconds > 0.0 ? std::llround(seconds * rate) : std::max<std::int64_t>(tune.getLength(), 0);
    PlaySource heard(tune, total);
    MeteredOutput output;
    output.source = &heard;
    output.setFormat(&song.engine().format());
    output.setBufferLength(latencyMs);
    // The notices come through the loop below, as they would to a window's.
    output.notices = platform::NoticeThread::Gui;
    heard.setPosition(0);
    heard.start();
    bool started = total <= 0;
    if (!started) {
        // The sound libraries SDL tries print their own errors on stderr; the one line that
        // matters is the program's, with SDL's reason.
        SilencedStderr quiet;
        started = output.startOutput();
    }
    if (!started) {
        heard.stop();
        const std::string& why = soundCard.whyNotOpened();
        return failed(playCommand, "no sound output" + (why.empty() ? "" : " (" + why + ")") +
                                       "; to hear the song, render it: velotune render " + args.positional()[0] +
                                       " -o OUT.wav");
    }

    PlayDisplay display;
    playThrough(host, output, heard, rate, display);
    output.stopOutput();
    heard.stop();
    display.finish();
    std::printf("%s\n", display.summary().c_str());
    // Ctrl+C is how a user stops playing; any other signal ends the program as it would
    // have without the summary (128 + N for the shell).
    if (const int signal = platform::WindowlessServices::quitSignal(); signal && signal != SIGINT)
        endAsSignalled(signal);
    return statusAfter(song, Success);
}

} // namespace

const Command playCommand = {
    "play",
    "play a song through the sound card, showing position, levels and load",
    "play SONG.vlu [options]",
    "Plays the song in real time through the sound card, as the composer plays it: what is\n"
    "heard is what 'velotune render' writes with the same settings (without the fade-out of\n"
    "the file's last 30 ms). Without --seconds the song's playlist is played once, from its\n"
    "first position to its last. Ctrl+C stops.\n"
    "\n"
    "While playing, a line on the terminal shows the position, the peak levels of the last\n"
    "buffer (CLIP when it reached full scale) and the render load: the time the buffer took\n"
    "to render against the time it plays. A summary follows at the end.\n"
    "\n"
    "Options:\n"
    "  --seconds N             play N seconds (the song repeats as the composer repeats it)\n"
    "  --rate HZ               sample rate, 8000 to 192000 (default 44100)\n"
    "  --channels 1|2          mono or stereo (default 1)\n"
    "  --interpolation none|linear  resampling of pitched notes (default none)\n"
    "  --latency MS            length of each of the two buffers, 30 to 600 ms (default 200)\n"
    "  --samples DIR           second folder where samples are looked for (default: the\n"
    "                          composer's samples folder, ~/Documents/Velotune)\n"
    "\n"
    "SDL chooses the sound card; SDL_AUDIODRIVER=disk (with SDL_DISKAUDIOFILE) writes the\n"
    "sound to a file instead, SDL_AUDIODRIVER=dummy plays it nowhere.\n"
    "\n"
    "Exit status: 0 played (also when stopped with Ctrl+C); 1 the song could not be read or\n"
    "there is no sound output; 2 wrong command line; 4 played what could be read of a\n"
    "damaged song file; 128+N stopped by another signal N\n"
    "(SIGTERM: 143), after the summary.\n",
    options,
    play,
};

} // namespace cli
