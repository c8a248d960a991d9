#include "gui/drawable.h"

bool Drawable::blit(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t)
{
    return false;
}

bool Drawable::drawIn(const platform::Rect* rect) { return drawAt(rect->x, rect->y, rect->w, rect->h); }

bool Drawable::drawAtPoint(std::int32_t x, std::int32_t y) { return drawAt(x, y, 0, 0); }
