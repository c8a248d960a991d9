#include "sound/wave_encoding.h"

#include "sound/mix_kernels.h"
#include "sound/pcm16.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "float values are written as they lie in memory");

namespace {

void put16(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char* p, std::uint32_t v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}

// WAVE_FORMAT_PCM, WAVE_FORMAT_IEEE_FLOAT and WAVE_FORMAT_EXTENSIBLE.
constexpr std::uint32_t pcmTag = 1;
constexpr std::uint32_t floatTag = 3;
constexpr std::uint32_t extensibleTag = 0xFFFE;
// KSDATAFORMAT_SUBTYPE_PCM, the sub-format of an extensible PCM file.
constexpr unsigned char pcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                            0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// The speakers of a mono (front centre) and a stereo file (front left and right).
constexpr std::uint32_t monoMask = 0x4;
constexpr std::uint32_t stereoMask = 0x3;

// Value s as the float file holds it: NaN silent, infinities at full scale.
inline float finite(float s)
{
    if (std::fabs(s) <= 3.4028235e38f)
        return s;
    return s != s ? 0.0f : std::copysign(1.0f, s);
}

inline void put24(unsigned char* p, float v)
{
    double d = static_cast<double>(v) * 8388607.0;
    if (d > 8388607.0)
        d = 8388607.0;
    else if (d < -8388607.0)
        d = -8388607.0;
    else if (d != d)
        d = 0.0;
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(d));
    p[0] = static_cast<unsigned char>(bits);
    p[1] = static_cast<unsigned char>(bits >> 8);
    p[2] = static_cast<unsigned char>(bits >> 16);
}

// Peak, values over full scale and the last sound of a block, before anything is encoded.
void measure(const float* values, int count, int channels, std::int64_t first, WaveLevels& levels,
             std::uint64_t& over)
{
    float peak = levels.peak;
    std::uint64_t above = 0;
    for (int i = 0; i < count; ++i) {
        const float m = std::fabs(values[i]);
        peak = m > peak ? m : peak;
        above += m > 1.0f;
    }
    levels.peak = peak;
    over = above;
    for (int i = count - 1; i >= 0; --i)
        if (values[i] != 0.0f) {
            levels.soundingEnd = first + i / channels + 1;
            break;
        }
}

} // namespace

int bytesPerValue(SampleFormat format)
{
    switch (format) {
    case SampleFormat::Pcm16:
        return 2;
    case SampleFormat::Pcm24:
        return 3;
    case SampleFormat::Float32:
        return 4;
    }
    return 2;
}

bool makeWaveHeader(WaveHeader& header, SampleFormat format, int channels, std::uint32_t rate, std::uint64_t frames)
{
    const auto bytes = static_cast<std::uint32_t>(bytesPerValue(format));
    const std::uint32_t fmtSize = format == SampleFormat::Pcm24 ? 40 : 18;
    const std::uint32_t factSize = format == SampleFormat::Float32 ? 12 : 0;
    header.size = 12 + 8 + fmtSize + factSize + 8;
    const std::uint64_t dataBytes = frames * static_cast<std::uint64_t>(channels) * bytes;
    if (dataBytes + header.size - 8 > UINT32_MAX)
        return false;
    const auto c = static_cast<std::uint32_t>(channels);
    unsigned char* h = header.bytes;
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, static_cast<std::uint32_t>(dataBytes + header.size - 8));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, fmtSize);
    put16(h + 20, format == SampleFormat::Pcm16 ? pcmTag : format == SampleFormat::Float32 ? floatTag : extensibleTag);
    put16(h + 22, c);
    put32(h + 24, rate);
    put32(h + 28, rate * c * bytes);
    put16(h + 32, c * bytes);
    put16(h + 34, bytes * 8);
    put16(h + 36, fmtSize - 18);
    unsigned char* next = h + 38;
    if (format == SampleFormat::Pcm24) {
        put16(next, bytes * 8); // valid bits
        put32(next + 2, channels == 1 ? monoMask : stereoMask);
        std::memcpy(next + 6, pcmSubFormat, sizeof pcmSubFormat);
        next += 22;
    }
    if (factSize) {
        std::memcpy(next, "fact", 4);
        put32(next + 4, 4);
        put32(next + 8, static_cast<std::uint32_t>(frames));
        next += factSize;
    }
    std::memcpy(next, "data", 4);
    put32(next + 4, static_cast<std::uint32_t>(dataBytes));
    return true;
}

void WaveLevels::add(const WaveLevels& later)
{
    peak = std::max(peak, later.peak);
    clipped += later.clipped;
    if (later.soundingEnd > 0)
        soundingEnd = later.soundingEnd;
}

std::size_t encodeWaveBlock(const WaveEncoding& encoding, float* values, int frames, int channels,
                            std::int64_t first, WaveLevels& levels)
{
    const int count = frames * channels;
    if (encoding.gain != 1.0f)
        for (int i = 0; i < count; ++i)
            values[i] = values[i] * encoding.gain;
    std::uint64_t over = 0;
    measure(values, count, channels, first, levels, over);

    // Frames left to the end of the render, counting the block's first; frames before the
    // fade keep the gain 1.0, by which a value is unchanged.
    const std::int64_t remaining = encoding.total - first;
    const int plain = static_cast<int>(std::clamp<std::int64_t>(remaining - encoding.fade + 1, 0, frames)) * channels;
    const auto fadeGain = [&](int j) {
        const auto r = static_cast<std::int32_t>(remaining - j / channels);
        return static_cast<float>(r) / static_cast<float>(encoding.fade);
    };
    // Each value's bytes go to bytes below the next float's, which is read before they are
    // written over.
    auto* out = reinterpret_cast<unsigned char*>(values);
    switch (encoding.format) {
    case SampleFormat::Pcm16:
        mixKernels().toPcm16(reinterpret_cast<std::int16_t*>(out), values, plain);
        for (int j = plain; j < count; ++j)
            put16(out + 2 * j, static_cast<std::uint16_t>(pcm16(clipToFullScale(values[j]) * fadeGain(j))));
        // Clipped before the fade.
        levels.clipped += over;
        break;
    case SampleFormat::Pcm24:
        for (int j = 0; j < count; ++j) {
            const float v = j < plain ? values[j] : finite(values[j]) * fadeGain(j);
            levels.clipped += std::fabs(v) > 1.0f;
            put24(out + 3 * j, v);
        }
        break;
    case SampleFormat::Float32:
        for (int j = 0; j < count; ++j) {
            const float v = j < plain ? finite(values[j]) : finite(values[j]) * fadeGain(j);
            std::memcpy(out + 4 * j, &v, sizeof v);
        }
        break;
    }
    return std::size_t(count) * static_cast<std::size_t>(bytesPerValue(encoding.format));
}
