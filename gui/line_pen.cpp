/*
 * Draws lines that continue from a kept current point; drawAt sets that point itself and leaves it
 * at the line's end.
 */
#include "gui/line_pen.h"

#include "platform/draw/device_context.h"

void LinePen::moveTo(std::int32_t x, std::int32_t y) { current = {x, y}; }

bool LinePen::lineTo(platform::DeviceContext& dc, std::int32_t x, std::int32_t y)
{
    const platform::Point points[2] = {current, {x, y}};
    const platform::Pen previous = dc.selectPen(platform::Pen::solid(colour));
    dc.polyline(points, 2);
    dc.selectPen(previous);
    // The next line starts here and so draws the point this one left out.
    current = {x, y};
    return true;
}

bool LinePen::drawAt(platform::DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    moveTo(x, y);
    return lineTo(dc, x + w, y + h);
}
