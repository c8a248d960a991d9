#pragma once
// The one conversion of the program's float sound to 16-bit PCM, where sound leaves the
// program (WAV export, output device): a value is clipped to -1.0 ... 1.0 (NaN, from a broken
// sample, to silence), multiplied by 32767.0 in double precision and truncated toward zero.
// The vector kernels' toPcm16 (mix_kernels.h) does exactly this to many values at once.
#include <cstdint>

// s within -1.0 ... 1.0; NaN becomes 0.
inline float clipToFullScale(float s)
{
    if (s > 1.0)
        return 1.0f;
    if (s < -1.0)
        return -1.0f;
    if (s != s)
        return 0.0f;
    return s;
}

inline std::int16_t pcm16(float s) { return static_cast<std::int16_t>(clipToFullScale(s) * 32767.0); }
