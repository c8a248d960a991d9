#pragma once
// How the tools word a render's length and levels: "1:23.456" (minutes, seconds with three
// decimals), "-3.21 dBFS", and the summary line render prints after each file it writes.
#include "sound/wave_encoding.h"

#include <cstdint>
#include <string>

namespace cli {

// frames at rate as M:SS.mmm, rounded to the millisecond.
std::string durationText(std::int64_t frames, std::int32_t rate);
// frames at rate in seconds, rounded to the millisecond.
double durationSeconds(std::int64_t frames, std::int32_t rate);
// A linear gain in dB with two decimals and its sign ("+3.52 dB"); "-inf dB" for 0.
std::string decibelText(double gain);
// A level (1.0: full scale) in dBFS, as decibelText ("-3.21 dBFS").
std::string dbfsText(double level);

// "0:24.000, peak -3.21 dBFS, no samples clipped", or with the count of clipped samples and
// what keeps them.
std::string levelsSummary(std::int64_t frames, std::int32_t rate, const WaveLevels& levels);

} // namespace cli
