#pragma once
// How a render's float values become the samples of a WAV file, and the file's header, for
// the three sample formats the writers offer. The composer's export is 16-bit PCM: each value
// s clipped, then faded over the last 30 ms (g, the fade's gain of its frame: 1.0 before the
// fade, r / fade for the frame r frames before the end), then converted (pcm16.h). 24-bit
// PCM and 32-bit float take the same faded values without clipping them first:
//
//   f32: v = s before the fade, v = (float)(s × g) inside it, unclipped;
//   s24: (int32)(v × 8388607.0) clamped to ±8388607, in a WAVE_FORMAT_EXTENSIBLE file;
//   s16: (int16)(clip(s) × g × 32767.0), as the composer writes it.
//
// So outside the fade trunc(v × 32767.0), clamped to ±32767, is the 16-bit value; inside it,
// where a value over full scale is clipped before it is faded, it is
// trunc(clamp(v, ±g) × 32767.0). NaN (a broken sample) is written as silence and an infinite
// value as full scale, as the 16-bit conversion makes them.
//
// A gain (normalizing) multiplies every value s before all of this; 1.0 leaves it as it is.
#include <cstddef>
#include <cstdint>

enum class SampleFormat { Pcm16, Pcm24, Float32 };

// Bytes of one value in the file.
int bytesPerValue(SampleFormat format);

struct WaveHeader {
    // 16-bit: the composer's 46 bytes (an 18-byte format chunk); 32-bit float: 58 (the same
    // format chunk with the float tag, and the "fact" chunk non-PCM files carry); 24-bit: 68
    // (a 40-byte WAVE_FORMAT_EXTENSIBLE format chunk).
    static constexpr std::size_t largest = 68;
    unsigned char bytes[largest] = {};
    std::size_t size = 0;
};

// The header of a file of frames frames. False when the file would not fit the 32-bit sizes
// of a WAV file.
bool makeWaveHeader(WaveHeader& header, SampleFormat format, int channels, std::uint32_t rate, std::uint64_t frames);

// What a render holds, for its summary and for what comes after it.
struct WaveLevels {
    // The largest magnitude of the values after the gain and before the fade (1.0: full scale).
    float peak = 0.0f;
    // Values the file's format had to clip (never for float files).
    std::uint64_t clipped = 0;
    // The frame after the last one that is not silent: 0 for silence.
    std::int64_t soundingEnd = 0;

    // The levels of a render followed by `later`.
    void add(const WaveLevels& later);
};

struct WaveEncoding {
    SampleFormat format = SampleFormat::Pcm16;
    float gain = 1.0f;
    // Frames of the whole render, and how many of them at its end fade out.
    std::int64_t total = 0;
    std::int32_t fade = 0;
};

// Encodes frames frames of a render, from its frame `first` on. Without into, in place: the
// file's bytes replace the floats from the start of values. With into, the bytes go there and
// the values are cleared as they are encoded, ready for the next block to be mixed into
// (clearing them later would bring them into the cache again). Returns the byte count; levels
// gets what the block held.
std::size_t encodeWaveBlock(const WaveEncoding& encoding, float* values, int frames, int channels,
                            std::int64_t first, WaveLevels& levels, unsigned char* into = nullptr);
