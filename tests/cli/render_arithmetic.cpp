/*
 * Predicts, in frames, where steps start and which 16-bit values an export holds, so tests can
 * compare a real render with them. The result of timing() feeds onsets(), noteFrames() and the
 * fade in exported(); the caller builds the mix in between.
 */
#include "tests/cli/render_arithmetic.h"

#include <algorithm>

namespace arithmetic {

Timing timing(int rate, float tempo, int steps, int beats)
{
    Timing t{};
    t.rate = rate;
    t.steps = steps;
    // Single precision, with the single-precision constant for 1/60.
    const float x = static_cast<float>(steps) * tempo * 0.016666668f / static_cast<float>(beats);
    // Rounding shows here: 44100 Hz, 150 BPM, 16 steps and 4 beats give 4409.9995, so L is 4409,
    // cycle 70544 and patternLength 70559.
    t.stepLength = static_cast<double>(static_cast<float>(rate) / x);
    t.L = static_cast<int>(t.stepLength);
    t.cycle = t.L * steps;
    t.patternLength = static_cast<int>(steps * t.stepLength);
    t.exportChunk = rate * 200 / 1000 / 32 * 32;
    t.fade = rate * 30 / 1000;
    t.stepRate = static_cast<float>(steps) * tempo / static_cast<float>(beats);
    return t;
}

// -32768 lands just below -1, which the clamp in exported() catches.
float loaded(std::int16_t value) { return static_cast<float>(value) * (1.0f / 32767.0f); }

int noteFrames(const Timing& t, int length)
{
    return static_cast<int>((static_cast<double>(length) * (1.0 / 256.0)) /
                            (static_cast<double>(t.stepRate) * (1.0 / 60.0)) * static_cast<double>(t.rate));
}

Onsets onsets(const Timing& t, int positions)
{
    Onsets at;
    const std::int64_t total = std::int64_t(t.patternLength) * positions;
    std::int64_t blockStart = 0;
    std::int64_t position = 0; // inside the cycle
    int playlist = 0;
    const auto next = [&](int p) { return p == positions - 1 ? 0 : p + 1; };
    while (blockStart < total) {
        const std::int64_t frames = std::min<std::int64_t>(t.exportChunk, total - blockStart);
        // Rounding up makes [first, end) the steps starting inside this chunk. Equal values mean
        // none, so a chunk must be shorter than a cycle. With L 4409 and chunks of 8800, the first
        // holds steps 0 and 1; step 2 starts 18 frames into the second.
        const int first = static_cast<int>((position + t.L - 1) / t.L % t.steps);
        const int end = static_cast<int>((position + frames + t.L - 1) / t.L % t.steps);
        int p = playlist;
        for (int s = first; s != end;) {
            std::int64_t offset = std::int64_t(s) * t.L - position;
            // The step lies past the wrap. Adding patternLength, not cycle, puts it 15 frames
            // later in the 44100 Hz example.
            if (offset < 0)
                offset += t.patternLength;
            at[{p, s}].push_back(blockStart + offset);
            if (++s == t.steps) {
                s = 0;
                p = next(p);
            }
        }
        // An end of 0 counts as a wrap too, so the next chunk begins in the next position.
        if (end < first)
            playlist = next(playlist);
        position = (position + frames) % t.cycle;
        blockStart += frames;
    }
    return at;
}

std::vector<std::int16_t> exported(const Timing& t, const std::vector<float>& mix, int channels)
{
    std::vector<std::int16_t> out(mix.size());
    const std::int64_t total = static_cast<std::int64_t>(mix.size()) / channels;
    float gain = 1.0f;
    for (std::size_t j = 0; j < mix.size(); ++j) {
        float s = std::clamp(mix[j], -1.0f, 1.0f);
        const std::int64_t left = total - static_cast<std::int64_t>(j) / channels;
        // left is 1 at the last frame, so the gain ends at 1/fade, not zero.
        if (left < t.fade)
            gain = static_cast<float>(left) / static_cast<float>(t.fade);
        out[j] = static_cast<std::int16_t>(s * gain * 32767.0);
    }
    return out;
}

} // namespace arithmetic
