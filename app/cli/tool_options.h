#pragma once
// Options that more than one command takes, and what they mean.
#include "app/cli/args.h"
#include "app/cli/tool_song.h"

#include <string>

namespace cli {

constexpr OptionRow samplesOption = {"samples", 0, true};
constexpr OptionRow outputOption = {"output", 'o', true};

// --samples DIR, else the composer's default samples folder; absolute.
std::string samplesFolder(const Arguments& args);

// The output rates the tools take: the composer offers 11025, 22050 and 44100; any rate
// from telephone quality to the highest studio rate renders alike.
constexpr int minimumRate = 8000;
constexpr int maximumRate = 192000;

// --rate HZ (minimumRate ... maximumRate), --channels 1|2, --interpolation none|linear; what
// is not given keeps the composer's default. False, with the problem named, for any other
// value.
bool readOutputSettings(const Arguments& args, OutputSettings& settings, std::string& problem);

// A number in plain decimal notation ("-1.5", "30") in lo..hi; false for anything else (an
// exponent, hexadecimal, blanks, a '+').
bool readNumber(const char* text, double lo, double hi, double& value);
// A whole number in decimal digits ("8000") in lo..hi; false for anything else.
bool readWholeNumber(const char* text, long lo, long hi, long& value);

} // namespace cli
