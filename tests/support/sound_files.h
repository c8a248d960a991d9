#pragma once
// Sound files for the tests, written and read with libsndfile (independently of the
// program's own loader and writers): fixtures in any format the library writes, and what a
// file decodes to.
#include <sndfile.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sound_files {

// Writes interleaved values in format (SF_FORMAT_...) at rate. Integers are left-justified
// 32-bit values (v << 16 is the 16-bit value v); floats go in as they are (normalized).
bool write(const std::string& path, int format, int rate, int channels, const std::vector<int>& values);
bool write(const std::string& path, int format, int rate, int channels, const std::vector<float>& values);
bool writeDoubles(const std::string& path, int format, int rate, int channels, const std::vector<double>& values);

struct Decoded {
    int format = 0;
    int rate = 0;
    int channels = 0;
    std::int64_t frames = 0;
    // Every value, as the library's floats (16-bit v as v / 32768) and as 16-bit integers.
    std::vector<float> floats;
    std::vector<short> shorts;
};
// False, with why set, when the library cannot read path.
bool read(const std::string& path, Decoded& decoded, std::string& why);

// The RMS of values in dB relative to full scale (scale: the value of full scale).
double rmsDb(const std::vector<float>& values, double scale = 1.0);
double rmsDb(const std::vector<std::int32_t>& values, double scale);

} // namespace sound_files
