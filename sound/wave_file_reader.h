#pragma once
// Finds the format and the sample data of a RIFF/WAVE file. Every size is checked against the
// file: a chunk that reaches past its end ends the search, and any input ends it in at most
// one step per 8 bytes of file.
#include "platform/file.h"

#include <cstdint>

struct WaveFileInfo {
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    // Where the "data" chunk's body starts and how many bytes it has; it lies inside the file.
    std::uint64_t dataOffset = 0;
    std::uint32_t dataSize = 0;
};

// Reads from the start of file. Returns null when info is complete, else the text to report.
// The format chunk must directly follow "WAVE" and hold at least channels, rate and block
// align (14 bytes); other chunks before the "data" chunk are skipped with their pad byte.
const char* readWaveFileInfo(platform::File& file, WaveFileInfo& info);
