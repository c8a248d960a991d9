/*
 * Synthesizes eight mono sounds, one function each, and pairs them with file names in makeSamples.
 * The functions run one loop over the frames: a value is computed from oscillators or noise, then
 * the phases, filter memories and levels move on for the next frame. Decays are kept as a factor
 * per sample, so an envelope costs one multiplication. Nothing here limits peaks; a sum such as
 * pad's three saws goes out as it is.
 */
#include "tools/demo/demo_samples.h"

#include "tools/demo/synth.h"

#include <cmath>

namespace demo {

namespace {

using synth::rate;

// Equal temperament from A4 = 440 Hz: C4 is 440 * 2^(-9/12), C2 is C4 / 4 and C5 is C4 * 2.
constexpr double C2 = 65.40639132514966;
constexpr double C4 = 261.6255653005986;
constexpr double C5 = 523.2511306011972;

// The fraction is dropped, so a given time yields the same whole frame number everywhere, which
// clap's == comparisons need.
int frames(double seconds) { return static_cast<int>(seconds * rate); }

// A short linear rise against clicks at the start of a sound.
double attack(int i, double seconds)
{
    const double n = seconds * rate;
    return i < n ? i / n : 1.0;
}

// A pitch sweep from 150 Hz down to 45 Hz under a fast decay.
std::vector<double> kick()
{
    std::vector<double> out(frames(0.45));
    // sweep is the part above the 45 Hz floor: 45 + 105 gives the 150 Hz start. It falls faster
    // than level, so the pitch settles while the drum still sounds.
    double sweep = 105.0, level = 1.0, phase = 0.0;
    const double sweepFall = synth::decayPerSample(0.035), levelFall = synth::decayPerSample(0.14);
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        out[i] = synth::sineCycles(phase) * level * attack(i, 0.001);
        // The phase is summed in cycles, frame by frame, because the frequency keeps changing;
        // frequency times elapsed time would distort the sweep.
        phase += (45.0 + sweep) / rate;
        sweep *= sweepFall;
        level *= levelFall;
    }
    return out;
}

// A body tone with bright noise on top.
std::vector<double> snare()
{
    std::vector<double> out(frames(0.3));
    synth::Noise noise(7);
    double tone = 0.55, hiss = 0.8, phase = 0.0, previous = 0.0;
    const double toneFall = synth::decayPerSample(0.05), hissFall = synth::decayPerSample(0.075);
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        const double n = noise.next();
        // Taking off 0.6 of the previous noise value weakens the lows: a steady input keeps 0.4 of
        // its size, one that alternates in sign grows to 1.6.
        out[i] = (synth::sineCycles(phase) * tone + (n - 0.6 * previous) * hiss) * attack(i, 0.001);
        previous = n;
        phase += 185.0 / rate;
        tone *= toneFall;
        hiss *= hissFall;
    }
    return out;
}

// Noise with its lows taken away, very short.
std::vector<double> hiHat()
{
    std::vector<double> out(frames(0.12));
    synth::Noise noise(11);
    double level = 1.0, p1 = 0.0, p2 = 0.0;
    const double fall = synth::decayPerSample(0.022);
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        const double n = noise.next();
        // A second difference: steady or evenly rising input gives 0, while 1, -1, 1 gives 4. p2
        // must take over p1 before p1 is overwritten.
        out[i] = (n - 2.0 * p1 + p2) * level;
        p2 = p1;
        p1 = n;
        level *= fall;
    }
    return out;
}

// Three quick bursts of filtered noise and a short room tail.
std::vector<double> clap()
{
    std::vector<double> out(frames(0.25));
    synth::Noise noise(23);
    double low = 0.0, previous = 0.0;
    const double burstFall = synth::decayPerSample(0.006), tailFall = synth::decayPerSample(0.05);
    double burst = 1.0, tail = 0.0;
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        // The burst that starts at frame 0 is set back to full at 11 and 22 ms, not added to. The
        // tail stays 0 until 33 ms, whatever it is multiplied by.
        if (i == frames(0.011) || i == frames(0.022))
            burst = 1.0;
        if (i == frames(0.033))
            tail = 0.7;
        const double n = noise.next();
        // low smooths the noise, which dulls the highs; the output is its change from frame to
        // frame, which removes the lows.
        low += 0.35 * (n - low);
        out[i] = (low - previous) * (burst + tail);
        previous = low;
        burst *= burstFall;
        tail *= tailFall;
    }
    return out;
}

// A round sawtooth bass that fades slowly.
std::vector<double> bass()
{
    std::vector<double> out(frames(0.9));
    synth::Saw saw(C2, 12);
    double sub = 0.0, level = 1.0;
    const double fall = synth::decayPerSample(0.6);
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        // The sine runs at the same C2 as the saw, so it strengthens the fundamental rather than
        // adding a lower octave.
        out[i] = (0.6 * saw.next() + 0.7 * synth::sineCycles(sub)) * level * attack(i, 0.004);
        sub += C2 / rate;
        level *= fall;
    }
    return out;
}

// Three slightly detuned saws that swell in and hold.
std::vector<double> pad()
{
    std::vector<double> out(frames(2.0));
    // The outer saws lie 0.4 percent, about 7 cents or 1.05 Hz, from the middle one, so the sum
    // beats slowly.
    synth::Saw a(C4 * 0.996, 12), b(C4, 12), c(C4 * 1.004, 12);
    const int release = frames(0.4);
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        const int left = static_cast<int>(out.size()) - i;
        // left is at least 1 in the loop, so the fade ends at 1 / release, just above silence.
        const double fade = left < release ? static_cast<double>(left) / release : 1.0;
        out[i] = (a.next() + b.next() + c.next()) * attack(i, 0.12) * fade;
    }
    return out;
}

// A plucked string: every harmonic dies away, the high ones faster.
std::vector<double> pluck()
{
    std::vector<double> out(frames(1.0));
    constexpr int harmonics = 9;
    double level[harmonics], fall[harmonics];
    for (int h = 0; h < harmonics; ++h) {
        level[h] = 1.0 / (h + 1);
        // The decay time shrinks from 0.5 for the first harmonic to 0.5 / 8.2, about 0.061, for
        // the ninth.
        fall[h] = synth::decayPerSample(0.5 / (1.0 + 0.9 * h));
    }
    double phase = 0.0;
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        double v = 0.0;
        for (int h = 0; h < harmonics; ++h) {
            v += synth::sineCycles(phase * (h + 1)) * level[h];
            level[h] *= fall[h];
        }
        out[i] = v * attack(i, 0.002);
        phase += C5 / rate;
        // Dropping whole cycles keeps the phase small and precise. It alters no harmonic, since
        // each multiplies the phase by a whole number.
        phase -= std::floor(phase);
    }
    return out;
}

// A soft electric piano: a sine whose frequency-modulated brightness fades faster than its body.
std::vector<double> keys()
{
    std::vector<double> out(frames(1.4));
    double carrier = 0.0, modulator = 0.0, index = 1.8, level = 1.0;
    const double indexFall = synth::decayPerSample(0.15), levelFall = synth::decayPerSample(0.9);
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        // index is in radians and sineCycles takes cycles, hence the division by 2 pi: 1.8 becomes
        // about 0.286 cycles.
        out[i] = synth::sineCycles(carrier + index * synth::sineCycles(modulator) / 6.283185307179586) * level *
                 attack(i, 0.003);
        carrier += C5 / rate;
        // At twice the carrier's frequency the modulation adds only odd multiples of C5, so the
        // sound stays in tune.
        modulator += 2.0 * C5 / rate;
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
        index *= indexFall;
        level *= levelFall;
    }
    return out;
}

} // namespace

std::vector<Sample> makeSamples()
{
    return {
        {"Kick1.wav", kick()},   {"Snare1.wav", snare()}, {"HiHat1.wav", hiHat()},
        {"Clap1.wav", clap()},   {"Bass1.wav", bass()},   {"Pad1.wav", pad()},
        {"Pluck1.wav", pluck()}, {"Keys1.wav", keys()},
    };
}

} // namespace demo
