// sample_memory_bench [MB]: the most memory velotune render holds for a song with one large
// sample, against the bound the render keeps for any sample: 2 x the sample's converted data
// (its frames as 32-bit floats at the output's rate and channels) + 16 MB. For each case it
// writes a WAV of MB megabytes of values (600 by default; a sparse file, so no disk is used),
// a song that plays it once, and runs
//
//     velotune render big.vlu -o /dev/null --positions 0 --rate R --channels C -q
//
// measuring the peak resident memory from wait4. It exits non-zero only when a render failed.
// Memory is reported, never asserted in a test.
#include "bench/timed_runs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Case {
    const char* name;
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint16_t bits;
    int outRate;
    int outChannels;
};

// The case measured (a file at the output's rate), a file resampled down (more file frames than
// output frames) and one resampled up into stereo (more output frames than file values).
const Case cases[] = {
    {"16-bit mono 44100 Hz, rendered mono 44100 Hz", 1, 44100, 16, 44100, 1},
    {"16-bit stereo 48000 Hz, rendered mono 44100 Hz", 2, 48000, 16, 44100, 1},
    {"8-bit mono 22050 Hz, rendered stereo 44100 Hz (a quarter of the size)", 1, 22050, 8, 44100, 2},
};

std::string le16(std::uint32_t v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string le32(std::uint32_t v) { return le16(v) + le16(v >> 16); }

// A WAV header for dataBytes of values, the file made that long without writing them.
void writeSparseWav(const fs::path& path, const Case& c, std::uint32_t dataBytes)
{
    const std::uint16_t align = static_cast<std::uint16_t>(c.channels * c.bits / 8);
    writeFile(path, "RIFF" + le32(36 + dataBytes) + "WAVEfmt " + le32(16) + le16(1) + le16(c.channels) + le32(c.rate) +
                        le32(c.rate * align) + le16(align) + le16(c.bits) + "data" + le32(dataBytes));
    fs::resize_file(path, 44 + std::uintmax_t(dataBytes));
}

double megabytes(double bytes) { return bytes / (1024.0 * 1024.0); }

} // namespace

int main(int argc, char** argv)
{
    const long mb = argc > 1 ? std::max(1L, std::atol(argv[1])) : 600;
    const fs::path folder = fs::temp_directory_path() / ("velotune-sample-memory-" + std::to_string(getpid()));
    fs::create_directories(folder);
    writeFile(folder / "big.json", R"({"tempo": 150.0, "tracks": [{"track": 0, "sample": "big.wav", "volume": 1.0}],
        "patterns": [{"pattern": 0, "notes": [{"track": 0, "step": 0}]}],
        "playlist": [{"position": 0, "patterns": [0]}]})");
    std::printf("Peak resident memory of velotune render with one large sample, against 2 x its converted\n"
                "data + 16 MB.\n");
    bool allOk = true;
    for (const Case& c : cases) {
        const std::uint32_t dataBytes =
            static_cast<std::uint32_t>((c.bits == 8 ? mb / 4 : mb) * 1024 * 1024) / (c.channels * c.bits / 8) *
            (c.channels * c.bits / 8);
        writeSparseWav(folder / "big.wav", c, dataBytes);
        const TimedRun built = runTimed({VELOTUNE_BINARY, "build", (folder / "big.json").string(), "-o",
                                         (folder / "big.vlu").string()});
        const TimedRun run = runTimed({VELOTUNE_BINARY, "render", (folder / "big.vlu").string(), "-o", "/dev/null",
                                       "--positions", "0", "--rate", std::to_string(c.outRate), "--channels",
                                       std::to_string(c.outChannels), "-q"});
        if (!built.ok || !run.ok) {
            std::fprintf(stderr, "sample_memory_bench: velotune %s failed (%s)\n", built.ok ? "render" : "build", c.name);
            allOk = false;
            continue;
        }
        // The loader's arithmetic: file frames times the rate ratio, in the output's channels.
        const double fileFrames = double(dataBytes) / (c.channels * c.bits / 8);
        const double converted = std::floor(fileFrames * c.outRate / c.rate) * c.outChannels * 4.0;
        const double bound = 2.0 * converted + 16.0 * 1024 * 1024;
        const double peak = double(run.peakKb) * 1024.0;
        std::printf("%s, %.0f MB of values:\n  converted data %.0f MB, peak %.0f MB, bound %.0f MB "
                    "(peak / bound %.2f; peak - data %.1f MB); %.1f s\n",
                    c.name, megabytes(dataBytes), megabytes(converted), megabytes(peak), megabytes(bound),
                    peak / bound, megabytes(peak - converted), run.seconds);
    }
    fs::remove_all(folder);
    return allOk ? 0 : 1;
}
