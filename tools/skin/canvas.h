#pragma once
// A skin image being drawn pixel by pixel (the skin is pixel art: every edge falls on a
// pixel, so it stays crisp when the window scales it by whole numbers), with text through
// the platform's own unsmoothed fonts, written out as a 24-bit BMP.
#include "platform/draw/device_context.h"
#include "platform/draw/surface.h"

#include <string>

class Canvas {
public:
    Canvas(std::int32_t w, std::int32_t h);

    std::int32_t width() const { return surface.width(); }
    std::int32_t height() const { return surface.height(); }

    void set(std::int32_t x, std::int32_t y, platform::Colour c);
    platform::Colour get(std::int32_t x, std::int32_t y) const { return surface.pixel(x, y); }
    void fill(const platform::Rect& r, platform::Colour c);
    // A one-pixel ring: top and left edges in `light`, bottom and right in `dark`, the top-right
    // and bottom-left corners in `corner`.
    void bevel(const platform::Rect& r, platform::Colour light, platform::Colour dark, platform::Colour corner);
    void outline(const platform::Rect& r, platform::Colour c);
    // Rows from `top` colour at r.y to `bottom` at the last row, in whole steps.
    void verticalBlend(const platform::Rect& r, platform::Colour top, platform::Colour bottom);
    // One line of text, centred in the box, in a bold or regular face of `px`-pixel characters.
    void text(const char* text, const platform::Rect& box, platform::Colour c, std::int32_t px, bool bold);
    std::int32_t textWidth(const char* text, std::int32_t px, bool bold);
    // Copies a w x h part of another canvas (or this one) to (x, y).
    void copy(const Canvas& from, const platform::Rect& part, std::int32_t x, std::int32_t y);

    bool writeBmp(const std::string& path) const;
    const platform::Surface& pixels() const { return surface; }

private:
    platform::Surface surface;
    platform::DeviceContext dc{&surface};
};

// The colour a fraction t (0 ... 1) of the way from a to b.
platform::Colour mix(platform::Colour a, platform::Colour b, double t);
