#pragma once
// The plain values of drawing: rectangles, points, colours, pens and brushes.
#include <algorithm>
#include <cstdint>

namespace platform {

// Position and size in pixels; the right and bottom edges are outside.
struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;

    std::int32_t right() const { return x + w; }
    std::int32_t bottom() const { return y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(std::int32_t px, std::int32_t py) const
    {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The common part of two rectangles (empty when they do not meet).
inline Rect intersection(const Rect& a, const Rect& b)
{
    const std::int32_t left = std::max(a.x, b.x);
    const std::int32_t top = std::max(a.y, b.y);
    const std::int32_t right = std::min(a.right(), b.right());
    const std::int32_t bottom = std::min(a.bottom(), b.bottom());
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

// The smallest rectangle holding both; an empty rectangle adds nothing.
inline Rect boundingUnion(const Rect& a, const Rect& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const std::int32_t left = std::min(a.x, b.x);
    const std::int32_t top = std::min(a.y, b.y);
    return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A colour as the program stores it: 0x00BBGGRR.
using Colour = std::uint32_t;

constexpr Colour rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return static_cast<Colour>(red) | static_cast<Colour>(green) << 8 | static_cast<Colour>(blue) << 16;
}
constexpr std::uint8_t redOf(Colour c) { return c & 0xFF; }
constexpr std::uint8_t greenOf(Colour c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t blueOf(Colour c) { return (c >> 16) & 0xFF; }

// Lines are one pixel wide and solid, or not drawn at all.
struct Pen {
    bool visible = true;
    Colour colour = 0;
    static constexpr Pen solid(Colour c) { return {true, c}; }
    friend bool operator==(const Pen&, const Pen&) = default;
};

// Areas are filled with one colour, or left as they are.
struct Brush {
    bool visible = true;
    Colour colour = 0;
    static constexpr Brush solid(Colour c) { return {true, c}; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

// The objects every context starts with or can fall back on.
namespace stock {
constexpr Pen blackPen = Pen::solid(rgb(0, 0, 0));
constexpr Pen whitePen = Pen::solid(rgb(255, 255, 255));
constexpr Pen nullPen = {false, 0};
constexpr Brush blackBrush = Brush::solid(rgb(0, 0, 0));
constexpr Brush whiteBrush = Brush::solid(rgb(255, 255, 255));
constexpr Brush nullBrush = {false, 0};
} // namespace stock

} // namespace platform
