#pragma once
// The one sound format inside the program: 32-bit float values, interleaved left, right, at
// the output rate and channel count the user chose. Clipping and 16-bit conversion happen only
// where sound leaves the program (output device, WAV export).
#include <cstdint>

struct AudioFormat {
    // Frames per second: 11025, 22050 or 44100 in the composer; the command-line tools take
    // any rate from 8000 to 192000.
    std::int32_t rate = 44100;
    // Bits per value of the mixing format; always 32 (float) for what the application hands out.
    std::uint8_t bits = 32;
    // 1 (mono) or 2 (stereo).
    std::uint8_t channels = 1;
};

// A run of frames that a mixer adds into; owns nothing.
struct SampleBlock {
    float* data;
    std::int32_t frames;
    std::int32_t channels;

    void clear() const;
};
