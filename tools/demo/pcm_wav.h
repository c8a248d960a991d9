#pragma once
// Plain 16-bit PCM WAV files, written and read without the engine: the demo generator writes
// its samples with it, and the end-to-end tests write their fixtures and read rendered songs.
#include <cstdint>
#include <string>
#include <vector>

namespace pcm_wav {

struct Sound {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> values; // interleaved
};

// The canonical 44-byte header and the values; false when the file could not be written.
bool write(const std::string& path, const Sound& sound);

// Reads a 16-bit PCM file with any chunks between "fmt " and "data" (the program's own
// 18-byte format chunk included); false, with why set, when it is anything else.
bool read(const std::string& path, Sound& sound, std::string& why);

} // namespace pcm_wav
