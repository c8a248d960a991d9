// stems_bench [RUNS] [--keep]: the cost of velotune render --stems against one render of the
// mix, on the dense song (40 tracks, each sounding all the time, 184 s at 44100 Hz). For each
// case it runs, RUNS times each (default 5), alternating which goes first,
//
//     velotune render dense.vlu -o mix.wav ... -q
//     velotune render dense.vlu --stems stems ... -q
//
// and prints the best and median wall time of each and their ratio: the stems' goal is under
// 3 times one render (one pass of the sequencer with every track into its own buffer), not 40.
// The files go to /dev/shm where there is one; --keep leaves them there. It exits non-zero only
// when a render failed or wrote other than 40 stems.
#include "bench/dense_song.h"
#include "bench/timed_runs.h"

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
    const char* channels;
    const char* interpolation;
};

const Case cases[] = {
    {"linear, stereo", "2", "linear"},
    {"none, stereo", "2", "none"},
    {"linear, mono", "1", "linear"},
};

double best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

std::uintmax_t folderBytes(const fs::path& folder, int& files)
{
    std::uintmax_t bytes = 0;
    files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        bytes += entry.file_size();
        ++files;
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool keep = std::erase(args, "--keep") > 0;
    const int runs = args.empty() ? 5 : std::max(1, std::atoi(args[0].c_str()));
    const DenseSong dense = makeDenseSong();
    const fs::path folder = denseSongFolder("stems_bench", dense);
    if (folder.empty())
        return 1;
    std::printf("Dense song: %d tracks sounding all the time, %.0f s at 44100 Hz, 16-bit; %d runs each,\n"
                "alternating. Wall time of one render of the mix and of --stems (40 files).\n",
                DenseSong::tracks, dense.seconds(), runs);
    bool allOk = true;
    for (const Case& c : cases) {
        const std::vector<std::string> common = {VELOTUNE_BINARY, "render", (folder / "dense.vlu").string(),
                                                 "--channels", c.channels, "--interpolation", c.interpolation, "-q"};
        std::vector<std::string> mix = common;
        mix.insert(mix.end(), {"-o", (folder / "mix.wav").string()});
        std::vector<std::string> stems = common;
        stems.insert(stems.end(), {"--stems", (folder / "stems").string()});
        std::vector<double> mixTimes, stemTimes;
        long stemPeakKb = 0;
        for (int r = 0; r < runs; ++r)
            for (int turn = 0; turn < 2; ++turn) {
                const bool stemsNow = (turn == 0) == (r % 2 == 1);
                const TimedRun run = runTimed(stemsNow ? stems : mix);
                if (!run.ok) {
                    std::fprintf(stderr, "stems_bench: velotune render %s failed\n", stemsNow ? "--stems" : "-o");
                    allOk = false;
                    continue;
                }
                (stemsNow ? stemTimes : mixTimes).push_back(run.seconds);
                if (stemsNow)
                    stemPeakKb = std::max(stemPeakKb, run.peakKb);
            }
        if (mixTimes.empty() || stemTimes.empty())
            continue;
        int files = 0;
        const std::uintmax_t bytes = folderBytes(folder / "stems", files);
        std::printf("\n%s\n", c.name);
        std::printf("  one render        %6.2f s (best)  %6.2f s (median)\n", best(mixTimes), median(mixTimes));
        std::printf("  --stems           %6.2f s (best)  %6.2f s (median)  %d files, %.0f MB, peak memory %.1f MB\n",
                    best(stemTimes), median(stemTimes), files, bytes / 1e6, stemPeakKb / 1024.0);
        std::printf("  ratio stems / one render: %.2f (best)  %.2f (median)  (goal: under 3)\n",
                    best(stemTimes) / best(mixTimes), median(stemTimes) / median(mixTimes));
        allOk = allOk && files == DenseSong::tracks;
    }
    if (keep)
        std::printf("\nThe files are in %s\n", folder.c_str());
    else
        fs::remove_all(folder);
    return allOk ? 0 : 1;
}
