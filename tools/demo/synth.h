#pragma once
// Building blocks of the demo instruments. Only +, -, * and / on doubles and integer noise:
// no library transcendental functions, whose last bits may differ between machines, so the
// generator writes the same bytes everywhere.
#include <cstdint>
#include <vector>

namespace synth {

constexpr int rate = 22050;

// sin(2 pi cycles).
double sineCycles(double cycles);
// e^x for |x| small (a per-sample decay factor), from its series.
double expSmall(double x);
// The per-sample factor that makes a level fall to 1/e in the given time.
double decayPerSample(double seconds);

// A repeatable white-noise source in -1 ... 1.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 1) {}
    double next();

private:
    std::uint32_t state;
};

// A band-limited sawtooth: harmonics up to the given count, each 1/n strong.
class Saw {
public:
    Saw(double frequency, int harmonics) : step(frequency / rate), harmonics(harmonics) {}
    double next();

private:
    double phase = 0.0;
    double step;
    int harmonics;
};

// Scales the sound so that its loudest value is peak, then rounds it to 16 bits.
std::vector<std::int16_t> toPcm(const std::vector<double>& sound, double peak);

} // namespace synth
