#include "gui/strip_selector.h"

bool StripSelector::draw(platform::DeviceContext& dc, DrawKind kind)
{
    // Nothing here changes with time.
    if (kind == DrawKind::RefreshTick)
        return false;
    Element::draw(dc, kind);
    if (!image)
        return true;
    const std::int32_t faceHeight = image->height() / 2;
    const std::int32_t cell = cellWidth();
    image->blit(dc, 0, 0, image->width(), faceHeight, area.x, area.y);
    image->blit(dc, selected * cell, faceHeight, cell, faceHeight, area.x + selected * cell, area.y);
    return true;
}
