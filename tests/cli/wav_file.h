#pragma once
// A WAV file as the tests read it, written down here without the program's code: its chunks,
// the fields of its format chunk (the extensible part too) and its samples, for files of
// 16-bit or 24-bit PCM or 32-bit float values.
#include <cstdint>
#include <string>
#include <vector>

struct WavFile {
    // The bytes before the samples, and every chunk id in order.
    std::size_t headerBytes = 0;
    std::vector<std::string> chunks;
    std::uint32_t riffSize = 0;
    std::uint32_t formatSize = 0;
    int tag = 0;
    int channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t byteRate = 0;
    int blockAlign = 0;
    int bits = 0;
    // WAVE_FORMAT_EXTENSIBLE: valid bits, speaker mask and the sub-format's 16 bytes.
    int validBits = 0;
    std::uint32_t channelMask = 0;
    std::string subFormat;
    // The "fact" chunk's frame count, when there is one.
    std::uint32_t factFrames = 0;
    std::string data;

    // The frames the data hold.
    std::size_t frames() const { return blockAlign ? data.size() / blockAlign : 0; }
    // Samples of a PCM file (16 or 24 bits), sign-extended.
    std::vector<std::int32_t> integers() const;
    // Samples of a float file.
    std::vector<float> floats() const;
};

// False, with why set, when path is not a RIFF/WAVE file with a format and a data chunk.
bool readWav(const std::string& path, WavFile& wav, std::string& why);
// The same, from the bytes of a file.
bool parseWav(const std::string& bytes, WavFile& wav, std::string& why);
