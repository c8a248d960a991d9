/*
 * Zeroes frames × channels interleaved values; a block without frames or channels stays untouched.
 */
#include "sound/audio_format.h"

#include <cstddef>

void SampleBlock::clear() const
{
    if (frames <= 0 || channels <= 0)
        return;
    const std::size_t values = std::size_t(frames) * std::size_t(channels);
    for (std::size_t i = 0; i < values; ++i)
        data[i] = 0.0f;
}
