#pragma once
// The plain expressions of one frame or value, which the vector kernels reproduce exactly; the
// kernels finish with them the frames of a run that do not fill a vector. Only for the kernel
// variants (mix_kernels_*.cpp). The functions are static: each variant file has its own copy,
// compiled for its instruction set, and the linker can never hand the SSE2 kernels the AVX2
// file's copy.
#include "sound/mix_kernels.h"
#include "sound/pcm16.h"

#include <cstdint>
#include <cstring>

namespace kernel_frames {

// A value of output frame k put per MixInto: added; set, as if out were cleared first
// (0.0f + value); faded by the frame's gain and added.
static inline void put(float& out, float value, int into, const float* gains, int k)
{
    if (into == AddInto)
        out = out + value;
    else if (into == SetInto)
        out = 0.0f + value;
    else
        out = out + (0.0f + value) * gains[k];
}

static inline void nearestFrame(float* out, const float* src, int k, float step, float volume, int channels, int into,
                         const float* gains)
{
    const float* in = src + channels * static_cast<int>(static_cast<float>(k) * step);
    for (int ch = 0; ch < channels; ++ch)
        put(out[k * channels + ch], in[ch] * volume, into, gains, k);
}

// The position of frame k formed directly: exact for the runs the kernels get.
static inline void linearFrame(float* out, const float* source, double p0, int k, float step, float volume, int channels,
                        int into, const float* gains)
{
    const double u = p0 + static_cast<double>(k) * static_cast<double>(step);
    const int j = static_cast<int>(u);
    const double f = static_cast<double>(k) - (static_cast<double>(j) - p0) * static_cast<double>(1.0f / step);
    const float* in = source + j * channels;
    for (int ch = 0; ch < channels; ++ch) {
        const float a = in[ch];
        const float b = in[channels + ch];
        const double v = static_cast<double>(a) + f * static_cast<double>(b - a) * static_cast<double>(step);
        put(out[k * channels + ch], static_cast<float>(v) * volume, into, gains, k);
    }
}

static inline void scaleFrame(float* data, const float* gains, int i, int channels)
{
    for (int ch = 0; ch < channels; ++ch)
        data[i * channels + ch] *= gains[i];
}

// Value i to 16 bits, stored through memcpy because it may overlay the floats.
static inline void pcm16Value(std::int16_t* out, const float* in, int i)
{
    const std::int16_t v = pcm16(in[i]);
    std::memcpy(out + i, &v, sizeof v);
}

} // namespace kernel_frames
