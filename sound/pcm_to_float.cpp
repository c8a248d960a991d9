/*
 * Converts interleaved PCM to float one frame at a time: value decodes one stored value, and
 * pcmToFloat picks the channel case and moves out on by outChannels.
 */
#include "sound/pcm_to_float.h"

namespace {

constexpr float fromPcm16 = 1.0f / 32767.0f;

float value(const unsigned char* raw, int fileBits, std::uint32_t index)
{
    // Widened to the 16-bit scale first, so both widths share one factor: 0 becomes -32768, just
    // below -1.0, and 255 becomes 32512, about 0.992.
    if (fileBits == 8)
        return static_cast<float>((raw[index] - 128) * 256) * fromPcm16;
    // The cast restores the sign: bytes FF FF form 65535, which becomes -1.
    const auto v = static_cast<std::int16_t>(raw[2 * index] | raw[2 * index + 1] << 8);
    return static_cast<float>(v) * fromPcm16;
}

} // namespace

void pcmToFloat(const unsigned char* raw, int fileBits, int fileChannels, std::uint32_t frames,
                float* out, int outChannels)
{
    for (std::uint32_t i = 0; i < frames; ++i) {
        if (fileChannels == 1) {
            const float v = value(raw, fileBits, i);
            out[0] = v;
            if (outChannels == 2)
                out[1] = v;
        } else {
            const float left = value(raw, fileBits, 2 * i);
            const float right = value(raw, fileBits, 2 * i + 1);
            if (outChannels == 1) {
                out[0] = static_cast<float>((left + right) * 0.5);
            } else {
                out[0] = left;
                out[1] = right;
            }
        }
        out += outChannels;
    }
}
