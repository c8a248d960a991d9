#include "sound/resampling_mixer.h"

#include "core/error_report.h"

#include <algorithm>
#include <new>
#include <vector>

// Indices are ints: sample data live in MemBlocks, which hold less than 2^30 floats.

namespace {

// The plain loop with its running position, from output frame k0: the position is first run
// up to k0 by the same additions, unless *running holds it already (and is moved on to k1).
void produceRunning(const MixRun& run, float* out, int k0, int k1, MixInto into, const float* gains,
                    double* running = nullptr)
{
    const int nc = run.channels;
    const double inv = static_cast<double>(1.0f / run.step);
    const double stepWide = static_cast<double>(run.step);
    const double p0 = run.start;
    double u = p0;
    if (running)
        u = *running;
    else
        for (int k = 0; k < k0; ++k)
            u = u + stepWide;
    for (int k = k0; k < k1; ++k) {
        const int j = static_cast<int>(u);
        // f × step is how far the position lies past frame j: f = (p0 + k × step - j) / step,
        // formed with the single-precision reciprocal.
        const double f = static_cast<double>(k) - (static_cast<double>(j) - p0) * inv;
        const float* in = run.source + j * nc;
        for (int ch = 0; ch < nc; ++ch) {
            const float a = in[ch];
            const float b = in[nc + ch];
            const double v = static_cast<double>(a) + f * static_cast<double>(b - a) * stepWide;
            float& o = out[k * nc + ch];
            const float y = static_cast<float>(v) * run.volume;
            if (into == AddInto)
                o = o + y;
            else if (into == SetInto)
                o = 0.0f + y;
            else
                o = o + (0.0f + y) * gains[k];
        }
        u = u + stepWide;
    }
    if (running)
        *running = u;
}

// A balanced run: its frames as into a cleared buffer, then scaled per channel and put.
void produceBalanced(const MixRun& run, float* out, int k0, int k1, MixInto into, const float* gains)
{
    // Per thread: the export's pipeline mixes on two threads at once.
    thread_local std::vector<float> scratch;
    const auto values = static_cast<std::size_t>(k1) * 2;
    try {
        if (scratch.size() < values)
            scratch.resize(values);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return;
    }
    MixRun plain = run;
    plain.balance[0] = 1.0f;
    plain.balance[1] = 1.0f;
    produce(plain, scratch.data(), k0, k1, SetInto);
    for (int k = k0; k < k1; ++k)
        for (int ch = 0; ch < 2; ++ch) {
            const float y = scratch[std::size_t(k) * 2 + ch] * run.balance[ch];
            float& o = out[k * 2 + ch];
            if (into == AddInto)
                o = o + y;
            else if (into == SetInto)
                o = 0.0f + y;
            else
                o = o + y * gains[k];
        }
}

} // namespace

void produceInOrder(const MixRun& run, double& running, float* out, int k0, int k1)
{
    if (run.kind == MixRun::LinearRunning) {
        if (k0 < k1)
            produceRunning(run, out, k0, std::min(k1, run.frames), AddInto, nullptr, &running);
        return;
    }
    produce(run, out, k0, k1);
}

void produce(const MixRun& run, float* out, int k0, int k1, MixInto into, const float* gains)
{
    k0 = std::max(k0, 0);
    const int nc = run.channels;
    // Past the run's end a cleared buffer holds 0.0: set, or faded (still 0.0) and added.
    for (int i = std::max(k0, run.frames) * nc; i < k1 * nc && into != AddInto; ++i)
        out[i] = (into == SetInto ? 0.0f : out[i]) + 0.0f;
    k1 = std::min(k1, run.frames);
    if (k0 >= k1)
        return;
    if (run.balanced()) {
        produceBalanced(run, out, k0, k1, into, gains);
        return;
    }
    const MixKernels& kernels = mixKernels();
    switch (run.kind) {
    case MixRun::Direct:
        // Frame k0 of the run at the kernel's frame 0: the gains move along.
        kernels.scaled[into](out + k0 * nc, run.source + k0 * nc, k1 - k0, nc, run.volume, gains ? gains + k0 : nullptr);
        break;
    case MixRun::Nearest:
        kernels.nearest[into][nc - 1](out, run.source, k0, k1, run.step, run.volume, gains);
        break;
    case MixRun::Linear:
        kernels.linear[into][nc - 1](out, run.source, run.start, k0, k1, run.step, run.volume, gains);
        break;
    case MixRun::LinearRunning:
        produceRunning(run, out, k0, k1, into, gains);
        break;
    }
}

MixRun planNoInterpolation(int channels, const float* source, double* position, int to, float step, float volume)
{
    const double p0 = *position;
    const int base = static_cast<int>(p0);
    *position = p0 + static_cast<double>(static_cast<float>(to) * step);
    if (channels != 1 && channels != 2)
        REPORT_ERROR(Fatal, "NoInterpolation: more than 2 channels");
    MixRun run;
    run.kind = MixRun::Nearest;
    run.channels = channels;
    run.frames = to;
    run.source = source + base * channels;
    run.step = step;
    run.volume = volume;
    return run;
}

MixRun planLinearInterpolation(int channels, const float* source, double* position, int to, float step, float volume)
{
    if (to < 2)
        return planNoInterpolation(channels, source, position, to, step, volume);
    if (channels != 1 && channels != 2)
        REPORT_ERROR(Fatal, "LinearInterpolation: more than 2 channels");
    MixRun run;
    run.channels = channels;
    run.frames = to;
    run.source = source;
    run.start = *position;
    run.step = step;
    run.volume = volume;
    if (exactPositions(run.start, to, step)) {
        run.kind = MixRun::Linear;
        *position = run.start + static_cast<double>(to) * static_cast<double>(step);
    } else {
        // Positions that are not exact doubles (far into a sample at a tiny step): the running
        // position, addition after addition.
        run.kind = MixRun::LinearRunning;
        double u = run.start;
        for (int k = 0; k < to; ++k)
            u = u + static_cast<double>(step);
        *position = u;
    }
    return run;
}

void extendLinearRun(MixRun& run, double& running, int produced, int to)
{
    if (run.kind == MixRun::Linear && !exactPositions(run.start, to, run.step)) {
        // Positions that were exact up to the frames planned are exact at `produced` too: the
        // running position from there is the one the additions from the start reach.
        run.kind = MixRun::LinearRunning;
        running = run.start + static_cast<double>(produced) * static_cast<double>(run.step);
    }
    run.frames = to;
}

void NoInterpolation(SampleBlock block, const float* source, double* position, int to, float step,
                     float volume)
{
    produce(planNoInterpolation(block.channels, source, position, to, step, volume), block.data, 0, to);
}

void LinearInterpolation(SampleBlock block, const float* source, double* position, int to,
                         float step, float volume)
{
    produce(planLinearInterpolation(block.channels, source, position, to, step, volume), block.data, 0, to);
}
