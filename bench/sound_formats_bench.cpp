// sound_formats_bench [RUNS] [--keep]: what the sound file formats cost, as ratios measured in
// one run:
//   - loading a 60 s stereo sample (44100 Hz, for a stereo 44100 Hz output) in each format,
//     against the same sample as a 16-bit WAV (best of RUNS loads each, default 3);
//   - exporting the demo song as FLAC and MP3 against the 16-bit WAV (velotune render, one run
//     each);
//   - the peak resident memory of velotune render playing a 10-minute 24-bit stereo WAV sample,
//     against the bound 2 × the converted sample data + 16 MB (and the same sample as a
//     16-bit WAV, which the WAV reader loads, and as a 24-bit FLAC at 96000 Hz, resampled
//     while it loads).
// The files go to /dev/shm where there is one; --keep leaves them there. It exits non-zero only
// when a file could not be made or a run failed.
#include "bench/timed_runs.h"
#include "platform/headless/headless_services.h"
#include "sound/audio_format.h"
#include "sound/wave_sample.h"

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int rate = 44100;

struct Format {
    const char* name;
    const char* file;
    int format;
};

const Format formats[] = {
    {"WAV 16-bit", "s16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    {"WAV 24-bit", "s24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
    {"WAV 32-bit float", "f32.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
    {"WAV IMA ADPCM", "ima.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM},
    {"AIFF 16-bit", "s16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
    {"FLAC 16-bit", "s16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    {"FLAC 24-bit", "s24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
    {"Ogg Vorbis", "s.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"Opus (48000 Hz)", "s.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
    {"MP3", "s.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
};

// seconds of two tones in stereo, written a second at a time.
bool writeTones(const fs::path& path, int format, int fileRate, int seconds)
{
    SF_INFO info{};
    info.samplerate = fileRate;
    info.channels = 2;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "sound_formats_bench: %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    std::vector<float> second(std::size_t(fileRate) * 2);
    bool written = true;
    for (int s = 0; s < seconds && written; ++s) {
        for (int i = 0; i < fileRate; ++i) {
            const double t = double(s * fileRate + i) / fileRate;
            second[2 * i] = static_cast<float>(0.4 * std::sin(t * 2 * M_PI * 440.0));
            second[2 * i + 1] = static_cast<float>(0.3 * std::sin(t * 2 * M_PI * 660.0));
        }
        written = sf_writef_float(file, second.data(), fileRate) == fileRate;
    }
    return sf_close(file) == 0 && written;
}

double best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The song that plays sample once on track 0, built by velotune build.
bool buildSong(const fs::path& folder, const std::string& sample, const fs::path& song)
{
    const std::string json =
        R"({"tempo": 150.0, "masterVolume": 0.7, "stepsPerPattern": 16, "beatsPerPattern": 4,
            "tracks": [{"track": 0, "sample": ")" + sample + R"(", "volume": 1.0}],
            "patterns": [{"pattern": 0, "notes": [{"track": 0, "step": 0, "pitch": 1.0, "volume": 1.0, "length": 0}]}],
            "playlist": [{"position": 0, "patterns": [0]}]})";
    writeFile(folder / "song.json", json);
    return runTimed({VELOTUNE_BINARY, "build", (folder / "song.json").string(), "-o", song.string()}).ok;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool keep = std::erase(args, "--keep") > 0;
    const int runs = args.empty() ? 3 : std::max(1, std::atoi(args[0].c_str()));
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "velotune-formats-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("sound_formats_bench: mkdtemp");
        return 1;
    }
    const fs::path folder = pattern;
    int status = 0;

    platform::HeadlessServices host;
    platform::install(host);
    AudioFormat output{rate, 32, 2};
    std::printf("Loading a 60 s stereo sample for a stereo %d Hz output, best of %d:\n", rate, runs);
    double reference = 0.0;
    for (const Format& f : formats) {
        const int fileRate = (f.format & SF_FORMAT_SUBMASK) == SF_FORMAT_OPUS ? 48000 : rate;
        if (!writeTones(folder / f.file, f.format, fileRate, 60)) {
            status = 1;
            continue;
        }
        std::vector<double> times;
        std::int32_t frames = 0;
        for (int r = 0; r < runs; ++r) {
            WaveSample sample;
            sample.setFormat(&output);
            const auto start = std::chrono::steady_clock::now();
            sample.load((folder / f.file).c_str());
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            frames = sample.frameCount();
        }
        if (frames == 0 || !host.boxes.empty()) {
            std::fprintf(stderr, "sound_formats_bench: %s did not load\n", f.file);
            host.boxes.clear();
            status = 1;
            continue;
        }
        if (reference == 0.0)
            reference = best(times);
        std::printf("  %-18s %8.1f ms  %6.2f x the 16-bit WAV  (%.1f MB file)\n", f.name, best(times) * 1000.0,
                    best(times) / reference, double(fs::file_size(folder / f.file)) / 1e6);
    }

    std::printf("\nExporting the demo song (velotune render, one run each):\n");
    const std::string demo = std::string(SOURCE_DIR) + "/data/demo/zzzDemo.vlu";
    double s16 = 0.0;
    for (const char* out : {"demo.wav", "demo.flac", "demo.mp3"}) {
        const TimedRun run = runTimed({VELOTUNE_BINARY, "render", demo, "-o", (folder / out).string(), "-q"});
        if (!run.ok) {
            std::fprintf(stderr, "sound_formats_bench: render to %s failed\n", out);
            status = 1;
            continue;
        }
        if (s16 == 0.0)
            s16 = run.seconds;
        std::printf("  %-10s %7.3f s  %6.2f x s16  (%.2f MB)\n", out, run.seconds, run.seconds / s16,
                    double(fs::file_size(folder / out)) / 1e6);
    }

    std::printf("\nPeak memory of a render playing a 10-minute stereo sample (stereo %d Hz output):\n", rate);
    const double converted = 600.0 * rate * 2 * sizeof(float);
    const double bound = 2.0 * converted + 16.0 * 1024 * 1024;
    struct Long {
        Format format;
        int fileRate;
    };
    // The 24-bit WAV, the same as 16-bit through the WAV reader, and one at more than twice the
    // output's rate (its file frames outnumber the sample's), in FLAC.
    for (const Long& l : {Long{{"WAV 24-bit", "long24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24}, rate},
                          Long{{"WAV 16-bit", "long16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16}, rate},
                          Long{{"FLAC 24-bit 96000 Hz", "long96k.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24}, 96000}}) {
        const Format& f = l.format;
        const fs::path song = folder / (std::string(f.file) + ".vlu");
        if (!writeTones(folder / f.file, f.format, l.fileRate, 600) || !buildSong(folder, f.file, song)) {
            status = 1;
            continue;
        }
        const TimedRun run = runTimed({VELOTUNE_BINARY, "render", song.string(), "-o", (folder / "long.wav").string(),
                                       "--channels", "2", "-q"});
        if (!run.ok) {
            std::fprintf(stderr, "sound_formats_bench: render with %s failed\n", f.file);
            status = 1;
            continue;
        }
        const double peak = double(run.peakKb) * 1024.0;
        std::printf("  %-20s peak %6.1f MB against the bound %6.1f MB (2 x %.1f MB + 16 MB): %.2f of it; %.1f s\n",
                    f.name, peak / 1048576.0, bound / 1048576.0, converted / 1048576.0, peak / bound, run.seconds);
        fs::remove(folder / f.file);
    }
    if (!keep)
        fs::remove_all(folder);
    else
        std::printf("\nfiles kept in %s\n", folder.c_str());
    return status;
}
