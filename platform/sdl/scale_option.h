#pragma once
// The window's scale on the command line: "--scale N" or "--scale=N", each logical pixel shown
// as N x N screen pixels.
#include <string>

namespace platform {

// Where the screen's size is not known and nothing is remembered (window_scale.h).
constexpr int defaultScale = 2;
constexpr int largestScale = 8;

// Takes the option out of argc/argv, leaving the other arguments in order, and sets scale.
// False, with a message for the user in error, when N is not a whole number from 1 to 8 or is
// missing. Without the option, scale is left as it is (the composer leaves it 0: chosen to
// fit the screen, window_scale.h).
bool takeScaleOption(int& argc, char** argv, int& scale, std::string& error);

} // namespace platform
