// Microbenchmarks of the render path: the sample mixer's paths (direct copy at the recorded
// pitch, no interpolation, linear; mono and stereo) as the voices call them and each kernel
// variant alone, one export block of the dense song's 40 tracks, and loading the dense song
// with its 40 samples. Frames per second are in items_per_second.
#include "bench/dense_song.h"
#include "platform/headless/headless_services.h"
#include "platform/services.h"
#include "song/headless_song_host.h"
#include "sound/mix_kernels.h"
#include "sound/wave_file_writer.h"
#include "sound/wave_sample.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A note's stretch between two steps of the dense song.
constexpr int noteFrames = 4409;
const float pitches[] = {0.63f, 0.87f, 1.37f, 1.77f};

// The dense song's files, written once into a temporary folder removed at exit.
class DenseFiles {
public:
    DenseFiles() : dense(makeDenseSong())
    {
        platform::install(services);
        folder = fs::temp_directory_path() / ("velotune-bench-" + std::to_string(getpid()));
        fs::create_directories(folder);
        for (int t = 0; t < DenseSong::tracks; ++t) {
            const fs::path p = folder / ("track" + std::to_string(t) + ".wav");
            std::ofstream(p, std::ios::binary) << waveFileBytes(dense.samples[std::size_t(t)], DenseSong::sampleRate);
            samples.push_back(p.string());
        }
        HeadlessSongHost host(folder.c_str());
        buildDenseSong(host.engine(), dense, samples);
        song = (folder / "dense.vlu").string();
        host.save(song.c_str());
    }
    ~DenseFiles() { fs::remove_all(folder); }

    platform::HeadlessServices services;
    DenseSong dense;
    fs::path folder;
    std::vector<std::string> samples;
    std::string song;
};

DenseFiles& files()
{
    static DenseFiles instance;
    return instance;
}

// One track's sample, converted to the output format, mixed note after note.
void sampleMix(benchmark::State& state, int channels, Interpolation interpolation, bool direct)
{
    AudioFormat format{DenseSong::sampleRate, 32, static_cast<std::uint8_t>(channels)};
    auto sample = std::make_unique<WaveSample>();
    sample->setFormat(&format);
    sample->load(files().samples[0].c_str());
    sample->setInterpolation(interpolation);
    sample->setVolume(0.49f);
    std::vector<float> out(std::size_t(noteFrames) * channels);
    std::size_t note = 0;
    for (auto _ : state) {
        sample->setSpeed(direct ? 1.0f : pitches[note++ % std::size(pitches)]);
        sample->setPosition(0);
        sample->start();
        sample->mix(out.data(), noteFrames, channels);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * noteFrames);
}

void BM_SampleDirect(benchmark::State& state) { sampleMix(state, static_cast<int>(state.range(0)), Interpolation::None, true); }
void BM_SampleNoInterpolation(benchmark::State& state) { sampleMix(state, static_cast<int>(state.range(0)), Interpolation::None, false); }
void BM_SampleLinear(benchmark::State& state) { sampleMix(state, static_cast<int>(state.range(0)), Interpolation::Linear, false); }
BENCHMARK(BM_SampleDirect)->ArgName("channels")->Arg(1)->Arg(2);
BENCHMARK(BM_SampleNoInterpolation)->ArgName("channels")->Arg(1)->Arg(2);
BENCHMARK(BM_SampleLinear)->ArgName("channels")->Arg(1)->Arg(2);

// The resampling kernels of one variant alone (arguments: variant 0 SSE2, 1 AVX2; channels).
void kernelRun(benchmark::State& state, bool linear)
{
    const MixKernels* kernels = mixKernelsFor(state.range(0) ? KernelSet::Avx2 : KernelSet::Sse2);
    if (!kernels) {
        state.SkipWithError("the processor lacks these instructions");
        return;
    }
    const int channels = static_cast<int>(state.range(1));
    const std::vector<float> source(std::size_t(2 * noteFrames + 8) * channels, 0.25f);
    std::vector<float> out(std::size_t(noteFrames) * channels);
    std::size_t note = 0;
    for (auto _ : state) {
        const float step = pitches[note++ % std::size(pitches)];
        if (linear)
            kernels->linear[AddInto][channels - 1](out.data(), source.data(), 0.0, 0, noteFrames, step, 0.49f, nullptr);
        else
            kernels->nearest[AddInto][channels - 1](out.data(), source.data(), 0, noteFrames, step, 0.49f, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * noteFrames);
}

void BM_KernelNearest(benchmark::State& state) { kernelRun(state, false); }
void BM_KernelLinear(benchmark::State& state) { kernelRun(state, true); }
BENCHMARK(BM_KernelNearest)->ArgNames({"avx2", "channels"})->ArgsProduct({{0, 1}, {1, 2}});
BENCHMARK(BM_KernelLinear)->ArgNames({"avx2", "channels"})->ArgsProduct({{0, 1}, {1, 2}});

// One export block (200 ms) of the dense song: 40 tracks, each cutting a note (with its tail)
// and starting the next twice per block. Items are voice frames (tracks × frames).
void BM_SequencerBlock(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    auto host = std::make_unique<HeadlessSongHost>(files().folder.c_str());
    SongEngine& engine = host->engine();
    engine.setOutputFormat(DenseSong::sampleRate, channels);
    engine.applyInterpolation(static_cast<Interpolation>(state.range(1)));
    buildDenseSong(engine, files().dense, files().samples);
    engine.stopPlayback();
    engine.song().start();
    const int frames = WaveFileWriter::chunkFrames(DenseSong::sampleRate);
    std::vector<float> out(std::size_t(frames) * channels);
    for (auto _ : state) {
        engine.song().render(out.data(), frames, channels);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * frames * DenseSong::tracks);
}
BENCHMARK(BM_SequencerBlock)->ArgNames({"channels", "linear"})->ArgsProduct({{1, 2}, {0, 1}});

// Opening the dense song file: the song and its 40 samples read and converted (stereo).
void BM_LoadSong(benchmark::State& state)
{
    auto host = std::make_unique<HeadlessSongHost>(files().folder.c_str());
    host->engine().setOutputFormat(DenseSong::sampleRate, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(host->load(files().song.c_str()));
}
BENCHMARK(BM_LoadSong)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
