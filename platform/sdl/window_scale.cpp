/*
 * Picks the scale first, then derives the logical size and the position from it, since both depend
 * on how many screen pixels a logical one covers. A scale outside 1 to largestScale counts as not
 * given, whether asked or remembered.
 */
#include "platform/sdl/window_scale.h"

#include "platform/sdl/scale_option.h"

#include <algorithm>

namespace platform {

namespace {

bool valid(int scale) { return scale >= 1 && scale <= largestScale; }

bool known(const ScreenArea& usable) { return usable.w > 0 && usable.h > 0; }

// Wholly inside the usable area at the scale.
bool inside(std::int32_t w, std::int32_t h, int scale, const ScreenArea& usable)
{
    // Widened to 64 bits so that a large size times the scale cannot overflow.
    return std::int64_t{w} * scale <= usable.w && std::int64_t{h} * scale <= usable.h;
}

int chooseScale(int asked, int remembered, std::int32_t clientW, std::int32_t clientH, std::int32_t minimumW,
                std::int32_t minimumH, const ScreenArea& usable, bool& reduced)
{
    reduced = false;
    if (valid(asked)) {
        // Only the smallest window has to fit an asked scale, because placeWindow can cut a larger
        // client area down afterwards.
        if (!known(usable) || inside(minimumW, minimumH, asked, usable))
            return asked;
        int scale = asked;
        while (scale > 1 && !inside(minimumW, minimumH, scale, usable))
            --scale;
        reduced = scale != asked;
        return scale;
    }
    if (!known(usable) || clientW <= 0 || clientH <= 0)
        return valid(remembered) ? remembered : defaultScale;
    // Multiplying both sides avoids a rounding division: a height of 320 on 1000 usable pixels
    // fits at scale 2 (64000 <= 85000) but not at 3 (96000).
    const auto fits = [&](int scale) {
        return std::int64_t{clientH} * scale * 100 <= std::int64_t{usable.h} * fitPercent &&
               std::int64_t{clientW} * scale <= usable.w;
    };
    if (valid(remembered) && fits(remembered))
        return remembered;
    int scale = largestScale;
    while (scale > 1 && !fits(scale))
        --scale;
    return scale;
}

} // namespace

WindowPlace placeWindow(int asked, int remembered, std::int32_t clientW, std::int32_t clientH,
                        std::int32_t minimumW, std::int32_t minimumH, const ScreenArea& usable)
{
    WindowPlace place;
    place.scale = chooseScale(asked, remembered, clientW, clientH, minimumW, minimumH, usable, place.reduced);
    place.w = std::max(clientW, minimumW);
    place.h = std::max(clientH, minimumH);
    if (!known(usable))
        return place;
    // The outer max lets the minimum win over the screen: 1000 usable pixels at scale 3 hold 333
    // logical ones, yet a minimum of 400 would stay 400.
    place.w = std::max(minimumW, std::min(place.w, usable.w / place.scale));
    place.h = std::max(minimumH, std::min(place.h, usable.h / place.scale));
    // Centred; a window larger than the area (the smallest at scale 1 on a tiny screen) keeps its
    // top-left corner on the screen.
    place.x = usable.x + std::max(0, (usable.w - place.w * place.scale) / 2);
    place.y = usable.y + std::max(0, (usable.h - place.h * place.scale) / 2);
    return place;
}

} // namespace platform
