#include "sound/resampling_mixer.h"

#include "core/error_report.h"
#include "sound/mix_kernels.h"

// Indices are ints: sample data live in MemBlocks, which hold less than 2^30 floats.

void NoInterpolation(SampleBlock block, const float* source, double* position, int to, float step,
                     float volume)
{
    const double p0 = *position;
    const int base = static_cast<int>(p0);
    *position = p0 + static_cast<double>(static_cast<float>(to) * step);

    const int nc = block.channels;
    if (nc != 1 && nc != 2)
        REPORT_ERROR(Fatal, "NoInterpolation: more than 2 channels");
    if (to > 0)
        mixKernels().nearest[nc - 1](block.data, source + base * nc, 0, to, step, volume);
}

void LinearInterpolation(SampleBlock block, const float* source, double* position, int to,
                         float step, float volume)
{
    if (to < 2) {
        NoInterpolation(block, source, position, to, step, volume);
        return;
    }
    const int nc = block.channels;
    if (nc != 1 && nc != 2)
        REPORT_ERROR(Fatal, "LinearInterpolation: more than 2 channels");

    const double p0 = *position;
    if (exactPositions(p0, to, step)) {
        mixKernels().linear[nc - 1](block.data, source, p0, 0, to, step, volume);
        *position = p0 + static_cast<double>(to) * static_cast<double>(step);
        return;
    }

    // Positions that are not exact doubles (a run far into a sample at a tiny step): the
    // running position, frame after frame.
    const double inv = static_cast<double>(1.0f / step);
    const double stepWide = static_cast<double>(step);
    double u = p0;
    float* out = block.data;
    for (int k = 0; k < to; ++k) {
        const int j = static_cast<int>(u);
        // f × step is how far the position lies past frame j: f = (p0 + k × step - j) / step,
        // formed with the single-precision reciprocal.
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
