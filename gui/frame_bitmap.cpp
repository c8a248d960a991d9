#include "gui/frame_bitmap.h"

#include <algorithm>

namespace {
// The first of the tiles placed every `step` pixels from `start` that reaches `low`.
std::int32_t firstTile(std::int32_t start, std::int32_t step, std::int32_t low)
{
    return low <= start ? start : start + (low - start) / step * step;
}
} // namespace

bool FrameBitmap::load(const char* path)
{
    const bool loaded = Bitmap::load(path);
    setBorder(edge);
    return loaded;
}

void FrameBitmap::setBorder(std::int32_t n)
{
    const std::int32_t smaller = std::min(width(), height());
    edge = 2 * n > smaller ? smaller / 2 : n;
}

bool FrameBitmap::drawAt(platform::DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    const std::int32_t b = edge;
    const std::int32_t imageW = width();
    const std::int32_t imageH = height();
    const std::int32_t centreW = imageW - 2 * b;
    const std::int32_t centreH = imageH - 2 * b;
    // An image with no centre in one direction would tile nothing forever: skins give both.
    if (centreW <= 0 || centreH <= 0)
        return false;

    blit(dc, 0, 0, b, b, x, y);
    blit(dc, imageW - b, 0, b, b, x + w - b, y);
    blit(dc, 0, imageH - b, b, b, x, y + h - b);
    blit(dc, imageW - b, imageH - b, b, b, x + w - b, y + h - b);

    // Whole tiles while one still ends left of (above) the far border, then the part that fits.
    // Tiles that cannot reach the drawable part of dc are skipped, so a huge box costs
    // no more than one the size of the screen.
    const platform::Rect visible = dc.drawableRegion().bounds();
    const std::int32_t right = x + w - b;
    const std::int32_t bottom = y + h - b;
    const std::int32_t endX = std::min(right, visible.right());
    const std::int32_t endY = std::min(bottom, visible.bottom());
    const std::int32_t firstX = firstTile(x + b, centreW, visible.x);
    const std::int32_t firstY = firstTile(y + b, centreH, visible.y);
    for (std::int32_t tx = firstX; tx < endX; tx += centreW) {
        const std::int32_t tileW = std::min(centreW, right - tx);
        blit(dc, b, 0, tileW, b, tx, y);
        blit(dc, b, imageH - b, tileW, b, tx, bottom);
    }
    for (std::int32_t ty = firstY; ty < endY; ty += centreH) {
        const std::int32_t tileH = std::min(centreH, bottom - ty);
        blit(dc, 0, b, b, tileH, x, ty);
        blit(dc, imageW - b, b, b, tileH, right, ty);
    }
    for (std::int32_t tx = firstX; tx < endX; tx += centreW)
        for (std::int32_t ty = firstY; ty < endY; ty += centreH)
            blit(dc, b, b, std::min(centreW, right - tx), std::min(centreH, bottom - ty), tx, ty);
    return true;
}
