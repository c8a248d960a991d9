/*
 * Each direction picks three corners of the box, with the tip halfway along one side, and a single
 * polygon call fills them in black.
 */
#include "gui/arrow_painter.h"

#include "platform/draw/device_context.h"

#include <array>

bool ArrowPainter::drawAt(platform::DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    dc.selectBrush(brush);
    dc.selectPen(pen);
    // Integer halves place the tip: a 4 x 8 box puts a Left tip at y + 4.
    const std::int32_t halfW = w / 2;
    const std::int32_t halfH = h / 2;
    std::array<platform::Point, 3> corners;
    switch (direction) {
    case Up:
        corners = {{{x, y + h}, {x + halfW, y}, {x + w, y + h}}};
        break;
    case Down:
        corners = {{{x, y}, {x + w, y}, {x + halfW, y + h}}};
        break;
    case Left:
        corners = {{{x + w, y}, {x + w, y + h}, {x, y + halfH}}};
        break;
    case Right:
        corners = {{{x, y}, {x + w, y + halfH}, {x, y + h}}};
        break;
    default:
        return true;
    }
    dc.polygon(corners.data(), corners.size());
    return true;
}
