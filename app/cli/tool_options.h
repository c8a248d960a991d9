#pragma once
// Options that more than one command takes, and what they mean.
#include "app/cli/args.h"
#include "app/cli/tool_song.h"

#include <string>

namespace cli {

constexpr OptionSpec samplesOption = {"samples", 0, true};
constexpr OptionSpec outputOption = {"output", 'o', true};

// --samples DIR, else the composer's default samples folder; absolute.
std::string samplesFolder(const Arguments& args);

// --rate 11025|22050|44100, --channels 1|2, --interpolation none|linear; what is not given
// keeps the composer's default. False, with the problem named, for any other value.
bool readOutputSettings(const Arguments& args, OutputSettings& settings, std::string& problem);

} // namespace cli
