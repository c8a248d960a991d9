#pragma once
// Turns 8-bit unsigned or 16-bit signed little-endian PCM frames into float frames of the
// output channel layout: 8-bit v becomes (float)((v - 128) × 256) × (1/32767), 16-bit v becomes
// (float)v × (1/32767), with that factor a float; a stereo file for a mono output is
// (left + right) × 0.5, a mono file for a stereo output goes to both channels.
#include <cstdint>

// raw holds frames × fileChannels values of fileBits (8 or 16) bits; out receives
// frames × outChannels floats. Both channel counts are 1 or 2.
void pcmToFloat(const unsigned char* raw, int fileBits, int fileChannels, std::uint32_t frames,
                float* out, int outChannels);
