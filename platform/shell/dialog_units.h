#pragma once
// Dialog units: dialogs are laid out in units of the dialog font, a quarter of its average
// character width across and an eighth of its line height down. The average width is that of
// "A".."Z" and "a".."z", rounded as the handheld rounded it: (width of the 52 letters / 26 + 1)
// / 2; units become pixels rounded to the nearest.
#include "platform/draw/draw_types.h"
#include "platform/draw/font.h"

namespace platform {

struct DialogUnits {
    std::int32_t baseX = 0;
    std::int32_t baseY = 0;

    static DialogUnits of(const Font& font);
    std::int32_t pixelsX(std::int32_t units) const;
    std::int32_t pixelsY(std::int32_t units) const;
    Rect pixels(const Rect& units) const;
};

} // namespace platform
