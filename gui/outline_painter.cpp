/*
 * Strokes a rectangle with a solid pen and the null brush, which leaves the inside unpainted, then
 * selects the previous pen and brush again.
 */
#include "gui/outline_painter.h"

#include "platform/draw/device_context.h"

bool OutlinePainter::drawAt(platform::DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    const platform::Pen previousPen = dc.selectPen(platform::Pen::solid(colour));
    const platform::Brush previousBrush = dc.selectBrush(platform::stock::nullBrush);
    dc.rectangle(x, y, x + w, y + h);
    dc.selectPen(previousPen);
    dc.selectBrush(previousBrush);
    return true;
}
