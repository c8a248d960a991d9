// Renders that must stay bit-identical whatever shape the mixing loops take: fingerprints of
// songs that go through every mixing path, recorded from the first, plain scalar renderer.
// Mono and stereo samples of several rates and widths into mono and stereo output at every
// rate, both interpolations, pitches below, at and above 1, note lengths, silent and loud
// notes, tails cut short by the next note and tails crossing block ends; through the export
// (chunks, clipping, fade) and through the real-time path in blocks of odd sizes.
#include "bench/dense_song.h"
#include "song/headless_song_host.h"
#include "speed_test.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct SampleShape {
    int channels;
    int rate;
    int bits;
    int frames;
};

const SampleShape sampleShapes[] = {
    {1, 44100, 16, 3000},  // shorter than a step at 150 BPM
    {2, 22050, 16, 20000}, // converted up
    {1, 11025, 8, 6000},
    {2, 44100, 16, 30000},
    {1, 48000, 16, 9000},  // converted down
    {2, 44100, 8, 1000},   // shorter than a tail
};
constexpr int tracks = sizeof sampleShapes / sizeof sampleShapes[0];
const float trackVolumes[tracks] = {0.7f, 1.0f, 0.2f, 0.7f, 1.3f, 0.5f};

const float pitches[] = {1.0f, 0.5f, 0.37f, 0.999f, 1.5f, 2.0f, 3.7f, 0.25f, 1.0001f};
const std::int32_t lengths[] = {0, 0, 40, 256, 700, 3000};
const float volumes[] = {1.0f, 0.3f, 0.0f, 2.5f, 0.8f};
// The patterns of each playlist position.
const std::vector<int> playlist[] = {{0}, {1}, {0, 2}, {2}, {1, 2}};

std::uint32_t nextRandom(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

std::string sampleFile(const SampleShape& shape, std::uint32_t seed)
{
    std::vector<int> values;
    const int top = shape.bits == 8 ? 255 : 65535;
    for (int i = 0; i < shape.frames * shape.channels; ++i) {
        int v = static_cast<int>(nextRandom(seed) % static_cast<std::uint32_t>(top + 1));
        if (i % 97 == 0)
            v = i % 2 ? top : 0; // the extremes too
        values.push_back(shape.bits == 8 ? v : v - 32768);
    }
    return pcmWaveFile(shape.channels, shape.rate, shape.bits, values);
}

struct RenderCase {
    const char* name;
    int rate;
    int channels;
    int interpolation; // as the command line numbers them: 0 none, 1 linear
    float tempo;
    // 0: the WAV export; else the real-time path in blocks of this many frames.
    int block;
    std::uint64_t expected;
};

std::ostream& operator<<(std::ostream& out, const RenderCase& c) { return out << c.name; }

class RenderFingerprintTest : public SpeedTest, public ::testing::WithParamInterface<RenderCase> {
protected:
    void SetUp() override
    {
        SpeedTest::SetUp();
        host = std::make_unique<HeadlessSongHost>(dir.c_str());
    }

    SongEngine& engine() { return host->engine(); }

    void buildSong(float tempo)
    {
        engine().resetSong();
        engine().applyTempo(tempo);
        for (int t = 0; t < tracks; ++t) {
            const std::string file = writeFile("sample" + std::to_string(t) + ".wav", sampleFile(sampleShapes[t], 77u + t));
            engine().instrument(t).sample().load(file.c_str());
            *engine().instrument(t).volumeRef() = trackVolumes[t];
        }
        std::uint32_t seed = 12345;
        Song& song = engine().song();
        for (std::uint32_t p = 0; p < 3; ++p)
            for (std::uint32_t t = 0; t < tracks; ++t)
                for (std::uint32_t s = 0; s < 16; ++s) {
                    if (nextRandom(seed) % 4 == 0)
                        continue;
                    const NoteCell note{volumes[nextRandom(seed) % std::size(volumes)],
                                        pitches[nextRandom(seed) % std::size(pitches)],
                                        lengths[nextRandom(seed) % std::size(lengths)]};
                    song.getPattern(p)->setNote(t, s, note);
                }
        for (std::uint32_t position = 0; position < std::size(playlist); ++position)
            for (int p : playlist[position])
                song.getGrid().setCell(static_cast<std::uint32_t>(p), position, 1.0f);
    }

    // The real-time path: what the output device asks for, block by block, from the start.
    std::string renderBlocks(int block, int channels)
    {
        engine().stopPlayback();
        Song& song = engine().song();
        song.start();
        const int total = song.getLength();
        std::vector<float> out(std::size_t(block) * channels);
        std::string rendered;
        for (int done = 0; done < total; done += block) {
            song.render(out.data(), block, channels);
            rendered.append(reinterpret_cast<const char*>(out.data()), out.size() * sizeof(float));
        }
        return rendered;
    }

    std::unique_ptr<HeadlessSongHost> host;
};

std::string hex(std::uint64_t v)
{
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

TEST_P(RenderFingerprintTest, StaysAsTheScalarRendererMadeIt)
{
    const RenderCase& c = GetParam();
    engine().setOutputFormat(c.rate, c.channels);
    engine().applyInterpolation(static_cast<Interpolation>(c.interpolation));
    buildSong(c.tempo);
    std::string rendered;
    if (c.block == 0) {
        const std::string wav = path("out.wav");
        ASSERT_TRUE(engine().exportWav(wav.c_str()));
        rendered = readFile(wav);
    } else {
        rendered = renderBlocks(c.block, c.channels);
    }
    ASSERT_GT(rendered.size(), 20000u);
    ASSERT_NE(rendered.find_first_not_of('\0', WaveFileWriter::headerBytes), std::string::npos) << "silent";
    EXPECT_EQ(hex(fingerprint(rendered)), hex(c.expected));
}

const RenderCase renderCases[] = {
    {"Export44100MonoNone", 44100, 1, 0, 150.0f, 0, 0xeba2dcbf43c0c548ull},
    {"Export44100MonoLinear", 44100, 1, 1, 150.0f, 0, 0xe35677dd83761c95ull},
    {"Export44100StereoNone", 44100, 2, 0, 150.0f, 0, 0x5c8988509745efe7ull},
    {"Export44100StereoLinear", 44100, 2, 1, 150.0f, 0, 0xee6e26d2355ba353ull},
    {"Export22050StereoLinearFast", 22050, 2, 1, 900.0f, 0, 0x119cb9c51084a897ull},
    {"Export11025MonoNoneFast", 11025, 1, 0, 900.0f, 0, 0x027c9dc1069e5fb2ull},
    {"Export22050MonoLinear", 22050, 1, 1, 150.0f, 0, 0xbdec39b8f35e674cull},
    {"Blocks44100StereoLinearFast", 44100, 2, 1, 900.0f, 1024, 0x003414d6c40ea9f4ull},
    {"Blocks44100MonoNone", 44100, 1, 0, 150.0f, 333, 0x2e57a37b7905cbb2ull},
    {"Blocks22050StereoNoneFast", 22050, 2, 0, 900.0f, 1024, 0x684c42ef1276c8dcull},
    {"Blocks11025StereoLinear", 11025, 2, 1, 150.0f, 777, 0xdad7d7e57b3c8980ull},
};

INSTANTIATE_TEST_SUITE_P(Songs, RenderFingerprintTest, ::testing::ValuesIn(renderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The benchmark's dense song, shortened: 40 tracks retriggered on every step.
struct DenseCase {
    const char* name;
    int channels;
    int interpolation; // as the command line numbers them: 0 none, 1 linear
    std::uint64_t expected;
};

std::ostream& operator<<(std::ostream& out, const DenseCase& c) { return out << c.name; }

class DenseFingerprintTest : public SpeedTest, public ::testing::WithParamInterface<DenseCase> {};

TEST_P(DenseFingerprintTest, StaysAsTheScalarRendererMadeIt)
{
    const DenseCase& c = GetParam();
    const DenseSong dense = makeDenseSong(3);
    std::vector<std::string> samplePaths;
    for (int t = 0; t < DenseSong::tracks; ++t)
        samplePaths.push_back(writeFile("track" + std::to_string(t) + ".wav",
                                        waveFileBytes(dense.samples[std::size_t(t)], DenseSong::sampleRate)));
    auto host = std::make_unique<HeadlessSongHost>(dir.c_str());
    SongEngine& engine = host->engine();
    engine.setOutputFormat(DenseSong::sampleRate, c.channels);
    engine.applyInterpolation(static_cast<Interpolation>(c.interpolation));
    buildDenseSong(engine, dense, samplePaths);
    const std::string wav = path("dense.wav");
    ASSERT_TRUE(engine.exportWav(wav.c_str()));
    const std::string rendered = readFile(wav);
    ASSERT_GT(rendered.size(), 1000000u);
    ASSERT_NE(rendered.find_first_not_of('\0', WaveFileWriter::headerBytes), std::string::npos) << "silent";
    EXPECT_EQ(hex(fingerprint(rendered)), hex(c.expected));
}

const DenseCase denseCases[] = {
    {"StereoLinear", 2, 1, 0x6d2bc73eab6f7a0aull},
    {"StereoNone", 2, 0, 0x6177e49b89f27f2eull},
    {"MonoLinear", 1, 1, 0x21ad403515f652efull},
    {"MonoNone", 1, 0, 0x4ee862528521a40cull},
};

INSTANTIATE_TEST_SUITE_P(Dense, DenseFingerprintTest, ::testing::ValuesIn(denseCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
