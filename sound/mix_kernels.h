#pragma once
// The inner loops of mixing and export, in one variant per instruction set: SSE2 (every
// x86-64 processor) and AVX2 (chosen at run time where the processor has it). Every variant
// performs exactly the floating-point operations of the plain loop it stands for, in the same
// precision and order, only several frames at a time (no fused multiply-add, nothing
// reassociated), so renders are bit-identical whichever variant runs.
//
// The resampling kernels produce output frames k0 ≤ k < k1 of a run (out points at frame 0 of
// the run), so that a run can be produced in pieces with the same result as in one go.
#include <cstdint>

// How a kernel puts a value y of output frame k into out: added (out + y); set, as if out
// had been cleared first (0.0f + y: a sample rendered into an empty tail); or faded and added
// (out + (0.0f + y) × gains[k]: a cut note's tail rendered, faded and added in one go).
enum MixInto : int { AddInto = 0, SetInto = 1, AddFadedInto = 2 };

struct MixKernels {
    // in × volume, frame for frame (a sample at its recorded pitch), per MixInto.
    void (*scaled[3])(float* out, const float* in, int frames, int channels, float volume, const float* gains);
    // out[i] += in[i], i < n.
    void (*add)(float* out, const float* in, int n);
    // Nearest lower frame, per MixInto and channel count (index 0 mono, 1 stereo): output
    // frame k gets src frame (int)((float)k × step) × volume.
    void (*nearest[3][2])(float* out, const float* src, int k0, int k1, float step, float volume, const float* gains);
    // Linear interpolation, per MixInto and channel count, for runs whose positions
    // p0 + k × step are exact doubles (see exactPositions): output frame k reads frames
    // j = (int)(p0 + k × step) and j + 1 of source, f = k - (j - p0) × (double)(1 / step), and
    // gets (float)(a + f × (b - a) × step) × volume.
    void (*linear[3][2])(float* out, const float* source, double p0, int k0, int k1, float step, float volume,
                         const float* gains);
    // Every value of frame i, from ≤ i < to, multiplied by gains[i] (a cut note's fade).
    void (*scaleFrames)(float* data, const float* gains, int from, int to, int channels);
    // n values clipped to -1.0 ... 1.0 (NaN to 0), times 32767.0 in double precision, truncated
    // to 16 bits. out may overlay in (out[i] shares the bytes of in[i / 2]).
    void (*toPcm16)(std::int16_t* out, const float* in, int n);
};

enum class KernelSet { Sse2, Avx2 };

// The gains of a linear fade-out over frames frames: gains[i] = (float)(frames - i) / (float)frames
// (1.0 for the first frame, 1 / frames for the last).
void fadeOutGains(float* gains, int frames);

// The fastest variant this processor runs, chosen at the first call.
const MixKernels& mixKernels();
// A given variant; null when the processor lacks its instructions.
const MixKernels* mixKernelsFor(KernelSet set);

// True when every position p0 + k × step, 0 ≤ k ≤ frames, is an exact double below 2^31:
// then the running position p0 + step + step + ... of the plain loop equals it, and any frame
// of the run can be computed without the frames before it. Holds for the positions the voices
// start notes at (whole frames) and those they reach, for steps from 0.5 up within 2^28 frames
// (smaller steps: a smaller reach).
bool exactPositions(double p0, int frames, float step);
