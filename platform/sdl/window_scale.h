#pragma once
// The window's scale, size and place at start, each logical pixel shown as scale x scale
// screen pixels. The scale:
//   - the command line's --scale, when given (asked > 0), unless the smallest window (the
//     logical screen, minimumW x minimumH) does not fit the screen's usable area at it: then
//     the largest scale at which it does (1 when none does), and `reduced` says so;
//   - else the scale the settings remember (remembered > 0), while the window fits at it;
//   - else the largest scale, up to largestScale, at which the window fits; 1 when none does.
// There the window fits when its client area (clientW x clientH logical pixels) at the scale is
// at most 85 % of the screen's usable height (what panels and docks leave) and at most its usable
// width. A screen of unknown size (0) gives the asked scale, else the remembered one, else
// defaultScale.
// The size is the one asked for, cut to what the usable area holds at the scale (never below the
// smallest window); the window is centred in the usable area, so that all of it is on the screen.
#include <cstdint>

namespace platform {

constexpr int fitPercent = 85;

// The usable area of the screen, in screen pixels; w or h 0 when it is not known.
struct ScreenArea {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
};

struct WindowPlace {
    int scale = 1;
    // The logical client size.
    std::int32_t w = 0;
    std::int32_t h = 0;
    // Where its top-left corner goes on the screen (screen pixels); meaningless on a screen of
    // unknown size.
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The asked scale did not fit and was reduced.
    bool reduced = false;
};

WindowPlace placeWindow(int asked, int remembered, std::int32_t clientW, std::int32_t clientH,
                        std::int32_t minimumW, std::int32_t minimumH, const ScreenArea& usable);

} // namespace platform
