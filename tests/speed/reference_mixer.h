#pragma once
// The mixing loops as first written: plain, one value at a time. Kept only to check the
// optimised kernels against; the program never calls them.
#include "sound/audio_format.h"

#include <cstdint>

namespace reference {

void noInterpolation(SampleBlock block, const float* source, double* position, int to, float step, float volume);
// With the running position, frame after frame.
void linearInterpolation(SampleBlock block, const float* source, double* position, int to, float step, float volume);
// The sample's direct path (speed 1): out[i] += in[i] × volume.
void addScaled(float* out, const float* in, int n, float volume);
// The voice's tail: out[i] += in[i]; and its fade over frames.
void add(float* out, const float* in, int n);
void fadeOut(float* data, int frames, int channels);
// The export's conversion of one value at gain 1.0.
std::int16_t pcm16(float s);

} // namespace reference
