#pragma once
// Finds the format and the sample data of a RIFF/WAVE file. Every size is checked against the
// file: a chunk that reaches past its end ends the search, and any input ends it in at most
// one step per 8 bytes of file.
#include "platform/file.h"

#include <cstdint>

struct WaveFileInfo {
    // How the samples are encoded: 1 PCM, 3 float, 6 A-law, 0x11 IMA ADPCM, ...; for
    // WAVE_FORMAT_EXTENSIBLE (0xFFFE) the tag its sub-format names.
    std::uint16_t encoding = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    // Where the "data" chunk's body starts and how many bytes it has; it lies inside the file.
    std::uint64_t dataOffset = 0;
    std::uint32_t dataSize = 0;
};

// Reads from the start of file. Returns null when info is complete, else the text to report.
// The format chunk must directly follow "WAVE" and hold at least channels, rate and block
// align (14 bytes); other chunks before the "data" chunk are skipped with their pad byte. A
// data chunk that claims more bytes than the file holds is refused.
//
// Which encodings can be played is the sample's decision (WaveSample::formatProblem).
const char* readWaveFileInfo(platform::File& file, WaveFileInfo& info);

namespace wave_encoding_tag {
constexpr std::uint16_t Pcm = 1;
constexpr std::uint16_t Float = 3;
constexpr std::uint16_t Extensible = 0xFFFE;
} // namespace wave_encoding_tag
