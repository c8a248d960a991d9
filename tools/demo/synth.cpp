/*
 * Makes waveforms one sample at a time and turns finished sounds into 16-bit values. The sine and
 * exponential come from short series with a fixed number of terms; the sawtooth adds up such
 * sines, and the decay factor uses the exponential. The two generators carry their state from call
 * to call, so their output depends on how often they were called before. The conversion to 16 bits
 * needs the complete sound, because it looks for the loudest value before it scales anything.
 */
#include "tools/demo/synth.h"

#include <cmath>

namespace synth {

double sineCycles(double cycles)
{
    constexpr double pi = 3.14159265358979323846;
    // Into [-0.5, 0.5), then mirrored into [-0.25, 0.25] where the series converges fast.
    double c = cycles - std::floor(cycles + 0.5);
    // A sine is symmetrical about its quarter-cycle points, so the outer parts fold inwards
    // without changing the result: 0.4 cycles becomes 0.1, and 0.6, already moved to -0.4, becomes
    // -0.1.
    if (c > 0.25)
        c = 0.5 - c;
    else if (c < -0.25)
        c = -0.5 - c;
    const double x = 2.0 * pi * c;
    const double x2 = x * x;
    double term = x;
    double sum = x;
    // Each term of the sine series follows from the one before, with no powers or factorials to
    // compute: n = 1 divides by 2 * 3, n = 2 by 4 * 5, up to the term in x^19. As the folding
    // keeps x within a quarter turn, the first term left out is below 3e-16.
    for (int n = 1; n <= 9; ++n) {
        term = -term * x2 / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

// Stops after the term in x^8, which is why x has to be small; there is no range reduction as in
// sineCycles.
double expSmall(double x)
{
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 8; ++n) {
        term = term * x / n;
        sum += term;
    }
    return sum;
}

// A level multiplied by this factor seconds * rate times has fallen to 1/e. For 0.1 s that is 2205
// samples and a factor of about 0.99955. The time must be above zero and should span many samples,
// so that the argument stays small enough for the series.
double decayPerSample(double seconds) { return expSmall(-1.0 / (seconds * rate)); }

double Noise::next()
{
    // A xorshift step: a nonzero state never becomes zero, while zero would stay zero for good,
    // which is why the constructor replaces a seed of 0 by 1. The shifts and their order determine
    // the sequence, so changing them changes every sound made from this noise.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The state lies in 1 ... 2^32 - 1, so the result stays strictly between -1 and 1; a state of
    // 2^31 gives 0.
    return static_cast<double>(state) / 2147483648.0 - 1.0;
}

// The value belongs to the phase before the step, so the first call returns 0. The sum is not
// normalised and can exceed 1; toPcm brings a sound to its level later. The harmonic count is used
// as given, so the caller picks one that keeps the highest harmonic below half the rate: 24
// harmonics of 441 Hz reach 10584 Hz, under 11025.
double Saw::next()
{
    double value = 0.0;
    for (int n = 1; n <= harmonics; ++n)
        value += sineCycles(phase * n) / n;
    phase += step;
    // Only the fraction of a cycle is kept, so the phase does not grow and lose precision. Every
    // harmonic is a whole multiple, so dropping whole cycles does not change its sine.
    phase -= std::floor(phase);
    return value;
}

std::vector<std::int16_t> toPcm(const std::vector<double>& sound, double peak)
{
    // Absolute values, so that a deep negative swing counts as much as a positive one.
    double loudest = 0.0;
    for (double v : sound)
        loudest = std::fmax(loudest, std::fabs(v));
    // A silent or empty sound has no loudest value to divide by; the zero scale gives just as many
    // zero samples. Nothing clamps the result below, so peak has to stay within 0 ... 1 for the
    // values to fit 16 bits.
    const double scale = loudest > 0.0 ? peak / loudest : 0.0;
    std::vector<std::int16_t> pcm;
    pcm.reserve(sound.size());
    // Rounds to the nearest whole number, halves upwards. With a peak of 0.5 and a loudest value
    // of 2 the scale is 0.25: the value 2 becomes 16383.5 and is stored as 16384, and -1 becomes
    // -8191.75 and is stored as -8192.
    for (double v : sound)
        pcm.push_back(static_cast<std::int16_t>(std::floor(v * scale * 32767.0 + 0.5)));
    return pcm;
}

} // namespace synth
