/*
 * Measures a font into two base sizes, then scales unit coordinates by them through one rounding
 * helper.
 */
#include "platform/shell/dialog_units.h"

namespace platform {
namespace {

// a x b / c, rounded to the nearest (halves away from zero).
std::int32_t scaled(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (c == 0)
        return 0;
    const std::int64_t product = std::int64_t{a} * b;
    // Half the divisor is added to the magnitude, and the sign comes back last, so -3 x 6 / 4
    // gives (18 + 2) / 4 = 5 and then -5, the mirror of +5.
    const std::int64_t half = (c < 0 ? -c : c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace

DialogUnits DialogUnits::of(const Font& font)
{
    const std::int32_t letters = font.textWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {(letters / 26 + 1) / 2, font.lineHeight()};
}

std::int32_t DialogUnits::pixelsX(std::int32_t units) const { return scaled(units, baseX, 4); }
std::int32_t DialogUnits::pixelsY(std::int32_t units) const { return scaled(units, baseY, 8); }

Rect DialogUnits::pixels(const Rect& units) const
{
    // Corner and size are rounded apart: with baseX 6, x = 1 and w = 1 both become 2.
    return {pixelsX(units.x), pixelsY(units.y), pixelsX(units.w), pixelsY(units.h)};
}

} // namespace platform
