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
#include "sound/audio_format.h"

// Nearest lower source frame. The source index of output frame k is the integer part of the
// start position plus (int)((float)k × step): the start position's fraction takes no part.
void NoInterpolation(SampleBlock block, const float* source, double* position, int to, float step,
                     float volume);

// Linear interpolation between neighbouring source frames, with a running double position.
// Fewer than 2 frames are mixed by NoInterpolation.
void LinearInterpolation(SampleBlock block, const float* source, double* position, int to,
                         float step, float volume);
