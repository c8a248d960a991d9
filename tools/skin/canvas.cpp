/*
 * Draws along two routes: fill and text go through the drawing context, while set writes straight
 * into the surface's memory. The bevels, blends and copies are built from these. writeBmp reads
 * the pixels back through get and puts the whole file together in memory before it opens the path.
 */
#include "tools/skin/canvas.h"

#include "platform/draw/font.h"

#include <cmath>
#include <cstdio>
#include <vector>

Canvas::Canvas(std::int32_t w, std::int32_t h) { surface.create(w, h); }

void Canvas::set(std::int32_t x, std::int32_t y, platform::Colour c)
{
    // Points outside the canvas are dropped, so bevel corners and copied parts may hang over an
    // edge.
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    // The write below bypasses the drawing context, so flush comes before the memory is touched
    // and changed then reports the one pixel altered.
    surface.flush();
    surface.row(y)[x] = platform::Surface::word(c);
    surface.changed({x, y, 1, 1});
}

void Canvas::fill(const platform::Rect& r, platform::Colour c)
{
    dc.fillRect(r, platform::Brush::solid(c));
}

void Canvas::bevel(const platform::Rect& r, platform::Colour light, platform::Colour dark, platform::Colour corner)
{
    // The four strips overlap at the corners, so the order counts: dark would win at the top right
    // and bottom left, which is why those two pixels are set last.
    fill({r.x, r.y, r.w, 1}, light);
    fill({r.x, r.y, 1, r.h}, light);
    fill({r.x, r.bottom() - 1, r.w, 1}, dark);
    fill({r.right() - 1, r.y, 1, r.h}, dark);
    set(r.right() - 1, r.y, corner);
    set(r.x, r.bottom() - 1, corner);
}

void Canvas::outline(const platform::Rect& r, platform::Colour c) { bevel(r, c, c, c); }

platform::Colour mix(platform::Colour a, platform::Colour b, double t)
{
    auto channel = [t](std::uint8_t from, std::uint8_t to) {
        // The difference is a signed int, so blending downwards works too: from 200 to 100 at 0.45
        // gives 155.
        return static_cast<std::uint8_t>(std::lround(from + (to - from) * t));
    };
    return platform::rgb(channel(platform::redOf(a), platform::redOf(b)),
                         channel(platform::greenOf(a), platform::greenOf(b)),
                         channel(platform::blueOf(a), platform::blueOf(b)));
}

void Canvas::verticalBlend(const platform::Rect& r, platform::Colour top, platform::Colour bottom)
{
    // Dividing by r.h - 1 makes the last row exactly bottom: five rows take t = 0, 0.25, 0.5, 0.75
    // and 1. A single row would divide by zero, so it takes top.
    for (std::int32_t i = 0; i < r.h; ++i)
        fill({r.x, r.y + i, r.w, 1}, mix(top, bottom, r.h > 1 ? double(i) / (r.h - 1) : 0.0));
}

namespace {
platform::Font makeFont(std::int32_t px, bool bold)
{
    platform::Font font;
    // By the Windows font convention, a negative height asks for the character height and not the
    // taller cell height; 400 is regular and 700 bold.
    font.create("Arial", -px, bold ? 700 : 400);
    return font;
}
} // namespace

std::int32_t Canvas::textWidth(const char* text, std::int32_t px, bool bold)
{
    return makeFont(px, bold).textWidth(text);
}

void Canvas::text(const char* text, const platform::Rect& box, platform::Colour c, std::int32_t px, bool bold)
{
    const platform::Font font = makeFont(px, bold);
    const platform::Font previous = dc.selectFont(font);
    const platform::Colour was = dc.setTextColour(c);
    dc.drawText(text, box, platform::DeviceContext::Align::Centre);
    dc.setTextColour(was);
    // font is destroyed on return, so the context must have its previous font back before then.
    dc.selectFont(previous);
}

void Canvas::copy(const Canvas& from, const platform::Rect& part, std::int32_t x, std::int32_t y)
{
    for (std::int32_t row = 0; row < part.h; ++row)
        for (std::int32_t col = 0; col < part.w; ++col)
            set(x + col, y + row, from.get(part.x + col, part.y + row));
}

bool Canvas::writeBmp(const std::string& path) const
{
    // BITMAPFILEHEADER + BITMAPINFOHEADER, 24 bits, bottom row first, rows padded to 4 bytes.
    const std::int32_t w = width();
    const std::int32_t h = height();
    // Rounds up to a multiple of 4: a width of 5 needs 15 bytes and gets 16.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(w) * 3 + 3) / 4 * 4;
    const std::uint32_t offset = 54;
    // Starting from zeros fills the row padding and the header fields not set below, among them
    // compression, where 0 means none.
    std::vector<std::uint8_t> out(offset + rowBytes * static_cast<std::uint32_t>(h), 0);
    auto put = [&out](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put(2, static_cast<std::uint32_t>(out.size()), 4);
    put(10, offset, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(w), 4);
    put(22, static_cast<std::uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, rowBytes * static_cast<std::uint32_t>(h), 4);
    put(38, 2835, 4); // 72 dots per inch
    put(42, 2835, 4);
    for (std::int32_t y = 0; y < h; ++y) {
        // The height in the header is positive, which means bottom row first, so y = 0 goes into
        // the last row of the file.
        std::uint8_t* row = &out[offset + rowBytes * static_cast<std::uint32_t>(h - 1 - y)];
        for (std::int32_t x = 0; x < w; ++x) {
            const platform::Colour c = get(x, y);
            row[3 * x] = platform::blueOf(c);
            row[3 * x + 1] = platform::greenOf(c);
            row[3 * x + 2] = platform::redOf(c);
        }
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // fclose comes first in the expression so that the file is closed even after a short write; it
    // can also report data that failed to reach the disk.
    return std::fclose(file) == 0 && written;
}
