/*
 * Draws the whole plain strip first, then covers the selected cell with its highlighted face from
 * the lower half.
 */
#include "gui/strip_selector.h"

void StripSelector::drawImage(platform::DeviceContext& dc, Bitmap& strip)
{
    const std::int32_t faceHeight = strip.height() / 2;
    const std::int32_t cell = cellWidth();
    strip.blit(dc, 0, 0, strip.width(), faceHeight, area.x, area.y);
    strip.blit(dc, selected * cell, faceHeight, cell, faceHeight, area.x + selected * cell, area.y);
}
