#include "sound/mix_kernels.h"

#include <bit>
#include <cmath>

// Defined in mix_kernels_sse2.cpp and mix_kernels_avx2.cpp.
extern const MixKernels sse2Kernels;
extern const MixKernels avx2Kernels;

const MixKernels* mixKernelsFor(KernelSet set)
{
    switch (set) {
    case KernelSet::Sse2:
        return &sse2Kernels;
    case KernelSet::Avx2:
        return __builtin_cpu_supports("avx2") ? &avx2Kernels : nullptr;
    }
    return nullptr;
}

const MixKernels& mixKernels()
{
    static const MixKernels& chosen = *(mixKernelsFor(KernelSet::Avx2) ? mixKernelsFor(KernelSet::Avx2)
                                                                       : mixKernelsFor(KernelSet::Sse2));
    return chosen;
}

void fadeOutGains(float* gains, int frames)
{
    for (int i = 0; i < frames; ++i)
        gains[i] = static_cast<float>(frames - i) / static_cast<float>(frames);
}

bool exactPositions(double p0, int frames, float step)
{
    if (!(step > 0.0f) || std::isinf(step) || !(p0 >= 0.0) || frames < 0)
        return false;
    // step = m × 2^(e - 24) with m a whole number below 2^24: every p0 + k × step is a
    // multiple of that unit, and exact while below 2^53 units. (Read from the float's bits:
    // e - 24 is its exponent field minus 150, or -149 below the normal floats.)
    const int field = static_cast<int>((std::bit_cast<std::uint32_t>(step) >> 23) & 0xFF);
    const int unitExponent = field == 0 ? -149 : field - 150;
    // p0 in units: exact, a power of two; whole when p0 lies on the grid.
    const double units = std::ldexp(p0, -unitExponent);
    if (units != std::trunc(units))
        return false;
    const double last = p0 + static_cast<double>(frames) * static_cast<double>(step);
    return last < std::ldexp(1.0, 52 + unitExponent - 1) && last < 2147483647.0 - 2.0;
}
