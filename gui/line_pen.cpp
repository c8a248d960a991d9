#include "gui/line_pen.h"

#include "platform/draw/device_context.h"

void LinePen::moveTo(std::int32_t x, std::int32_t y) { current = {x, y}; }

bool LinePen::lineTo(std::int32_t x, std::int32_t y)
{
    const platform::Point points[2] = {current, {x, y}};
    if (target) {
        const platform::Pen previous = target->selectPen(platform::Pen::solid(colour));
        target->polyline(points, 2);
        target->selectPen(previous);
    }
    current = {x, y};
    return true;
}

bool LinePen::drawAt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    moveTo(x, y);
    return lineTo(x + w, y + h);
}
