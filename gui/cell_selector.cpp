#include "gui/cell_selector.h"

#include <algorithm>

void CellSelector::useImage(Bitmap& faces, std::int32_t faceCount)
{
    image = &faces;
    setRect({0, 0, faces.width(), faces.height() / faceCount});
}

bool CellSelector::stylusDown(StylusButton, std::int32_t x, std::int32_t)
{
    const std::int32_t width = cellWidth();
    if (width <= 0)
        return true;
    // The press lies inside the rect, but the rect can be a few pixels wider than the cells:
    // those pixels belong to the last cell, never to a cell past the end.
    selected = std::clamp((x - area.x) / width, 0, cellCount - 1);
    if (onSelect)
        onSelect(selected);
    invalidate(area);
    return true;
}
