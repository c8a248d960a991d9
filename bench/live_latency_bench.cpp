// From a piano key to the sound: the real velotune in scripted sessions (headless clock and
// sound output), the demo song stopped in the pattern view with its output kept open (Share
// audio device off), so that the output streams silence as it would while a musician waits to
// play. The output completes one buffer each buffer length of the clock; a key comes at an
// offset into that period, and the buffers played after it are read for the first that holds
// the note (its peak above silence).
//
// The output holds two buffers: the one playing and the one queued. A note enters the buffer
// filled when the playing one completes; that buffer starts playing when the queued one
// completes, and is the third completed after the key. With k the buffers completed after the
// key up to and with the note's, the note is in an output buffer (k - 3) buffers + the rest of
// the period after the key, and is heard one buffer later. Printed for three
// latencies and five offsets each, against the bound of one buffer plus one refresh tick
// (10 ms). Nothing is asserted.
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int refreshTickMs = 10;

// The buffers completed after the key up to and with the first that holds sound; 0 for none.
int buffersToSound(const std::string& transcript)
{
    std::istringstream lines(transcript.substr(transcript.find("> hold z")));
    std::string line;
    int completed = 0;
    while (std::getline(lines, line)) {
        int values = 0;
        int peak = 0;
        if (std::sscanf(line.c_str(), "played %d values, peak %d", &values, &peak) != 2)
            continue;
        ++completed;
        if (peak > 0)
            return completed;
    }
    return 0;
}

} // namespace

int main()
{
    TempFolder folder;
    const std::string home = folder.path("home");
    const std::string songs = home + "/Documents/Velotune";
    fs::create_directories(songs);
    fs::create_directories(folder.path("run"));
    fs::permissions(folder.path("run"), fs::perms::owner_all);
    for (const auto& entry : fs::directory_iterator(std::string(SOURCE_DIR) + "/data/demo"))
        fs::copy_file(entry.path(), songs + "/" + entry.path().filename().string());
    std::printf("latency  key offset  buffers  key to buffer  key to heard  bound (buffer + tick)\n");
    bool within = true;
    for (const int bufferMs : {30, 100, 200}) {
        fs::create_directories(home + "/.config/velotune");
        std::ofstream(home + "/.config/velotune/settings")
            << "LastSong=" << songs << "/zzzDemo.vlu\nReleaseWaveOut=0\nBuffLength=" << bufferMs << "\nMidiInput=0\n";
        for (const int offset : {0, bufferMs / 4, bufferMs / 2, 3 * bufferMs / 4, bufferMs - 1}) {
            // Opens the Beat pattern, stops the song (the output goes on), lets it settle a
            // few buffers, then the key at the offset; the clock keeps the buffers' pace.
            std::string script = "tap 24 54\nkey space\n";
            for (int i = 0; i < 3; ++i)
                script += "advance " + std::to_string(bufferMs) + "\nplay 1\n";
            script += "advance " + std::to_string(offset) + "\nhold z\nadvance " + std::to_string(bufferMs - offset) +
                      "\nplay 1\n";
            for (int i = 0; i < 5; ++i)
                script += "advance " + std::to_string(bufferMs) + "\nplay 1\n";
            script += "lift z\nkey Escape\n";
            RunOptions options;
            options.environment = {"HOME=" + home, "XDG_RUNTIME_DIR=" + folder.path("run"),
                                   "VELOTUNE_SESSION=" + folder.write("script.txt", script), "XDG_CONFIG_HOME",
                                   "XDG_DOCUMENTS_DIR", "XDG_STATE_HOME", "DISPLAY", "WAYLAND_DISPLAY"};
            const ProgramResult r = runProgram(VELOTUNE_BINARY, {}, options);
            const int k = buffersToSound(r.out);
            if (r.status != 0 || k < 1) {
                std::fprintf(stderr, "live_latency_bench: no note came (status %d)\n%s%s", r.status, r.out.c_str(),
                             r.err.c_str());
                return 1;
            }
            const int toBuffer = std::max(0, (k - 3) * bufferMs + (bufferMs - offset));
            const int bound = bufferMs + refreshTickMs;
            within = within && toBuffer <= bound;
            std::printf("%4d ms  %7d ms  %7d  %10d ms  %9d ms  %6d ms\n", bufferMs, offset, k, toBuffer,
                        toBuffer + bufferMs, bound);
        }
    }
    std::printf("every key reached an output buffer within one buffer plus one refresh tick: %s\n", within ? "yes" : "no");
    return 0;
}
