// Render load of real-time playback: the output device refills one buffer per done notice, and
// the time that takes against the buffer's length is the load its meter shows. Above 100 % the
// sound card would run dry. Measured for the demo song and for the dense 40-track song, at
// 200 ms buffers (the default latency).
#include "bench/dense_song.h"
#include "core/error_report.h"
#include "platform/audio/headless_wave_out.h"
#include "platform/headless/headless_services.h"
#include "platform/message_hook.h"
#include "song/headless_song_host.h"
#include "sound/output/wave_out_device.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string demoFolder = std::string(SOURCE_DIR) + "/data/demo";
constexpr int bufferMs = 200;

void loadDemo(HeadlessSongHost& host)
{
    if (!host.load((demoFolder + "/zzzDemo.vlu").c_str()))
        std::fprintf(stderr, "render_load_bench: the demo song did not load\n");
}

// The dense song of the speed benchmarks (bench/dense_song.h): all 40 tracks retrigger a
// sample on every step at pitches between half and double speed. Its samples are written once
// into a temporary folder, removed at exit (a format change loads them again).
class DenseFiles {
public:
    DenseFiles() : dense(makeDenseSong())
    {
        fs::create_directories(folder);
        for (int t = 0; t < DenseSong::tracks; ++t) {
            const fs::path path = folder / ("track" + std::to_string(t) + ".wav");
            std::ofstream(path, std::ios::binary) << waveFileBytes(dense.samples[std::size_t(t)], DenseSong::sampleRate);
            samples.push_back(path.string());
        }
    }
    ~DenseFiles() { fs::remove_all(folder); }

    const DenseSong dense;
    const fs::path folder = fs::temp_directory_path() / ("velotune-load-bench-" + std::to_string(getpid()));
    std::vector<std::string> samples;
};

void buildDense(HeadlessSongHost& host)
{
    static const DenseFiles files;
    buildDenseSong(host.engine(), files.dense, files.samples);
}

// Streams the song through the device on the headless output; each iteration plays one
// buffer and lets the device refill it.
void renderLoad(benchmark::State& state, void (*makeSong)(HeadlessSongHost&))
{
    platform::HeadlessServices services;
    services.boxesToStderr = true;
    platform::install(services);
    setRunState(Running);
    platform::HeadlessWaveOut wave;
    platform::installWaveOut(wave);

    HeadlessSongHost host(demoFolder.c_str());
    host.engine().setOutputFormat(44100, static_cast<int>(state.range(0)));
    host.engine().applyInterpolation(static_cast<Interpolation>(state.range(1)));
    makeSong(host);
    host.stopPlayback();
    Song& song = host.engine().song();

    WaveOutDevice device;
    device.source = &song;
    device.setFormat(&host.engine().format());
    device.setBufferLength(bufferMs);
    // The notices go through the queue, which the benchmark drains as a message loop would.
    device.notices = platform::NoticeThread::Gui;
    song.setPosition(0);
    song.start();
    if (!device.startOutput()) {
        state.SkipWithError("the headless output did not open");
        return;
    }
    platform::Message message;
    // A song that does not sound would measure nothing.
    wave.playBuffer();
    while (services.peekMessage(message))
        platform::hookConsumes(message);
    if (std::none_of(wave.played.begin(), wave.played.end(), [](std::int16_t v) { return v != 0; })) {
        state.SkipWithError("the song is silent");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        wave.playBuffer();
        while (services.peekMessage(message))
            platform::hookConsumes(message);
        wave.played.clear();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double load = took.count() / (static_cast<double>(state.iterations()) * bufferMs / 1000.0);
    state.counters["load_percent"] = load * 100.0;
    state.counters["x_realtime"] = 1.0 / load;
    device.stopOutput();
}

void demoSong(benchmark::State& state) { renderLoad(state, loadDemo); }
void denseSong(benchmark::State& state) { renderLoad(state, buildDense); }

// Arguments: channels, interpolation (0 none, 1 linear).
BENCHMARK(demoSong)->ArgNames({"channels", "interpolation"})->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(denseSong)->ArgNames({"channels", "interpolation"})->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
