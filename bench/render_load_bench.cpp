// Render load of real-time playback: the output device refills one buffer per done notice, and
// the time that takes against the buffer's length is the load its meter shows. Above 1.0 the
// sound card would run dry. Measured for the demo song and for a dense song that plays a note
// on every step of all 40 tracks, at 200 ms buffers (the default latency).
#include "core/error_report.h"
#include "platform/audio/headless_wave_out.h"
#include "platform/headless/headless_services.h"
#include "song/headless_song_host.h"
#include "sound/output/wave_out_device.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

const std::string demoFolder = std::string(SOURCE_DIR) + "/data/demo";
const char* const demoSamples[] = {"Kick1.wav", "Bass1.wav", "Pad1.wav", "Pluck1.wav",
                                   "Keys1.wav", "Snare1.wav", "HiHat1.wav", "Clap1.wav"};
constexpr int bufferMs = 200;

// A window stand-in: the device posts its notices to the queue, which the benchmark drains.
const int loopWindow = 0;

void loadDemo(HeadlessSongHost& host)
{
    if (!host.load((demoFolder + "/zzzDemo.vlu").c_str()))
        std::fprintf(stderr, "render_load_bench: the demo song did not load\n");
}

// Four patterns, each with a note on every one of its 16 steps on all 40 tracks, at pitches
// spread over two octaves (so the mixers resample), every sample played to its end; the
// playlist plays them in turn.
void buildDenseSong(HeadlessSongHost& host)
{
    host.newSong();
    SongEngine& engine = host.engine();
    Song& song = engine.song();
    for (std::uint32_t t = 0; t < SongEngine::trackCount; ++t)
        engine.instrument(t).sample().load((demoFolder + "/" + demoSamples[t % 8]).c_str());
    for (std::uint32_t p = 0; p < 4; ++p) {
        NoteGrid* pattern = song.getPattern(p);
        for (std::uint32_t t = 0; t < SongEngine::trackCount; ++t)
            for (std::uint32_t s = 0; s < pattern->getColumns(); ++s) {
                const int semitones = static_cast<int>((t * 7 + s * 5 + p * 3) % 25) - 12;
                pattern->setNote(t, s, NoteCell{0.5f, std::pow(2.0f, static_cast<float>(semitones) / 12.0f), 0});
            }
        song.getGrid().setCell(p, p, 1.0f);
    }
    song.selectRow(-1, 0);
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
    host.engine().applyInterpolation(static_cast<int>(state.range(1)));
    makeSong(host);
    host.stopPlayback();
    Song& song = host.engine().song();

    WaveOutDevice device;
    device.source = &song;
    device.setFormat(&host.engine().format());
    device.setBufferLength(bufferMs);
    device.notifyWindow = &loopWindow;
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
        device.preTranslate(message);
    if (std::none_of(wave.played.begin(), wave.played.end(), [](std::int16_t v) { return v != 0; })) {
        state.SkipWithError("the song is silent");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        wave.playBuffer();
        while (services.peekMessage(message))
            device.preTranslate(message);
        wave.played.clear();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double load = took.count() / (static_cast<double>(state.iterations()) * bufferMs / 1000.0);
    state.counters["load_percent"] = load * 100.0;
    state.counters["x_realtime"] = 1.0 / load;
    device.stopOutput();
}

void demoSong(benchmark::State& state) { renderLoad(state, loadDemo); }
void denseSong(benchmark::State& state) { renderLoad(state, buildDenseSong); }

// Arguments: channels, interpolation (0 none, 1 linear).
BENCHMARK(demoSong)->ArgNames({"channels", "interpolation"})->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(denseSong)->ArgNames({"channels", "interpolation"})->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
