/*
 * Adds interleaved float frames into a buffer that already holds sound, fades a buffer in place
 * and turns one value into 16 bits. The two resampling loops start at `*position` and write back
 * where they stopped, so consecutive calls continue one note.
 */
#include "reference_mixer.h"

namespace reference {

void noInterpolation(SampleBlock block, const float* source, double* position, int to, float step, float volume)
{
    const double p0 = *position;
    const int base = static_cast<int>(p0);
    *position = p0 + static_cast<double>(static_cast<float>(to) * step);
    const int nc = block.channels;
    const float* src = source + base * nc;
    float* out = block.data;
    for (int k = 0; k < to; ++k) {
        // Offsets count from the whole frame `base`, dropping the start's fraction: from 10.75 at
        // step 0.5, k = 1 still reads frame 10.
        const float* in = src + nc * static_cast<int>(static_cast<float>(k) * step);
        for (int ch = 0; ch < nc; ++ch)
            out[k * nc + ch] += in[ch] * volume;
    }
}

void linearInterpolation(SampleBlock block, const float* source, double* position, int to, float step, float volume)
{
    if (to < 2) {
        noInterpolation(block, source, position, to, step, volume);
        return;
    }
    const int nc = block.channels;
    const double inv = static_cast<double>(1.0f / step);
    const double stepWide = static_cast<double>(step);
    const double p0 = *position;
    double u = p0;
    float* out = block.data;
    for (int k = 0; k < to; ++k) {
        const int j = static_cast<int>(u);
        // `f` times the step is the fraction past frame j: from 10.25 at step 0.5, k = 2 gives j =
        // 11, f = 0.5, weight 0.25. Frame j + 1 is read too, so it must exist.
        const double f = static_cast<double>(k) - (static_cast<double>(j) - p0) * inv;
        const float* in = source + j * nc;
        for (int ch = 0; ch < nc; ++ch) {
            const float a = in[ch];
            const float b = in[nc + ch];
            const double v = static_cast<double>(a) + f * static_cast<double>(b - a) * stepWide;
            out[k * nc + ch] += static_cast<float>(v) * volume;
        }
        u = u + stepWide;
    }
    *position = u;
}

void addScaled(float* out, const float* in, int n, float volume)
{
    for (int i = 0; i < n; ++i)
        out[i] += in[i] * volume;
}

void add(float* out, const float* in, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] += in[i];
}

void fadeOut(float* data, int frames, int channels)
{
    const float fadeFrames = static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        // Four frames get 1, 0.75, 0.5, 0.25: the last is quiet, not zero.
        const float gain = static_cast<float>(frames - i) / fadeFrames;
        for (int ch = 0; ch < channels; ++ch)
            data[i * channels + ch] *= gain;
    }
}

std::int16_t pcm16(float s)
{
    const float gain = 1.0f;
    if (s > 1.0)
        s = 1.0f;
    else if (s < -1.0)
        s = -1.0f;
    else if (s != s)
        s = 0.0f;
    // The cast cuts towards zero: 0.5 becomes 16383, and -1 becomes -32767. NaN was made 0 above
    // because converting it is undefined.
    return static_cast<std::int16_t>(s * gain * 32767.0);
}

} // namespace reference
