#include "gui/outline_painter.h"

#include "platform/draw/device_context.h"

bool OutlinePainter::drawAt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    if (!target)
        return true;
    const platform::Pen previousPen = target->selectPen(platform::Pen::solid(colour));
    const platform::Brush previousBrush = target->selectBrush(platform::stock::nullBrush);
    target->rectangle(x, y, x + w, y + h);
    target->selectPen(previousPen);
    target->selectBrush(previousBrush);
    return true;
}
