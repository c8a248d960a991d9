#pragma once
// A test scene that uses every drawing object: nine-part frames at several sizes, text in each
// alignment, arrows, outlines, lines, filled shapes, a back buffer, a scroll copy and clip
// regions. The headless test and the window test both draw it; their pixels must match the
// golden image.
#include "gui/frame_bitmap.h"
#include "platform/draw/device_context.h"

#include <string>

struct SceneImages {
    FrameBitmap small;   // 10 x 10, border 1, 24-bit, bottom-up
    FrameBitmap panel;   // 12 x 12, border 2, 32-bit, top-down
    FrameBitmap back;    // 7 x 5, border 0, 24-bit with padded rows

    // Writes the images as BMP files into folder and loads them.
    bool load(const std::string& folder);
};

constexpr int sceneWidth = 240;
constexpr int sceneHeight = 320;
// Excluded from the clip before the background is drawn: it keeps the colour below.
constexpr platform::Rect sceneHole{176, 262, 40, 30};
constexpr platform::Colour sceneHoleColour = platform::rgb(255, 0, 255);

void drawScene(platform::DeviceContext& dc, SceneImages& images);
