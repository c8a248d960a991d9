// render_race BIN_DIR [RUNS] [--keep]: renders the dense song with `velotune render` and the same
// music as an Impulse Tracker module with openmpt123, side by side, RUNS times each (default
// 5), and prints how many times faster than real time each renders (best and median of the
// runs), their ratio, the peak resident memory of velotune against the song's converted sample
// data, and whether velotune's files are bit-identical to the reference renders. With --keep
// the song, the module and the last renders stay in the temporary folder, which is named.
//
// Both programs write into the same temporary folder (in /dev/shm where there is one, so that
// neither waits for a disk); the runs of the two alternate, so that both see the same noise.
#include "bench/dense_song.h"
#include "bench/impulse_module.h"
#include "bench/timed_runs.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Case {
    const char* name;
    int channels;
    const char* interpolation; // velotune --interpolation
    const char* filter;        // openmpt123 --filter: 2 linear, 1 nearest
    // The fingerprint of velotune's file, as rendered before the renderer was optimised.
    std::uint64_t reference;
};

const Case cases[] = {
    {"linear, stereo", 2, "linear", "2", 0x7db9765c73db963aull},
    {"none, stereo", 2, "none", "1", 0x9952406e1fd7851aull},
    {"linear, mono", 1, "linear", "2", 0x9acd7af77520a9baull},
};

bool onPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    std::size_t from = 0;
    while (from <= dirs.size()) {
        const std::size_t to = std::min(dirs.find(':', from), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(from, to - from)) / program;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        from = to + 1;
    }
    return false;
}

double best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool keep = std::erase(args, "--keep") > 0;
    if (args.empty() || args.size() > 2) {
        std::fprintf(stderr, "usage: render_race BIN_DIR [RUNS] [--keep]\n");
        return 2;
    }
    const fs::path velotune = fs::absolute(fs::path(args[0]) / "velotune");
    const int runs = args.size() == 2 ? std::max(1, std::atoi(args[1].c_str())) : 5;
    const bool peer = onPath("openmpt123");
    const DenseSong dense = makeDenseSong();
    const fs::path folder = denseSongFolder("render_race", dense);
    if (folder.empty())
        return 1;
    writeFile(folder / "dense.it", impulseTrackerModule(dense));
    const double music = dense.seconds();
    std::printf("Dense song: %d tracks, each retriggering a 0.5 s sample every 0.1 s at a random pitch\n"
                "(0.5x ... 2x), %.0f s of music at 44100 Hz; %d runs each, alternating.\n",
                DenseSong::tracks, music, runs);
    if (!peer)
        std::printf("openmpt123 is not installed (Debian package openmpt123): velotune alone.\n");

    bool allOk = true;
    for (const Case& c : cases) {
        const std::string out = (folder / "velotune.wav").string();
        const std::vector<std::string> ours = {velotune.string(), "render", (folder / "dense.vlu").string(), "-o", out,
                                               "--rate", "44100", "--channels", std::to_string(c.channels),
                                               "--interpolation", c.interpolation};
        const std::vector<std::string> theirs = {"openmpt123", "--render", "--force", "--samplerate", "44100",
                                                 "--channels", std::to_string(c.channels), "--filter", c.filter,
                                                 (folder / "dense.it").string()};
        std::vector<double> ourRates, theirRates, peaks;
        for (int r = 0; r < runs; ++r) {
            // Alternate who goes first.
            for (int turn = 0; turn < 2; ++turn) {
                const bool oursNow = (turn == 0) == (r % 2 == 0);
                if (!oursNow && !peer)
                    continue;
                const TimedRun run = runTimed(oursNow ? ours : theirs);
                if (!run.ok) {
                    std::fprintf(stderr, "render_race: %s failed\n", oursNow ? "velotune render" : "openmpt123");
                    allOk = false;
                    continue;
                }
                (oursNow ? ourRates : theirRates).push_back(music / run.seconds);
                if (oursNow)
                    peaks.push_back(run.peakKb / 1024.0);
            }
        }
        if (ourRates.empty())
            continue;
        std::printf("\n%s\n", c.name);
        // The best run is the one with the highest rate.
        auto bestRate = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
        std::printf("  velotune render     %7.0fx real time (best)  %7.0fx (median)\n", bestRate(ourRates),
                    median(ourRates));
        if (!theirRates.empty()) {
            std::printf("  openmpt123 --filter %s %5.0fx real time (best)  %7.0fx (median)\n", c.filter,
                        bestRate(theirRates), median(theirRates));
            std::printf("  ratio velotune / openmpt123: %.2f (best)  %.2f (median)\n",
                        bestRate(ourRates) / bestRate(theirRates), median(ourRates) / median(theirRates));
        }
        // The converted samples: every track's frames in the output layout as floats.
        const double dataMb = DenseSong::tracks * double(DenseSong::sampleFrames) * c.channels * 4 / (1024.0 * 1024.0);
        std::printf("  peak resident memory %.1f MB (least %.1f), converted sample data %.1f MB, "
                    "limit 2 x data + 16 MB = %.1f MB\n",
                    median(peaks), best(peaks), dataMb, 2 * dataMb + 16);
        const std::uint64_t print = fingerprint(readFile(out));
        std::printf("  output %s the reference render (fingerprint %016llx)\n",
                    print == c.reference ? "bit-identical to" : "DIFFERS from", static_cast<unsigned long long>(print));
        allOk = allOk && print == c.reference;
    }
    if (keep)
        std::printf("\nThe files are in %s\n", folder.c_str());
    else
        fs::remove_all(folder);
    return allOk ? 0 : 1;
}
