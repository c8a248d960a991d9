#include "platform/sdl/window_scale.h"

#include "platform/sdl/scale_option.h"

namespace platform {

namespace {

bool valid(int scale) { return scale >= 1 && scale <= largestScale; }

} // namespace

int chooseScale(int asked, int remembered, std::int32_t clientW, std::int32_t clientH, std::int32_t usableW,
                std::int32_t usableH)
{
    if (valid(asked))
        return asked;
    if (usableW <= 0 || usableH <= 0 || clientW <= 0 || clientH <= 0)
        return valid(remembered) ? remembered : defaultScale;
    const auto fits = [&](int scale) {
        return std::int64_t{clientH} * scale * 100 <= std::int64_t{usableH} * fitPercent &&
               std::int64_t{clientW} * scale <= usableW;
    };
    if (valid(remembered) && fits(remembered))
        return remembered;
    int scale = largestScale;
    while (scale > 1 && !fits(scale))
        --scale;
    return scale;
}

} // namespace platform
