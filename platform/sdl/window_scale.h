#pragma once
// The window's scale at start, each logical pixel shown as scale x scale screen pixels:
//   - the command line's --scale, when given (asked > 0), whatever the screen;
//   - else the scale the settings remember (remembered > 0), while the window fits at it;
//   - else the largest scale, up to largestScale, at which the window fits; 1 when none does.
// The window fits when its client area (clientW x clientH logical pixels) at the scale is at
// most 85 % of the screen's usable height (what panels and docks leave) and at most its usable
// width. A screen of unknown size (0) gives the remembered scale, else defaultScale.
#include <cstdint>

namespace platform {

constexpr int fitPercent = 85;

int chooseScale(int asked, int remembered, std::int32_t clientW, std::int32_t clientH, std::int32_t usableW,
                std::int32_t usableH);

} // namespace platform
