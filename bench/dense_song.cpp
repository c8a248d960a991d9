/*
 * Builds the benchmark song from one seeded generator, drawn from in a fixed order: each track's
 * sample and detuning in turn, then the whole note grid. Changing that order or adding a draw
 * changes the song for every seed. Pitches are not stored but worked out from base rate and
 * semitone on request. The WAV writer and the hash work on plain byte strings, independent of the
 * generator.
 */
#include "bench/dense_song.h"

#include <cmath>

namespace {

// A small generator of our own: the song must not depend on a library's distributions.
class Random {
public:
    // Xorshift can't leave state 0, so the + 1 makes seed 0 start at 1.
    explicit Random(std::uint32_t seed) : state(seed * 2654435761u + 1u) {}
    std::uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // 0 ... n - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    double unit() { return next() / 4294967296.0; }

private:
    std::uint32_t state;
};

void put16(std::string& s, std::uint32_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& s, std::uint32_t v)
{
    put16(s, v);
    put16(s, v >> 16);
}

// A decaying tone with a little noise: something with a shape, so that interpolation errors
// would show, at a level where 40 tracks rarely clip.
std::vector<std::int16_t> makeSample(Random& random)
{
    const double frequency = 80.0 + 720.0 * random.unit();
    std::vector<std::int16_t> values(DenseSong::sampleFrames);
    for (int i = 0; i < DenseSong::sampleFrames; ++i) {
        const double t = static_cast<double>(i) / DenseSong::sampleRate;
        const double tone = std::sin(2.0 * M_PI * frequency * t) * std::exp(-4.0 * t);
        const double noise = random.unit() - 0.5;
        values[i] = static_cast<std::int16_t>(std::lround(6000.0 * tone + 1500.0 * noise));
    }
    return values;
}

} // namespace

float DenseSong::pitch(int pattern, int track, int step) const
{
    // The cast to double prevents an integer division, which would lose the detuning: 44125 Hz at
    // semitone -12 gives about 0.5003.
    return static_cast<float>(static_cast<double>(baseRate[track]) / sampleRate *
                              std::exp2(semitone(pattern, track, step) / 12.0));
}

DenseSong makeDenseSong(int positions, std::uint32_t seed)
{
    Random random(seed);
    DenseSong song;
    song.positions = positions;
    for (int t = 0; t < DenseSong::tracks; ++t) {
        song.samples.push_back(makeSample(random));
        // From 1 to 99 cents, never 0: even 1 cent rounds to 44125 Hz, not 44100.
        const int cents = 1 + random.below(99);
        song.baseRate.push_back(static_cast<std::uint32_t>(std::lround(DenseSong::sampleRate * std::exp2(cents / 1200.0))));
    }
    song.semitones.resize(std::size_t(DenseSong::patterns) * DenseSong::tracks * DenseSong::steps);
    for (std::int8_t& n : song.semitones)
        n = static_cast<std::int8_t>(random.below(24) - 12);
    return song;
}

std::string waveFileBytes(const std::vector<std::int16_t>& values, int rate)
{
    const auto dataBytes = static_cast<std::uint32_t>(values.size() * 2);
    std::string s = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 more header bytes plus the data, so 40
    // for two values.
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, 1);
    put32(s, static_cast<std::uint32_t>(rate));
    put32(s, static_cast<std::uint32_t>(rate) * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, dataBytes);
    for (std::int16_t v : values)
        put16(s, static_cast<std::uint16_t>(v));
    return s;
}

std::uint64_t fingerprint(const std::string& bytes)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        // The loop variable is unsigned so that bytes from 0x80 up don't sign-extend into the
        // upper bits of the hash.
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}
