#pragma once
// Pixels of a surface as text, for expectations that show the shape drawn: one character per
// pixel, '.' for the background colour, '#' for the ink colour, '?' for anything else.
#include "platform/draw/device_context.h"
#include "platform/draw/surface.h"

#include <string>
#include <vector>

inline std::vector<std::string> pixelText(const platform::Surface& surface, const platform::Rect& area,
                                          platform::Colour background, platform::Colour ink)
{
    std::vector<std::string> rows;
    for (std::int32_t y = area.y; y < area.bottom(); ++y) {
        std::string row;
        for (std::int32_t x = area.x; x < area.right(); ++x) {
            const platform::Colour c = surface.pixel(x, y);
            row += c == background ? '.' : c == ink ? '#' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// The smallest rectangle holding every pixel that is not the background colour.
inline platform::Rect inkBounds(const platform::Surface& surface, platform::Colour background)
{
    platform::Rect bounds;
    for (std::int32_t y = 0; y < surface.height(); ++y)
        for (std::int32_t x = 0; x < surface.width(); ++x)
            if (surface.pixel(x, y) != background)
                bounds = platform::boundingUnion(bounds, {x, y, 1, 1});
    return bounds;
}

// Two surfaces of the same size with the same pixels.
inline bool samePixels(const platform::Surface& a, const platform::Surface& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (std::int32_t y = 0; y < a.height(); ++y)
        for (std::int32_t x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// A surface filled with one colour, and a context drawing on it.
struct Canvas {
    platform::Surface surface;
    platform::DeviceContext dc{&surface};

    Canvas(std::int32_t w, std::int32_t h, platform::Colour fill)
    {
        surface.create(w, h);
        dc.fillRect(surface.bounds(), platform::Brush::solid(fill));
        dc.takeTouched();
    }
};
