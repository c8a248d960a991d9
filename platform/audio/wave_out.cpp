/*
 * Keeps the pointer to the installed backend and builds 16-bit PCM formats. The backend is not
 * owned: it must be installed before the first waveOut call, which otherwise aborts, and must
 * outlive its use.
 */
#include "platform/audio/wave_out.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
WaveOut* installed = nullptr;
}

WaveFormat pcm16Format(std::uint32_t rate, std::uint16_t channels)
{
    WaveFormat format;
    format.formatTag = 1;
    format.channels = channels;
    format.rate = rate;
    format.blockAlign = static_cast<std::uint16_t>(channels * 2);
    // For 44100 Hz stereo, blockAlign is 4 and this gives 176400.
    format.bytesPerSecond = rate * format.blockAlign;
    format.bitsPerSample = 16;
    return format;
}

WaveOut& waveOut()
{
    if (!installed) {
        std::fputs("velotune: no wave output installed\n", stderr);
        std::abort();
    }
    return *installed;
}

void installWaveOut(WaveOut& backend) { installed = &backend; }

} // namespace platform
