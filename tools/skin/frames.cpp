// The frames: raised and pressed button faces and the slider track, each a one-pixel bevel
// around a flat centre (the centre is tiled, so it carries no gradient that would band), and
// the background tile.
#include "tools/skin/palette.h"
#include "tools/skin/skin_images.h"

void drawButtonFace(Canvas& c)
{
    const platform::Rect all{0, 0, c.width(), c.height()};
    c.fill(all, palette::face);
    c.bevel(all, palette::faceLight, palette::faceShadow, palette::faceCorner);
}

void drawButtonFacePressed(Canvas& c)
{
    const platform::Rect all{0, 0, c.width(), c.height()};
    c.fill(all, palette::pressed);
    c.bevel(all, palette::sunkenShadow, palette::faceLight, palette::faceCorner);
}

void drawSliderTrack(Canvas& c)
{
    const platform::Rect all{0, 0, c.width(), c.height()};
    c.fill(all, palette::track);
    c.bevel(all, palette::sunkenShadow, palette::white, palette::faceCorner);
}

void drawBackground(Canvas& c)
{
    c.fill({0, 0, c.width(), c.height()}, palette::back);
    // A faint grain of dots on a diagonal grid, four pixels apart.
    for (std::int32_t y = 0; y < c.height(); y += 4)
        for (std::int32_t x = (y / 4 % 2) * 4; x < c.width(); x += 8)
            c.set(x, y, palette::backGrain);
}
