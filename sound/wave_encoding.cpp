#include "sound/wave_encoding.h"

#include "sound/mix_kernels.h"
#include "sound/pcm16.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <emmintrin.h>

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

// The frame after the last one of the block that is not silent, if there is one.
void findLastSound(const float* values, int count, int channels, std::int64_t first, WaveLevels& levels)
{
    for (int j = count - 1; j >= 0; --j)
        if (values[j] != 0.0f) {
            levels.soundingEnd = first + j / channels + 1;
            return;
        }
}

// The peak of values from ≤ i < to, and how many lie beyond full scale. Four values at a time
// (SSE2, which every x86-64 processor has): the stems encode forty times the values of a mix,
// and this pass would otherwise cost as much as their mixing.
std::uint64_t measure(const float* values, int from, int to, WaveLevels& levels)
{
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 one = _mm_set1_ps(1.0f);
    __m128 peaks = _mm_set1_ps(levels.peak);
    __m128i above = _mm_setzero_si128();
    int i = from;
    for (; i + 4 <= to; i += 4) {
        const __m128 m = _mm_and_ps(_mm_loadu_ps(values + i), magnitude);
        // max keeps its second operand when the first is NaN: a NaN is no peak.
        peaks = _mm_max_ps(m, peaks);
        above = _mm_sub_epi32(above, _mm_castps_si128(_mm_cmpgt_ps(m, one)));
    }
    float lanes[4];
    std::int32_t counts[4];
    _mm_storeu_ps(lanes, peaks);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(counts), above);
    float peak = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
    std::uint64_t over = std::uint64_t(counts[0]) + counts[1] + counts[2] + counts[3];
    for (; i < to; ++i) {
        const float m = std::fabs(values[i]);
        peak = m > peak ? m : peak;
        over += m > 1.0f;
    }
    levels.peak = peak;
    return over;
}

// A block's place in the render: what the fade needs.
struct Place {
    const WaveEncoding& encoding;
    int channels;
    // Frames left to the end of the render, counting the block's first.
    std::int64_t remaining;
    // Values before the fade, which keep the gain 1.0, by which a value is unchanged.
    int plain;

    float fadeGain(int j) const
    {
        const auto r = static_cast<std::int32_t>(remaining - j / channels);
        return static_cast<float>(r) / static_cast<float>(encoding.fade);
    }
};

// Values from ≤ j < to into the file's bytes, in place; over of them lie beyond full scale.
// Each value's bytes go to bytes below the next float's, which is read before they are
// written over.
void encode(const Place& at, const float* values, unsigned char* out, int from, int to, std::uint64_t over,
            WaveLevels& levels)
{
    const int plainTo = std::clamp(at.plain, from, to);
    switch (at.encoding.format) {
    case SampleFormat::Pcm16:
        mixKernels().toPcm16(reinterpret_cast<std::int16_t*>(out) + from, values + from, plainTo - from);
        for (int j = plainTo; j < to; ++j)
            put16(out + 2 * j, static_cast<std::uint16_t>(pcm16(clipToFullScale(values[j]) * at.fadeGain(j))));
        // Clipped before the fade.
        levels.clipped += over;
        break;
    case SampleFormat::Pcm24:
        for (int j = from; j < to; ++j) {
            const float v = j < plainTo ? values[j] : finite(values[j]) * at.fadeGain(j);
            levels.clipped += std::fabs(v) > 1.0f;
            put24(out + 3 * j, v);
        }
        break;
    case SampleFormat::Float32:
        for (int j = from; j < to; ++j) {
            const float v = j < plainTo ? finite(values[j]) : finite(values[j]) * at.fadeGain(j);
            std::memcpy(out + 4 * j, &v, sizeof v);
        }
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
                            std::int64_t first, WaveLevels& levels, unsigned char* into)
{
    unsigned char* out = into ? into : reinterpret_cast<unsigned char*>(values);
    const int count = frames * channels;
    findLastSound(values, count, channels, first, levels);
    const std::int64_t remaining = encoding.total - first;
    const Place at{encoding, channels, remaining,
                   static_cast<int>(std::clamp<std::int64_t>(remaining - encoding.fade + 1, 0, frames)) * channels};
    // A piece at a time, measured and encoded while it is in the first-level cache.
    constexpr int piece = 2048;
    for (int from = 0; from < count; from += piece) {
        const int to = std::min(count, from + piece);
        if (encoding.gain != 1.0f)
            for (int i = from; i < to; ++i)
                values[i] = values[i] * encoding.gain;
        encode(at, values, out, from, to, measure(values, from, to, levels), levels);
        if (into)
            std::memset(values + from, 0, std::size_t(to - from) * sizeof(float));
    }
    return std::size_t(count) * static_cast<std::size_t>(bytesPerValue(encoding.format));
}
