/*
 * Default drawing that ends in drawAt, the one method a painter must supply; blit returns false
 * for objects that have no image.
 */
#include "gui/drawable.h"

bool Drawable::blit(platform::DeviceContext&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    std::int32_t)
{
    return false;
}

bool Drawable::drawIn(platform::DeviceContext& dc, const platform::Rect& rect)
{
    return drawAt(dc, rect.x, rect.y, rect.w, rect.h);
}

bool Drawable::drawAtPoint(platform::DeviceContext& dc, std::int32_t x, std::int32_t y) { return drawAt(dc, x, y, 0, 0); }
