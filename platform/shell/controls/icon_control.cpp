/*
 * Clears the control's rectangle and copies the borrowed image onto it, without scaling or owning
 * it.
 */
#include "platform/shell/controls/icon_control.h"

#include "platform/draw/device_context.h"
#include "platform/draw/surface.h"
#include "platform/shell/look.h"

#include <algorithm>

namespace platform {

void IconControl::setImage(Surface* image)
{
    picture = image;
    refresh();
}

void IconControl::draw(DeviceContext& dc, bool) const
{
    dc.fillRect(area, Brush::solid(look::paper));
    if (!picture || picture->empty())
        return;
    DeviceContext source(picture);
    // The smaller of both sizes crops a large image and avoids reading past a small one.
    dc.blit(area.x, area.y, std::min(area.w, picture->width()), std::min(area.h, picture->height()), source, 0, 0);
}

} // namespace platform
