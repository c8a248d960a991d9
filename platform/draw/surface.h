#pragma once
// An off-screen image of 8-bit red, green and blue per pixel: what the handheld called a
// 24-bit DIB section. Bitmaps, back buffers and the window's client area are surfaces.
// Pixels are stored top row first, one 32-bit word per pixel (0x00RRGGBB).
#include "platform/draw/draw_types.h"

#include <cstdint>

struct _cairo_surface;

namespace platform {

class Surface {
public:
    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface() { release(); }

    // A new black image of w x h pixels; false, and empty, when the size is not positive or
    // the memory cannot be had.
    bool create(std::int32_t w, std::int32_t h);
    // A new size keeping the pixels the two sizes share; the rest is filled with the colour.
    // False, and nothing changed, when the memory cannot be had.
    bool resize(std::int32_t w, std::int32_t h, Colour fill);
    void release();
    bool empty() const { return image == nullptr; }
    std::int32_t width() const { return w; }
    std::int32_t height() const { return h; }
    Rect bounds() const { return {0, 0, w, h}; }

    // Direct access to one row of pixels: flush() once before, changed() after writing.
    void flush() const;
    std::uint32_t* row(std::int32_t y);
    const std::uint32_t* row(std::int32_t y) const;
    void changed(const Rect& area);
    // Bytes from the start of one row to the next.
    std::int32_t rowBytes() const { return stride; }
    Colour pixel(std::int32_t x, std::int32_t y) const;

    // PNG files, for screenshots and their comparison. A PNG with an alpha channel is read as
    // drawn over the colour under (black unless given: a surface has no alpha).
    bool writePng(const char* path) const;
    bool readPng(const char* path, Colour under = rgb(0, 0, 0));

    _cairo_surface* cairoSurface() const { return image; }

    // The pixel word of a colour, and back.
    static std::uint32_t word(Colour c)
    {
        return static_cast<std::uint32_t>(redOf(c)) << 16 | static_cast<std::uint32_t>(greenOf(c)) << 8 | blueOf(c);
    }
    static Colour colour(std::uint32_t word)
    {
        return rgb((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF);
    }

private:
    _cairo_surface* image = nullptr;
    std::uint8_t* pixels = nullptr;
    std::int32_t stride = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
};

} // namespace platform
