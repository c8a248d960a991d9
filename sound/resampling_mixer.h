#pragma once
// The pitch-shifting mixers: add `to` frames into block while stepping through source at a
// fractional rate, scaled by volume. source has block.channels values per frame (1 or 2; any
// other count is a fatal programming error). *position is the read position in source frames,
// updated to the first frame not yet used. Nothing is clipped.
//
// The arithmetic is part of the program's output (renders are bit-identical everywhere):
// positions are doubles, step, volume and sample values are floats, with the roundings written
// in the functions. Callers make sure the frames read exist (the linear mixer reads one frame
// beyond the one it starts from).
//
// A mix is first planned (a MixRun: what will be added, the position moved on) and then
// produced, in one go or in pieces of its output frames with the same result, so that it can
// also be done later or shared between threads (MixPlan).
#include "sound/audio_format.h"
#include "sound/mix_kernels.h"

#include <cstdint>

struct MixRun {
    enum Kind : std::uint8_t {
        // out += source × volume, frame for frame (a sample at its recorded pitch).
        Direct,
        // Nearest lower source frame: output frame k reads frame (int)((float)k × step).
        Nearest,
        // Linear interpolation with every position p0 + k × step an exact double.
        Linear,
        // Linear interpolation with the running position p0 + step + step + ..., frame after
        // frame, where the positions are not exact doubles.
        LinearRunning,
    };

    Kind kind = Direct;
    std::int32_t channels = 1;
    // Output frames the run adds.
    std::int32_t frames = 0;
    // Direct and Nearest: the first source frame read; the linear kinds: the source's frame 0.
    const float* source = nullptr;
    // The linear kinds: the start position in source frames.
    double start = 0.0;
    float step = 1.0f;
    float volume = 1.0f;
    // A stereo run's left and right gains after the volume (a track's pan); 1.0 and 1.0 add
    // the run exactly as without them. Ignored for one channel.
    float balance[2] = {1.0f, 1.0f};

    bool balanced() const { return channels == 2 && (balance[0] != 1.0f || balance[1] != 1.0f); }
};

// Puts output frames k0 ≤ k < k1 of the run into out, which points at the run's first output
// frame: added (AddInto, only the run's frames); as into a cleared buffer (SetInto, 0.0 past
// the run's end); or as a cleared buffer faded by gains[k] and then added (AddFadedInto).
// A balanced run's values are produced as into a cleared buffer first, then each channel's
// value y becomes y × balance[channel] before it is put as above.
void produce(const MixRun& run, float* out, int k0, int k1, MixInto into = AddInto, const float* gains = nullptr);

// produce(run, out, k0, k1) added, for a run produced piece after piece in order: running
// starts as run.start and carries a running position (LinearRunning) from one piece to the
// next, so that no piece runs it up from the start again.
void produceInOrder(const MixRun& run, double& running, float* out, int k0, int k1);

// The runs of the two mixers, moving *position on as the mix does.
MixRun planNoInterpolation(int channels, const float* source, double* position, int to, float step, float volume);
MixRun planLinearInterpolation(int channels, const float* source, double* position, int to, float step, float volume);

// A linear run whose length is learnt as its source arrives (a sound file decoded block by
// block): run, planned by planLinearInterpolation for at least 2 frames, becomes the run of
// `to` frames (at least as many as it had), and running is set for the frames produced so far,
// so that producing its frames in order (produceInOrder) gives what one run planned for `to`
// frames gives.
void extendLinearRun(MixRun& run, double& running, int produced, int to);

// How far into its source a resampling at `step` reads: output frame k reads no further than
// reach(k) + 1, the running position exceeding k × step by its accumulated rounding, far less
// than k / 2^20. A loader that converts its source a piece at a time asks which output frames
// it can make so far.
struct SourceReach {
    float step;
    std::uint64_t operator()(std::uint64_t k) const
    {
        return static_cast<std::uint64_t>(static_cast<double>(k) * step) + (k >> 20);
    }
    // The output frames before which, from `ready` up to at most `last`, every frame reads only
    // the first `converted` source frames (and the one after each).
    std::int32_t readyUpTo(std::int32_t ready, std::int32_t last, std::uint64_t converted) const
    {
        while (ready < last) {
            const std::int32_t mid = ready + (last - ready + 1) / 2;
            if ((*this)(std::uint64_t(mid - 1)) + 3 < converted)
                ready = mid;
            else
                last = mid - 1;
        }
        return ready;
    }
};

// Nearest lower source frame. The source index of output frame k is the integer part of the
// start position plus (int)((float)k × step): the start position's fraction takes no part.
void NoInterpolation(SampleBlock block, const float* source, double* position, int to, float step,
                     float volume);

// Linear interpolation between neighbouring source frames, with a running double position.
// Fewer than 2 frames are mixed by NoInterpolation.
void LinearInterpolation(SampleBlock block, const float* source, double* position, int to,
                         float step, float volume);
